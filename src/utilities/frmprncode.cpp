/*
 * Gathers print options for the code in an editor and starts the print. The constructor lays out
 * the check boxes, border buttons and commands; options() turns their state into a
 * PrintCodeOptions, which PrintActiveCode packs into flags for the editor's PrintContents. The
 * printer choice and the check before printing both use programPrinter(), so a printer picked here
 * is the one that gets checked.
 */
#include "utilities/frmprncode.h"

#include "editor/editorcontrol.h"
#include "platform/text/printfile.h"
#include "platform/windows/dialogservice.h"
#include "utilities/pageprinting.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace vm {

// The editor is used but not owned; stillWanted is asked before a print touches it.
frmPrnCode::frmPrnCode(EditorControl* editor, QWidget* parent, std::function<bool()> stillWanted)
    : QDialog(parent)
    , m_editor(editor)
    , m_stillWanted(std::move(stillWanted))
{
    setObjectName(QStringLiteral("frmPrnCode"));
    setWindowTitle(QStringLiteral("Print Code Options"));
    auto* layout = new QVBoxLayout(this);

    layout->addWidget(new QLabel(QStringLiteral("Formatting:"), this));
    const char* formatting[4] = {"&Use bold, italics, and underline in the output", "&Print in color",
                                 "Print page &numbers in the footer", "Print the &date and time in the header"};
    for (int i = 0; i < 4; ++i) {
        m_formatting[i] = new QCheckBox(QString::fromLatin1(formatting[i]), this);
        m_formatting[i]->setObjectName(QStringLiteral("Check2_%1").arg(i));
        // Fonts, colour and page numbers start on; the date and time starts off.
        m_formatting[i]->setChecked(i < 3);
        layout->addWidget(m_formatting[i]);
    }

    layout->addWidget(new QLabel(QStringLiteral("Borders:"), this));
    const char* borders[4] = {"Print a &double border around the page", "Print a &thin border around the text",
                              "Print a t&hick border around the page", "&No border"};
    for (int i = 0; i < 4; ++i) {
        m_borders[i] = new QRadioButton(QString::fromLatin1(borders[i]), this);
        m_borders[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        layout->addWidget(m_borders[i]);
    }
    // The radio buttons share one parent and so exclude each other; with one checked here,
    // options() finds a border to set.
    m_borders[1]->setChecked(true);

    m_print = new QPushButton(QStringLiteral("&Print"), this);
    m_print->setObjectName(QStringLiteral("Command1"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Command2"));
    m_printer = new QPushButton(QStringLiteral("Printer..."), this);
    m_printer->setObjectName(QStringLiteral("Command3"));
    auto* buttons = new QHBoxLayout;
    // Keeps Enter from pressing a button and so starting a print.
    for (QPushButton* b : {m_print, m_cancel, m_printer}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(m_print, &QPushButton::clicked, this, &frmPrnCode::PrintActiveCode);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_printer, &QPushButton::clicked, this, &frmPrnCode::choosePrinter);
}

PrintCodeOptions frmPrnCode::options() const
{
    PrintCodeOptions o;
    o.richFonts = m_formatting[0]->isChecked();
    o.color = m_formatting[1]->isChecked();
    o.pageNumbers = m_formatting[2]->isChecked();
    o.dateTime = m_formatting[3]->isChecked();
    using B = PrintCodeOptions::Border;
    // Must follow the caption order in the constructor, as the button's index picks the border:
    // button 2, the thick one, gives B::Thick.
    const B order[4] = {B::Double, B::Thin, B::Thick, B::None};
    for (int i = 0; i < 4; ++i)
        if (m_borders[i]->isChecked())
            o.border = order[i];
    return o;
}

void frmPrnCode::PrintActiveCode()
{
    if (!m_editor)
        return;
    // Comes before the editor is used, as its document may have gone while the dialog was open. An
    // empty function counts as yes.
    if (m_stillWanted && !m_stillWanted()) {
        reject();
        return;
    }
    const int flags = printCodeFlags(options(), m_editor->hasSelectedText());
    QString error = printerProblem(programPrinter());
    // A printer problem skips PrintContents. Both steps report through the same error text, so the
    // messages below serve either failure.
    if (error.isEmpty() && m_editor->PrintContents(flags, &error, m_source)) {
        accept();
        return;
    }
    // Cancelling is told from a failure by its text alone, so the comparison needs exactly what
    // printCancelledText() gives. Unlike other errors it closes the dialog.
    if (error == printCancelledText()) {
        dialogs().message(this, MsgIcon::Information, MsgButtons::OK, QString(), error);
        reject();
        return;
    }
    // With the dialog still open, another printer can be chosen and the print tried again.
    dialogs().message(this, MsgIcon::Critical, MsgButtons::OK, QString(),
                      QStringLiteral("The code could not be printed.\n") + error);
}

void frmPrnCode::choosePrinter()
{
    // The choice holds for the whole session: Print, the preview and this dialog share it.
    dialogs().print(this, programPrinter());
}

}

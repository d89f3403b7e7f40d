/*
 * Builds the modeless dialog that adds a text to the start or end of the selected lines, and
 * carries out the insertion. The constructor wires the character list to the text box and the
 * Insert button to cmdOK, which looks up the active document at each press, so one dialog serves
 * whichever document is current. The text goes through applyInsertion, which replaces the
 * selection and places the caret. After an insertion the dialog is only hidden and keeps its
 * texts, whereas Cancel closes and destroys it.
 */
#include "document/insertchardialog.h"

#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/insertionapply.h"
#include "document/selectiontransforms.h"
#include "editor/editorcontrol.h"
#include "platform/windows/busycursor.h"
#include "platform/windows/dialogservice.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Pilcrow, bullet, section, pound, cent, yen, euro, currency, inverted exclamation, at,
// dollar, number sign, plus-minus, division, dagger, double dagger, broken bar, vertical
// line, and the two double angle quotation marks.
const char16_t kCharacters[] = {0x00B6, 0x2022, 0x00A7, 0x00A3, 0x00A2, 0x00A5, 0x20AC, 0x00A4, 0x00A1, 0x0040,
                                0x0024, 0x0023, 0x00B1, 0x00F7, 0x2020, 0x2021, 0x00A6, 0x007C, 0x00AB, 0x00BB};
}

InsertCharDialog::InsertCharDialog(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmInsertChar"));
    setWindowTitle(QStringLiteral("Insert to Selection"));
    setModal(false);

    auto* frame = new QGroupBox(QStringLiteral("Select character or specify the text you want to insert"), this);
    Combo1 = new QComboBox(frame);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // A heading, not a character: it takes index 0, so the ready-made characters begin at index 1.
    Combo1->addItem(QStringLiteral("Character"));
    for (char16_t c : kCharacters)
        Combo1->addItem(QString(QChar(c)));
    txtChar = new QComboBox(frame);
    txtChar->setObjectName(QStringLiteral("txtChar"));
    txtChar->setEditable(true);
    // Enter must not add entries by itself, because cmdOK adds the text and checks for duplicates
    // first.
    txtChar->setInsertPolicy(QComboBox::NoInsert);
    txtChar->setEditText(QString(QChar(0x2022)) + QStringLiteral("  "));
    txtChar->setAccessibleName(QStringLiteral("Text to insert"));
    chkTab2 = new QCheckBox(QStringLiteral("Add &TAB at start of line"), frame);
    optStart = new QRadioButton(QStringLiteral("&Start"), frame);
    optEnd = new QRadioButton(QStringLiteral("&End"), frame);
    optStart->setChecked(true);

    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Selected"), frame), 0, 0);
    grid->addWidget(Combo1, 0, 1);
    grid->addWidget(txtChar, 1, 0, 1, 2);
    grid->addWidget(chkTab2, 2, 0, 1, 2);
    auto* where = new QHBoxLayout;
    where->addWidget(new QLabel(QStringLiteral("Insert at"), frame));
    where->addWidget(optStart);
    where->addWidget(optEnd);
    where->addWidget(new QLabel(QStringLiteral("of the line"), frame));
    grid->addLayout(where, 3, 0, 1, 2);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("Insert"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cmdCancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(buttons);

    // Index 0 is the heading, and choosing it leaves the text alone. A character replaces whatever
    // was typed.
    connect(Combo1, &QComboBox::activated, this, [this](int index) {
        if (index > 0)
            txtChar->setEditText(Combo1->itemText(index));
    });
    // The box is only greyed out for the line end and keeps its tick, so the choice is back when
    // Start is chosen again.
    connect(optEnd, &QRadioButton::toggled, chkTab2, [this](bool end) { chkTab2->setEnabled(!end); });
    // Hiding instead of closing matters here: with WA_DeleteOnClose a close would destroy the
    // dialog, along with the texts collected in txtChar. When cmdOK returns false the dialog stays
    // up for another try.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (cmdOK())
            hide();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
    setAttribute(Qt::WA_DeleteOnClose);
}

InsertCharDialog* InsertCharDialog::instance(QWidget* parent)
{
    // The guarded pointer turns null when the closed dialog is deleted, so the next call builds a
    // new one instead of returning a dangling pointer. The parent counts only for the call that
    // creates the dialog.
    static QPointer<InsertCharDialog> dialog;
    if (!dialog)
        dialog = new InsertCharDialog(parent);
    return dialog;
}

bool InsertCharDialog::cmdOK()
{
    DocumentWindow* doc = ActiveDocument();
    if (!doc)
        return false;
    EditorControl* editor = doc->cdm1;
    // A column of no width, Alt+dragged straight down, takes the text in each of its rows.
    if (!editor->hasSelectedText() && editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONS) < 2) {
        vm::dialogs().message(this, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QString(),
                              QStringLiteral("Selection required."));
        editor->SetFocus();
        return false;
    }
    const QString text = txtChar->currentText();
    if (!editor->takesOutside(text))
        return false;
    const bool atStart = optStart->isChecked();
    {
        BusyCursor busy;
        applyInsertion(editor, vm::memorybudget::Step::Lines, [&](const AskedSelection& selection) {
            // The tick is combined with atStart because a disabled chkTab2 can still be checked.
            // For the line end the TAB must be left out regardless.
            const QString result =
                insertIntoLines(selection.text(), text, atStart, atStart && chkTab2->isChecked(), doc->lineEnd());
            // The caret offset is the full length of the result, which puts the caret behind the
            // last changed line.
            return InsertionPlan{result, int(result.size())};
        });
    }
    // The comparison is exact and respects case, so Note and note are kept as two entries while a
    // repeated text is stored once.
    if (txtChar->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        txtChar->addItem(text);
    // Leaves the same text in the box, ready for the next use.
    txtChar->setEditText(text);
    return true;
}

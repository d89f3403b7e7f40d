/*
 * Lets the user look at, edit and store the replace filter in a dialog. The text in Text1 is the
 * working copy: the constructor fills it from the store, setFilter and reset change that field and
 * nothing else, and accept writes it back. So leaving by Cancel drops the edits. After a
 * successful write, accept runs the callback and then closes the dialog.
 */
#include "utilities/frmsetfilt.h"

#include "platform/windows/dialogservice.h"
#include "utilities/formparts.h"
#include "utilities/replacefilter.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace vm;

frmsetfilt::frmsetfilt(QWidget* parent, std::function<void()> applied)
    : QDialog(parent)
    , m_applied(std::move(applied))
{
    setWindowTitle(QStringLiteral("Set Filter"));
    // Qt deletes the dialog once it is closed, so it must be created with new and its pointer not
    // used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* group = new QGroupBox(QStringLiteral("Set filter for Replace in multiple files tool"), this);
    Label1 = new QLabel(group);
    Text1 = readOnlyField(group);
    Text1->setAccessibleName(QStringLiteral("Filter"));
    // Stays hidden: it holds the reset list, which reset copies into Text1.
    Text2 = new QLineEdit(kResetReplaceFilter, group);
    Text2->setReadOnly(true);
    Text2->hide();
    Command1 = new QPushButton(QStringLiteral("&Set Filter"), group);
    Command4 = new QPushButton(QStringLiteral("&Reset"), group);
    Command2 = new QPushButton(QStringLiteral("OK"), this);
    Command3 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setDefault(true);

    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(Label1);
    groupLayout->addWidget(Text1);
    auto* groupButtons = new QHBoxLayout;
    groupButtons->addWidget(Command1);
    groupButtons->addWidget(Command4);
    groupButtons->addStretch();
    groupLayout->addLayout(groupButtons);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &frmsetfilt::setFilter);
    connect(Command4, &QPushButton::clicked, this, &frmsetfilt::reset);
    connect(Command2, &QPushButton::clicked, this, &frmsetfilt::accept);
    connect(Command3, &QPushButton::clicked, this, &frmsetfilt::reject);

    Label1->setText(QStringLiteral("Click on Set Filter and type extensions seperated by ;*.\n"
                                   "For example: *.txt;*.htm\n\n"
                                   "Select the text-based files only. For replacing in binary files,\n"
                                   "use Replace in binary files tool. Current setings:"));
    // Needs Text1 to exist, and may open a message box before the dialog itself is shown.
    LoadFilterSetting();
}

void frmsetfilt::LoadFilterSetting()
{
    bool restored = false;
    Text1->setText(ReadReplaceFilter(&restored));
    if (restored)
        dialogs().message(this, MsgIcon::Critical, MsgButtons::OK, QString(), kFilterRestoredMessage);
}

bool frmsetfilt::SaveFilterSetting() { return StoreReplaceFilter(Text1->text()); }

void frmsetfilt::setFilter()
{
    const auto answer = dialogs().input(this, QStringLiteral("Set filter for Replacing in multiple text-based files."),
                                        QStringLiteral("Filter"), Text1->text());
    // No answer or an empty one keeps the field as it is, so the filter cannot be blanked here.
    if (answer && !answer->isEmpty())
        Text1->setText(*answer);
}

void frmsetfilt::reset()
{
    if (dialogs().message(this, MsgIcon::None, MsgButtons::YesNo, QStringLiteral("Reset filter"),
                          QStringLiteral("Reset filter to default values?"))
        != MsgAnswer::No)
        Text1->setText(Text2->text());
}

void frmsetfilt::accept()
{
    // The store has told the reason of a failed write; the dialog stays for another try.
    if (!SaveFilterSetting())
        return;
    // Called after the store, so the callback can read the new filter, and before the dialog
    // closes. An empty std::function would throw when called, hence the test.
    if (m_applied)
        m_applied();
    QDialog::accept();
}

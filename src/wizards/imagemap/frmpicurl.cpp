/*
 * Gathers the link, alternate text, target and status texts of one hot spot and hands them on as
 * AreaFields when OK is clicked. The link text is the centre of it: the type list, the email and
 * bookmark prompts and the local file choice write into Text1, which the user may also edit by
 * hand. OK and Cancel emit their signal first and hide the dialog afterwards.
 */
#include "wizards/imagemap/frmpicurl.h"

#include "document/markuppath.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/firstfield.h"
#include "settings/listutils.h"
#include "wizards/filelink.h"
#include "wizards/imagemap/imagemapicons.h"
#include "wizards/imagemap/linkrules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vm::imagemap {

namespace {
// Position in the linkTypes() list that applyLocalFile selects for an absolute file link; it must
// follow if that list is reordered.
constexpr int kFileLinkType = 8;

QLineEdit* lineEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}
}

frmPicUrl::frmPicUrl(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPicUrl"));
    setWindowTitle(QStringLiteral("Create Hyperlink"));
    setAttribute(Qt::WA_DeleteOnClose);   // the close box ends it; OK and Cancel only hide

    Combo5 = new QComboBox(this);
    Combo5->setObjectName(QStringLiteral("Combo5"));
    Combo5->addItems(linkTypes());
    Combo5->setCurrentIndex(1);
    Text1 = new QComboBox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setEditable(true);
    // Typed text enters the history in Command2_Click alone; without this policy Enter in the box
    // could add a link that is then cancelled.
    Text1->setInsertPolicy(QComboBox::NoInsert);
    Text1->setCurrentText(QStringLiteral("http://"));
    Text1->setMinimumWidth(280);
    // The link is typed first; the type before it is an optional prefix.
    vm::setFirstField(this, Text1);
    Command1 = new QToolButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setIcon(imageMapIcon(QStringLiteral("document-open")));
    Command1->setToolTip(QStringLiteral("Make a hyperlink to a local file"));
    Command1->setAccessibleName(Command1->toolTip());
    Check1 = new QCheckBox(QStringLiteral("&Make the link to a local file relative"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    txtNaslov = lineEdit(QStringLiteral("txtNaslov"), this);
    Combo6 = new QComboBox(this);
    Combo6->setObjectName(QStringLiteral("Combo6"));
    Combo6->setEditable(true);
    Combo6->setInsertPolicy(QComboBox::NoInsert);
    Combo6->addItems(targets());
    Combo6->setCurrentText(QStringLiteral("None"));
    txtOver = lineEdit(QStringLiteral("txtOver"), this);
    txtOut = lineEdit(QStringLiteral("txtOut"), this);

    auto* linkRow = new QHBoxLayout;
    linkRow->addWidget(Text1, 1);
    linkRow->addWidget(Command1);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Link type:"), Combo5);
    form->addRow(QStringLiteral("Actual link:"), linkRow);
    form->addRow(QString(), Check1);
    form->addRow(QStringLiteral("Alternate text:"), txtNaslov);
    form->addRow(QStringLiteral("Target:"), Combo6);
    form->addRow(QStringLiteral("OnMouseOver:"), txtOver);
    form->addRow(QStringLiteral("OnMouseOut:"), txtOut);
    auto* buttons = new QDialogButtonBox(this);
    Command2 = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setDefault(true);
    Command3 = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    Command3->setObjectName(QStringLiteral("Command3"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // activated fires for the user's own choice and not for setCurrentIndex, so applyLocalFile can
    // move Combo5 without running Combo5_Click and overwriting the link it just wrote.
    connect(Combo5, &QComboBox::activated, this, &frmPicUrl::Combo5_Click);
    connect(Command1, &QToolButton::clicked, this, &frmPicUrl::Command1_Click);
    connect(Check1, &QCheckBox::clicked, this, &frmPicUrl::Check1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmPicUrl::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmPicUrl::Command3_Click);
}

AreaFields frmPicUrl::fields() const
{
    // The values are matched by position, so their order has to follow that of the members of
    // AreaFields.
    return {Text1->currentText(), txtNaslov->text(), Combo6->currentText(), txtOver->text(), txtOut->text()};
}

// None leaves the link alone, email and bookmark ask for the rest, and any other type replaces the
// whole link with its own text, as a prefix to type on from.
void frmPicUrl::Combo5_Click(int index)
{
    const QString type = Combo5->itemText(index);
    if (type == QLatin1String("None"))
        return;
    if (type == QLatin1String("email")) {
        askEmail();
    } else if (type == QLatin1String("bookmark")) {
        const QString link = bookmarkLink(
            vm::dialogs().input(this, QStringLiteral("Type the name of existing bookmark"), QStringLiteral("Link to bookmark"), {})
                .value_or(QString()));
        if (!link.isEmpty())
            Text1->setCurrentText(link);
    } else {
        Text1->setCurrentText(type);
    }
}

// Asks again until the address is accepted or the answer is empty; Cancel and an empty OK look the
// same here and both leave link and target unchanged.
void frmPicUrl::askEmail()
{
    QString typed;   // a refused address is offered again
    for (;;) {
        const QString answer = vm::dialogs()
                                   .input(this, QStringLiteral("Type an email address (e.g. name@example.com)"),
                                          QStringLiteral("Link to email"), typed)
                                   .value_or(QString());
        typed = answer;
        if (answer.isEmpty())
            return;
        const QString problem = emailProblem(answer);
        if (problem.isEmpty()) {
            Text1->setCurrentText(emailLink(answer));
            Combo6->setCurrentIndex(0);
            return;
        }
        vm::dialogs().message(this, MsgIcon::None, MsgButtons::OK, QString(), problem);
    }
}

void frmPicUrl::Command1_Click()
{
    m_filePath.clear();
    FileDialogRequest request;
    request.filter = QStringLiteral("All Files (*.*)|*.*|");
    const FileDialogResult result = vm::dialogs().openFile(this, request);
    if (!result.accepted || result.file().isEmpty())
        return;
    m_filePath = result.file();
    applyLocalFile();
}

void frmPicUrl::Check1_Click() { applyLocalFile(); }

// Builds the link anew from m_filePath and not from the text in Text1, so ticking and unticking
// Check1 can switch between both forms of the same file. Hand edits to the link are replaced. The
// type goes to entry 0 for a relative link and to entry 8 for an absolute one.
void frmPicUrl::applyLocalFile()
{
    const bool relative = Check1->isChecked();
    Text1->setCurrentText(fileLink(m_filePath, relative, savedActiveDocumentPath()));
    Combo5->setCurrentIndex(relative ? 0 : kFileLinkType);
}

void frmPicUrl::Command2_Click()
{
    emit okPressed(fields());
    const QString link = Text1->currentText();
    // addItem may double an entry and the clean-up may drop the current one, so the link is kept
    // in a local and put back as the shown text.
    Text1->addItem(link);
    vm::RemoveComboDuplicates(Text1);
    Text1->setCurrentText(link);
    hide();
}

void frmPicUrl::Command3_Click()
{
    emit cancelPressed();
    hide();
}

}

/*
 * Shows the New Document dialog, where a tree row supplies a starting text that can be edited
 * before OK opens it as a new document. Moving through the tree, clicking it or toggling the XHTML
 * box ends in TreeView1_Click, which empties the preview and NewDocumentLanguage and then fills
 * both from the selected row. Command1_Click works from those two and the XHTML box, without
 * looking at the tree again. Two special rows bypass OK: one switches to the Framesets dialog, the
 * other asks for a template file.
 */
#include "wizards/newdocument/frmother.h"

#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/insertion.h"
#include "editor/editorcontrol.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/windowframe.h"
#include "wizards/framesets/frmframes.h"
#include "wizards/newdocument/documenttypes.h"
#include "wizards/newdocument/pageskeletons.h"
#include "xmlref/xslskeletons.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Holds the row number counted from 1, so the 0 that toInt() gives for absent data can mean no
// row.
constexpr int kRowRole = Qt::UserRole + 1;

// Index 1 gives element 0. Anything outside the table gives null, so the 0 of selectedRow() can be
// passed in unchecked.
const DocumentTypeRow* rowAt(int index)
{
    const auto rows = documentTypeRows();
    return index >= 1 && index <= int(rows.size()) ? &rows[std::size_t(index - 1)] : nullptr;
}

// Line ends as the preview box gives them.
QString withLf(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

frmOther::frmOther(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOther"));
    setWindowTitle(QStringLiteral("New Document"));
    vm::setCloseOnlyFrame(this);
    // Closing destroys the dialog, which empties the QPointer in instance() and makes the next
    // call build a new one.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* label = new QLabel(QStringLiteral("Language:"), this);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setHeaderHidden(true);
    TreeView1->setAccessibleName(QStringLiteral("Language"));
    label->setBuddy(TreeView1);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Check1 = new QCheckBox(QStringLiteral("Set &XHTML Compliant"), this);
    Text1 = new QPlainTextEdit(this);
    Text1->setAccessibleName(QStringLiteral("Preview"));
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(TreeView1, 1, 0, 3, 1);
    layout->addWidget(Command1, 1, 1);
    layout->addWidget(Command2, 2, 1);
    layout->setRowStretch(3, 1);
    layout->addWidget(Check1, 4, 0, 1, 2);
    layout->addWidget(Text1, 5, 0, 1, 2);
    layout->setRowStretch(5, 1);
    resize(360, 420);

    // Runs before the signals are connected, so filling the tree does not reach TreeView1_Click.
    BuildDocumentTypeTree();

    // Moving over the rows previews them; a click or Enter also runs the two special rows.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] { TreeView1_Click(false); });
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { TreeView1_Click(true); });
    connect(TreeView1, &QTreeWidget::itemActivated, this, [this] { TreeView1_Click(true); });
    // Toggling generates the text anew, so edits typed into the preview are lost.
    connect(Check1, &QCheckBox::clicked, this, [this] { TreeView1_Click(false); });
    connect(Command1, &QPushButton::clicked, this, &frmOther::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
}

frmOther* frmOther::instance(QWidget* parent)
{
    static QPointer<frmOther> dialog;
    if (!dialog)
        dialog = new frmOther(parent);
    return dialog;
}

void frmOther::BuildDocumentTypeTree()
{
    const QIcon group = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon document = style()->standardIcon(QStyle::SP_FileIcon);
    QList<QTreeWidgetItem*> items;
    int index = 0;
    for (const DocumentTypeRow& row : documentTypeRows()) {
        ++index;
        // A parent must stand before its children in the table, because items holds just the rows
        // built so far. A row with parent 3 hangs under items.at(2).
        auto* item = row.parent == 0 ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(items.at(row.parent - 1));
        item->setText(0, QString::fromUtf8(row.text));
        item->setIcon(0, row.picture == 16 ? group : document);
        item->setData(0, kRowRole, index);
        items << item;
    }
    // The table needs at least six rows for this index.
    TreeView1->scrollToItem(items.at(5));
    items.at(0)->setExpanded(true);
    TreeView1->setCurrentItem(nullptr);
}

int frmOther::selectedRow() const
{
    const QTreeWidgetItem* item = TreeView1->currentItem();
    // An item can be current without being selected, for instance when it merely has the keyboard
    // focus; that counts as no choice.
    return item && item->isSelected() ? item->data(0, kRowRole).toInt() : 0;
}

void frmOther::chooseRow(int index)
{
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        if ((*it)->data(0, kRowRole).toInt() == index) {
            // Blocked so that the handler does not run first with chosen false; the call after the
            // loop runs it once, as a click. If no item carries the index, that call acts on the
            // old selection.
            const QSignalBlocker block(TreeView1);
            TreeView1->setCurrentItem(*it);
            break;
        }
    }
    TreeView1_Click(true);
}

bool frmOther::xhtml() const
{
    return Check1->checkState() != Qt::Unchecked;
}

// These ten fill the preview alone and leave NewDocumentLanguage as it was.
void frmOther::NoviCSS() { Text1->setPlainText(otherSkeletonText(OtherSkeleton::Css)); }
void frmOther::NoviJS() { Text1->setPlainText(otherSkeletonText(OtherSkeleton::JavaScript)); }
void frmOther::NoviXML() { Text1->setPlainText(otherSkeletonText(OtherSkeleton::Xml)); }
void frmOther::dXSL3() { Text1->setPlainText(XslWdStylesheetText()); }
void frmOther::dXSL1() { Text1->setPlainText(XslStylesheetText()); }
void frmOther::dXSL2() { Text1->setPlainText(XslMsStylesheetText()); }
void frmOther::NoviWML() { Text1->setPlainText(otherSkeletonText(OtherSkeleton::Wml)); }
void frmOther::NoviCPlus() { Text1->setPlainText(otherSkeletonText(OtherSkeleton::CPlus)); }
void frmOther::NoviPerl() { Text1->setPlainText(otherSkeletonText(OtherSkeleton::Perl)); }
void frmOther::NoviTex() { Text1->setPlainText(otherSkeletonText(OtherSkeleton::Tex)); }

void frmOther::TreeView1_Click(bool chosen)
{
    // Emptied first, so a group, a special row or no selection leaves nothing of an earlier row
    // for OK to use.
    NewDocumentLanguage.clear();
    Text1->clear();
    Check1->setEnabled(true);
    const DocumentTypeRow* row = rowAt(selectedRow());
    if (!row)
        return;
    switch (row->action) {
    case DocumentTypeAction::Group:
        return;
    case DocumentTypeAction::Framesets:
        if (chosen) {
            // The Framesets dialog gets this dialog's parent as owner. Owned by this dialog, it
            // would be destroyed along with it after close().
            QWidget* owner = parentWidget();
            close();
            frmFrames::instance(owner)->show();
        }
        return;
    case DocumentTypeAction::Template:
        if (chosen) {
            Check1->setEnabled(false);
            OpenTemplateFile();
        }
        return;
    default:
        break;
    }
    Text1->setPlainText(documentTypePreview(*row, xhtml()));
    NewDocumentLanguage = QString::fromLatin1(row->language);
    Check1->setEnabled(row->xhtmlBox);
}

void frmOther::Command1_Click()
{
    DocumentWindow* doc = NewDocumentWindow();
    const QString preview = Text1->toPlainText();
    const QString language = NewDocumentLanguage;
    if (doc && (!preview.isEmpty() || !language.isEmpty())) {
        // PageTemplateText() ends lines with CR LF and toPlainText() with LF, so one side is
        // converted before comparing. A single edited character makes the texts differ and leaves
        // the flag unset.
        if (!preview.isEmpty() && preview == withLf(PageTemplateText(xhtml(), 9)))
            doc->CFMLKOnt = true;
        doc->cdm1->SetLanguage(language);
        if (!preview.isEmpty())
            InsertTextAtCaret(QString(preview).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
        if (DocumentHost* host = DocumentHost::instance()) {
            host->setPanelText(4, QStringLiteral("Syntax: ") + language);
            host->setPanelText(3, QString());
        }
    }
    close();
}

void frmOther::OpenTemplateFile()
{
    vm::FileDialogRequest request;
    request.title = QStringLiteral("Open");
    request.filter = QStringLiteral("Template (*.vmt)|*.vmt");
    const vm::FileDialogResult result = vm::dialogs().openFile(this, request);
    if (!result.accepted)
        return;
    // Deletion waits for the event loop, and result is a local, so the next line can still run
    // after closing.
    close();
    OpenTemplateDocument(result.file());
}

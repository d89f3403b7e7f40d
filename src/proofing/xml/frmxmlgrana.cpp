#include "proofing/xml/frmxmlgrana.h"

#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "platform/dialogservice.h"
#include "proofing/toolwindow.h"
#include "proofing/xml/frmparse.h"
#include "proofing/xml/xmlparse.h"
#include "proofing/xml/xmltree.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vm::proofing {

namespace {

QPointer<frmXmlGrana> g_tree;

QIcon imageIcon(QStyle* style, int image)
{
    static const QStyle::StandardPixmap pixmaps[] = {
        QStyle::SP_DriveHDIcon,      QStyle::SP_DirIcon,         QStyle::SP_FileIcon,
        QStyle::SP_ArrowRight,       QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogContentsView,
        QStyle::SP_DialogApplyButton,
    };
    return style->standardIcon(pixmaps[qBound(1, image, 7) - 1]);
}

QByteArray sourceBytes(DocumentWindow* doc, bool* readable)
{
    *readable = true;
    if (doc->isUntitled())
        return bytesAsSaved(doc);
    QFile file(doc->Caption());
    if (!file.open(QIODevice::ReadOnly)) {
        *readable = false;
        return QByteArray();
    }
    return file.readAll();
}

} // namespace

frmXmlGrana::frmXmlGrana() : QWidget(mainFrame(), Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("XML Tree View"));
    trvXML = new QTreeWidget;
    trvXML->setHeaderHidden(true);
    trvXML->setAccessibleName(QStringLiteral("XML Tree View"));
    auto* label2 = new QLabel(QStringLiteral("Search the Tree:"));
    txtSearch = new QLineEdit;
    txtSearch->setAccessibleName(QStringLiteral("Search the Tree:"));
    label2->setBuddy(txtSearch);
    cmdTreeSearch = new QPushButton(QStringLiteral("&Find"));
    Label1 = new QLabel;
    auto* row = new QHBoxLayout;
    row->addWidget(txtSearch, 1);
    row->addWidget(cmdTreeSearch);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(trvXML, 1);
    layout->addWidget(label2);
    layout->addLayout(row);
    layout->addWidget(Label1);
    resize(420, 480);
    connect(cmdTreeSearch, &QPushButton::clicked, this, &frmXmlGrana::search);
    connect(txtSearch, &QLineEdit::returnPressed, this, &frmXmlGrana::search);
    connect(trvXML, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { showPosition(item); });
    connect(trvXML, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { showPosition(item); });
}

frmXmlGrana* frmXmlGrana::instance() { return g_tree; }

frmXmlGrana* frmXmlGrana::showFor(DocumentWindow* doc, bool modal)
{
    if (g_tree) {
        g_tree->show();
        g_tree->raise();
        g_tree->activateWindow();
        return g_tree;
    }
    g_tree = new frmXmlGrana;
    if (modal)
        g_tree->setWindowModality(Qt::ApplicationModal);
    g_tree->show();
    if (doc)
        g_tree->BuildXmlTreeView(doc);
    return g_tree;
}

void frmXmlGrana::BuildXmlTreeView(DocumentWindow* doc)
{
    if (doc->isUntitled() || doc->state().Dirty) {
        const vm::MsgAnswer answer = vm::dialogs().message(
            this, vm::MsgIcon::Question, vm::MsgButtons::OKCancel, QStringLiteral("XML Tree"),
            QStringLiteral("Do you want to save current document before you continue?"));
        if (answer == vm::MsgAnswer::OK)
            doc->SaveScr();
    }
    const QString rootName = doc->isUntitled() ? QStringLiteral("\\untitled.xml") : doc->Caption();
    bool readable = false;
    const QByteArray bytes = sourceBytes(doc, &readable);

    trvXML->setUpdatesEnabled(false);
    trvXML->clear();
    m_positions.clear();
    m_order.clear();
    m_marked.clear();
    QList<XmlTreeItem> items{{QString(), rootName, rootName, ImageRoot}};
    bool refused = false;
    if (readable) {
        const XmlParseOutcome outcome = parseXml(bytes, doc->isUntitled() ? QString() : doc->Caption(), false);
        refused = !outcome.doc;
        if (outcome.doc)
            items = buildXmlTree(outcome.doc.get(), rootName);
    }
    // Built detached and attached once: inserting into a live view costs per item.
    QHash<QString, QTreeWidgetItem*> byKey;
    byKey.reserve(items.size());
    m_order.reserve(items.size());
    m_positions.reserve(items.size());
    QIcon icons[ImageFound + 1];
    for (int image = ImageRoot; image <= ImageFound; ++image)
        icons[image] = imageIcon(style(), image);
    QList<QTreeWidgetItem*> roots;
    for (const XmlTreeItem& item : items) {
        QTreeWidgetItem* parent = byKey.value(item.parentKey);
        if (!item.parentKey.isEmpty() && !parent)
            continue;
        auto* node = new QTreeWidgetItem;
        node->setText(0, item.text);
        node->setIcon(0, icons[qBound(int(ImageRoot), item.image, int(ImageFound))]);
        if (parent)
            parent->addChild(node);
        else
            roots.append(node);
        byKey.insert(item.key, node);
        m_order.append(node);
        m_positions.insert(node, int(m_order.size()));
    }
    trvXML->addTopLevelItems(roots);
    trvXML->setUpdatesEnabled(true);
    if (refused)
        vm::dialogs().message(this, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QStringLiteral("XML Tree View Error"),
                              QStringLiteral("This is not a valid XML string. Check code (apply Tidy or validate XML) and try to reload."));
}

void frmXmlGrana::search()
{
    if (txtSearch->text().isEmpty())
        return;
    const QString wanted = txtSearch->text().trimmed().toLower();
    txtSearch->setText(wanted);
    QTreeWidgetItem* first = nullptr;
    const QIcon found = imageIcon(style(), ImageFound);
    for (QTreeWidgetItem* item : std::as_const(m_order)) {
        if (!item->text(0).toLower().contains(wanted))
            continue;
        item->setIcon(0, found);
        m_marked.insert(item);
        for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
            up->setExpanded(true);
        if (!first)
            first = item;
    }
    if (first)
        trvXML->scrollToItem(first);
    else
        vm::dialogs().message(this, vm::MsgIcon::Information, vm::MsgButtons::OK, QStringLiteral("Search tree"),
                              QStringLiteral("Item not found."));
}

void frmXmlGrana::showPosition(QTreeWidgetItem* item)
{
    if (item)
        Label1->setText(QStringLiteral("Tree Level Selected: %1").arg(m_positions.value(item)));
}

}

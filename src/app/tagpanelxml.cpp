/*
 * Fills the XML tab's two trees from the reference tables and shows the text of a chosen schema
 * node. The position stored on each item while filling is the number later used to look up its
 * definition, so table order and definition numbers must agree.
 */
#include "app/tagpanelxml.h"

#include "app/tagpanel.h"
#include "app/tagpanelfill.h"
#include "platform/windows/dialogservice.h"
#include "xmlref/schemareference.h"
#include "xmlref/schematree.h"

#include <QPlainTextEdit>
#include <QTreeWidget>

#include <exception>

namespace vm::app {

namespace {

SchemaTextSource& textSource()
{
    static SchemaTextSource source;
    return source;
}

std::optional<QString> definitionText(int nodeIndex)
{
    // An empty std::function tests false, which selects the built-in texts.
    if (textSource())
        return textSource()(nodeIndex);
    return vm::xmlref::schemaDefinitionText(nodeIndex);
}

} // namespace

void FillSchemaTree(QTreeWidget* tree)
{
    clearTagTree(tree);
    attachTagTree(tree, {vm::xmlref::SchemaTreeTable()}, 1);
    if (QTreeWidgetItem* root = tree->topLevelItem(0))
        root->setExpanded(true);
    // With no current item, ShowSchemaDefinition returns early until a node is chosen.
    tree->setCurrentItem(nullptr);
    tree->clearSelection();
    tree->scrollToTop();
}

void FillXslTree(QTreeWidget* tree)
{
    // Appends without clearing, so a second call would double the snippets.
    attachTagTree(tree, {vm::xmlref::XslTreeTable()}, vm::xmlref::kXslTreeFirstIndex);
}

void ShowSchemaDefinition(QTreeWidget* tree, QPlainTextEdit* pane)
{
    const QTreeWidgetItem* item = tree->currentItem();
    if (!item)
        return;
    const QVariant index = item->data(0, TagIndexRole);
    if (!index.isValid())
        return;
    try {
        // Cleared before the lookup, so a node without text shows an empty pane.
        pane->clear();
        if (const std::optional<QString> text = definitionText(index.toInt()))
            pane->setPlainText(*text);
    } catch (const std::exception& failure) {
        vm::dialogs().message(pane, MsgIcon::None, MsgButtons::OK, QString(), QString::fromLocal8Bit(failure.what()));
    }
}

XmlReferenceHooks xmlReferenceHooks()
{
    return XmlReferenceHooks{FillSchemaTree, FillXslTree, ShowSchemaDefinition};
}

void setSchemaTextSource(SchemaTextSource source)
{
    textSource() = std::move(source);
}

} // namespace vm::app

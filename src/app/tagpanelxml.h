#pragma once

#include <QString>

#include <functional>
#include <optional>

class QPlainTextEdit;
class QTreeWidget;

namespace vm::app {

struct XmlReferenceHooks;

// The XML tab's two trees: the schema tree as nodes 1-150, the XSL snippets as 151-187.
void FillSchemaTree(QTreeWidget* tree);
void FillXslTree(QTreeWidget* tree);

// Shows the definition of the tree's current schema node in the pane. A failure while the
// text is built or set is reported and leaves the pane as it was at that moment.
void ShowSchemaDefinition(QTreeWidget* tree, QPlainTextEdit* pane);

XmlReferenceHooks xmlReferenceHooks();

// Replaces where ShowSchemaDefinition takes its texts (tests make it fail); empty restores.
using SchemaTextSource = std::function<std::optional<QString>(int nodeIndex)>;
void setSchemaTextSource(SchemaTextSource source);

} // namespace vm::app

#pragma once

#include "tagpanel/tagtree.h"

#include <QString>
#include <QStringList>

namespace vm::tagpanel {

// What a choice in the panel writes: nothing, text replacing the selection, or a prefix and a
// suffix around the selection with the caret `back` characters before the end. Texts use CR LF.
struct TagInsertion {
    enum class Kind { Nothing, Insert, Wrap };
    Kind kind = Kind::Nothing;
    QString text; // the inserted text, or the wrap's prefix
    QString suffix;
    int back = 0;

    static TagInsertion nothing() { return {}; }
    static TagInsertion insert(QString t) { return {Kind::Insert, std::move(t), {}, 0}; }
    static TagInsertion wrap(QString prefix, QString suffix, int back)
    {
        return {Kind::Wrap, std::move(prefix), std::move(suffix), back};
    }
    bool operator==(const TagInsertion&) const = default;
};

// A double-click on a node of the tag tree, by mode, picture and text.
TagInsertion tagTreeInsertion(TagTreeMode mode, int image, const QString& text);

// The style-sheet tree's rule (the node's text alone decides).
TagInsertion cssTreeInsertion(const QString& text);
QString cssLinkSnippet();
QString cssImportSnippet();

// A double-click on the form-element tree: an attribute inserts name="" with the caret after
// it, a blank before it unless `before` (the text before the selection on its line) is empty
// or ends in one, and one after it when `after` (the text after the selection) goes on with
// something else than a blank, ">" or "/"; a snippet goes before the selection with the caret inside its tag, except
// the text area and the list, whose tags enclose the selection with the caret before the
// closing tag.
TagInsertion formTreeInsertion(int image, const QString& text, QStringView before = {}, QStringView after = {});

// Help pane of the PHP tab: the name part (shown emphasised) and the signature of the function
// at `row`; no signature when the signature list is shorter.
struct PhpHelp {
    QString name;
    QString signature;
};
PhpHelp phpHelpText(const QStringList& names, const QStringList& signatures, int row);

// Insert and double-click on a PHP function name.
TagInsertion phpInsertion(const QString& name);

// The text of the XML tab's pane as it is inserted: non-breaking spaces become blanks.
QString xmlPaneInsertText(const QString& paneText);

} // namespace vm::tagpanel

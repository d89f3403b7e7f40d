#pragma once

#include "app/snippets.h"

#include <QString>

class QWidget;

namespace vm::app {

// Hands a snippet to the current document (nothing happens without one).
void applySnippet(const Snippet& snippet);

// A quick tag by key in the tool bar's or the public form. Questions (address, file) go
// through the dialog service; a cancelled or empty answer inserts nothing. The named anchor
// opens the anchor dialog prepared with the current selection. Unknown keys do nothing.
void runQuickTag(QuickTagForm form, const QString& key, QWidget* parent);

// The font-list entry of the key; anything else ("fontcc" included) does nothing.
void runFontListEntry(const QString& key);

// Colour dialog, then a span with that background colour around the selection.
void InsertHighlightColor(QWidget* parent);

// Font dialog, then a font element around the selection (nothing calls it yet).
void InsertFontFromDialog(QWidget* parent);

}

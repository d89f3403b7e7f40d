#pragma once

#include "completion/vocabulary.h"

#include <QChar>
#include <QString>
#include <QStringList>

namespace vm::completion {

// The document languages with completion, as the editor names them (compared exactly).
enum class CompletionLanguage { None, Css, Html, Cfml, Asp, Wml, Jsp, Php };
CompletionLanguage completionLanguage(const QString& editorLanguage);

// What a character typed into the document starts.
enum class TypedAction {
    None,
    OpenTagList,       // "<"
    HideTagLists,      // ">"
    OpenAttributeList, // a blank in a markup document (when the caret stands in a tag)
    BeginCssRule,      // "{": the next blank opens the properties
    OpenCssProperties, // a blank inside a rule
    EndCssRule,        // "}"
};
TypedAction typedCharacterAction(CompletionLanguage language, QChar character, bool inCssRule);

// What a key (before the editor acts on it) starts, whatever list is open.
enum class KeyAction { None, Preview, CssProperties, PhpFunctions };
KeyAction keyDownAction(CompletionLanguage language, int key);

// The tag names offered after "<", in display order.
QStringList tagListFor(CompletionLanguage language, bool cfmlOnly);
// The attribute names of a tag, each once, in display order.
QStringList attributeListFor(CompletionLanguage language, const QString& tagName);

// Case-insensitive order; entries equal but for case keep their order.
QStringList sortedForDisplay(QStringList items);

// Index of the first entry that begins with `typed`, case ignored; -1 for none.
int firstEntryStartingWith(const QStringList& entries, const QString& typed);

// Whether the caret (a UTF-16 offset in `line`) stands inside a quoted attribute value of the
// tag it is in. Looks at most 4 KB back.
bool caretInsideQuotes(const QString& line, int caret);

// The UTF-16 offset in `line` of the editor's character column (which counts code points).
int utf16Offset(const QString& line, int characterColumn);

} // namespace vm::completion

/*
 * Decides what typing does for completion without touching the editor or a widget.
 * completionLanguage maps the editor's language name to an enumerator; typedCharacterAction and
 * keyDownAction turn input into an action for the caller to carry out. tagListFor and
 * attributeListFor then supply the sorted words, and firstEntryStartingWith finds the one to
 * select. utf16Offset turns an editor column into the kind of offset caretInsideQuotes expects. No
 * state is kept here: whether the caret is in a style rule is passed in by the caller.
 */
#include "completion/triggers.h"

#include "settings/listutils.h"

#include <algorithm>

namespace vm::completion {

// "HTML" gives Html, while "html" or a name not in the table gives None, which turns
// typed-character completion off.
CompletionLanguage completionLanguage(const QString& editorLanguage)
{
    static const std::pair<QStringView, CompletionLanguage> names[] = {
        {u"CSS", CompletionLanguage::Css},   {u"HTML", CompletionLanguage::Html},
        {u"CFML", CompletionLanguage::Cfml}, {u"ASP", CompletionLanguage::Asp},
        {u"WML", CompletionLanguage::Wml},   {u"JSP", CompletionLanguage::Jsp},
        {u"PHP", CompletionLanguage::Php},
    };
    for (const auto& [name, language] : names) {
        if (editorLanguage == name)
            return language;
    }
    return CompletionLanguage::None;
}

// inCssRule matters for a blank in a CSS document alone. The caller is expected to set it on
// BeginCssRule and clear it on EndCssRule: after "{" a blank gives OpenCssProperties, after "}" it
// gives None.
TypedAction typedCharacterAction(CompletionLanguage language, QChar character, bool inCssRule)
{
    switch (language) {
    case CompletionLanguage::None:
        return TypedAction::None;
    case CompletionLanguage::Css:
        if (character == u'{')
            return TypedAction::BeginCssRule;
        if (character == u'}')
            return TypedAction::EndCssRule;
        if (character == u' ' && inCssRule)
            return TypedAction::OpenCssProperties;
        return TypedAction::None;
    // Covers the six markup languages; a newly added enumerator would also land here unless it
    // gets its own case.
    default:
        if (character == u'<')
            return TypedAction::OpenTagList;
        if (character == u'>')
            return TypedAction::HideTagLists;
        if (character == u' ')
            return TypedAction::OpenAttributeList;
        return TypedAction::None;
    }
}

KeyAction keyDownAction(CompletionLanguage language, int key)
{
    // Tested before the language, so the preview key works in a document without completion too.
    if (key == Qt::Key_F12)
        return KeyAction::Preview;
    if (key != Qt::Key_F4)
        return KeyAction::None;
    if (language == CompletionLanguage::Css)
        return KeyAction::CssProperties;
    if (language == CompletionLanguage::Php)
        return KeyAction::PhpFunctions;
    return KeyAction::None;
}

QStringList tagListFor(CompletionLanguage language, bool cfmlOnly)
{
    switch (language) {
    case CompletionLanguage::Html:
    case CompletionLanguage::Php:
        return sortedForDisplay(FillHtmlTagList());
    case CompletionLanguage::Cfml:
        return sortedForDisplay(FillCfmlTagList(cfmlOnly));
    case CompletionLanguage::Asp:
        return sortedForDisplay(FillAspTagList());
    case CompletionLanguage::Wml:
        return sortedForDisplay(FillWmlTagList());
    case CompletionLanguage::Jsp:
        // Joined before sorting, so the 95 HTML and 44 JSP names end up mixed in one order.
        return sortedForDisplay(FillHtmlTagList() + FillJspTagList());
    case CompletionLanguage::None:
    case CompletionLanguage::Css:
        break;
    }
    return {};
}

// WML has its own attribute lookup; the other languages share one. The hide flag of the result is
// not passed on, so a caller sees just the names.
QStringList attributeListFor(CompletionLanguage language, const QString& tagName)
{
    const FillResult names = language == CompletionLanguage::Wml ? FillWmlAttributeList(tagName)
                                                                 : FillAttributeList(tagName);
    return sortedForDisplay(withoutDuplicates(names.items));
}

QStringList sortedForDisplay(QStringList items)
{
    std::stable_sort(items.begin(), items.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return items;
}

// An empty typed text matches the first entry, giving 0, since every string starts with the empty
// one; an empty list gives -1.
int firstEntryStartingWith(const QStringList& entries, const QString& typed)
{
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).startsWith(typed, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

// Searches back for the "<" of the tag, then reads forward to see whether a quote is still open.
// For a line holding <a href="x with the caret at 10, the tag starts at 0 and the quote at 8 stays
// open, so the result is true; after a closing quote, with the caret at 11, it is false.
bool caretInsideQuotes(const QString& line, int caret)
{
    constexpr int kReach = 4096;
    // Keeps the indexes below within the line, even for a negative or too large caret.
    caret = std::clamp(caret, 0, int(line.size()));
    const int limit = std::max(0, caret - kReach);
    int start = -1;
    for (int i = caret - 1; i >= limit; --i) {
        if (line.at(i) == u'>')
            return false;
        if (line.at(i) == u'<') {
            start = i;
            break;
        }
    }
    if (start < 0)
        return false;
    // A null character means that no quote is open. While one is open, the other kind is plain
    // text, so an apostrophe inside double quotes changes nothing.
    QChar open;
    for (int i = start + 1; i < caret; ++i) {
        const QChar c = line.at(i);
        if (open.isNull() && (c == u'"' || c == u'\''))
            open = c;
        else if (c == open)
            open = QChar();
    }
    return !open.isNull();
}

// A character outside the basic plane takes two units: in a line of a letter, an emoji and a
// letter, column 2 gives 1 + 2 = 3. A column past the end gives the line's length, a negative one
// 0.
int utf16Offset(const QString& line, int characterColumn)
{
    int offset = 0;
    for (int n = 0; n < characterColumn && offset < line.size(); ++n)
        offset += (line.at(offset).isHighSurrogate() && offset + 1 < line.size()) ? 2 : 1;
    return offset;
}

} // namespace vm::completion

/*
 * Decides what a double-click or an insert command in the panel writes, without touching an
 * editor. The functions take texts, pictures and rows and return a TagInsertion or plain text,
 * which the caller applies. tagTreeInsertion chooses by mode and passes style-sheet nodes on to
 * cssTreeInsertion; the form, PHP and XML rules stand alone. Matching uses the literal texts of
 * the trees, so these and the rules must agree.
 */
#include "tagpanel/insertionrules.h"

#include "tagpanel/cssexamples.h"

namespace vm::tagpanel {
namespace {

// The caret lands between the quotation marks, also when a selection becomes the value.
TagInsertion attributeWrap(const QString& name)
{
    // "href" gives a blank, href=" as prefix and " as suffix; the 1 is the length of that suffix.
    return TagInsertion::wrap(QLatin1Char(' ') + name + QStringLiteral("=\""), QStringLiteral("\""), 1);
}

} // namespace

TagInsertion tagTreeInsertion(TagTreeMode mode, int image, const QString& text)
{
    switch (mode) {
    case TagTreeMode::Css:
        return cssTreeInsertion(text);
    case TagTreeMode::Cfml:
        return image == ImageItem ? attributeWrap(text) : TagInsertion::nothing();
    case TagTreeMode::Html:
        if (image == ImageItem)
            return attributeWrap(text);
        // The 2 is the length of "?>", so the caret stops before it and further declaration
        // attributes can be typed.
        if (image == ImageSpecial && text == u"XML")
            return TagInsertion::wrap(QStringLiteral("<?xml version=\"1.0\""), QStringLiteral("?>"), 2);
        if (image == ImageSpecial && text == u"DIRECTIVE")
            return TagInsertion::wrap(QStringLiteral("<!"), QStringLiteral(">"), 1);
        return TagInsertion::nothing();
    case TagTreeMode::Plain:
        return image == ImageItem ? TagInsertion::insert(text) : TagInsertion::nothing();
    }
    // The four modes have returned above; this covers a value outside them.
    return TagInsertion::nothing();
}

QString cssLinkSnippet()
{
    return QStringLiteral(
        "<LINK REL=\"stylesheet\" TYPE=\"text/css\" HREF=\"your.css\" TITLE=\"your_title\">\r\n");
}

QString cssImportSnippet()
{
    return QStringLiteral("<STYLE TYPE=\"text/css\">\r\n"
                          "<!-- \r\n"
                          "@import url(http://www.example.com/yourstyle.css);\r\n"
                          "-->\r\n"
                          "</STYLE>\r\n");
}

TagInsertion cssTreeInsertion(const QString& text)
{
    using Example = QString (*)();
    // Holds functions instead of texts, so that an example is built when it is chosen.
    static const struct {
        const char16_t* entry;
        Example make;
    } examples[] = {
        {u"Basic", CssExampleBasic},   {u"Full Design", CssExampleFullDesign},
        {u"Forms", CssExampleForms},   {u"Links", CssExampleLinks},
        {u"Text", CssExampleText},     {u"Layer Opacity", CssExampleLayerOpacity},
        {u"Scrollbars", CssExampleScrollbars},
    };
    // The two headings have to be caught first, or the last line would write them as "Tags: " and
    // "Examples: ".
    if (text == u"Tags" || text == u"Examples")
        return TagInsertion::nothing();
    if (text == u"Link CSS")
        return TagInsertion::insert(cssLinkSnippet());
    if (text == u"Import CSS")
        return TagInsertion::insert(cssImportSnippet());
    for (const auto& example : examples) {
        if (text == QStringView(example.entry))
            return TagInsertion::insert(example.make());
    }
    // What matched nothing above counts as a style-sheet word: "color" becomes "color: ". A word
    // spelled like an entry above would get that entry's text instead.
    return TagInsertion::insert(text + QStringLiteral(": "));
}

TagInsertion formTreeInsertion(int image, const QString& text, QStringView before, QStringView after)
{
    if (image == ImageItem) {
        // After "<input" a blank is added, giving size="" with a blank in front; after an empty
        // text or a trailing blank none is.
        const bool blankBefore = !before.isEmpty() && !before.back().isSpace();
        const bool blankAfter = !after.isEmpty() && !after.front().isSpace() && after.front() != u'>' && after.front() != u'/';
        return TagInsertion::insert((blankBefore ? QStringLiteral(" ") : QString()) + text + QStringLiteral("=\"\"")
                                    + (blankAfter ? QStringLiteral(" ") : QString()));
    }
    if (image != ImageSpecial)
        return TagInsertion::nothing();
    // 8 is the length of "</form>" plus the ">" of the start tag. With nothing selected, the caret
    // follows "<form".
    if (text == u"<form></form>")
        return TagInsertion::wrap(text, {}, 8); // inside the start tag, before its ">"
    // The caret goes between the two tags, and a selection becomes the element's content.
    if (text == u"<textarea></textarea>")
        return TagInsertion::wrap(QStringLiteral("<textarea>"), QStringLiteral("</textarea>"), 11);
    if (text == u"<select></select>")
        return TagInsertion::wrap(QStringLiteral("<select>"), QStringLiteral("</select>"), 9);
    return TagInsertion::wrap(text, {}, 1);
}

PhpHelp phpHelpText(const QStringList& names, const QStringList& signatures, int row)
{
    // A row outside the names, such as -1 for no choice, gives two empty texts.
    if (row < 0 || row >= names.size())
        return {};
    PhpHelp help{names.at(row) + QStringLiteral("=\r\n"), {}};
    if (row < signatures.size())
        help.signature = signatures.at(row);
    return help;
}

TagInsertion phpInsertion(const QString& name)
{
    // With nothing selected, the caret lands between the parentheses, ready for the arguments.
    return TagInsertion::wrap(name + QStringLiteral("()"), {}, 1);
}

QString xmlPaneInsertText(const QString& paneText)
{
    QString text = paneText;
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text;
}

} // namespace vm::tagpanel

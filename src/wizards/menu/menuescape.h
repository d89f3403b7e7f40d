#pragma once

// The escaping of every text the menu generators write into a generated file, one function
// per context the text lands in. A text nested in several contexts goes through each, the
// innermost first: a style rule written by a script is menuJsString(menuCssValue(text)).

#include <QString>

namespace vm::menu {

// The text between the double quotes of a JavaScript string literal: backslash, double
// quote and control characters escaped, the value unchanged.
QString menuJsString(const QString& text);

// A complete JavaScript string literal: the text escaped as above, in double quotes.
QString menuJsQuoted(const QString& text);

// A JavaScript boolean literal.
QString menuJsBool(bool value);

// An HTML attribute value between double or single quotes: & < > " ' as references.
QString menuAttribute(const QString& text);

// A value inside a style rule: characters that could end the value, the rule or the style
// element, a slash that could open a comment, and control characters as CSS escapes.
QString menuCssValue(const QString& text);

// A font family list inside a style rule: quoted family names stay quoted (a quote left open
// is closed), everything else escaped as in menuCssValue.
QString menuCssFontFamily(const QString& text);

// A folder name as a relative URL path: everything but letters, digits, - . _ ~ and /
// percent-encoded as UTF-8, so the browser finds exactly the folder of that name.
QString menuUrlPath(const QString& folder);

} // namespace vm::menu

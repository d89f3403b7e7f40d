#pragma once

// The escaping of the texts the menu generators write into a generated file that only the
// menus have: the program's own for attributes and script strings (document/markupescape.h),
// these for style rules, script literals and folders. A text nested in several contexts goes
// through each, the innermost first: a style rule written by a script is
// scriptString(menuCssValue(text)).

#include "document/markupescape.h"

#include <QString>

namespace vm::menu {

// A complete JavaScript string literal: the text as scriptString escapes it, in double quotes.
QString menuJsQuoted(const QString& text);

// A JavaScript boolean literal.
QString menuJsBool(bool value);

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

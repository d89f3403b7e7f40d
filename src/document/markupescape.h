#pragma once

// The escaping of a text written into generated markup, one function per context the text
// lands in, whatever box it came from. A text nested in several contexts goes through each,
// the innermost first: a script string in an event attribute is
// attributeValue(scriptString(text, u'\'')).

#include <QString>

// An attribute value between `quote`s: &, <, > and that quote as character references, so the
// value reads as typed ("a&amp;b.png" stays that name).
QString attributeValue(const QString& text, QChar quote = u'"');

// The text between the quotes of a script string literal quoted with `quote`: backslash, that
// quote and control characters escaped, the value unchanged.
QString scriptString(const QString& text, QChar quote = u'"');

// A text as a style sheet's string: in single quotes, with quotes, backslashes and line breaks
// (LF, CR, form feed) escaped, a double quote as "\22 ", so that the same text may stand in a
// double-quoted style attribute as well as in a style sheet.
QString cssString(QString text);

// A path or address as a style sheet's url(): a string, as a blank, parenthesis or quote would
// end a bare one.
QString cssUrl(const QString& address);

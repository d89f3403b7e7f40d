#pragma once

#include <QString>

namespace vm {

// HTML -> plain text: line breaks become blanks, tags become their text equivalents
// (paragraphs, breaks, list items...), then numeric references (&#0; to &#255;) and the seven
// named ones (&amp; &copy; &quot; &reg; &nbsp; &lt; &gt;) are decoded, each only once.
QString htmlToText(const QString& html);

// The tag pass alone: every tag replaced by its text equivalent.
QString ReplaceTagsWithText(const QString& text);

// A tag's text up to and including its first blank (the whole tag without one), trimmed.
QString TagFirstWord(const QString& tag);
// The text without any "<" or ">".
QString StripAngleBrackets(const QString& text);

}

#pragma once

#include <QByteArray>

#include <optional>

class QMimeData;

// Text copied or dragged from a page that holds bytes (held characters, which say by themselves
// what they are) carries, beside the U+FFFD other programs are given, the text itself. Pasted or
// dropped into any page of the program, those bytes stay bytes; other programs take the U+FFFD.
namespace heldbytesform {

// The largest text offered with its form when no one asked for it (a drag, X11's selection at
// every selection change): the form holds on to the text, and that much fits in what the memory
// rule keeps spare. A copy or cut, which asked the rule, has no such bound.
constexpr qsizetype kLargestOffered = qsizetype(16) << 20;

// Adds the page's own form of `utf8` when it holds a byte; `asked`: a copy or cut the memory
// rule was asked for.
void add(QMimeData* data, QByteArrayView utf8, bool asked);

// The text `data` carries in a page's own form; nothing when it carries none, or one that is
// not UTF-8.
std::optional<QByteArray> take(const QMimeData* data);
}

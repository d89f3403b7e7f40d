#pragma once

#include "platform/text/textfile.h"

#include <QByteArray>

#include <optional>

class QMimeData;

// Text copied or dragged from a page that holds bytes its charset gives no character carries,
// beside the U+FFFD other programs are given, the page's own form: its characters as they are
// in the page, and for each that holds a byte, how it was read. Pasted or dropped into a page
// whose bytes are of the same charset, those bytes stay bytes; into anything else the text is
// the U+FFFD form.
namespace heldbytesform {

// The largest text offered with its form when no one asked for it (a drag, X11's selection at
// every selection change): the form holds on to the text, and that much fits in what the memory
// rule keeps spare. A copy or cut, which asked the rule, has no such bound.
constexpr qsizetype kLargestOffered = qsizetype(16) << 20;

// Adds the page's own form of `utf8`, text of the page read in `format`, when it holds a byte;
// `asked`: a copy or cut the memory rule was asked for.
void add(QMimeData* data, const QByteArray& utf8, const vm::textfile::Format& format, bool asked);

// The text `data` carries in the page's own form, when `format` (the page it goes into) holds
// bytes of the same charset; the bytes it holds are added to format.kept, so that they are
// bytes there too, however many times it is pasted. Nothing otherwise.
std::optional<QByteArray> take(const QMimeData* data, vm::textfile::Format& format);
}

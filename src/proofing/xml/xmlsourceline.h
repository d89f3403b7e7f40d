#pragma once

#include <QByteArray>
#include <QString>

namespace vm::proofing {

// Line `line` (counted from 1) of an XML document's bytes, as text: read the way the parser
// reads them (a byte-order mark, UTF-16 or UTF-32 without one, then the declared encoding,
// else UTF-8), with a line that is not UTF-8 read as Windows-1252, and the line end left out.
// `utf8` says the bytes are UTF-8 whatever their declaration names. "" past the last line.
QString xmlSourceLine(const QByteArray& bytes, int line, bool utf8 = false);

// The encoding the text's XML declaration names, as written, or "".
QByteArray xmlDeclaredEncoding(const QByteArray& text);

}

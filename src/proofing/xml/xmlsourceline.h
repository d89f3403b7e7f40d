#pragma once

#include <QByteArray>
#include <QString>

namespace vm::proofing {

// Line `line` (counted from 1) of an XML document's bytes, as text: read the way the parser
// read them (a byte-order mark, UTF-16 or UTF-32 without one, else `readAs`, the encoding the
// parser switched to, "" when it kept to UTF-8 whatever the declaration names), with a line
// that is not UTF-8 read as Windows-1252, and the line end left out. "" past the last line.
QString xmlSourceLine(const QByteArray& bytes, int line, const QByteArray& readAs);

// The encoding the text's XML declaration names, as written, or "".
QByteArray xmlDeclaredEncoding(const QByteArray& text);

}

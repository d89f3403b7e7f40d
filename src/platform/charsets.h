#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Character sets a page may declare, read as browsers read them, and converted through the
// system's converter (iconv). Windows-1252 is not converted here: textfile keeps its own table.
namespace vm::charsets {

// The label of the declaration that decides the text's charset (see charsetdeclarations.h):
// a server page's directive, a style sheet's leading @charset, the meta the HTML prescan
// takes, an XML declaration at the start. Lower case; a CODEPAGE number reads as the label
// of its charset ("cp" + number when it has none). "" when none.
QString declaredLabel(QStringView text);

// The encoding a label names, by the browsers' label table ("latin1", "us-ascii" and
// "iso8859-1" all name "windows-1252"; "sjis" names "Shift_JIS"). "" for an unknown label.
QByteArray encodingForLabel(QStringView label);

// Whether the encoding is one this module converts: a known single- or multi-byte charset
// other than UTF-8, UTF-16 and Windows-1252, that the system converter provides.
bool isConvertible(const QByteArray& encoding);

// Bytes in a convertible encoding -> UTF-8. False when the bytes are not valid in it, or
// would not come back byte for byte. Bytes 0x80-0x9F that the charset leaves undefined read
// as the C1 control of the same number and are written back as that byte. A single-byte
// charset reads byte by byte, as browsers read it: no letter and accent are joined into one.
bool toUtf8(const QByteArray& encoding, const QByteArray& bytes, QByteArray* utf8);

// UTF-8 -> bytes in a convertible encoding; a character it cannot hold comes out as '?'
// and clears *lossless. ISO-2022-JP holds no ESC, SO or SI of its own: they would read back
// as a change of character set.
QByteArray fromUtf8(const QByteArray& encoding, const QByteArray& utf8, bool* lossless = nullptr);
}

#pragma once

#include "platform/text/kept.h"
#include "platform/text/multibyte.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Character sets a page may declare, read as browsers read them: the single-byte ones by tables
// taken from a browser's reading of every byte (charsettables.h), the multi-byte ones by its
// reading of every code (multibyte.h). Windows-1252 is not converted here: textfile keeps its own table.
namespace vm::charsets {

// The label of the declaration that decides the text's charset, read as HTML (see
// charsetdeclarations.h): a server page's directive, a style sheet's leading @charset, the
// meta the HTML prescan takes, else the first one in the head, an XML declaration at the
// start. Lower case; a CODEPAGE number reads as the label of its charset ("cp" + number when
// it has none). "" when none.
QString declaredLabel(QStringView text);

// The encoding a label names, by the browsers' label table ("latin1", "us-ascii" and
// "iso8859-1" all name "windows-1252"; "sjis" names "Shift_JIS"). "" for an unknown label.
QByteArray encodingForLabel(QStringView label);

// A label as the table is looked up by: ASCII whitespace (TAB LF FF CR SPACE) trimmed, ASCII
// letters in lower case. Other characters, a no-break space or a vertical tab, stay.
QString normalizedLabel(QStringView label);

// Whether the encoding is one this module converts: a single-byte charset other than
// Windows-1252, or a multi-byte one other than UTF-8 and UTF-16.
bool isConvertible(const QByteArray& encoding);

// Whether every ASCII byte of a text in the encoding reads as that ASCII character wherever it
// stands: UTF-8, the single-byte charsets and EUC-JP; not a charset whose lead byte takes an ASCII
// byte as its trail (Shift_JIS, Big5, GBK, gb18030, EUC-KR), nor ISO-2022-JP or UTF-16.
bool keepsAsciiBytes(const QByteArray& encoding);

// Bytes in a convertible encoding -> UTF-8, as browsers read them. False when the bytes are not
// valid in it (a byte a single-byte charset gives no character, an invalid sequence of a
// multi-byte one: browsers show U+FFFD). A single-byte charset reads byte by byte: no letter and
// accent are joined into one. With `held` given, such bytes read as held characters (kept.h)
// instead of failing, and *held counts them. *forms gets the characters read in another byte
// form than the one written by default, for fromUtf8 to write them back so.
bool toUtf8(const QByteArray& encoding, const QByteArray& bytes, QByteArray* utf8, qsizetype* held = nullptr,
            multibyte::Forms* forms = nullptr);

// UTF-8 -> bytes in a convertible encoding; a character it cannot hold comes out as '?'
// and clears *lossless. A single-byte charset holds a character it has no byte for when it
// holds its canonical decomposition ("ế" in windows-1258 as "ê" and a combining acute).
// ISO-2022-JP holds no ESC, SO or SI of its own: they would read back as a change of
// character set. A held character (kept.h) is written as a box: its byte where that reads as
// it showed, else a byte invalid there, one an invalid sequence. `forms` are the byte forms
// the text was read in (toUtf8).
QByteArray fromUtf8(const QByteArray& encoding, const QByteArray& utf8, bool* lossless = nullptr,
                    const multibyte::Forms& forms = {});
}

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// A page's UTF-8 bytes as text and back, every character kept: a U+FEFF first is text (the mark
// of a file is gone before its bytes reach the page), held characters stay what they are, and so
// does the three-byte form of a lone surrogate read from UTF-16. Every step that takes page
// bytes as text comes here, so the offsets it counts on the text are the page's own.
namespace vm::pagetext {

// What the three-byte form of a lone surrogate (ED A0-BF 80-BF) becomes.
enum class LoneSurrogate {
    Unit,          // its UTF-16 unit, which bytes() writes back as it was
    Replacement,   // one U+FFFD, as long in UTF-8: for a regular expression, which reads only
                   // whole characters
    EachByte,      // one U+FFFD a byte, as the editor shows and steps over them
};

// A byte that begins no character of UTF-8 (the page never holds one but for the form above) is
// one U+FFFD.
QString text(QByteArrayView utf8, LoneSurrogate lone = LoneSurrogate::Unit);

// How many UTF-16 units text() makes of `utf8`, without making them.
qsizetype units(QByteArrayView utf8, LoneSurrogate lone = LoneSurrogate::Unit);

// The text as page bytes: a lone surrogate back as its three-byte form.
QByteArray bytes(QStringView text);

}

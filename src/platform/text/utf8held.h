#pragma once

#include <QByteArray>
#include <QByteArrayView>

// UTF-8 as browsers read it: strict (no overlong form, no surrogate, nothing past U+10FFFF), and
// each invalid sequence one U+FFFD, the longest start of a valid sequence or else a single byte.
// A page browsers read as UTF-8 keeps such bytes as held characters (kept.h).
namespace vm::charsets::utf8held {

// Where the first invalid sequence of the bytes begins; their size when they are valid UTF-8.
qsizetype firstInvalid(QByteArrayView bytes);

inline bool isValid(QByteArrayView bytes)
{
    return firstInvalid(bytes) == bytes.size();
}

// Whether bytes that are not valid UTF-8 are UTF-8 but for stray bytes, as a browser that detects
// a file's charset takes them: valid sequences outside ASCII at least twice as many as invalid ones.
// Text of another charset holds a valid one only by chance (in GBK, Big5, Shift_JIS or EUC-JP
// about one for three invalid ones; none in Latin or Cyrillic text).
bool mostlyUtf8(QByteArrayView bytes);

// Bytes -> text: each byte of an invalid sequence a held character; *held counts them.
QByteArray read(QByteArrayView bytes, qsizetype* held = nullptr);

// Text -> bytes: held characters back as their bytes, each sequence where it reads as the box
// the text shows, else as one 0xFF (keepApart).
QByteArray write(QByteArrayView utf8);
}

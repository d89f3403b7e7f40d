#pragma once

#include "platform/text/kept.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <utility>

// The multi-byte charsets browsers know (Shift_JIS, EUC-JP, ISO-2022-JP, GBK, gb18030, Big5,
// EUC-KR), read and written as their decoders and encoders do, by tables taken from a browser's
// reading of every code (multibytetables.h).
namespace vm::charsets::multibyte {

// Characters a text wrote in another of their byte forms than the one written by default
// (Shift_JIS's NEC "≒" at 87 90 rather than 81 E0): the character and its code, bytes big-endian.
using Forms = QList<std::pair<char32_t, quint32>>;

bool knows(const QByteArray& encoding);

struct Reading {
    QByteArray utf8;
    Kept held;              // bytes of invalid sequences in order, each held as kKeptByteBase + byte
    qsizetype errors = 0;   // invalid sequences: each is one U+FFFD to a browser
    Forms forms;
};

// Bytes -> text as the browsers' decoder reads them; an invalid sequence's bytes are held.
Reading read(const QByteArray& encoding, QByteArrayView bytes);

// How many invalid sequences (each one U+FFFD to a browser) a run of held bytes not known how
// they were read (Kept::marks) is read as.
qsizetype errorsIn(const QByteArray& encoding, QByteArrayView held);

// Text -> bytes: each character in its form in `forms`, else as the browsers' encoder writes it,
// else in a form browsers read as it (a character only the decoder knows, Big5's HKSCS rows).
// A held byte of `held` (charsets::KeptBytes) is written as that byte, in ISO-2022-JP in the
// state it was read in; where an edit beside it would change how its sequence reads (joined to
// what now follows, cut short), the sequence is one 0xFF, so that the page reads as it showed.
// A character with no form comes out as '?' and clears *lossless, as does an ISO-2022-JP page
// that would read otherwise even with every held sequence one 0xFF.
QByteArray write(const QByteArray& encoding, QByteArrayView utf8, const Forms& forms, const Kept& held,
                 bool* lossless = nullptr);
}

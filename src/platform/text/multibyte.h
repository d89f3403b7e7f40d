#pragma once

#include "platform/text/kept.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <array>
#include <initializer_list>
#include <utility>

// The multi-byte charsets browsers know (Shift_JIS, EUC-JP, ISO-2022-JP, GBK, gb18030, Big5,
// EUC-KR), read and written as their decoders and encoders do, by tables taken from a browser's
// reading of every code (multibytetables.h).
namespace vm::charsets::multibyte {

// The codes (bytes big-endian) one character of a text was read in, in order of occurrence:
// its few distinct codes, and for each occurrence which of them, packed in as few bits as
// that takes (none while there is one code). A page may hold millions of occurrences.
class CharacterForms
{
public:
    explicit CharacterForms(char32_t character = 0) : m_character(character) {}

    char32_t character() const { return m_character; }
    // The next occurrence, read in `code`.
    void add(quint32 code);
    // The code of the n-th occurrence (from 0); past the last, the last one's; 0 with none.
    quint32 codeOf(qsizetype n) const;
    // Whether every occurrence was read in `code`.
    bool onlyIn(quint32 code) const { return m_codes.size() == 1 && m_codes.front() == code; }

    // The occurrences' codes in order, then the last one's again, as a writer hands them out.
    // A word of indexes and the first codes are held here, so that an occurrence costs no trip
    // to the record: a page's few hundred records are visited in turn, each far from the last.
    class InOrder
    {
    public:
        explicit InOrder(const CharacterForms& forms);

        quint32 next()
        {
            if (m_left == 0)
                take();
            --m_left;
            const quint64 index = m_word & m_mask;
            m_word >>= m_bits;
            return index < m_first.size() ? m_first[index] : m_forms->m_codes[qsizetype(index)];
        }

    private:
        void take();

        const CharacterForms* m_forms;
        std::array<quint32, 4> m_first{};
        int m_bits;
        quint64 m_mask;
        quint64 m_word = 0;     // indexes in hand, the next one lowest
        qsizetype m_left = 0;   // how many
        qsizetype m_next = 0;   // the occurrence after them
    };

private:
    qsizetype indexAt(qsizetype n) const;
    void widen();

    char32_t m_character;
    QList<quint32> m_codes;     // distinct, in the order first read
    qsizetype m_count = 0;      // occurrences
    int m_bits = 0;             // a width that divides 64
    QList<quint64> m_indexes;   // each occurrence's index into m_codes, m_bits wide
};

// Characters a text read in another of their codes than the one written by default (Shift_JIS's
// NEC "≒" at 87 90 rather than 81 E0), or in more than one, sorted by character.
class Forms
{
public:
    Forms() = default;
    // Occurrences in the order read: a character and its code.
    Forms(std::initializer_list<std::pair<char32_t, quint32>> read);
    // One record a character, in any order.
    explicit Forms(QList<CharacterForms> characters);

    bool isEmpty() const { return m_characters.isEmpty(); }
    const QList<CharacterForms>& characters() const { return m_characters; }

private:
    QList<CharacterForms> m_characters;
};

bool knows(const QByteArray& encoding);

struct Reading {
    QByteArray utf8;
    qsizetype held = 0;     // bytes of invalid sequences, each a held character (kept.h)
    qsizetype errors = 0;   // invalid sequences: each is one U+FFFD to a browser
    Forms forms;
};

// Bytes -> text as the browsers' decoder reads them; an invalid sequence's bytes are held.
Reading read(const QByteArray& encoding, QByteArrayView bytes);

// Text -> bytes: each character in its form in `forms`, else as the browsers' encoder writes it,
// else in a form browsers read as it (a character only the decoder knows, Big5's HKSCS rows).
// A held character (kept.h) is written as its byte, in ISO-2022-JP in the state it was read in;
// where that would not read as the sequence the text shows (joined to what now follows, cut
// short, a byte of another charset), the sequence is one 0xFF, so that the page reads as it
// showed. A character with no form comes out as '?' and clears *lossless, as does an ISO-2022-JP
// page that would read otherwise even with every held sequence one 0xFF.
QByteArray write(const QByteArray& encoding, QByteArrayView utf8, const Forms& forms, bool* lossless = nullptr);
}

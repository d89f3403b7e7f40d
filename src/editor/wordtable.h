#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <array>

// Byte rules shared by the generic lexer and its hooks: ASCII-only case folding, and word bytes
// (letters, digits, '_' and every byte of a multi-byte character).
namespace lexbytes {
inline char fold(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isWordByte(char c)
{
    const uchar u = uchar(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || isDigit(c) || u == '_' || u >= 0x80;
}
// An entry of a word list without its surrounding blanks.
QByteArray trimmedEntry(QByteArrayView entry);
// Whether token (already folded when not case sensitive) stands at position.
bool matchesAt(QByteArrayView line, int position, QByteArrayView token, bool caseSensitive);
}

// Word lists matched at a token start: the longest entry that ends on a word boundary. A word
// in two lists keeps the class of the first list added. Matching allocates nothing.
class WordTable {
public:
    explicit WordTable(bool caseSensitive) : m_caseSensitive(caseSensitive) {}

    // Adds every entry of an LF-joined list; empty entries are skipped, blanks trimmed.
    void add(const QString& list, int cls);
    bool contains(QByteArrayView word) const; // word already folded
    // Length of the longest entry at position with its class; 0 when none matches.
    int match(QByteArrayView line, int position, int* cls) const;

private:
    static constexpr int kFoldBuffer = 256;
    bool m_caseSensitive;
    QHash<QByteArray, int> m_words;                 // folded entry -> class
    std::array<QList<int>, 256> m_lengths;          // by folded first byte: lengths, longest first
};

// Line-comment tokens: leading blanks dropped, trailing ones kept ("# " needs its blank), folded
// when not case sensitive, longest first.
class LineCommentTokens {
public:
    LineCommentTokens(const QString& list, bool caseSensitive);
    // Length of the token at position, 0 for none. A word-like token ("rem") needs word
    // boundaries on its word-like ends.
    int at(QByteArrayView line, int position) const;
    bool isEmpty() const { return m_tokens.isEmpty(); }

private:
    QList<QByteArray> m_tokens;
    bool m_caseSensitive;
};

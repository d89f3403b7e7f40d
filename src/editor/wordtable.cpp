/*
 * Matches listed words and line-comment tokens at a byte position of a line. Both classes fold
 * their entries while they are built, so matching folds only the bytes of the line. Candidates are
 * tried longest first, which makes the first hit the longest one. WordTable narrows them by first
 * byte and looks each length up in a hash, while LineCommentTokens compares its tokens in turn.
 */
#include "editor/wordtable.h"

#include "editor/languagedefinition.h"

#include <algorithm>
#include <functional>

namespace lexbytes {
QByteArray trimmedEntry(QByteArrayView entry)
{
    qsizetype end = entry.size();
    while (end > 0 && (entry[end - 1] == ' ' || entry[end - 1] == '\t' || entry[end - 1] == '\r'))
        --end;
    qsizetype start = 0;
    while (start < end && (entry[start] == ' ' || entry[start] == '\t'))
        ++start;
    return entry.sliced(start, end - start).toByteArray();
}

bool matchesAt(QByteArrayView line, int position, QByteArrayView token, bool caseSensitive)
{
    if (token.isEmpty() || position + token.size() > line.size())
        return false;
    for (qsizetype i = 0; i < token.size(); ++i) {
        const char c = line[position + i];
        // Only the byte of the line is folded: a token passed with a capital letter could not
        // match here when case is ignored.
        if ((caseSensitive ? c : fold(c)) != token[i])
            return false;
    }
    return true;
}
}

void WordTable::add(const QString& list, int cls)
{
    for (const QString& entry : splitLanguageList(list)) {
        QByteArray word = lexbytes::trimmedEntry(entry.toUtf8());
        if (word.isEmpty())
            continue;
        if (!m_caseSensitive)
            for (char& c : word)
                c = lexbytes::fold(c);
        // The first class stays, as a second insert would overwrite it.
        if (m_words.contains(word))
            continue;
        m_words.insert(word, cls);
        // Each length is kept once per first byte: "if", "int" and "in" leave {3, 2} under 'i'.
        // match() relies on the descending order to stop at its first hit.
        QList<int>& lengths = m_lengths[uchar(word[0])];
        if (!lengths.contains(int(word.size()))) {
            lengths.append(int(word.size()));
            std::sort(lengths.begin(), lengths.end(), std::greater<int>());
        }
    }
}

bool WordTable::contains(QByteArrayView word) const
{
    return m_words.contains(QByteArray::fromRawData(word.data(), word.size()));
}

int WordTable::match(QByteArrayView line, int position, int* cls) const
{
    using lexbytes::isWordByte;
    const int n = int(line.size());
    if (position >= n)
        return 0;
    const char first = m_caseSensitive ? line[position] : lexbytes::fold(line[position]);
    const QList<int>& lengths = m_lengths[uchar(first)];
    if (lengths.isEmpty())
        return 0;
    // The candidates all share this first byte, so one test rules them all out: "int" is not found
    // at position 2 of "print".
    if (isWordByte(first) && position > 0 && isWordByte(line[position - 1]))
        return 0;
    char buffer[kFoldBuffer];
    QByteArray longFolded;
    for (const int length : lengths) {
        if (position + length > n)
            continue;
        const char* start = line.data() + position;
        // A word-like end needs a boundary after it; checked first, as it rules out most lengths.
        if (isWordByte(start[length - 1]) && position + length < n && isWordByte(line[position + length]))
            continue;
        if (!m_caseSensitive) {
            char* folded = buffer;
            if (length > kFoldBuffer) {
                longFolded.resize(length);
                folded = longFolded.data();
            }
            for (int k = 0; k < length; ++k)
                folded[k] = lexbytes::fold(start[k]);
            start = folded;
        }
        const auto found = m_words.constFind(QByteArray::fromRawData(start, length));
        // A shorter entry may still fit. With "endif" and "end" in the table, the line "end x"
        // fails at length 5 and matches at length 3.
        if (found == m_words.constEnd())
            continue;
        *cls = found.value();
        return length;
    }
    return 0;
}

LineCommentTokens::LineCommentTokens(const QString& list, bool caseSensitive) : m_caseSensitive(caseSensitive)
{
    for (const QString& entry : splitLanguageList(list)) {
        QByteArray token = entry.toUtf8();
        while (token.startsWith(' '))
            token.remove(0, 1);
        if (token.trimmed().isEmpty())
            continue;
        if (!caseSensitive)
            for (char& c : token)
                c = lexbytes::fold(c);
        m_tokens.append(token);
    }
    // Without this order "//" would hide "///". Tokens of equal length keep the order of the list.
    std::stable_sort(m_tokens.begin(), m_tokens.end(),
                     [](const QByteArray& a, const QByteArray& b) { return a.size() > b.size(); });
}

int LineCommentTokens::at(QByteArrayView line, int position) const
{
    using lexbytes::isWordByte;
    for (const QByteArray& token : m_tokens) {
        if (!lexbytes::matchesAt(line, position, token, m_caseSensitive))
            continue;
        // A token like "//" has no word-like end and passes both tests, even straight after a
        // letter; "rem" in "remark" fails the second one.
        if (isWordByte(token[0]) && position > 0 && isWordByte(line[position - 1]))
            continue;
        const int after = position + int(token.size());
        if (isWordByte(token.back()) && after < line.size() && isWordByte(line[after]))
            continue;
        return int(token.size());
    }
    return 0;
}

/*
 * Counts words and characters and lays the figures out as text to copy. Both counting functions
 * feed one TextCounter, whose state carries over between pieces, so a word cut at a border counts
 * once. finish must follow the last piece.
 */
#include "proofing/wordcount/wordcount.h"

#include <QStringDecoder>

#include <algorithm>
#include <utility>

namespace vm::proofing {

namespace {
// Counts a text given a piece at a time; a pair of surrogates may be cut between two pieces.
class TextCounter {
public:
    void add(QStringView text)
    {
        for (const QChar unit : text) {
            char32_t c = unit.unicode();
            // U+1F600 comes as D83D DE00: the first unit is held, the second joins it as one
            // character. A high surrogate without its partner counts alone, and the current unit
            // is then handled as usual.
            if (m_high) {
                const char16_t high = std::exchange(m_high, 0);
                if (unit.isLowSurrogate()) {
                    count(QChar::surrogateToUcs4(high, unit.unicode()));
                    continue;
                }
                count(high);
            }
            if (unit.isHighSurrogate()) {
                m_high = unit.unicode();
                continue;
            }
            count(c);
        }
    }
    TextCounts finish()
    {
        if (m_high)
            count(std::exchange(m_high, 0));
        return m_counts;
    }

private:
    void count(char32_t c)
    {
        // For "a b" and CR LF this gives 2 words, 3 characters with spaces and 2 without.
        const bool lineBreak = c == U'\r' || c == U'\n';
        if (!lineBreak) {
            ++m_counts.charactersWithSpaces;
            if (c != U' ')
                ++m_counts.charactersNoSpaces;
        }
        if (QChar::isSpace(c)) {
            m_inWord = false;
        } else if (!m_inWord) {
            m_inWord = true;
            ++m_counts.words;
        }
    }
    TextCounts m_counts;
    bool m_inWord = false;
    char16_t m_high = 0;
};
}

TextCounts countText(const QString& text)
{
    TextCounter counter;
    counter.add(text);
    return counter.finish();
}

TextCounts countUtf8(QByteArrayView utf8)
{
    constexpr qsizetype kPiece = 1 << 16;
    TextCounter counter;
    // The decoder keeps its state between calls, so a character cut at a 65536-byte border is
    // completed by the next piece.
    QStringDecoder decode(QStringDecoder::Utf8);
    for (qsizetype at = 0; at < utf8.size(); at += kPiece)
        counter.add(QString(decode(utf8.sliced(at, std::min(kPiece, utf8.size() - at)))));
    return counter.finish();
}

QString wordCountCopyText(const WordCountFigures& f)
{
    return QStringLiteral("Size: ") + f.size + QStringLiteral("\r\nWords: ") + f.words
        + QStringLiteral("\r\nCharacters (with spaces): ") + f.charactersWithSpaces
        + QStringLiteral("\r\nCharacters (no spaces): ") + f.charactersNoSpaces + QStringLiteral("\r\nLines: ") + f.lines;
}

}

#include "proofing/wordcount/wordcount.h"

namespace vm::proofing {

TextCounts countText(const QString& text)
{
    TextCounts counts;
    bool inWord = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        const bool lineBreak = c == U'\r' || c == U'\n';
        const bool space = QChar::isSpace(c);
        if (!lineBreak) {
            ++counts.charactersWithSpaces;
            if (c != U' ')
                ++counts.charactersNoSpaces;
        }
        if (space) {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++counts.words;
        }
    }
    return counts;
}

QString wordCountCopyText(const WordCountFigures& f)
{
    return QStringLiteral("Size: ") + f.size + QStringLiteral("\r\nWords: ") + f.words
        + QStringLiteral("\r\nCharacters (with spaces): ") + f.charactersWithSpaces
        + QStringLiteral("\r\nCharacters (no spaces): ") + f.charactersNoSpaces + QStringLiteral("\r\nLines: ") + f.lines;
}

}

#pragma once

#include <QString>

namespace vm::proofing {

struct TextCounts {
    qint64 words = 0;
    qint64 charactersWithSpaces = 0; // code points, line breaks not counted
    qint64 charactersNoSpaces = 0;   // the same without blanks (tabs still count)
    bool operator==(const TextCounts&) const = default;
};

// Words are runs of characters between white space of any kind.
TextCounts countText(const QString& text);
// The same of a text's UTF-8, read in pieces: no copy of it is made.
TextCounts countUtf8(QByteArrayView utf8);

struct WordCountFigures {
    QString size, words, lines, charactersNoSpaces, charactersWithSpaces;
};

// The copied text: one line per figure, CR LF between them.
QString wordCountCopyText(const WordCountFigures& figures);

}

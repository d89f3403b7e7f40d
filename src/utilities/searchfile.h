#pragma once

#include "editor/literalfind.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <atomic>
#include <vector>

namespace vm {

struct FileSearchResult {
    enum class Outcome { NoMatch, Match, Binary, Unreadable, Stopped };
    Outcome outcome = Outcome::NoMatch;
    QString reason;   // Binary, Unreadable: why
};

// Looks for text in one file and stops reading at the first match. An ASCII text is searched
// in the raw bytes, streamed in blocks: found there, it is taken as it stands where every charset
// reads those bytes as the text (no byte of a multi-byte charset before it) or the file's charset
// reads every ASCII byte as itself; else the file is decoded in its charset and the text found in
// that as Replace in Files finds it (literalfind).
// Other texts and UTF-16 files are decoded, and the text found as written, of any length (case
// off: simple case folding). A NUL byte in the first 64 KiB of a file without a UTF-16 byte-order mark makes it
// binary. An empty file never matches. The file's own name is not followed when it is a link.
FileSearchResult SearchFileForText(const QString& path, const QString& text, bool matchCase,
                                   const std::atomic<bool>* stop = nullptr);

// The same search prepared once for many files. It keeps its read buffer between files, so
// each thread needs its own copy.
class FileTextSearch {
public:
    FileTextSearch(const QString& text, bool matchCase);
    FileSearchResult search(const QString& path, const std::atomic<bool>* stop = nullptr);

private:
    // Where the text's bytes start, -1 when nowhere.
    qsizetype indexIn(const char* bytes, qsizetype size) const;

    bool m_inBytes;             // an ASCII text, searched without decoding
    bool m_mayFold = false;     // letters outside ASCII may fold into the text
    literalfind::Literal m_decoded;   // found in a decoded file
    QByteArray m_needle;        // lower case when case is off
    std::array<unsigned char, 256> m_fold{};   // byte as compared
    std::array<qsizetype, 256> m_skip{};
    std::vector<char> m_buffer;
};

}

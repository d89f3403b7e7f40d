#pragma once

#include <QString>
#include <atomic>

namespace vm {

struct FileSearchResult {
    enum class Outcome { NoMatch, Match, Binary, Unreadable, Stopped };
    Outcome outcome = Outcome::NoMatch;
    QString reason;   // Binary, Unreadable: why
};

// Looks for text in one file and stops reading at the first match. An ASCII text is searched
// in the raw bytes, streamed in blocks (ASCII bytes mean the same in UTF-8 and Windows-1252);
// other texts and UTF-16 files are decoded and compared as text (case off: simple case
// folding). A NUL byte in the first 64 KiB of a file without a UTF-16 byte-order mark makes it
// binary. An empty file never matches.
FileSearchResult SearchFileForText(const QString& path, const QString& text, bool matchCase,
                                   const std::atomic<bool>* stop = nullptr);

}

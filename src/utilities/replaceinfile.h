#pragma once

#include "platform/files/savefile.h"

#include <QList>
#include <QSet>
#include <QString>
#include <utility>
#include <vector>
#include <functional>

namespace vm {

struct ReplaceOptions {
    bool matchCase = false;
    // With case off: each match's replacement in the match's letter case, as Replace in a page
    // writes it (textops::matchCase).
    bool preserveCase = false;
    bool backup = true;   // copy the original bytes to <folder>/backup/<name> before the write
    // Asked after the new text is ready and before anything is written; false leaves the
    // file untouched (Stop, Skip). Tests also use it to change the file under the run.
    std::function<bool()> mayWrite;
};

struct ReplaceResult {
    int replacements = 0;
    bool written = false;
    QString error;        // why the file was not changed; empty when it was, or had no match
    bool cancelled = false;
};

// Largest file that is read whole.
constexpr qint64 kLargestTextFile = qint64(256) << 20;

// Why a search and replacement typed or pasted in cannot be used across files, "" when they can:
// text holding the range the editor keeps bytes in would be written as those bytes, as every way
// into a page refuses it.
QString replaceTextRefusal(const QString& search, const QString& replacement);

// Replaces every occurrence of search in one text file, left to right; replacement text is
// never scanned again. A line break in search matches CR LF, LF or CR; one in the replacement
// is written as the file's own line end. Every byte outside the replaced stretches stays, also
// where the replacement changes the charset the page declares: a page that would then read
// otherwise is not changed, and the error says why. A file with no change is neither written
// nor backed up.
ReplaceResult ReplaceInFile(const QString& path, const QString& search, const QString& replacement,
                            const ReplaceOptions& options);

// Replaces in many files as ReplaceInFile does each, writing them in one batch of the atomic
// writer: add() reads a file and stages its new bytes; flush() makes all staged files durable
// at once, then, for each one that did not change since it was read, keeps the old file as its
// backup and puts the new bytes in place. A file's result is final when add() returns false.
class ReplaceBatch {
public:
    explicit ReplaceBatch(const ReplaceOptions& options);
    ~ReplaceBatch();
    bool add(const QString& path, const QString& search, const QString& replacement, ReplaceResult* result);
    qsizetype pending() const;
    // The staged files' results, with their paths, in the order added. The folders are looked
    // through for leftovers of earlier writes once, when the batch ends.
    QList<std::pair<QString, ReplaceResult>> flush();
    // Drops the staged files unwritten (their temporaries removed); their paths, in order.
    QStringList discardAll();

private:
    struct Ready;
    bool keepBackup(const Ready& ready, QString* error);
    ReplaceOptions m_options;
    savefile::Batch m_writer;
    std::vector<Ready> m_ready;
    QSet<QString> m_backupFolders;
};

// The pure part: a text's UTF-8 with every match of search replaced, left to right (the text itself
// when none), and their number. Text is found as Find in Files finds it (literalfind); a line break
// in search matches CR LF, LF or CR alike, one in the replacement is written as lineEnd. An unpaired
// surrogate (its three-byte form) stays as it is. `preserveCase` as the options'.
QByteArray replaceAllUtf8(const QByteArray& utf8, const QString& search, const QString& replacement, bool matchCase,
                          bool preserveCase, const QByteArray& lineEnd, int* count);

// A file's decoded text; false with the reason (binary, unreadable...).
bool ReadFileLines(const QString& path, QString* text, QString* error);
// Writes exactly the text (UTF-8, no line end added), atomically.
bool WriteFileText(const QString& path, const QString& text, QString* error);

}

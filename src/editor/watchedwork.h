#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>

namespace vm {
class WorkProgress;
}
class QByteArray;
class QsciScintillaBase;

namespace vm::watched {

// Large texts go into and out of the editor in pieces of this size, the window painted between.
constexpr qsizetype kTextPiece = qsizetype(8) << 20;

// The end of a piece of text to put in the editor at once: a line end near `size` bytes from
// `from`, so no character and no CR LF is split.
qsizetype pieceEnd(const QByteArray& text, qsizetype from, qsizetype size = kTextPiece);

// Runs `work` on a thread of its own, calling `tick` meanwhile so that the window stays painted
// and answering; runs it here when no thread starts. False when the work ran out of memory
// (std::bad_alloc), which ends it there. The work touches no editor and no window: it gets what
// it needs taken beforehand on the window thread.
bool run(const std::function<void()>& work, const std::function<void()>& tick);

// run() under `progress`, standing at `done` of `total`: the user's Cancel sets `stop`, which the
// work reads to end early, and the work is waited for, the window answering. False when the work
// ran out of memory; progress.cancelled() tells a cancel.
bool runUnder(WorkProgress& progress, qint64 done, qint64 total, const std::function<void(const std::atomic<bool>& stop)>& work);
// While one lives, the work of every run() runs out of memory as it starts: tests see what its
// caller does then.
class OutOfMemoryForTests {
public:
    OutOfMemoryForTests();
    ~OutOfMemoryForTests();
    OutOfMemoryForTests(const OutOfMemoryForTests&) = delete;
    OutOfMemoryForTests& operator=(const OutOfMemoryForTests&) = delete;
};

// Gives back to the system what large work freed: blocks a worker made stay with its arena of
// the allocator, resident, when freed, however large.
void returnFreedMemory();

// Bytes of their own, never a view of the editor's text: they go to another thread. A view is
// copied a piece at a time, `progress` told each piece as `done` of `total` bytes grows by it.
QByteArray ownedCopy(const QByteArray& bytes, WorkProgress& progress, qint64 done, qint64 total);

// Puts `utf8` into an editor that holds no text, a piece at a time so that the window stays
// painted, with room for edits after it; `progress` told each piece as `done` of `total` grows by
// it. Undo is not collected meanwhile.
void fillInPieces(QsciScintillaBase& editor, const QByteArray& utf8, WorkProgress& progress, qint64 done, qint64 total);
}

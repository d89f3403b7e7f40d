/*
 * Runs long work on another thread while the calling thread keeps a progress display going, and
 * moves large texts in pieces between progress steps. run is the base, and reports memory running
 * out as false; runUnder adds a stop flag that a cancelled progress sets. ownedCopy and
 * fillInPieces stay on the calling thread.
 */
#include "editor/watchedwork.h"

#include "platform/system/threadstart.h"
#include "platform/windows/workprogress.h"

#include <Qsci/qsciscintillabase.h>

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <malloc.h>
#include <memory>
#include <new>
#include <thread>

namespace vm::watched {

// Ends a piece just after a line feed, so no line, CR LF pair or UTF-8 character is split; a piece
// may therefore pass `size`. In "ab\ncdef\ngh" with size 4 the search starts at 4, finds 7 and
// returns 8.
qsizetype pieceEnd(const QByteArray& text, qsizetype from, qsizetype size)
{
    if (text.size() - from <= size)
        return text.size();
    const qsizetype lf = text.indexOf('\n', from + size);
    return lf < 0 ? text.size() : lf + 1;
}

namespace {
// A count, so that several of the test objects can overlap.
std::atomic<int> g_outOfMemory = 0;
}

OutOfMemoryForTests::OutOfMemoryForTests() { ++g_outOfMemory; }
OutOfMemoryForTests::~OutOfMemoryForTests() { --g_outOfMemory; }

bool run(const std::function<void()>& work, const std::function<void()>& tick)
{
    // An exception leaving a thread would end the program: memory running out is reported.
    bool enough = true;
    const auto guarded = [&] {
        try {
            if (g_outOfMemory > 0)
                throw std::bad_alloc();
            work();
        } catch (const std::bad_alloc&) {
            enough = false;
        }
    };
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> done = finished->get_future();
    std::thread thread;
    QString why;
    if (!startThread(&thread, [&guarded, finished] { guarded(); finished->set_value(); }, &why)) {
        // With no thread to be had, the work runs here and `tick` is never called, so runUnder
        // cannot cancel it.
        guarded();
        return enough;
    }
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        tick();
    // The worker uses this call's locals by reference and must end before they do.
    thread.join();
    return enough;
}

bool runUnder(WorkProgress& progress, qint64 done, qint64 total, const std::function<void(const std::atomic<bool>& stop)>& work)
{
    std::atomic<bool> stop = false;
    return run([&] { work(stop); }, [&] {
        // Only a request: run still waits until the work sees `stop` and returns.
        if (!progress.step(done, total))
            stop = true;
    });
}

void returnFreedMemory()
{
    malloc_trim(0);
}

QByteArray ownedCopy(const QByteArray& bytes, WorkProgress& progress, qint64 done, qint64 total)
{
    // A sole owner needs no copy.
    if (bytes.isDetached())
        return bytes;
    QByteArray copy;
    copy.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size(); at += kTextPiece) {
        copy.append(bytes.constData() + at, std::min(kTextPiece, bytes.size() - at));
        progress.step(done + at, total);
    }
    return copy;
}

void fillInPieces(QsciScintillaBase& editor, const QByteArray& utf8, WorkProgress& progress, qint64 done, qint64 total)
{
    // Off while the pieces go in, so that loading leaves nothing to undo.
    editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0L);
    // A full buffer would be copied whole at the first key.
    editor.SendScintilla(QsciScintillaBase::SCI_ALLOCATE, long(utf8.size() + utf8.size() / 8 + (1 << 16)));
    for (qsizetype at = 0; at < utf8.size();) {
        const qsizetype end = pieceEnd(utf8, at);
        editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, long(end - at), utf8.constData() + at);
        at = end;
        progress.step(done + at, total);
    }
    editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1L);
    editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
}
}

#pragma once

#include <QString>
#include <QtGlobal>

// Whether a file is opened is decided by what it needs in memory and what the process can still
// take, not by one fixed size: the document and the XML tree view go by these figures.
namespace vm::memorybudget {

// Bytes this process can still take: what the system has available, within the room its control
// groups (v1 or v2, its own and every one above) and half the address space it may have leave;
// -1 when none of these can be read.
qint64 availableBytes();

// The same, read from the files under `root` in place of "/": /proc/meminfo, /proc/self/cgroup,
// /proc/self/status, /proc/self/limits and the groups under /sys/fs/cgroup.
qint64 availableBytesUnder(const QString& root);

// Whether `needed` bytes fit in `available` (-1: not known, so yes) with room left for the rest
// of the program.
bool fits(qint64 needed, qint64 available);

// What a document of a file needs at its peak (open, a key typed, Find, Replace All, Save): `size`
// bytes whose longest line holds `longestLine` bytes. The editor lays out a line whole, so a long
// line costs far more than many short ones.
qint64 documentBytes(qint64 size, qint64 longestLine);

// The steps after the open that copy the page's text, or a large part of it, beyond the figures
// of documentBytes().
enum class Step { Copy, Cut, Paste, Drag, Print, Preview, Tidy, Validate, SaveInCharset };

// What `step` over `bytes` bytes of text needs of what is free now: its own peak, and where it
// keeps memory after it (a clipboard, a longer page, a page laid out for print), that with the
// room the page's own later steps (Find, Replace All, Save) still count on. `pageSize` and
// `longestLine` are the page's as the step leaves it.
qint64 stepBytes(Step step, qint64 bytes, qint64 pageSize, qint64 longestLine);

// Why `step` cannot be done now, with what it would need and what is free; "" when it fits.
QString stepRefusal(Step step, qint64 bytes, qint64 pageSize, qint64 longestLine);

// What the XML tree view of a file of `size` bytes needs.
qint64 treeBytes(qint64 size);

// Why a file of `size` bytes whose longest line holds `longestLine` bytes cannot be opened as a
// document, with what it would need and what is free; "" when it fits. With no line known (0)
// the file is judged by its size alone, as the least it could need.
QString documentRefusal(const QString& path, qint64 size, qint64 longestLine);

// The longest line of a text read in pieces, in bytes.
class LongestLine {
public:
    void add(const char* data, qsizetype size);
    qint64 longest() const { return m_longest; }

private:
    qint64 m_run = 0;
    qint64 m_longest = 0;
};

// Bounds the allocator's arenas, as the program does first thing: each thread that meets a busy
// allocator would otherwise reserve an arena of 64 MB of address space.
void limitAllocatorArenas();

// Makes availableBytes() give `bytes` for its lifetime: tests decide as a machine of that size.
class AvailableForTests {
public:
    explicit AvailableForTests(qint64 bytes);
    ~AvailableForTests();
    AvailableForTests(const AvailableForTests&) = delete;
    AvailableForTests& operator=(const AvailableForTests&) = delete;

private:
    qint64 m_previous;
};

}

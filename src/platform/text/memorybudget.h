#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// Whether a file is opened, or a step over its text done, is decided by what it needs in memory
// and what the process can still take, not by one fixed size. What is held already is missing
// from the live measure; what later steps will take is kept free for them.
namespace vm::memorybudget {

// Bytes this process can still take: what the system has available, within the room its control
// groups (v1 or v2, its own and every one above) and half the address space it may have leave,
// less what live Reservations still hold; -1 when none of these can be read.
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

// What an open page's own later steps (Find, Replace All, Save, Undo and Redo) take above what
// it holds at rest: the room every other step leaves free for them.
qint64 laterBytes(qint64 pageSize, qint64 longestLine);

// The steps after the open that copy the page's text, or a large part of it, beyond what the
// open holds at rest (Insert of a file is a paste of its text); and the page's own later steps,
// which ask too. Of the commands that
// replace the selection: Sort its lines; Rewrite it whole (a change of case, Capitalize, Tab
// conversion, Delete Blank Lines, a tag round it, HTML to text); Lines, each line of it added to
// (a list made of it, Insert to Selection); Indent its lines one edit a line; Delete it.
// Of the steps that keep or build on a copy of the page or of the selection without replacing
// it: the Spelling window's text box and its layout, its check's own copy, and its Apply, which
// rewrites the stretch it was copied from with the box's text; a word count; a
// snippet, a template, a copy written for a mail or a browser; the selection in a dialog's text
// box, or as the text a search looks for; the page's size in its character set. And a file Replace
// in Files reads and rewrites whole. (Print Code copies a piece of a line at a time: it asks nothing.)
enum class Step {
    Copy, Cut, Paste, InsertFile, Drag, Print, Preview, Tidy, XmlTidy, Validate, SaveInCharset, TreeView, ReplaceAll, Save,
    Sort, Rewrite, Lines, Indent, Delete,
    Spelling, SpellingCheck, SpellingApply, WordCount, Snippet, Template, CopyOut, TextBox, SearchText,
    Measure,
    FileReplace,
    Wrap
};

// A step over fewer bytes than this is not asked: its need is within the room the rule keeps
// spare for the rest of the program, so a key typed over a word never reads the system's figures.
inline constexpr qint64 askedFrom = qint64(1) << 20;

// What `step` over `bytes` bytes of text (of `lines` lines) needs of what is free now: its own
// peak, and where it keeps memory after it (a clipboard, a longer page, a page laid out for
// print, a tree, an undo history, a text box), that with the room the later steps of the open
// page that needs the most still count on: this page as the step leaves it (`pageSize` and
// `longestLine`), or `othersLater`. After Replace All the page's own later steps are Save and
// Find, not a second Replace All. A step's lines count only where it makes a block of each.
qint64 stepBytes(Step step, qint64 bytes, qint64 pageSize, qint64 longestLine, qint64 othersLater = 0, qint64 lines = 0);

class OpenPage;

// Why `step` cannot be done now, with what it would need and what is free, and what could be
// let go of; "" when it fits. Every open page's later steps are counted (see OpenPage); those
// of `own`, the page the step is on, as the step leaves it (stepBytes()), not as it stands.
QString stepRefusal(Step step, qint64 bytes, qint64 pageSize, qint64 longestLine, const OpenPage* own = nullptr,
                    qint64 lines = 0);

// The shape of an open page: its size and its longest line, both in bytes.
struct PageShape {
    qint64 size = 0;
    qint64 longestLine = 0;
};

// An open page, known to the rule while this lives: each step leaves the room of the later steps
// of the page that needs the most. `shape(exact)` gives the page as it stands; not `exact`, the
// longest line may be overstated (no walk over the lines). Made and asked on the interface
// thread.
class OpenPage {
public:
    explicit OpenPage(std::function<PageShape(bool exact)> shape);
    ~OpenPage();
    OpenPage(const OpenPage&) = delete;
    OpenPage& operator=(const OpenPage&) = delete;

private:
    std::function<PageShape(bool exact)> m_shape;
    friend qint64 openPagesLaterBytes(bool exact, const OpenPage* except);
};

// The most any open page but `except` takes for its later steps (laterBytes()). On the
// interface thread.
qint64 openPagesLaterBytes(bool exact, const OpenPage* except = nullptr);

// The open pages' later steps taken on the interface thread for the check of a file read on
// another (documentRefusal() there): a page may be made, changed or closed meanwhile, and is
// asked only on the interface thread. For a file of about `size` bytes, the pages' lines walked
// only when their sizes alone would not let it fit.
class OpenPagesTaken {
public:
    explicit OpenPagesTaken(qint64 size);

    // While one lives, documentRefusal() on its thread counts the pages taken, not the pages.
    class Counted {
    public:
        explicit Counted(const OpenPagesTaken& taken);
        ~Counted();
        Counted(const Counted&) = delete;
        Counted& operator=(const Counted&) = delete;

    private:
        const OpenPagesTaken* m_previous;
    };

private:
    qint64 m_rough = 0;
    qint64 m_exact = -1; // not walked
    friend qint64 openPagesLaterBytes(bool exact, const OpenPage* except);
};

// Memory a step has been granted and is still taking (a tree read on a thread), kept out of what
// availableBytes() gives while this lives: it is not yet missing from the live measure.
class Reservation {
public:
    explicit Reservation(qint64 bytes);
    ~Reservation();
    Reservation(const Reservation&) = delete;
    Reservation& operator=(const Reservation&) = delete;

private:
    qint64 m_bytes;
};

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

// The most bytes of text a page holds, whatever the memory: the editor control counts
// positions in 31 bits, and needs room above its text as it lays it out and edits it.
qint64 largestPage();

// Why a step cannot leave the page with `size` bytes of text, with that size and the largest;
// "" when it fits.
QString pageSizeRefusal(qint64 size);

// Why the file `path`, whose text holds `size` bytes, cannot be opened as a page; "" when it fits.
QString filePageRefusal(const QString& path, qint64 size);

// Makes largestPage() give `bytes` for its lifetime: tests reach the limit with small pages.
class LargestPageForTests {
public:
    explicit LargestPageForTests(qint64 bytes);
    ~LargestPageForTests();
    LargestPageForTests(const LargestPageForTests&) = delete;
    LargestPageForTests& operator=(const LargestPageForTests&) = delete;

private:
    qint64 m_previous;
};

}

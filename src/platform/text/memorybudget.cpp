#include "platform/text/memorybudget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include <malloc.h>

namespace vm::memorybudget {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("TextFile", text);
}

constexpr qint64 kNotSet = -2;
qint64 g_forTests = kNotSet;

// Room the rest of the program keeps beside a document or tree: windows, fonts, undo of a few
// edits.
constexpr qint64 kSpare = qint64(64) << 20;

// From bench/memory_peaks.sh: the peak resident size of each step (open, Ctrl+End, a key at the
// end, Find, Replace All, Save) less the empty program's, per byte of the page. The worst was
// Replace All (a match a record): 8.8 bytes a byte for lines of a hundred bytes, 14.5 for the
// same page on one line, 12.3 for one line of kanji and kana. A long line that the caret leaves
// and comes back to (a page ending in a newline: Ctrl+End, then Find) is laid out twice, once
// as the caret's line and once as another line of the screen, and both stay: 8.9 bytes a byte
// held after the open and 5.7-5.8 more after Find, 14.6 (tst_memorylimit, 15 and 53 MB). The
// page's own Replace All must then still get its ask (stepBytes(): 7 a byte on one line, 5 for
// lines). With a margin: 10 a byte, and a line's layouts (characters, styles and positions)
// 13 more for each byte of the longest line.
constexpr qint64 kDocumentBytesPerByte = 10;
constexpr qint64 kLayoutBytesPerLineByte = 13;
// What a page holds at rest once open and laid out (bench/memory_peaks.sh): 2.6 bytes a byte of
// lines, 8.2 on one line (its layout kept). A second page open beside others needs this and the
// room of the others' later steps.
constexpr qint64 kRestBytesPerByte = 3;
constexpr qint64 kRestBytesPerLineByte = 6;

// What the page's own later steps (Find, Replace All, Save, Undo and Redo) take above what it
// holds at rest (bench/memory_peaks.sh, 20 MB): Replace All at most 2.6 bytes a byte of the page
// (after a tree view or a paste undone as before), Save 1.1, Undo and Redo of Replace All
// nothing; Find on one line 4.2, its layout. Every step that keeps memory leaves them this, with
// a margin: 3 a byte and 2 more for each byte of the longest line.
constexpr qint64 kLaterBytesPerByte = 3;
constexpr qint64 kLaterBytesPerLineByte = 2;

struct StepCost {
    Step step;
    const char* doing;
    // Its peak above what the program held before it, and what it still holds when done: for
    // each byte of its text, and for each byte of the longest line it lays out; and for each
    // line of its text, for a step that makes a block of each (a text box).
    qint64 peakPerByte;
    qint64 peakPerLineByte;
    qint64 keptPerByte;
    qint64 keptPerLineByte;
    qint64 peakPerLine = 0;
    qint64 keptPerLine = 0;
};

// From bench/memory_peaks.sh (20 MB pages of lines, on one line and of kanji), each above what
// the program held before it, with a margin of a sixth or more. Each is the larger of pages read
// as UTF-8, in a legacy multi-byte charset and in UTF-16 (the shapes gbk, sjis and utf16 of both
// benches): a step over the text as the editor holds it takes no more in another charset; one
// that converts it as saved is named below where it takes more. Copy under X11: a peak of 5.9
// bytes a byte and 4.0 kept, Select All having offered the text as the selection too (UTF-16
// in the clipboard, and the copies on the way); a drag or that selection the same. Paste: 8.0
// and 4.9 kept for lines, 13.0 and 10.9 at the end of one line (whose layout doubles). Print
// Preview: 8.6, all of it kept, for lines; 40.5 for one line (the print layout of a single
// paragraph); Print alike. HTML Tidy 8.3 and 5.4 kept with its report, its clean-up 2.9 more;
// XML Tidy 22.6 (23.0 on one line: parse and report) and 15.4 kept with the report, its clean-up
// nothing above that: each its own figure. Validate XML 1.0 (the copy it checks), none kept once
// checked; a page in another character set is checked as saved, the copy and its bytes: 1.9 in
// GBK or Shift_JIS, 3.1 in UTF-16. On one line of HTML (rewrite_peaks.sh, 4 MB): HTML Tidy and
// Convert to XHTML 29.2, 24.8 kept; Validate XML 48.0, 11.6 kept (the parser's messages on the
// line); XML Tidy 23.0. A save in another character set: 3.1, the text decoded and encoded whole
// (3.0 in UTF-16, 1.8 in GBK), none kept; a save as it was read 1.1. The tree view: 3.5, all of
// it kept while it is open. Replace All of a word on every line: 2.6, all of it kept by its undo.
// Undo and Redo of a large paste, a cut or Replace All take nothing more: their text is held
// already.
// The commands that replace the selection, over a whole page of 20 MB (bench/rewrite_peaks.sh,
// offscreen, lines of about 100 bytes and of about 12): Sort Text 6.6 and 9.6 (a string a line),
// 4.0 kept; a case change, Capitalize, Tab conversion, Delete Blank Lines, a tag round it and
// HTML to text 7.6 at most, 3.4 kept; a list of the lines 15.0 and Insert to Selection 10.5 on
// short lines (the text grows), 4.6 kept; Indent and Tab 11.9 on short lines, 10.0 kept (an undo
// record a line; 1.5 on lines of 100 bytes); Delete 1.0, the page's room kept for its undo. The
// program itself under X11 takes about 3 more (memory_peaks.sh, lines of 20 and 40 MB): Sort 8.1
// and 4.9 kept, UPPERCASE with the page copied 9.6 and 4.6 kept. Print (its dialog cancelled) 8.6,
// as the preview; 13.3 where the allocator gave back what it freed (tests/app/menus_memory.cpp).
// The steps that keep or build on a copy, over 20 MB (rewrite_peaks.sh; lines of about 100 bytes,
// of about 16, one line): the Spelling window 9.0 / 33.7 / 41.3, all kept on lines (its box makes
// a block of each line, some 475 bytes, and lays out the longest), 4.8 kept on one line; its Start
// 2.6 / 2.5 / 39.0 (a copy for the check, the paragraph laid out again to show a word), 2.5 kept;
// its Apply 4.7 / 4.1 / 38.2; Word Count 0.1 (counted in place); a snippet, a template and the
// copy written for a mail or a browser 1.0; the Hyperlink dialog's box 2.2 (a line edit keeps
// 32767 characters), 0.3 kept; Find Next Word over one line 8.5, 2.0 kept as the search; the
// size in a legacy charset 1.0; Replace in Files of a page's file 2.0, of a file in GBK 4.9 a byte
// of the file (read, its text, the text replaced and its bytes: the text half as long again as the
// file, where every character takes two bytes there and three here); Print Code of the page or
// the selection 1.0 to 1.4, some 30 MB whatever the page (the PDF writer's buffers). In the program
// under X11 (memory_peaks.sh, 20 MB, the tree view open): UPPERCASE from the menu 9.6 on lines, 15.7 on one line, which it lays out again.
// A tag put round the selection 0.3 (its text stays in place), 0.3 kept.
constexpr StepCost kStepCosts[] = {
    {Step::Copy, QT_TRANSLATE_NOOP("TextFile", "copy the selection"), 7, 0, 5, 0},
    {Step::Cut, QT_TRANSLATE_NOOP("TextFile", "cut the selection"), 7, 0, 5, 0},
    {Step::Drag, QT_TRANSLATE_NOOP("TextFile", "drag the selection"), 7, 0, 5, 0},
    {Step::Paste, QT_TRANSLATE_NOOP("TextFile", "paste the clipboard's text"), 10, 3, 6, 3},
    {Step::InsertFile, QT_TRANSLATE_NOOP("TextFile", "insert this file's text"), 10, 3, 6, 3},
    {Step::Print, QT_TRANSLATE_NOOP("TextFile", "print this page"), 16, 36, 10, 0},
    {Step::Preview, QT_TRANSLATE_NOOP("TextFile", "show this page's print preview"), 16, 36, 10, 0},
    {Step::Tidy, QT_TRANSLATE_NOOP("TextFile", "run Tidy on this page"), 10, 25, 7, 22},
    {Step::XmlTidy, QT_TRANSLATE_NOOP("TextFile", "check this page with XML Tidy"), 27, 0, 18, 0},
    {Step::Validate, QT_TRANSLATE_NOOP("TextFile", "validate this page as XML"), 4, 54, 0, 14},
    {Step::SaveInCharset, QT_TRANSLATE_NOOP("TextFile", "save this page in another character set"), 4, 0, 0, 0},
    {Step::TreeView, QT_TRANSLATE_NOOP("TextFile", "show this file as a tree"), 4, 0, 4, 0},
    {Step::ReplaceAll, QT_TRANSLATE_NOOP("TextFile", "replace every match in this page"), 3, 0, 3, 0},
    {Step::Save, QT_TRANSLATE_NOOP("TextFile", "save this page"), 2, 0, 0, 0},
    {Step::Sort, QT_TRANSLATE_NOOP("TextFile", "sort the selected lines"), 15, 0, 6, 0},
    {Step::Rewrite, QT_TRANSLATE_NOOP("TextFile", "change the selected text"), 12, 6, 6, 0},
    {Step::Lines, QT_TRANSLATE_NOOP("TextFile", "add to each selected line"), 21, 0, 8, 0},
    {Step::Indent, QT_TRANSLATE_NOOP("TextFile", "indent the selected lines"), 17, 0, 14, 0},
    {Step::Delete, QT_TRANSLATE_NOOP("TextFile", "delete the selected text"), 3, 0, 1, 0},
    {Step::Spelling, QT_TRANSLATE_NOOP("TextFile", "copy the text into the Spelling window"), 6, 45, 6, 10, 600, 600},
    {Step::SpellingCheck, QT_TRANSLATE_NOOP("TextFile", "check the spelling of the text"), 4, 45, 3, 0},
    {Step::SpellingApply, QT_TRANSLATE_NOOP("TextFile", "write the checked text back"), 12, 45, 6, 0},
    {Step::WordCount, QT_TRANSLATE_NOOP("TextFile", "count the words of the text"), 1, 0, 0, 0},
    {Step::Snippet, QT_TRANSLATE_NOOP("TextFile", "save the selection as a snippet"), 2, 0, 0, 0},
    {Step::Template, QT_TRANSLATE_NOOP("TextFile", "save this page as a template"), 4, 0, 0, 0},
    {Step::CopyOut, QT_TRANSLATE_NOOP("TextFile", "write a copy of this page"), 4, 0, 0, 0},
    {Step::TextBox, QT_TRANSLATE_NOOP("TextFile", "take the selected text into the dialog"), 3, 0, 1, 0},
    {Step::SearchText, QT_TRANSLATE_NOOP("TextFile", "search for the selected text"), 10, 0, 3, 0},
    {Step::Measure, QT_TRANSLATE_NOOP("TextFile", "measure this page in its character set"), 4, 0, 0, 0},
    {Step::FileReplace, QT_TRANSLATE_NOOP("TextFile", "replace in a file this large"), 6, 0, 0, 0},
    {Step::Wrap, QT_TRANSLATE_NOOP("TextFile", "put markup round the selected text"), 1, 0, 1, 0},
};

const StepCost& costOf(Step step)
{
    for (const StepCost& cost : kStepCosts)
        if (cost.step == step)
            return cost;
    Q_UNREACHABLE();
}

std::vector<const OpenPage*> g_openPages;
std::atomic<qint64> g_reserved = 0;
thread_local const OpenPagesTaken* t_taken = nullptr;

QByteArray readSmallFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(1 << 16) : QByteArray();
}

// A field of a /proc file in kB, as bytes; -1 when it is missing.
qint64 procKb(const QString& path, QByteArrayView field)
{
    for (const QByteArray& line : readSmallFile(path).split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// A number in a cgroup file; -1 for "max", a missing file or a limit too high to mean one.
qint64 cgroupNumber(const QString& path)
{
    bool ok = false;
    const qint64 value = readSmallFile(path).trimmed().toLongLong(&ok);
    return ok && value < (qint64(1) << 60) ? value : -1;
}

// The soft address-space limit in /proc/self/limits; -1 when there is none.
qint64 addressSpaceLimit(const QString& limitsPath)
{
    for (const QByteArray& line : readSmallFile(limitsPath).split('\n')) {
        if (!line.startsWith("Max address space"))
            continue;
        bool ok = false;
        const qint64 soft = line.simplified().split(' ').value(3).toLongLong(&ok);
        return ok ? soft : -1;
    }
    return -1;
}

struct CgroupLayout {
    const char* mount;
    const char* limit;
    const char* usage;
    const char* inactive; // the memory.stat line of page cache that can be dropped
    bool v2;
};

// v1's memory controller, and v2 on its own or beside v1 (the "unified" mount).
constexpr CgroupLayout kCgroupLayouts[] = {
    {"/sys/fs/cgroup/memory", "memory.limit_in_bytes", "memory.usage_in_bytes", "total_inactive_file ", false},
    {"/sys/fs/cgroup", "memory.max", "memory.current", "inactive_file ", true},
    {"/sys/fs/cgroup/unified", "memory.max", "memory.current", "inactive_file ", true},
};

// What one group's limit still leaves: its limit less what it uses, page cache that can be
// dropped not counted as used; -1 when it sets no limit.
qint64 groupRoom(const QString& folder, const CgroupLayout& layout)
{
    const qint64 limit = cgroupNumber(folder + u'/' + QLatin1StringView(layout.limit));
    if (limit < 0)
        return -1;
    qint64 used = std::max<qint64>(0, cgroupNumber(folder + u'/' + QLatin1StringView(layout.usage)));
    const QByteArrayView inactive(layout.inactive);
    for (const QByteArray& line : readSmallFile(folder + QStringLiteral("/memory.stat")).split('\n'))
        if (line.startsWith(inactive))
            used -= std::clamp<qint64>(line.mid(inactive.size()).toLongLong(), 0, used);
    return std::max<qint64>(0, limit - used);
}

qint64 lowerKnown(qint64 a, qint64 b)
{
    return a < 0 ? b : b < 0 ? a : std::min(a, b);
}

// What the control groups still let the process take: the least room left by its own group
// and every group above it, each of which limits it too; -1 when none has a limit.
qint64 cgroupRoom(const QString& root)
{
    QString v1Path;
    QString v2Path;
    for (const QByteArray& line : readSmallFile(root + QStringLiteral("/proc/self/cgroup")).split('\n')) {
        const QList<QByteArray> parts = line.split(':');
        if (parts.size() < 3)
            continue;
        if (parts.at(0) == "0" && parts.at(1).isEmpty())
            v2Path = QString::fromUtf8(parts.at(2));
        else if (parts.at(1).split(',').contains("memory"))
            v1Path = QString::fromUtf8(parts.at(2));
    }
    qint64 room = -1;
    for (const CgroupLayout& layout : kCgroupLayouts) {
        const QString own = layout.v2 ? v2Path : v1Path;
        const QString mount = root + QLatin1StringView(layout.mount);
        // Inside a container its own group may be the root of the mount, its path not there:
        // the walk up reaches the mount all the same.
        for (QString group = QDir::cleanPath(mount + u'/' + own);; group = QFileInfo(group).path()) {
            room = lowerKnown(room, groupRoom(group, layout));
            if (group.size() <= mount.size())
                break;
        }
    }
    return room;
}

// What a step needs beside the later steps of the open pages but `own` (`need` of their most):
// the pages' lines are walked only when their sizes alone would not fit.
qint64 neededBeside(qint64 available, const OpenPage* own, const std::function<qint64(qint64 othersLater)>& need)
{
    const qint64 rough = need(openPagesLaterBytes(false, own));
    return fits(rough, available) ? rough : need(openPagesLaterBytes(true, own));
}

// What a document of a file needs beside the other pages open, which keep the room of their own
// later steps beside this one's rest.
qint64 documentNeed(qint64 size, qint64 longestLine, qint64 othersLater)
{
    return std::max(documentBytes(size, longestLine),
                    kRestBytesPerByte * size + kRestBytesPerLineByte * std::min(longestLine, size) + othersLater);
}

enum class Rounding { Up, Down };

// A size in megabytes (10^6 bytes) or gigabytes to a tenth: a need or a size is rounded up, so
// that a file just over a figure never reads as the figure itself; what is free is rounded down,
// so that it never reads as more than there is.
QString sizeText(qint64 size, Rounding rounding)
{
    const bool giga = size >= 1'000'000'000;
    const double tenths = double(size) / (giga ? 1e8 : 1e5);
    const double value = (rounding == Rounding::Up ? std::ceil(tenths) : std::floor(tenths)) / 10;
    return QStringLiteral("%1 %2").arg(value, 0, 'f', 1).arg(giga ? QStringLiteral("GB") : QStringLiteral("MB"));
}

} // namespace

qint64 availableBytes()
{
    const qint64 measured = g_forTests != kNotSet ? g_forTests : availableBytesUnder(QStringLiteral("/"));
    return measured < 0 ? measured : std::max<qint64>(0, measured - g_reserved);
}

qint64 availableBytesUnder(const QString& root)
{
    const QString base = QDir::cleanPath(root) == u'/' ? QString() : QDir::cleanPath(root);
    qint64 available = lowerKnown(procKb(base + QStringLiteral("/proc/meminfo"), "MemAvailable:"), cgroupRoom(base));
    // Address space goes faster than memory (each new thread's stack and allocator arena, pieces
    // the allocator keeps): half of what is left counts, else the largest page admitted under
    // ulimit -v may still run out at Replace All.
    if (const qint64 limit = addressSpaceLimit(base + QStringLiteral("/proc/self/limits")); limit >= 0) {
        const qint64 used = std::max<qint64>(0, procKb(base + QStringLiteral("/proc/self/status"), "VmSize:"));
        available = lowerKnown(available, std::max<qint64>(0, limit - used) / 2);
    }
    return available;
}

bool fits(qint64 needed, qint64 available)
{
    return available < 0 || needed <= available - kSpare;
}

qint64 documentBytes(qint64 size, qint64 longestLine)
{
    return size * kDocumentBytesPerByte + std::min(longestLine, size) * kLayoutBytesPerLineByte;
}

qint64 laterBytes(qint64 pageSize, qint64 longestLine)
{
    return kLaterBytesPerByte * pageSize + kLaterBytesPerLineByte * std::min(longestLine, pageSize);
}

namespace {
// The room a step that keeps memory leaves for the page's own later steps. After Replace All
// these are Save and what Find lays out: another Replace All asks for itself, and counting it
// here too would refuse the first one, which the open counted on.
qint64 roomAfter(Step step, qint64 pageSize, qint64 line)
{
    if (step != Step::ReplaceAll)
        return laterBytes(pageSize, line);
    return costOf(Step::Save).peakPerByte * pageSize + kLaterBytesPerLineByte * line;
}
}

qint64 stepBytes(Step step, qint64 bytes, qint64 pageSize, qint64 longestLine, qint64 othersLater, qint64 lines)
{
    const StepCost& cost = costOf(step);
    const qint64 line = std::min(longestLine, pageSize);
    const qint64 peak = cost.peakPerByte * bytes + cost.peakPerLineByte * line + cost.peakPerLine * lines;
    const qint64 kept = cost.keptPerByte * bytes + cost.keptPerLineByte * line + cost.keptPerLine * lines;
    if (kept == 0)
        return peak;
    return std::max(peak, kept + std::max(roomAfter(step, pageSize, line), othersLater));
}

QString stepRefusal(Step step, qint64 bytes, qint64 pageSize, qint64 longestLine, const OpenPage* own, qint64 lines)
{
    const qint64 available = availableBytes();
    const qint64 needed = neededBeside(available, own, [&](qint64 othersLater) {
        return stepBytes(step, bytes, pageSize, longestLine, othersLater, lines);
    });
    if (fits(needed, available))
        return QString();
    return tr("There is not enough memory to %1: the text holds %2 and would need about %3 of memory, "
              "and %4 is free. Nothing was changed. Closing the XML Tree View, a report or other pages, "
              "or copying something short in place of a large clipboard, makes room.")
        .arg(tr(costOf(step).doing), sizeText(bytes, Rounding::Up), sizeText(needed + kSpare, Rounding::Up),
             sizeText(std::max<qint64>(0, available), Rounding::Down));
}

OpenPage::OpenPage(std::function<PageShape(bool exact)> shape) : m_shape(std::move(shape))
{
    g_openPages.push_back(this);
}

OpenPage::~OpenPage()
{
    std::erase(g_openPages, this);
}

qint64 openPagesLaterBytes(bool exact, const OpenPage* except)
{
    if (t_taken)
        return exact && t_taken->m_exact >= 0 ? t_taken->m_exact : t_taken->m_rough;
    Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
    qint64 most = 0;
    for (const OpenPage* page : g_openPages) {
        if (page == except)
            continue;
        const PageShape shape = page->m_shape(exact);
        most = std::max(most, laterBytes(shape.size, exact ? shape.longestLine : shape.size));
    }
    return most;
}

OpenPagesTaken::OpenPagesTaken(qint64 size) : m_rough(openPagesLaterBytes(false))
{
    // Not walked when the file fits even on one line beside the pages' sizes.
    if (!fits(documentNeed(size, size, m_rough), availableBytes()))
        m_exact = openPagesLaterBytes(true);
}

OpenPagesTaken::Counted::Counted(const OpenPagesTaken& taken) : m_previous(std::exchange(t_taken, &taken)) {}

OpenPagesTaken::Counted::~Counted()
{
    t_taken = m_previous;
}

Reservation::Reservation(qint64 bytes) : m_bytes(bytes)
{
    g_reserved += m_bytes;
}

Reservation::~Reservation()
{
    g_reserved -= m_bytes;
}

void limitAllocatorArenas()
{
    mallopt(M_ARENA_MAX, 2);
}

QString documentRefusal(const QString& path, qint64 size, qint64 longestLine)
{
    const qint64 available = availableBytes();
    const qint64 needed = neededBeside(available, nullptr, [&](qint64 othersLater) {
        return documentNeed(size, longestLine, othersLater);
    });
    if (fits(needed, available))
        return QString();
    return tr("The file %1 is too large to open: it holds %2 and would need about %3 of memory, "
              "and %4 is free.")
        .arg(QDir::toNativeSeparators(path), sizeText(size, Rounding::Up), sizeText(needed + kSpare, Rounding::Up),
             sizeText(std::max<qint64>(0, available), Rounding::Down));
}

void LongestLine::add(const char* data, qsizetype size)
{
    const char* const end = data + size;
    while (data < end) {
        const auto* lf = static_cast<const char*>(std::memchr(data, '\n', size_t(end - data)));
        const char* stop = lf ? lf : end;
        // Only a stretch that could be the longest is looked at again for a lone CR.
        if (m_run + (stop - data) > m_longest) {
            for (const char* cr; (cr = static_cast<const char*>(std::memchr(data, '\r', size_t(stop - data))));) {
                m_longest = std::max(m_longest, m_run + (cr - data));
                m_run = 0;
                data = cr + 1;
            }
        }
        m_run += stop - data;
        m_longest = std::max(m_longest, m_run);
        if (!lf)
            break;
        m_run = 0;
        data = lf + 1;
    }
}

AvailableForTests::AvailableForTests(qint64 bytes) : m_previous(std::exchange(g_forTests, bytes)) {}

AvailableForTests::~AvailableForTests()
{
    g_forTests = m_previous;
}

namespace {
// Past 2^31 bytes the control fails in its paint and its gap buffer; the margin is room for what
// it adds above the text as it edits (bench/largest_page.sh tries it).
constexpr qint64 kLargestPage = (qint64(1) << 31) - (qint64(64) << 20);
qint64 g_largestForTests = 0;
}

qint64 largestPage()
{
    return g_largestForTests > 0 ? g_largestForTests : kLargestPage;
}

QString pageSizeRefusal(qint64 size)
{
    if (size <= largestPage())
        return QString();
    return tr("This would make the page %1, more than the %2 a page can hold. The page was left as it was.")
        .arg(sizeText(size, Rounding::Up), sizeText(largestPage(), Rounding::Down));
}

QString filePageRefusal(const QString& path, qint64 size)
{
    if (size <= largestPage())
        return QString();
    return tr("The file %1 is too large to open: its text holds %2, more than the %3 a page can hold.")
        .arg(QDir::toNativeSeparators(path), sizeText(size, Rounding::Up), sizeText(largestPage(), Rounding::Down));
}

LargestPageForTests::LargestPageForTests(qint64 bytes) : m_previous(std::exchange(g_largestForTests, bytes)) {}

LargestPageForTests::~LargestPageForTests()
{
    g_largestForTests = m_previous;
}

}

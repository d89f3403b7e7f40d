#include "platform/text/memorybudget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {
constexpr qint64 kMiB = qint64(1) << 20;
constexpr qint64 kGiB = qint64(1) << 30;
// What the kernel writes for a v1 group with no limit.
constexpr char kV1NoLimit[] = "9223372036854771712";

QString kB(qint64 bytes)
{
    return QString::number(bytes / 1024) + QStringLiteral(" kB");
}

QString limitsFile(const QString& addressSpace)
{
    return QStringLiteral("Limit                     Soft Limit           Hard Limit           Units     \n"
                          "Max stack size            8388608              unlimited            bytes     \n"
                          "Max address space         %1            unlimited            bytes     \n")
        .arg(addressSpace);
}

// A v1 memory group: its limit, what it uses and how much of that is page cache it can drop.
QMap<QString, QString> v1Group(const QString& folder, const QString& limit, qint64 usage, qint64 inactive)
{
    const QString at = QStringLiteral("sys/fs/cgroup/memory") + folder;
    return {{at + "/memory.limit_in_bytes", limit},
            {at + "/memory.usage_in_bytes", QString::number(usage)},
            {at + "/memory.stat", QStringLiteral("cache 1\ninactive_file 7\ntotal_cache 9\ntotal_inactive_file %1\n").arg(inactive)}};
}

QMap<QString, QString> v2Group(const QString& mount, const QString& folder, const QString& max, qint64 current,
                               qint64 inactive)
{
    const QString at = mount + folder;
    return {{at + "/memory.max", max},
            {at + "/memory.current", QString::number(current)},
            {at + "/memory.stat", QStringLiteral("anon 5\nfile 9\nactive_file 3\ninactive_file %1\n").arg(inactive)}};
}

QMap<QString, QString> operator+(QMap<QString, QString> a, const QMap<QString, QString>& b)
{
    a.insert(b);
    return a;
}
}

using Files = QMap<QString, QString>;
Q_DECLARE_METATYPE(Files)

class MemoryBudgetTest : public QObject {
    Q_OBJECT
private slots:
    void availableBytesReadsEverySource_data();
    void availableBytesReadsEverySource();
    void refusals_data();
    void refusals();
    void stepRefusals_data();
    void stepRefusals();
    void otherPagesAndReservationsCount_data();
    void otherPagesAndReservationsCount();
    void oneLineStepsAskAtLeastTheirPeak_data();
    void oneLineStepsAskAtLeastTheirPeak();
    void admittedPageGetsItsOwnSteps_data();
    void admittedPageGetsItsOwnSteps();
};

// What the process can take, from the files of a made-up machine: the lowest of MemAvailable,
// the room each memory group over it leaves and its address-space limit.
void MemoryBudgetTest::availableBytesReadsEverySource_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<qint64>("expected");
    const qint64 free = 8 * kGiB;
    const Files meminfo{{"proc/meminfo", "MemTotal: 16000000 kB\nMemFree: 100 kB\nMemAvailable: " + kB(free) + "\n"}};
    const Files v1Own{{"proc/self/cgroup", "5:cpu:/\n4:memory:/box\n0::/\n"}};
    const Files v2Own{{"proc/self/cgroup", "0::/user.slice/app.scope\n"}};
    const Files noAddressLimit{{"proc/self/limits", limitsFile("unlimited")}, {"proc/self/status", "VmSize:  900000 kB\n"}};

    QTest::newRow("nothing readable") << Files{} << qint64(-1);
    QTest::newRow("no limit: MemAvailable") << meminfo + v1Own + noAddressLimit << free;
    QTest::newRow("v1 without a limit") << meminfo + v1Own + v1Group("/box", kV1NoLimit, kGiB, 0)
                                               + v1Group("", kV1NoLimit, 3 * kGiB, 0)
                                        << free;
    QTest::newRow("v1 limit below MemAvailable, droppable cache not used")
        << meminfo + v1Own + v1Group("/box", QString::number(kGiB), 300 * kMiB, 100 * kMiB) << 824 * kMiB;
    QTest::newRow("v1 limit above MemAvailable")
        << meminfo + v1Own + v1Group("/box", QString::number(20 * kGiB), kGiB, 0) << free;
    QTest::newRow("v1 limit of the group above its own")
        << meminfo + Files{{"proc/self/cgroup", "4:memory:/outer/box\n"}}
               + v1Group("/outer/box", kV1NoLimit, 200 * kMiB, 0) + v1Group("/outer", QString::number(kGiB), 500 * kMiB, 0)
        << 524 * kMiB;
    QTest::newRow("v1 full: no room, not less")
        << meminfo + v1Own + v1Group("/box", QString::number(kGiB), kGiB + kMiB, 0) << qint64(0);
    QTest::newRow("v2 limit below MemAvailable")
        << meminfo + v2Own + v2Group("sys/fs/cgroup", "/user.slice/app.scope", QString::number(kGiB), 400 * kMiB, 50 * kMiB)
        << 674 * kMiB;
    QTest::newRow("v2 max") << meminfo + v2Own + v2Group("sys/fs/cgroup", "/user.slice/app.scope", "max", kGiB, 0) << free;
    QTest::newRow("v2 limit of the slice above")
        << meminfo + v2Own + v2Group("sys/fs/cgroup", "/user.slice/app.scope", "max", 100 * kMiB, 0)
               + v2Group("sys/fs/cgroup", "/user.slice", QString::number(2 * kGiB), 1536 * kMiB, 0)
        << 512 * kMiB;
    QTest::newRow("v2 beside v1 (unified)")
        << meminfo + v2Own + v2Group("sys/fs/cgroup/unified", "/user.slice/app.scope", QString::number(kGiB), 0, 0) << kGiB;
    QTest::newRow("v2 in a container: its group is the mount's root")
        << meminfo + v2Own + v2Group("sys/fs/cgroup", "", QString::number(kGiB), 600 * kMiB, 0) << 424 * kMiB;
    QTest::newRow("half the address space left under ulimit -v")
        << meminfo + Files{{"proc/self/limits", limitsFile(QString::number(2 * kGiB))}, {"proc/self/status", "VmSize:\t " + kB(kGiB + 512 * kMiB) + "\n"}}
        << 256 * kMiB;
    QTest::newRow("the lowest of all three")
        << meminfo + v1Own + v1Group("/box", QString::number(kGiB), 0, 0)
               + Files{{"proc/self/limits", limitsFile(QString::number(2 * kGiB))}, {"proc/self/status", "VmSize: " + kB(1792 * kMiB) + "\n"}}
        << 128 * kMiB;
}

void MemoryBudgetTest::availableBytesReadsEverySource()
{
    QFETCH(Files, files);
    QFETCH(qint64, expected);
    QTemporaryDir root;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = root.filePath(it.key());
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(it.value().toUtf8());
    }
    QCOMPARE(vm::memorybudget::availableBytesUnder(root.path()), expected);
}

// A file that does not fit is refused with its size and what it needs rounded up, and what is
// free rounded down: never more free than there is.
void MemoryBudgetTest::refusals_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("longestLine");
    QTest::addColumn<qint64>("available");
    QTest::addColumn<QString>("expected"); // a part of the refusal

    // A 1 GiB group less what the empty program takes.
    QTest::newRow("70 MB on one line under 1 GiB") << qint64(70'000'000) << qint64(70'000'000) << qint64(1'030'000'000)
                                                   << "it holds 70.0 MB";
    QTest::newRow("95 MB of lines under 1 GiB (Replace All)") << qint64(95'000'000) << qint64(100)
                                                              << qint64(1'000'000'000) << "it holds 95.0 MB";
    QTest::newRow("free rounded down") << qint64(1'000'000'000) << qint64(100) << qint64(1'070'000'000)
                                       << "and 1.0 GB is free.";
    QTest::newRow("free in megabytes rounded down") << qint64(100'000'000) << qint64(100'000'000) << qint64(99'990'000)
                                                    << "and 99.9 MB is free.";
}

void MemoryBudgetTest::refusals()
{
    QFETCH(qint64, size);
    QFETCH(qint64, longestLine);
    QFETCH(qint64, available);
    QFETCH(QString, expected);
    const vm::memorybudget::AvailableForTests free(available);
    const QString refusal = vm::memorybudget::documentRefusal("/x/page.html", size, longestLine);
    QVERIFY2(refusal.contains(expected), qPrintable(refusal));
}

using Step = vm::memorybudget::Step;
Q_DECLARE_METATYPE(Step)

// A step that copies the text asks for its own peak; one that keeps memory after it (a clipboard,
// a longer page, a print layout) also leaves the page's own later steps their room. A refusal
// gives the text's size, the need and what is free.
void MemoryBudgetTest::stepRefusals_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<qint64>("pageSize");
    QTest::addColumn<qint64>("longestLine");
    QTest::addColumn<qint64>("available");
    QTest::addColumn<QString>("expected"); // a part of the refusal, "" when the step fits

    const qint64 mb = 1'000'000;
    // A 90 MB page of lines open under 1 GiB: about 800 MB left.
    QTest::newRow("a line copied") << Step::Copy << qint64(100) << 90 * mb << qint64(100) << 800 * mb << "";
    QTest::newRow("the whole page copied") << Step::Copy << 90 * mb << 90 * mb << qint64(100) << 800 * mb << "";
    QTest::newRow("copied, with the page's later steps' room gone")
        << Step::Copy << 80 * mb << 150 * mb << qint64(100) << 700 * mb
        << "not enough memory to copy the selection: the text holds 80.0 MB and would need about 917.2 MB of "
           "memory, and 700.0 MB is free.";
    QTest::newRow("the whole page pasted at its end") << Step::Paste << 90 * mb << 180 * mb << qint64(100) << 800 * mb
                                                      << "paste the clipboard's text: the text holds 90.0 MB";
    QTest::newRow("a line pasted") << Step::Paste << qint64(100) << 90 * mb << qint64(100) << 400 * mb << "";
    QTest::newRow("the preview of one long line") << Step::Preview << 10 * mb << 10 * mb << 10 * mb << 400 * mb
                                                  << "show this page's print preview";
    QTest::newRow("the preview of as many lines") << Step::Preview << 10 * mb << 10 * mb << qint64(100) << 400 * mb
                                                  << "";
    QTest::newRow("Tidy of 30 MB") << Step::Tidy << 30 * mb << 30 * mb << qint64(100) << 400 * mb << "";
    QTest::newRow("XML Tidy of the same") << Step::XmlTidy << 30 * mb << 30 * mb << qint64(100) << 400 * mb
                                          << "check this page with XML Tidy: the text holds 30.0 MB";
    // The tree stays while its window is open (3.5 bytes a byte measured): room for its read and
    // for the page's later steps is not room for both.
    QTest::newRow("the tree view of the page, kept beside its later steps")
        << Step::TreeView << 60 * mb << 60 * mb << qint64(100) << 450 * mb
        << "show this file as a tree: the text holds 60.0 MB";
    QTest::newRow("Replace All leaves room for Save, not for a second Replace All")
        << Step::ReplaceAll << 90 * mb << 90 * mb << qint64(100) << 550 * mb << "";
    QTest::newRow("nothing known: yes") << Step::Paste << 900 * mb << 900 * mb << 900 * mb << qint64(-1) << "";
}

void MemoryBudgetTest::stepRefusals()
{
    QFETCH(Step, step);
    QFETCH(qint64, bytes);
    QFETCH(qint64, pageSize);
    QFETCH(qint64, longestLine);
    QFETCH(qint64, available);
    QFETCH(QString, expected);
    const vm::memorybudget::AvailableForTests free(available);
    const QString refusal = vm::memorybudget::stepRefusal(step, bytes, pageSize, longestLine);
    if (expected.isEmpty())
        QCOMPARE(refusal, QString());
    else
        QVERIFY2(refusal.contains(expected), qPrintable(refusal));
}

// What is not yet missing from what is measured free still counts: the later steps of every open
// page, the one that needs most, and what a step granted is still to take. The lines of the
// other pages are walked only to decide (their size alone would overstate a page of lines).
void MemoryBudgetTest::otherPagesAndReservationsCount_data()
{
    QTest::addColumn<qint64>("otherPage"); // 0: none open
    QTest::addColumn<qint64>("otherLongest");
    QTest::addColumn<qint64>("reserved");
    QTest::addColumn<bool>("opening"); // a page of 10 MB opened, else 5 MB of it copied
    QTest::addColumn<bool>("fits");

    const qint64 mb = 1'000'000;
    // 300 MB free: 5 MB copied from a 10 MB page needs 55 MB beside that page, a 10 MB page opened
    // 100 MB; a 100 MB page of lines keeps 300 MB for its own later steps.
    QTest::newRow("a copy, nothing else open") << qint64(0) << qint64(0) << qint64(0) << false << true;
    QTest::newRow("a copy beside a 100 MB page of lines") << 100 * mb << qint64(100) << qint64(0) << false << false;
    QTest::newRow("a copy beside a 60 MB page of lines") << 60 * mb << qint64(100) << qint64(0) << false << true;
    QTest::newRow("a copy beside a 60 MB page on one line") << 60 * mb << 60 * mb << qint64(0) << false << false;
    QTest::newRow("a copy while a tree still takes 200 MB") << qint64(0) << qint64(0) << 200 * mb << false << false;
    QTest::newRow("a page opened, nothing else open") << qint64(0) << qint64(0) << qint64(0) << true << true;
    QTest::newRow("a page opened beside a 100 MB page of lines") << 100 * mb << qint64(100) << qint64(0) << true << false;
    QTest::newRow("a page opened while a tree still takes 200 MB") << qint64(0) << qint64(0) << 200 * mb << true << false;
}

void MemoryBudgetTest::otherPagesAndReservationsCount()
{
    QFETCH(qint64, otherPage);
    QFETCH(qint64, otherLongest);
    QFETCH(qint64, reserved);
    QFETCH(bool, opening);
    QFETCH(bool, fits);
    using namespace vm::memorybudget;
    const qint64 mb = 1'000'000;
    const AvailableForTests free(300 * mb);
    const OpenPage own([mb](bool) { return PageShape{10 * mb, 100}; });
    std::optional<OpenPage> other;
    if (otherPage > 0)
        other.emplace([=](bool exact) { return PageShape{otherPage, exact ? otherLongest : otherPage}; });
    std::optional<Reservation> taking;
    if (reserved > 0)
        taking.emplace(reserved);
    const QString refusal = opening ? documentRefusal("/x/page.html", 10 * mb, 100) : stepRefusal(Step::Copy, 5 * mb, 10 * mb, 100);
    QCOMPARE(refusal.isEmpty(), fits);
}

// Peaks measured with bench/rewrite_peaks.sh, bytes a byte of the page above what the program
// held: a step that asks for less on one line, or in a page's own character set, runs past what
// it was let take (in a memory cgroup the kernel kills the program).
void MemoryBudgetTest::oneLineStepsAskAtLeastTheirPeak_data()
{
    QTest::addColumn<vm::memorybudget::Step>("step");
    QTest::addColumn<bool>("oneLine");
    QTest::addColumn<double>("peak");
    using vm::memorybudget::Step;
    QTest::newRow("HTML Tidy, lines") << Step::Tidy << false << 8.3;
    QTest::newRow("HTML Tidy and Convert to XHTML, one line of HTML") << Step::Tidy << true << 29.2;
    QTest::newRow("XML Tidy, one line") << Step::XmlTidy << true << 23.0;
    QTest::newRow("Validate XML, lines") << Step::Validate << false << 1.0;
    QTest::newRow("Validate XML, one line of HTML") << Step::Validate << true << 48.0;
    // Checked as saved: the copy and its bytes in UTF-16, twice the text's.
    QTest::newRow("Validate XML, lines of UTF-16") << Step::Validate << false << 3.1;
}

void MemoryBudgetTest::oneLineStepsAskAtLeastTheirPeak()
{
    QFETCH(vm::memorybudget::Step, step);
    QFETCH(bool, oneLine);
    QFETCH(double, peak);
    const qint64 size = 4'000'000;
    const qint64 asked = vm::memorybudget::stepBytes(step, size, size, oneLine ? size : 100);
    QVERIFY2(double(asked) >= peak * double(size), qPrintable(QString::number(double(asked) / double(size))));
}

// The open admits a page on the promise that its own Replace All and then Save are done: with
// what the page was measured to hold after the open, Ctrl+End, a key and Find (a long line laid
// out twice), the largest page admitted under 1 GiB gets both, with nothing else held.
void MemoryBudgetTest::admittedPageGetsItsOwnSteps_data()
{
    QTest::addColumn<bool>("oneLine");
    QTest::addColumn<double>("heldAfterFind");    // bytes a byte, measured
    QTest::addColumn<double>("keptByReplaceAll"); // the same
    QTest::newRow("one line") << true << 14.6 << 2.6;
    QTest::newRow("lines of a hundred bytes") << false << 3.8 << 2.6;
}

void MemoryBudgetTest::admittedPageGetsItsOwnSteps()
{
    QFETCH(bool, oneLine);
    QFETCH(double, heldAfterFind);
    QFETCH(double, keptByReplaceAll);
    using namespace vm::memorybudget;
    const qint64 available = qint64(1) << 30;
    const auto line = [oneLine](qint64 size) { return oneLine ? size : qint64(100); };
    qint64 size = 1'000'000;
    for (qint64 step = qint64(1) << 30; step > 0; step /= 2) {
        const AvailableForTests free(available);
        if (documentRefusal("/x/page.html", size + step, line(size + step)).isEmpty())
            size += step;
    }
    const OpenPage page([&](bool exact) { return PageShape{size, exact ? line(size) : size}; });
    {
        const AvailableForTests free(available - qint64(heldAfterFind * double(size)));
        QCOMPARE(stepRefusal(Step::ReplaceAll, size, size, line(size), &page), QString());
    }
    const AvailableForTests free(available - qint64((heldAfterFind + keptByReplaceAll) * double(size)));
    QCOMPARE(stepRefusal(Step::Save, size, size, line(size), &page), QString());
}

QTEST_GUILESS_MAIN(MemoryBudgetTest)
#include "tst_memorybudget.moc"

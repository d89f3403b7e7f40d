#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "editor/editorglobals.h"
#include "platform/store/registrystore.h"
#include "platform/text/memorybudget.h"
#include "support/ownprocess.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QtTest>

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>

namespace {
// Room the limited run is given, above what the empty program already takes: a few hundred MB,
// so that the test neither takes long nor starves tests beside it.
constexpr qint64 kRoom = qint64(300) << 20;
// A one-line page takes minutes on a loaded machine.
constexpr int kRunWaitMs = 5 * vm::test::kLongWaitMs;
// The open's reading thread (its stack and allocator arena count against ulimit -v) and its
// progress window take room before the check.
constexpr qint64 kBeforeTheCheck = qint64(48) << 20;
// A record of a log page; every one holds the word Replace All replaces.
constexpr char kAsciiRecord[] = "<entry level=\"info\"><time>2024-05-01</time><text>request served</text></entry>";
constexpr char kLast[] = "<entry><text>needleword</text></entry>";

qint64 statusKb(QByteArrayView field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// A memory cgroup of its own limited to `bytes`, removed with the object; not made (`folder`
// empty) where the machine has none this process may make.
struct MemoryGroup {
    QString folder;
    explicit MemoryGroup(qint64 bytes)
    {
        const QString name = QStringLiteral("vm-memorylimit-%1").arg(getpid());
        for (const auto& [parent, limit] : {std::pair{"/sys/fs/cgroup/memory", "memory.limit_in_bytes"},
                                            std::pair{"/sys/fs/cgroup", "memory.max"}}) {
            const QString at = QString::fromLatin1(parent) + u'/' + name;
            if (!QDir().mkdir(at))
                continue;
            QFile file(at + u'/' + QLatin1StringView(limit));
            if (file.open(QIODevice::WriteOnly) && file.write(QByteArray::number(bytes)) > 0 && file.flush()) {
                folder = at;
                return;
            }
            QDir().rmdir(at);
        }
    }
    ~MemoryGroup()
    {
        if (!folder.isEmpty())
            QDir().rmdir(folder);
    }
};

// The largest page of `record`s the rule admits with `available` bytes free, on one line or
// a record a line.
qint64 largestAdmitted(qint64 available, bool oneLine, qint64 recordSize)
{
    qint64 low = 0;
    qint64 high = available;
    while (low < high) {
        const qint64 size = (low + high + 1) / 2;
        if (vm::memorybudget::fits(vm::memorybudget::documentBytes(size, oneLine ? size : recordSize), available))
            low = size;
        else
            high = size - 1;
    }
    return low;
}

// Writes the page in pieces, its last record holding the word Find looks for, then drops it from
// the page cache, which the group would count until the kernel needs the room.
bool writePage(const QString& path, qint64 size, const QByteArray& record, bool oneLine)
{
    const QByteArray line = record + (oneLine ? "" : "\n");
    QByteArray piece;
    while (piece.size() < (1 << 20))
        piece += line;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray last = QByteArray(kLast) + "\n";
    for (qint64 left = size - last.size(); left > 0;) {
        const qint64 records = std::max<qint64>(1, std::min<qint64>(left, piece.size()) / line.size());
        if (file.write(piece.constData(), records * line.size()) != records * line.size())
            return false;
        left -= records * line.size();
    }
    if (file.write(last) != last.size() || !file.flush() || fdatasync(file.handle()) != 0)
        return false;
    posix_fadvise(file.handle(), 0, 0, POSIX_FADV_DONTNEED);
    return true;
}

// Paints what a step changed (a long line is laid out here) and says how long the step took.
void paint(EditorControl* editor, const char* step, QElapsedTimer& clock)
{
    editor->viewport()->repaint();
    QCoreApplication::processEvents();
    qInfo("%s: %lld ms", step, clock.restart());
}
}

class MemoryLimitTest : public QObject {
    Q_OBJECT
private slots:
    void largestAdmittedPageSurvivesEveryStep_data();
    void largestAdmittedPageSurvivesEveryStep();
};

// The largest page the rule admits, opened in a run under a real limit, laid out, a key typed at
// its end, searched, replaced throughout and saved: the run must not be killed or run short.
void MemoryLimitTest::largestAdmittedPageSurvivesEveryStep_data()
{
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("oneLine");
    for (const char* limit : {"ulimit -v", "memory cgroup"}) {
        QTest::newRow(qPrintable(QStringLiteral("one line, %1").arg(limit))) << limit << QByteArray(kAsciiRecord) << true;
        QTest::newRow(qPrintable(QStringLiteral("lines, %1").arg(limit))) << limit << QByteArray(kAsciiRecord) << false;
    }
}

void MemoryLimitTest::largestAdmittedPageSurvivesEveryStep()
{
    QFETCH(QString, limit);
    QFETCH(QByteArray, record);
    QFETCH(bool, oneLine);
    const bool cgroup = limit == "memory cgroup";
    if (!vm::test::inOwnProcess()) {
        VM_SKIP_UNDER_SANITIZER();
        QStringList launcher;
        std::unique_ptr<MemoryGroup> group;
        if (cgroup) {
            // The run's own pages count from its start: the room is above an empty program of
            // about this one's size.
            group = std::make_unique<MemoryGroup>(kRoom + statusKb("VmRSS:") * 1024);
            if (group->folder.isEmpty())
                QSKIP("no memory cgroup this process may make (it needs root and a memory controller)");
            launcher = QStringList{"/bin/sh", "-c", R"(echo $$ > "$1/cgroup.procs" && shift && exec "$@")", "sh",
                                   group->folder};
        }
        const QString failure = vm::test::runInOwnProcess(kRunWaitMs, launcher);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }

    mallopt(M_ARENA_MAX, 2);   // as the program does at start
    vm::test::TestHome home;
    vm::RegistryStore::setInstance(nullptr);
    // The program as it stands when a page is opened: its windows made and shown.
    QWidget frame;
    auto* area = new QMdiArea(&frame);
    area->resize(900, 600);
    DocumentHost host(area, &frame);
    frame.resize(900, 600);
    frame.show();
    vm::test::ScriptedDialogs dialogs;
    CreateFirstDocumentWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QCoreApplication::processEvents();
    if (!cgroup) {
        rlimit space{};
        space.rlim_cur = space.rlim_max = rlim_t(statusKb("VmSize:") * 1024 + kRoom);
        QCOMPARE(setrlimit(RLIMIT_AS, &space), 0);
    }

    const qint64 available = vm::memorybudget::availableBytes();
    // The limit read as it stands: not the machine's free memory, nor none. (The group's limit
    // was reckoned from the test program's size before this run had taken anything.)
    QCOMPARE_GT(available, kRoom / 4);
    QCOMPARE_LE(available, cgroup ? kRoom + (qint64(128) << 20) : kRoom);

    QTemporaryDir dir;
    const QString path = dir.filePath("page.xml");
    // Less what the open itself takes before its check (a thread, a progress window).
    const qint64 size = largestAdmitted(available - kBeforeTheCheck, oneLine, record.size() + 1);
    QVERIFY(writePage(path, size, record, oneLine));
    const qint64 written = QFileInfo(path).size();
    QCOMPARE(vm::memorybudget::documentRefusal(path, written, oneLine ? written : record.size() + 1), QString());
    qInfo("%lld MB free, a page of %lld MB", available >> 20, written >> 20);

    QElapsedTimer clock;
    clock.start();
    DocumentWindow* doc = OpenFileInNewDocument(path);
    QVERIFY(doc);
    EditorControl* editor = doc->cdm1;
    paint(editor, "open", clock);

    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    paint(editor, "Ctrl+End", clock);
    QTest::keyClick(editor, Qt::Key_X);
    paint(editor, "a key", clock);

    EditorGlobals::Search search;
    search.text = "needleword";
    QVERIFY(editor->FindNext(search, true));
    paint(editor, "Find", clock);
    search.text = "request";
    search.replacement = "query";
    const int replaced = editor->ReplaceAll(search);
    QCOMPARE_GT(replaced, 0);
    paint(editor, "Replace All", clock);

    QVERIFY(doc->mnuFileSave());
    QCOMPARE(QFileInfo(path).size(), written + 1 - 2 * replaced);
    QCOMPARE(dialogs.pending(), 0);
}

QTEST_MAIN(MemoryLimitTest)
#include "tst_memorylimit.moc"

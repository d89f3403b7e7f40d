#include "platform/files/filemode.h"
#include "platform/files/paths.h"
#include "platform/files/privatecopies.h"
#include "platform/files/savefile.h"
#include "platform/files/temporaryrecords.h"
#include "platform/text/memorybudget.h"
#include "platform/text/textfile.h"
#include "support/childprocess.h"
#include "support/fatmount.h"
#include "support/ownprocess.h"
#include "support/testhome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <climits>
#include <optional>
#include <csignal>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

// Each call by which a write changes the disk or lets go of a file passes here first: a child
// that armed `callsBeforeKill` ends just before the call it counts down to, and writes a few
// bytes at a time meanwhile, so that a kill can also fall within the data.
namespace {
constexpr int kKilled = 3;
int callsBeforeKill = -1;
bool beforeCall()
{
    if (callsBeforeKill >= 0 && callsBeforeKill-- == 0)
        ::_exit(kKilled);
    return callsBeforeKill >= 0;
}

// A child that armed `stopInTemporaryTo` (a pipe) stops in the middle of the new bytes of a
// temporary beside a page, once part of them is written, says so on the pipe and waits there to
// be killed.
int stopInTemporaryTo = -1;
void stopInTemporary(int fd)
{
    char path[PATH_MAX] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    if (stopInTemporaryTo < 0 || ::readlink(link.c_str(), path, sizeof path - 1) <= 0 || !std::strstr(path, ".velmorane-"))
        return;
    ::syscall(SYS_write, stopInTemporaryTo, "w", 1);
    for (;;)
        ::pause();
}
}
extern "C" {
ssize_t write(int fd, const void* data, size_t size)
{
    if (beforeCall() && size > 1)
        size /= 2;
    if (stopInTemporaryTo >= 0 && size > 1) {
        const ssize_t part = ::syscall(SYS_write, fd, data, size / 2);
        stopInTemporary(fd);
        return part;
    }
    return ::syscall(SYS_write, fd, data, size);
}
// A kill loses nothing a sync would keep: an armed child skips the wait.
int fsync(int fd) { return beforeCall() ? 0 : int(::syscall(SYS_fsync, fd)); }
int fchmod(int fd, mode_t mode) noexcept { beforeCall(); return int(::syscall(SYS_fchmod, fd, mode)); }
int close(int fd) { beforeCall(); return int(::syscall(SYS_close, fd)); }
int unlink(const char* path) noexcept { beforeCall(); return int(::syscall(SYS_unlink, path)); }
int flock(int fd, int operation) noexcept { beforeCall(); return int(::syscall(SYS_flock, fd, operation)); }
}

namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A file whose next saves go in place, as in a folder that takes no temporary file.
QString writtenInPlace(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath("page.htm");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    vm::savefile::refuseTemporaryBesideForTests(true);
    return path;
}

QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

}

class TestSaveFile : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        vm::savefile::beforePutBackForTests({});
        vm::savefile::beforeInPlaceWriteForTests({});
        vm::savefile::refuseTemporaryBesideForTests(false);
        vm::failModeChangesForTests(0);
    }

    void setIsAllOrNone_data()
    {
        // Files a, b, c hold "old a", "old b", "old c" (a "-" file does not exist yet); the set
        // writes "new ..." into each. A folder (with a file in it, so no one may replace it) in
        // place of a target makes its rename fail, for root too.
        QTest::addColumn<QString>("folder");      // target that is a folder; empty: none
        QTest::addColumn<QString>("missing");     // target with no file before
        QTest::addColumn<bool>("keptGoMissing");  // the hidden old files vanish before the put-back
        QTest::addColumn<QStringList>("stillNew");
        QTest::newRow("all written") << "" << "" << false << QStringList();
        QTest::newRow("first fails") << "a" << "" << false << QStringList();
        QTest::newRow("middle fails") << "b" << "" << false << QStringList();
        QTest::newRow("last fails") << "c" << "" << false << QStringList();
        QTest::newRow("last fails, new file removed again") << "c" << "b" << false << QStringList();
        QTest::newRow("last fails, old files cannot come back") << "c" << "" << true << QStringList{"a", "b"};
    }
    void setIsAllOrNone()
    {
        QFETCH(QString, folder);
        QFETCH(QString, missing);
        QFETCH(bool, keptGoMissing);
        QFETCH(QStringList, stillNew);
        QTemporaryDir dir;
        const QStringList names{"a", "b", "c"};
        QList<vm::savefile::FileBytes> files;
        for (const QString& name : names) {
            const QString path = dir.filePath(name);
            if (name == folder) {
                QVERIFY(QDir(dir.path()).mkpath(name + "/inside"));
            } else if (name != missing) {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("old " + name.toUtf8());
            }
            files.append({path, "new " + name.toUtf8()});
        }
        if (keptGoMissing) {
            vm::savefile::beforePutBackForTests([&] {
                for (const QString& name : QDir(dir.path()).entryList({".*.velmorane-*"}, QDir::Files | QDir::Hidden))
                    QFile::remove(dir.filePath(name));
            });
        }
        const QStringList before = entries(dir.path());

        QString reason;
        int failed = -1;
        const bool ok = vm::savefile::writeSet(files, &reason, &failed);

        QCOMPARE(ok, folder.isEmpty());
        if (ok) {
            QCOMPARE(entries(dir.path()), before);
            for (const QString& name : names)
                QCOMPARE(contents(dir.filePath(name)), "new " + name.toUtf8());
            return;
        }
        QCOMPARE(failed, int(names.indexOf(folder)));
        QVERIFY2(reason.startsWith(QString::fromLocal8Bit(std::strerror(EISDIR))), qPrintable(reason));
        for (const QString& name : names) {
            if (name == folder)
                continue;
            const QByteArray expected = stillNew.contains(name) ? "new " + name.toUtf8()
                                        : name == missing        ? QByteArray("<missing>")
                                                                 : "old " + name.toUtf8();
            QCOMPARE(contents(dir.filePath(name)), expected);
            QCOMPARE(reason.contains(dir.filePath(name) + " ("), stillNew.contains(name));
        }
        if (stillNew.isEmpty()) {
            QVERIFY2(reason.endsWith("no file was changed"), qPrintable(reason));
            QCOMPARE(entries(dir.path()), before);
        } else {
            QVERIFY2(reason.contains("could not be put back"), qPrintable(reason));
        }
    }

    // Files written in place (a folder that takes no temporary file): the second one fails and
    // cannot get its old bytes back. The set must name it rather than say nothing changed.
    void inPlaceFileThatCannotComeBackIsNamed()
    {
        vm::test::TestHome home;
        QTemporaryDir dir;
        const QString a = dir.filePath("a"), b = dir.filePath("b");
        for (const auto& [path, bytes] : {std::pair{a, QByteArray("old a")}, std::pair{b, QByteArray(300, 'o')}}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        vm::savefile::refuseTemporaryBesideForTests(true);
        // Once b's old bytes are kept, a file-size limit stops both its new bytes and the old.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        int writes = 0;
        vm::savefile::beforeInPlaceWriteForTests([&] {
            if (++writes == 2) {
                rlimit small = old;
                small.rlim_cur = 100;
                setrlimit(RLIMIT_FSIZE, &small);
            }
        });
        QString reason;
        int failed = -1;
        const bool ok = vm::savefile::writeSet({{a, "new a"}, {b, QByteArray(5000, 'n')}}, &reason, &failed);
        setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY(!ok);
        QCOMPARE(failed, 1);
        QCOMPARE(contents(a), QByteArray("old a"));
        QVERIFY2(!reason.contains("no file was changed"), qPrintable(reason));
        QVERIFY2(reason.contains("could not be put back: " + b), qPrintable(reason));
        // The old bytes outlive the run's temporary folder.
        const QString copy = reason.section("its copy is ", 1).section(u';', 0, 0);
        QCOMPARE(contents(copy), QByteArray(300, 'o'));
        QVERIFY2(!copy.startsWith(vm::paths::tempDir()), qPrintable(copy));
    }

    // A run killed while a file is written in place: the next start finds the file named with
    // a whole copy of its old bytes, once, and the copy stays.
    void killedInPlaceWriteLeavesNamedCopy()
    {
        vm::test::TestHome home;
        QTemporaryDir dir;
        const QString path = writtenInPlace(dir, "old text");
        const pid_t child = ::fork();
        if (child == 0) {
            // Cut off part way into the new bytes.
            vm::savefile::beforeInPlaceWriteForTests([] { callsBeforeKill = 1; });
            vm::savefile::write(path, "fresh words", std::nullopt, nullptr);
            ::_exit(0);
        }
        const std::optional<int> ended = vm::test::waitForForked(child);
        QVERIFY(ended);
        const int status = *ended;
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == kKilled);
        QVERIFY(contents(path) != "old text" && contents(path) != "fresh words");

        const QList<vm::savefile::LeftCopy> left = vm::savefile::takeLeftCopies();
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().target, path);
        QCOMPARE(contents(left.first().copy), QByteArray("old text"));
        QVERIFY(vm::savefile::takeLeftCopies().isEmpty());
        QCOMPARE(contents(left.first().copy), QByteArray("old text"));
    }

    // A run killed before any one of the calls of a write in place, from keeping the old bytes
    // to letting go of their copy: the next start names the file, with a whole copy of its old
    // bytes, exactly when it holds neither its old nor its new bytes, and leaves nothing else.
    void killedBeforeEachCallOfAnInPlaceWrite()
    {
        vm::test::TestHome home;
        QTemporaryDir dir;
        const QByteArray old = "the old text, longer than the new\n", fresh = "fresh words\n";
        const QString path = writtenInPlace(dir, old);
        QSet<QByteArray> found;
        for (int call = 0;; ++call) {
            const pid_t child = ::fork();
            if (child == 0) {
                callsBeforeKill = call;
                vm::savefile::write(path, fresh, std::nullopt, nullptr);
                ::_exit(0);
            }
            const std::optional<int> ended = vm::test::waitForForked(child);
            QVERIFY(ended && WIFEXITED(*ended));
            const QByteArray now = contents(path);
            const QList<vm::savefile::LeftCopy> left = vm::savefile::takeLeftCopies();
            const QByteArray at = "killed before call " + QByteArray::number(call + 1) + ", the file holding " + now.trimmed();
            if (WEXITSTATUS(*ended) != kKilled) {
                // The write ended before that call.
                QCOMPARE(WEXITSTATUS(*ended), 0);
                QCOMPARE(now, fresh);
                QVERIFY2(left.isEmpty(), at.constData());
                break;
            }
            const bool torn = now != old && now != fresh;
            found.insert(torn ? "torn" : now);
            QVERIFY2(left.size() == (torn ? 1 : 0), at.constData());
            if (torn) {
                QCOMPARE(left.first().target, path);
                QCOMPARE(contents(left.first().copy), old);
                QVERIFY(QFile::remove(left.first().copy));
            }
            QVERIFY2(entries(vm::savefile::keptCopiesDir()).isEmpty(), at.constData());
            QFile back(path);
            QVERIFY(back.open(QIODevice::WriteOnly) && back.write(old) == old.size());
        }
        QCOMPARE(found, (QSet<QByteArray>{old, fresh, "torn"}));
    }

    // A record of an older version holds nothing to tell the new text by: its file is named
    // whenever its copy is whole, as that version did.
    void olderRecordStillNamesItsFile_data()
    {
        QTest::addColumn<QByteArray>("sizes");   // what the record holds after the file's path
        QTest::newRow("the path alone") << QByteArray();
        QTest::newRow("the path and the old size") << QByteArray("\0" "8", 2);
    }
    void olderRecordStillNamesItsFile()
    {
        QFETCH(QByteArray, sizes);
        vm::test::TestHome home;
        QTemporaryDir dir;
        const QString path = writtenInPlace(dir, "old text");
        const QString copy = vm::savefile::keptCopiesDir() + "/page.htm.old-Ab12Cd";
        QVERIFY(QDir().mkpath(vm::savefile::keptCopiesDir()));
        for (const auto& [file, bytes] : {std::pair{copy, QByteArray("old text")}, std::pair{copy + ".file", QFile::encodeName(path) + sizes}}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
            QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }
        const QList<vm::savefile::LeftCopy> left = vm::savefile::takeLeftCopies();
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().target, path);
        QCOMPARE(left.first().copy, copy);
    }

    // A write in place still going on in a live run is not taken for a crash's leftover, and
    // leaves nothing once it ends.
    void liveInPlaceWriteIsNoLeftover()
    {
        vm::test::TestHome home;
        QTemporaryDir dir;
        const QString path = writtenInPlace(dir, "old text");
        qsizetype seen = -1;
        vm::savefile::beforeInPlaceWriteForTests([&] { seen = vm::savefile::takeLeftCopies().size(); });
        QString reason;
        QVERIFY2(vm::savefile::write(path, "new text", std::nullopt, &reason), qPrintable(reason));
        QCOMPARE(seen, 0);
        QCOMPARE(contents(path), QByteArray("new text"));
        QCOMPARE(entries(vm::savefile::keptCopiesDir()), QStringList());
    }

    void shortWriteSaysTheFileIsUnchanged()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("page.htm");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
        f.close();
        // A file-size limit stops the write of the temporary file part way.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        small.rlim_cur = 100;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QString reason;
        const bool ok = vm::savefile::write(path, QByteArray(5000, 'n'), std::nullopt, &reason);
        setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY(!ok);
        QCOMPARE(contents(path), QByteArray("old"));
        QVERIFY2(reason.startsWith("the file on disk is unchanged; "), qPrintable(reason));
        QVERIFY2(reason.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(reason));
    }
    // A run killed while it keeps the old bytes aside, before the file itself is touched: the
    // next start has nothing to name and nothing is left in the copies' folder.
    void killedWhileKeepingTheCopyLeavesNothing()
    {
        vm::test::TestHome home;
        QTemporaryDir dir;
        const QByteArray old(64 * 1024, 'o');
        const QString path = writtenInPlace(dir, old);
        // The copy is cut off part way, as by a kill.
        QVERIFY(vm::test::cutOffByFileSize([&] { vm::savefile::write(path, "new text", std::nullopt, nullptr); }, 4096));
        QCOMPARE(contents(path), old);
        QVERIFY(vm::savefile::takeLeftCopies().isEmpty());
        QCOMPARE(entries(vm::savefile::keptCopiesDir()), QStringList());
    }

    // A run killed (SIGKILL) while it writes a page's new bytes beside it: the next start removes
    // the temporary it left, and only when it is still that very file of the user's in that very
    // folder; while the run lives, nothing of it goes. The page keeps its old bytes.
    void killedSaveLeavesNoTemporary_data()
    {
        QTest::addColumn<QString>("since");   // what became of the temporary after the kill
        QTest::addColumn<bool>("removed");
        QTest::newRow("left as it was") << "" << true;
        QTest::newRow("looked at while the run lives, then left") << "alive" << true;
        QTest::newRow("another file at its name") << "replaced" << false;
        QTest::newRow("its folder moved, another at the path") << "folder" << false;
        QTest::newRow("given to another user") << "chown" << false;
    }
    void killedSaveLeavesNoTemporary()
    {
        QFETCH(QString, since);
        QFETCH(bool, removed);
        if (since == "chown" && ::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        vm::test::TestHome home;
        QTemporaryDir dir;
        const QString folder = dir.filePath("site");
        QVERIFY(QDir().mkpath(folder));
        const QString page = folder + "/page.html";
        const QByteArray old = "old text";
        QVERIFY(vm::savefile::write(page, old, std::nullopt, nullptr));
        int said[2];
        QCOMPARE(::pipe(said), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(said[0]);
            stopInTemporaryTo = said[1];
            vm::savefile::write(page, QByteArray(1 << 20, 'n'), std::nullopt, nullptr);
            ::_exit(0);
        }
        ::close(said[1]);
        char stopped = 0;
        const bool inTheMiddle = ::read(said[0], &stopped, 1) == 1;
        ::close(said[0]);
        const auto temporaries = [](const QString& in) {
            return QDir(in).entryList({".page.html.velmorane-*"}, QDir::Files | QDir::Hidden | QDir::System);
        };
        const QStringList left = temporaries(folder);
        QStringList whileAlive = left;
        if (since == "alive") {
            vm::savefile::removeLeftTemporaries();
            whileAlive = temporaries(folder);
        }
        QCOMPARE(::kill(child, SIGKILL), 0);
        const std::optional<int> ended = vm::test::waitForForked(child);
        QVERIFY(inTheMiddle);
        QVERIFY(ended && WIFSIGNALED(*ended) && WTERMSIG(*ended) == SIGKILL);
        QCOMPARE(left.size(), 1);
        QCOMPARE(whileAlive, left);
        const QString temporary = folder + '/' + left.first();
        QVERIFY(QFileInfo(temporary).size() > 0);
        QString keptIn = folder;
        if (since == "replaced") {
            QVERIFY(QFile::remove(temporary));
            QFile other(temporary);
            QVERIFY(other.open(QIODevice::WriteOnly) && other.write("another") == 7);
        } else if (since == "folder") {
            keptIn = dir.filePath("moved");
            QVERIFY(QDir().rename(folder, keptIn));
            QVERIFY(QDir().mkpath(folder));
            // The very file, by a second name: only its folder is not the one it was made in.
            const QByteArray made = QFile::encodeName(keptIn + '/' + left.first());
            QCOMPARE(::link(made.constData(), QFile::encodeName(temporary).constData()), 0);
        } else if (since == "chown") {
            QCOMPARE(::chown(QFile::encodeName(temporary).constData(), 65534, 65534), 0);
        }
        const QStringList before = temporaries(keptIn);
        vm::savefile::removeLeftTemporaries();
        QCOMPARE(temporaries(folder), removed ? QStringList() : left);
        QCOMPARE(temporaries(keptIn), removed ? QStringList() : before);
        QCOMPARE(contents(keptIn + "/page.html"), old);
        // What the run left is told once: its record went with the first look.
        QCOMPARE(entries(vm::savefile::keptCopiesDir()), QStringList());
    }

    void saveRemovesOnlyItsOwnTemporaries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("planted");
        QTest::addColumn<bool>("othersFile");
        QTest::addColumn<bool>("stays");
        QTest::newRow("[ ] in the name, another file's temporary") << "x[1].html" << ".x1.html.velmorane-AbCdEf" << false << true;
        QTest::newRow("? in the name, another file's temporary") << "a?.html" << ".ab.html.velmorane-AbCdEf" << false << true;
        QTest::newRow("* in the name, another file's temporary") << "*.html" << ".page.html.velmorane-AbCdEf" << false << true;
        QTest::newRow("an earlier temporary of its own") << "x[1].html" << ".x[1].html.velmorane-AbCdEf" << false << false;
        QTest::newRow("another user's file at its temporaries' name") << "page.html" << ".page.html.velmorane-AbCdEf" << true << true;
    }
    // Names are compared literally, and only the user's own leftovers of this file go.
    void saveRemovesOnlyItsOwnTemporaries()
    {
        QFETCH(QString, name);
        QFETCH(QString, planted);
        QFETCH(bool, othersFile);
        QFETCH(bool, stays);
        if (othersFile && ::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        QTemporaryDir dir;
        QFile f(dir.filePath(planted));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("kept");
        f.close();
        if (othersFile)
            QCOMPARE(::chown(QFile::encodeName(f.fileName()).constData(), 65534, 65534), 0);
        QString reason;
        QVERIFY2(vm::savefile::write(dir.filePath(name), "page", std::nullopt, &reason), qPrintable(reason));
        QCOMPARE(QFileInfo::exists(f.fileName()), stays);
        QCOMPARE(contents(dir.filePath(name)), QByteArray("page"));
    }

    void fileSystemWithoutModes_data()
    {
        QTest::addColumn<bool>("fatMount");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("saved");
        QTest::newRow("FAT through FUSE") << true << 0 << true;
        QTest::newRow("no mode changes at all") << false << int(ENOSYS) << true;
        QTest::newRow("mode changes not supported") << false << int(EOPNOTSUPP) << true;
        // Here, on a file system that keeps modes, EPERM is a real refusal.
        QTest::newRow("refused where modes are kept") << false << int(EPERM) << false;
    }
    // A mode the file system cannot keep does not stop the save: new file, overwrite, and the
    // old file kept aside when a set is written.
    void fileSystemWithoutModes()
    {
        QFETCH(bool, fatMount);
        QFETCH(int, error);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        std::optional<vm::test::FatMount> fat;
        if (fatMount && !fat.emplace().why().isEmpty()) {
            QVERIFY2(!fat->stalled(), qPrintable(fat->why()));
            QSKIP(qPrintable(fat->why()));
        }
        const QString folder = fat ? fat->folder() : dir.path();
        const QString a = folder + "/a.html", b = folder + "/b.html";
        QFile old(a);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        vm::failModeChangesForTests(error);
        QString reason;
        QVERIFY2(vm::savefile::write(a, "new", std::nullopt, &reason) == saved, qPrintable(reason));
        QVERIFY2(vm::savefile::writeSet({{a, "newer"}, {b, "set"}}, &reason) == saved, qPrintable(reason));
        QCOMPARE(contents(a), saved ? QByteArray("newer") : QByteArray("old"));
        if (!saved)
            QVERIFY2(reason.contains(QString::fromLocal8Bit(std::strerror(error))), qPrintable(reason));
    }

    // In a folder of another user's that takes no temporary file, its owner swaps the file
    // after the save looked at it. The write in place touches only the file it looked at: a
    // pipe must not hang it, a link must not lead it to another file, another file renamed
    // there must not get the text. Run apart, so that a hang fails instead of blocking.
    void inPlaceWriteOnlyTouchesTheFileItChecked_data()
    {
        QTest::addColumn<QString>("swap");
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("link to another file") << "link";
        QTest::newRow("another file renamed over it") << "file";
    }
    void inPlaceWriteOnlyTouchesTheFileItChecked()
    {
        if (!vm::test::inOwnProcess()) {
            const QString failure = vm::test::runInOwnProcess(20000);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            return;
        }
        QFETCH(QString, swap);
        if (::geteuid() != 0)
            QSKIP("another user's folder needs root (chown)");
        vm::test::TestHome home;
        QTemporaryDir dir, elsewhere;
        const QString a = dir.filePath("a.html"), b = dir.filePath("b.html");
        const QString victim = elsewhere.filePath("secret.txt");
        for (const QString& path : {a, b, victim}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        QCOMPARE(::chown(QFile::encodeName(dir.path()).constData(), 65534, 65534), 0);
        vm::savefile::refuseTemporaryBesideForTests(true);
        // While the first file is written in place, the second is swapped.
        bool swapped = false;
        vm::savefile::beforeInPlaceWriteForTests([&] {
            if (std::exchange(swapped, true))
                return;
            const QByteArray name = QFile::encodeName(b);
            if (swap == "pipe") {
                ::unlink(name.constData());
                ::mkfifo(name.constData(), 0666);
            } else if (swap == "link") {
                ::unlink(name.constData());
                QFile::link(victim, b);
            } else {
                QFile other(dir.filePath("other"));
                if (other.open(QIODevice::WriteOnly))
                    other.write("other");
                other.close();
                ::rename(QFile::encodeName(other.fileName()).constData(), name.constData());
            }
        });
        QString reason;
        int failed = -1;
        QVERIFY(!vm::savefile::writeSet({{a, "new a"}, {b, "new b"}}, &reason, &failed));
        QCOMPARE(failed, 1);
        // A pipe may get the freed inode number of the file it replaced: its type tells it then.
        QVERIFY2(reason.contains("another file took its place") || reason.contains("not a regular file"),
                 qPrintable(reason));
        QCOMPARE(contents(a), QByteArray("old"));
        QCOMPARE(contents(victim), QByteArray("old"));
        if (swap == "file")
            QCOMPARE(contents(b), QByteArray("other"));
    }

    // The writer holds the target's folder by the path rule: a link of another user standing
    // for the folder, or for one above it, is refused and what it leads to keeps its bytes.
    void writerRefusesAFolderLinkOfAnotherUser_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("the folder") << "l/page.html";
        QTest::newRow("a folder above") << "l/sub/page.html";
    }
    void writerRefusesAFolderLinkOfAnotherUser()
    {
        QFETCH(QString, target);
        if (::geteuid() != 0)
            QSKIP("giving a link to another owner needs root (lchown)");
        QTemporaryDir dir, victim;
        QVERIFY(QDir(victim.path()).mkpath("sub"));
        for (const char* name : {"page.html", "sub/page.html"}) {
            QFile f(victim.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        const QString link = dir.filePath("l");
        QVERIFY(QFile::link(victim.path(), link));
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
        QString reason;
        QVERIFY(!vm::savefile::write(dir.filePath(target), "new", std::nullopt, &reason));
        QVERIFY2(reason.contains("is a link of another user"), qPrintable(reason));
        QVERIFY(!vm::savefile::writeSet({{dir.filePath(target), "new"}}, &reason));
        QCOMPARE(contents(victim.filePath("page.html")), QByteArray("old"));
        QCOMPARE(contents(victim.filePath("sub/page.html")), QByteArray("old"));
    }

    // A copy of a user's file is never readable by more people than the file, be it new, an
    // older copy left wider, or written in place; the user's umask narrows it further. An older
    // copy written in place that more people may read is refused: narrowing it would not shut
    // out a reader who opened it before.
    void copyIsNoWiderThanItsFile_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("existing");   // the copy's mode before, 0: no copy yet
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<int>("expected");   // 0: refused
        QTest::newRow("private page, new copy") << 0600 << 0 << false << 0600;
        QTest::newRow("private page over a wide older copy") << 0600 << 0644 << false << 0600;
        QTest::newRow("private page over a wide copy written in place") << 0600 << 0664 << true << 0;
        QTest::newRow("group page, new copy") << 0640 << 0 << false << 0640;
        QTest::newRow("shared page, umask narrows") << 0666 << 0 << false << 0644;
        QTest::newRow("narrow older copy stays narrow") << 0644 << 0600 << false << 0600;
    }
    void copyIsNoWiderThanItsFile()
    {
        QFETCH(int, source);
        QFETCH(int, existing);
        QFETCH(bool, inPlace);
        QFETCH(int, expected);
        vm::test::TestHome home;
        const mode_t mask = ::umask(022);
        QTemporaryDir dir;
        const QString page = dir.filePath("secret.php"), copy = dir.filePath("copy.php");
        QVERIFY(vm::savefile::write(page, "DBPASS=x", source, nullptr));
        if (existing)
            QVERIFY(vm::savefile::write(copy, "older", existing, nullptr));
        vm::savefile::refuseTemporaryBesideForTests(inPlace);
        QString reason;
        const bool written = vm::textfile::writeCopyAtomic(copy, "DBPASS=x", page, &reason);
        ::umask(mask);
        QCOMPARE(written, expected != 0);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(copy).constData(), &st), 0);
        if (!written) {
            QVERIFY2(reason.endsWith("readable by others, and it cannot be made private where it stands"), qPrintable(reason));
            QCOMPARE(int(st.st_mode & 0777), existing);
            QCOMPARE(contents(copy), QByteArray("older"));
            return;
        }
        QCOMPARE(int(st.st_mode & 0777), expected);
        QCOMPARE(contents(copy), QByteArray("DBPASS=x"));
    }

    // A copy is a file of the program's own: a name that holds another user's file is refused
    // with its owner, by rename or in place, and their file keeps its bytes and owner.
    void copyNeverTakesAnotherUsersFile_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<bool>("untitled");   // a copy of a page not saved yet
        QTest::newRow("by rename") << false << false;
        QTest::newRow("in place") << true << false;
        QTest::newRow("untitled page, by rename") << false << true;
        QTest::newRow("untitled page, in place") << true << true;
    }
    void copyNeverTakesAnotherUsersFile()
    {
        QFETCH(bool, inPlace);
        QFETCH(bool, untitled);
        if (::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        vm::test::TestHome home;
        QTemporaryDir dir;
        const QString page = dir.filePath("secret.php"), copy = dir.filePath("copy.php");
        QVERIFY(vm::savefile::write(page, "DBPASS=x", 0600, nullptr));
        QVERIFY(vm::savefile::write(copy, "theirs", 0666, nullptr));
        const QByteArray native = QFile::encodeName(copy);
        QCOMPARE(::chown(native.constData(), 65534, 65534), 0);
        vm::savefile::refuseTemporaryBesideForTests(inPlace);
        QString reason;
        QVERIFY(!vm::textfile::writeCopyAtomic(copy, "DBPASS=x", untitled ? QString() : page, &reason));
        QVERIFY2(reason.contains(copy + " belongs to user nobody"), qPrintable(reason));
        QCOMPARE(contents(copy), QByteArray("theirs"));
        struct stat st {};
        QCOMPARE(::stat(native.constData(), &st), 0);
        QCOMPARE(st.st_uid, uid_t(65534));
    }

    // A copy written in place whose mode cannot be narrowed gets no new bytes: they would be
    // writable by more people than the file they copy.
    void inPlaceCopyWhoseModeCannotBeNarrowedIsRefused()
    {
        vm::test::TestHome home;
        QTemporaryDir dir;
        const QString page = dir.filePath("secret.php"), copy = dir.filePath("copy.php");
        const mode_t mask = ::umask(022);
        QVERIFY(vm::savefile::write(page, "DBPASS=x", 0644, nullptr));
        QVERIFY(vm::savefile::write(copy, "older", 0666, nullptr));
        vm::savefile::refuseTemporaryBesideForTests(true);
        vm::failModeChangesForTests(EPERM);
        QString reason;
        const bool written = vm::textfile::writeCopyAtomic(copy, "DBPASS=x", page, &reason);
        ::umask(mask);
        QVERIFY(!written);
        QVERIFY2(reason.contains(QString::fromLocal8Bit(std::strerror(EPERM))), qPrintable(reason));
        QCOMPARE(contents(copy), QByteArray("older"));
    }

    // A page's old file kept under a further name by a second link, then not replaced: the name
    // becomes a copy at once (the page may be written in place next), or at the latest when the
    // batch ends.
    void keptNameIsSeparatedFromAFileNotReplaced_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("commit fails") << "commit";
        QTest::newRow("discarded") << "discard";
        QTest::newRow("batch ends uncommitted") << "finish";
    }
    void keptNameIsSeparatedFromAFileNotReplaced()
    {
        QFETCH(QString, end);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("backup"));
        const QString page = dir.filePath("page.htm"), kept = dir.filePath("backup/page.htm");
        QVERIFY(vm::savefile::write(page, "old", std::nullopt, nullptr));
        const auto links = [](const QString& path) {
            struct stat st {};
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_nlink) : -1;
        };
        {
            vm::savefile::Batch batch;
            QString reason;
            const int index = batch.stage(page, "new", std::nullopt, &reason);
            QVERIFY2(index >= 0, qPrintable(reason));
            QVERIFY2(batch.keepOld(index, kept, &reason), qPrintable(reason));
            QCOMPARE(links(page), 2);
            if (end == "commit") {
                // The staged file goes missing: its rename fails.
                for (const QString& name : QDir(dir.path()).entryList({".page.htm.velmorane-*"}, QDir::Files | QDir::Hidden))
                    QVERIFY(QFile::remove(dir.filePath(name)));
                QVERIFY(!batch.commit(index, &reason));
            } else if (end == "discard") {
                batch.discard(index);
            }
            if (end != "finish")
                QCOMPARE(links(page), 1);
        }
        QCOMPARE(links(page), 1);
        QCOMPARE(links(kept), 1);
        QCOMPARE(contents(page), QByteArray("old"));
        QCOMPARE(contents(kept), QByteArray("old"));
    }

    // A file or folder held by O_PATH (one the user may pass but not read) takes no fchmod: its
    // mode still changes.
    void modeChangesThroughAPathDescriptor_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("file") << false;
        QTest::newRow("folder") << true;
    }
    void modeChangesThroughAPathDescriptor()
    {
        QFETCH(bool, folder);
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath("x"));
        QVERIFY(folder ? ::mkdir(path.constData(), 0755) == 0 : vm::savefile::write(dir.filePath("x"), "x", 0644, nullptr));
        const int fd = ::open(path.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        QVERIFY(fd >= 0);
        const int changed = vm::changeMode(fd, 0700);
        ::close(fd);
        QCOMPARE(changed, 0);
        struct stat st {};
        QCOMPARE(::stat(path.constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);
    }

    // Copies for a program that opens files by name are the user's alone, whatever the file's
    // mode and the umask; they go with the object.
    void privateCopiesAreTheUsersAlone()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("page.rtf");
        QVERIFY(vm::savefile::write(file, "{\\rtf1 x}", 0666, nullptr));
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0666), 0);
        const mode_t mask = ::umask(0);
        QString why;
        std::optional<vm::PrivateCopies> copies = vm::privateCopies({file}, &why);
        ::umask(mask);
        QVERIFY2(copies, qPrintable(why));
        const QString copy = copies->paths.value(0);
        QVERIFY(copy != file);
        QCOMPARE(contents(copy), contents(file));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(copy).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
        const QString folder = QFileInfo(copy).absolutePath();
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);
        copies.reset();
        QVERIFY(!QFileInfo::exists(folder));
    }

    // Opening a pipe or a device named like a page neither hangs nor reads without end: the
    // read is refused with its reason. Run apart, so that a hang fails instead of blocking.
    void readingAPipeNamedLikeAPage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("link to a device") << "device";
    }
    void readingAPipeNamedLikeAPage()
    {
        if (!vm::test::inOwnProcess()) {
            const QString failure = vm::test::runInOwnProcess(20000);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            return;
        }
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString page = dir.filePath("index.html");
        if (kind == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(page).constData(), 0600), 0);
        else
            QVERIFY(QFile::link("/dev/zero", page));
        vm::textfile::Decoded decoded;
        QString error;
        QVERIFY(!vm::textfile::readFile(page, &decoded, &error));
        QVERIFY2(error.contains("not a regular file"), qPrintable(error));
    }

    // What a file needs is judged by its longest line and the memory free: a megabyte of short
    // lines needs 77.2 MB with the program's own room, one long line of it 90.2 MB.
    void memoryDecidesTheOpen_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<qint64>("available");
        QTest::addColumn<QString>("refusal"); // empty: opened
        const QByteArray shortLine = QByteArray(99, 'x') + '\n';
        const QByteArray longLine(1'000'000, 'x');
        const QString holds = "holds 1.0 MB and would need about %1 of memory, and %2 is free.";
        QTest::newRow("short lines fit") << shortLine << qint64(77'200'000) << "";
        QTest::newRow("short lines, too little free") << shortLine << qint64(77'000'000)
                                                      << holds.arg("77.2 MB", "77.0 MB");
        QTest::newRow("lines ended by CR alone") << QByteArray(99, 'x') + '\r' << qint64(77'200'000) << "";
        QTest::newRow("one long line, room for short lines only") << longLine << qint64(80'000'000)
                                                                  << holds.arg("90.2 MB", "80.0 MB");
        QTest::newRow("one long line fits") << longLine << qint64(90'200'000) << "";
    }
    void memoryDecidesTheOpen()
    {
        QFETCH(QByteArray, line);
        QFETCH(qint64, available);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString path = dir.filePath("page.html");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (qint64 written = 0; written < 1'000'000; written += line.size())
            file.write(line);
        file.close();
        const vm::memorybudget::AvailableForTests free(available);
        vm::textfile::Decoded decoded;
        QString error;
        QCOMPARE(vm::textfile::readFile(path, &decoded, &error), refusal.isEmpty());
        QCOMPARE(error, refusal.isEmpty() ? QString() : "The file " + path + " is too large to open: it " + refusal);
        QCOMPARE(decoded.utf8.size(), refusal.isEmpty() ? 1'000'000 : 0);
    }
};

QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"

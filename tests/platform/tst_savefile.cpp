#include "platform/paths.h"
#include "platform/savefile.h"
#include "support/testhome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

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
            vm::savefile::beforeInPlaceWriteForTests([] { ::_exit(3); });
            vm::savefile::write(path, "new text", std::nullopt, nullptr);
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 3);

        const QList<vm::savefile::LeftCopy> left = vm::savefile::takeLeftCopies();
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().target, path);
        QCOMPARE(contents(left.first().copy), QByteArray("old text"));
        QVERIFY(vm::savefile::takeLeftCopies().isEmpty());
        QCOMPARE(contents(left.first().copy), QByteArray("old text"));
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
};

QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"

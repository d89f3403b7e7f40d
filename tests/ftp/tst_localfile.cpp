/*
 * Checks the local half of FTP transfers without a server: staged files taking their target's
 * place, downloads given up, and upload sources opened through links. Each test builds its files
 * in a temporary folder, drives LocalFile or the pair LocalFolder and openSource, then compares
 * bytes, folder contents and refusal text. Upload tests open the folder first, open the source by
 * name inside it, and pass the result to sourceRefusal for the message. Several tests turn on
 * switches for forced errors, named partials or a hook before the open, and these must be turned
 * off again before another test runs.
 */
#include "ftp/client/localfile.h"
#include "platform/files/filemode.h"
#include "platform/files/linkrule.h"
#include "support/fatmount.h"

#include <QtTest>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <optional>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vm::ftp;

namespace {
// Stops the whole program on failure, because a QVERIFY here would only return from the helper and
// let the test go on without its file. A short write counts as a failure too. The bytes are
// flushed when f goes out of scope, so they are on disk once the call returns.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}
}

class TestLocalFile : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot after each data row, also when a failed check made the test return
    // early, so an error forced by one row does not reach the next.
    void cleanup() { vm::failModeChangesForTests(0); }

    void fileSystemWithoutModes_data()
    {
        QTest::addColumn<bool>("fatMount");
        QTest::addColumn<bool>("named");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("done");
        // Only this row uses a real FAT mount, and it forces no error. The others run in an
        // ordinary temporary folder and have the mode change fail with the given errno.
        QTest::newRow("FAT through FUSE") << true << false << 0 << true;
        QTest::newRow("no mode changes at all (FUSE FAT)") << false << false << int(ENOSYS) << true;
        QTest::newRow("named partial, mode changes not supported") << false << true << int(EOPNOTSUPP) << true;
        // Here, on a file system that keeps modes, EPERM is a real refusal.
        QTest::newRow("refused where modes are kept") << false << false << int(EPERM) << false;
    }
    // A downloaded file takes the old one's place where the file system cannot keep its mode.
    void fileSystemWithoutModes()
    {
        QFETCH(bool, fatMount);
        QFETCH(bool, named);
        QFETCH(int, error);
        QFETCH(bool, done);
        QTemporaryDir dir;
        std::optional<vm::test::FatMount> fat;
        // Nothing is mounted unless the row asks for it. A mount that cannot be had skips the row,
        // but one that stalled fails it, so a hang does not pass for a missing feature.
        if (fatMount && !fat.emplace().why().isEmpty()) {
            QVERIFY2(!fat->stalled(), qPrintable(fat->why()));
            QSKIP(qPrintable(fat->why()));
        }
        const QString folder = fat ? fat->folder() : dir.path();
        useNamedPartialsForTests(named);
        const QString target = folder + "/page.html";
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QString reason;
        {
            // The inner block destroys the LocalFile before the folder is listed, so the listing
            // shows what is left after both commit and the destructor.
            LocalFile file;
            QVERIFY2(file.open(target, LocalFile::Staged, &reason), qPrintable(reason));
            QCOMPARE(::write(file.descriptor(), "new", 3), ssize_t(3));
            // Set only after the open and the write, so the forced error meets commit and not the
            // making of the staged file.
            vm::failModeChangesForTests(error);
            QCOMPARE(file.commit(&reason), done);
        }
        useNamedPartialsForTests(false);
        QFile now(target);
        QVERIFY(now.open(QIODevice::ReadOnly));
        QCOMPARE(now.readAll(), done ? QByteArray("new") : QByteArray("old"));
        if (!done)
            QCOMPARE(reason, QString::fromLocal8Bit(std::strerror(error)));
        // Hidden is needed for a leftover partial file with a leading dot to show up. A refused
        // commit must remove its partial just as a successful one does.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"page.html"});
    }

    // A file that cannot be read is said to be so, with the reason, not taken for another file.
    void unreadableSourceSaysWhy()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("page.html");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0), 0);
        // QTemporaryDir makes its folder for the owner alone. Without search permission for
        // others, user 65534 would be stopped at the folder and the test would not reach the
        // file's own mode.
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        QString why;
        const LocalFolder folder = LocalFolder::open(dir.path(), &why);
        QVERIFY2(folder.isOpen(), qPrintable(why));
        // Root reads anything: the file system treats this thread as another user meanwhile.
        const bool root = ::geteuid() == 0;
        if (root)
            ::setfsuid(65534);
        // Only this call runs under the other user id. The id goes back before the comparison,
        // since a failing QCOMPARE returns at once and would leave the thread without root's
        // rights.
        LocalSource source = openSource(folder, "page.html");
        if (root)
            ::setfsuid(0);
        QCOMPARE(sourceRefusal(source, path), path + ": cannot be read (" + QString::fromLocal8Bit(std::strerror(EACCES)) + ")");
    }

    // What an upload opens is the very file looked at, and one another user may have given a
    // second name is not sent; page.html is the file or the user's own link to target.html.
    void sourceOpenedAsLookedAt_data()
    {
        // The first word of setup picks the kind of page.html: "link" makes a symbolic link,
        // otherwise it is a hard link. The last word picks what the hook does, or "shared" opens
        // the folder to all users.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("refusal"); // after the path; "" when sent
        const QString replaced = "another file took its place";
        QTest::newRow("own link") << "link" << "";
        QTest::newRow("own link, its file given to another user before the open") << "link, owner" << replaced;
        QTest::newRow("own link, another file renamed over its file before the open") << "link, rename" << replaced;
        QTest::newRow("own link, a pipe renamed over its file before the open") << "link, pipe" << replaced;
        QTest::newRow("second name, in a folder others can write in")
            << "second name, shared" << "a file with other names (hard links) in a folder other users can write in, not sent";
        QTest::newRow("second name, in the user's own folder") << "second name" << "";
    }
    void sourceOpenedAsLookedAt()
    {
        QFETCH(QString, setup);
        QFETCH(QString, refusal);
        if (setup.endsWith("owner") && ::geteuid() != 0)
            QSKIP("giving a file to another owner needs root");
        QTemporaryDir dir;
        const QString page = dir.filePath("page.html"), target = dir.filePath("target.html");
        writeFile(target, "page");
        writeFile(dir.filePath("other.html"), "other");
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
        if (setup.startsWith("link"))
            QVERIFY(QFile::link("target.html", page));
        else
            QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(page).constData()), 0);
        if (setup.endsWith("shared"))
            QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 01777), 0);
        vm::linkrule::beforeOpenToSendForTests([&] {
            const QByteArray to = QFile::encodeName(target);
            // The chown keeps the same inode and changes only its owner, while the renames put
            // another inode at the name. The expected refusal is the same, so comparing inode
            // numbers alone would not be enough.
            if (setup.endsWith("owner"))
                QCOMPARE(::chown(to.constData(), 65534, 65534), 0);
            else if (setup.endsWith("rename"))
                QCOMPARE(::rename(QFile::encodeName(dir.filePath("other.html")).constData(), to.constData()), 0);
            else if (setup.endsWith("pipe"))
                QCOMPARE(::rename(QFile::encodeName(dir.filePath("pipe")).constData(), to.constData()), 0);
        });
        QString why;
        const LocalFolder folder = LocalFolder::open(dir.path(), &why);
        QVERIFY2(folder.isOpen(), qPrintable(why));
        LocalSource source = openSource(folder, "page.html");
        // The hook holds references to this function's locals, so it is removed before they go
        // away and before a check can return.
        vm::linkrule::beforeOpenToSendForTests({});
        const int fd = source.fd;
        QCOMPARE(sourceRefusal(source, page), refusal.isEmpty() ? QString() : page + ": " + refusal);
        if (refusal.isEmpty()) {
            char bytes[8] = {};
            // Eight bytes are asked for and four must come, so a longer file would be noticed. The
            // zeros left in the buffer end the string for the next comparison.
            QCOMPARE(::read(fd, bytes, sizeof bytes), ssize_t(4));
            QCOMPARE(QByteArray(bytes), QByteArray("page"));
            ::close(fd);
        }
    }

    // A download given up with nothing received removes its empty file, and only that very file.
    void abandonRemovesOnlyItsOwnFile_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<bool>("replaced"); // another file was put at its name meanwhile
        QTest::addColumn<QByteArray>("left"); // at the name afterwards; "-" for nothing
        QTest::newRow("nothing received") << QByteArray() << false << QByteArray("-");
        QTest::newRow("some bytes received") << QByteArray("par") << false << QByteArray("par");
        QTest::newRow("another file at its name") << QByteArray() << true << QByteArray("theirs");
    }
    void abandonRemovesOnlyItsOwnFile()
    {
        QFETCH(QByteArray, received);
        QFETCH(bool, replaced);
        QFETCH(QByteArray, left);
        QTemporaryDir dir;
        const QString target = dir.filePath("page.html");
        LocalFile file;
        QString reason;
        QVERIFY2(file.open(target, LocalFile::Fresh, &reason), qPrintable(reason));
        QCOMPARE(::write(file.descriptor(), received.constData(), size_t(received.size())), ssize_t(received.size()));
        if (replaced) {
            writeFile(dir.filePath("theirs"), "theirs");
            // The name now leads to another inode while file's descriptor still refers to the
            // first one. An abandon that went by name alone would delete "theirs".
            QCOMPARE(::rename(QFile::encodeName(dir.filePath("theirs")).constData(), QFile::encodeName(target).constData()), 0);
        }
        file.abandon();
        QFile there(target);
        QCOMPARE(there.open(QIODevice::ReadOnly) ? there.readAll() : QByteArray("-"), left);
    }

    // A link of the user's own is sent as the file it leads to, opened as the very file looked
    // at: a pipe put in the target's place meanwhile is refused, never taken for a folder.
    void linkTargetSwappedForAPipe()
    {
        QTemporaryDir dir;
        QFile target(dir.filePath("target.html"));
        QVERIFY(target.open(QIODevice::WriteOnly) && target.write("page") == 4);
        target.close();
        QVERIFY(QFile::link("target.html", dir.filePath("page.html")));
        const QByteArray file = QFile::encodeName(dir.filePath("target.html"));
        const QByteArray pipe = QFile::encodeName(dir.filePath("pipe"));
        QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
        QString why;
        const LocalFolder folder = LocalFolder::open(dir.path(), &why);
        QVERIFY2(folder.isOpen(), qPrintable(why));

        std::atomic<bool> done{false};
        // RENAME_EXCHANGE swaps both names in one step, so target.html is at each moment the file
        // or the pipe and never missing. If the file system cannot do it, nothing is ever refused
        // and the last check fails.
        std::thread flipper([&] {
            while (!done)
                ::renameat2(AT_FDCWD, file.constData(), AT_FDCWD, pipe.constData(), RENAME_EXCHANGE);
        });
        // Until the swap came between the look and the open at least once.
        int refused = 0;
        int sent = 0;
        QStringList wrong;
        QElapsedTimer clock;
        clock.start();
        while ((refused == 0 || sent == 0) && wrong.isEmpty() && clock.elapsed() < vm::test::kLongWaitMs / 2) {
            LocalSource source = openSource(folder, "page.html");
            struct stat st {};
            // An open descriptor must belong to a regular file and be reported as one. Mismatches
            // are collected, not checked here, because returning while the thread still runs would
            // end the program. A pipe of mode 0600 would show as mode 10600, in octal.
            if (source.fd >= 0 && (::fstat(source.fd, &st) != 0 || !S_ISREG(st.st_mode) || source.kind != LocalSource::File))
                wrong << QString("kind %1, mode %2").arg(source.kind).arg(st.st_mode, 0, 8);
            else if (source.kind == LocalSource::Refused)
                ++refused;
            else if (source.kind == LocalSource::File)
                ++sent;
            sourceRefusal(source, dir.filePath("page.html"));
            if (source.fd >= 0)
                ::close(source.fd);
        }
        // The thread has to be joined before the first check that can return, since destroying a
        // joinable std::thread calls std::terminate.
        done = true;
        flipper.join();
        QVERIFY2(wrong.isEmpty(), qPrintable("a pipe opened as: " + wrong.join("; ")));
        // Both outcomes must have been seen, or the swap never fell between the look and the open
        // and the test proved nothing.
        QVERIFY2(refused > 0 && sent > 0, qPrintable(QString("%1 refused, %2 sent").arg(refused).arg(sent)));
    }
};

QTEST_GUILESS_MAIN(TestLocalFile)
#include "tst_localfile.moc"

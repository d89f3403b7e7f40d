#include "ftp/client/localfile.h"
#include "platform/filemode.h"
#include "support/fatmount.h"

#include <QtTest>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vm::ftp;

class TestLocalFile : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { vm::failModeChangesForTests(0); }

    void fileSystemWithoutModes_data()
    {
        QTest::addColumn<bool>("fatMount");
        QTest::addColumn<bool>("named");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("done");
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
        if (fatMount && !fat.emplace().why().isEmpty())
            QSKIP(qPrintable(fat->why()));
        const QString folder = fat ? fat->folder() : dir.path();
        useNamedPartialsForTests(named);
        const QString target = folder + "/page.html";
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QString reason;
        {
            LocalFile file;
            QVERIFY2(file.open(target, LocalFile::Staged, &reason), qPrintable(reason));
            QCOMPARE(::write(file.descriptor(), "new", 3), ssize_t(3));
            vm::failModeChangesForTests(error);
            QCOMPARE(file.commit(&reason), done);
        }
        useNamedPartialsForTests(false);
        QFile now(target);
        QVERIFY(now.open(QIODevice::ReadOnly));
        QCOMPARE(now.readAll(), done ? QByteArray("new") : QByteArray("old"));
        if (!done)
            QCOMPARE(reason, QString::fromLocal8Bit(std::strerror(error)));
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
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        QString why;
        const LocalFolder folder = LocalFolder::open(dir.path(), &why);
        QVERIFY2(folder.isOpen(), qPrintable(why));
        // Root reads anything: the file system treats this thread as another user meanwhile.
        const bool root = ::geteuid() == 0;
        if (root)
            ::setfsuid(65534);
        LocalSource source = openSource(folder, "page.html");
        if (root)
            ::setfsuid(0);
        QCOMPARE(sourceRefusal(source, path), path + ": cannot be read (" + QString::fromLocal8Bit(std::strerror(EACCES)) + ")");
    }
};

QTEST_GUILESS_MAIN(TestLocalFile)
#include "tst_localfile.moc"

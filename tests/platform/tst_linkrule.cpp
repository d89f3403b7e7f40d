/*
 * Checks how paths through links are resolved and when a file is refused for sending, on real
 * files in a fresh temporary folder for each run. `resolve` turns a path into a `Place`, and
 * `openToSend` takes that `Place` and gives a descriptor, or a negative value with a reason. The
 * hard link and swap tests follow this order, so a refusal there comes from the second step. Cases
 * that give something to another owner need root and are skipped without it.
 */
#include "platform/files/linkrule.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace vm::linkrule;

class LinkRuleTest : public QObject {
    Q_OBJECT
private slots:
    void resolve_data()
    {
        // Links made in a fresh folder ("name>target"); `path` is resolved from that folder.
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("place");   // the place, relative to the folder; empty: refused
        QTest::newRow("plain") << QStringList{} << "d/f" << "d/f";
        QTest::newRow("parent parts") << QStringList{} << "d/../d/./f" << "d/f";
        // d exists but d/new does not: a missing last part is no error, and the answer is where
        // the file would be.
        QTest::newRow("link leading nowhere gives its target's place") << QStringList{"l>d/new"} << "l" << "d/new";
        // b leads to a and a to d, so b/f becomes d/f after two links.
        QTest::newRow("chain of folder links") << QStringList{"a>d", "b>a"} << "b/f" << "d/f";
        // "@" stands for the temporary folder, whose path isn't known until the test runs.
        QTest::newRow("absolute target") << QStringList{"a>@/d"} << "a/f" << "d/f";
        // Following these links would never end, so `resolve` has to give up and say why.
        QTest::newRow("loop") << QStringList{"a>b", "b>a"} << "a" << "";
        QTest::newRow("a file where a folder is expected") << QStringList{} << "d/f/g" << "";
    }
    void resolve()
    {
        QFETCH(QStringList, links);
        QFETCH(QString, path);
        QFETCH(QString, place);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("d"));
        QFile f(dir.filePath("d/f"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // "a>@/d" makes a link named a in the folder, pointing to the folder's full path plus
        // "/d". A target without "@" is stored as written and is therefore relative to the link's
        // own folder.
        for (const QString& link : links)
            QVERIFY(QFile::link(link.section('>', 1).replace('@', dir.path()), dir.filePath(link.section('>', 0, 0))));
        Place out;
        QString reason;
        const bool ok = vm::linkrule::resolve(dir.filePath(path), &out, &reason);
        QCOMPARE(ok, !place.isEmpty());
        if (ok)
            QCOMPARE(out.path(), dir.filePath(place));
        else
            QVERIFY(!reason.isEmpty());
    }

    // A link of another user is refused, and the reason names it and its owner.
    void otherUsersLinkRefused()
    {
        if (::geteuid() != 0)
            QSKIP("giving a link to another owner needs root (lchown)");
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("d"));
        const QString link = dir.filePath("l");
        QVERIFY(QFile::link("d", link));
        // lchown changes the link itself; chown would follow it and give away the folder d
        // instead.
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
        QString reason;
        // The "/." makes the link a step on the way to the folder rather than the last name in the
        // path.
        QVERIFY(!openFolder(link + "/.", &reason).isOpen());
        QCOMPARE(reason, link + " is a link of another user (nobody), not followed");
    }

    // A file with more than one name in a folder other users can write in may be a link another
    // user made to a private file of the user's: it is not sent. One name, or a folder of the
    // user's alone, is sent.
    void manyNamedFileInASharedFolder_data()
    {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("otherOwner");
        QTest::addColumn<bool>("secondName");
        QTest::addColumn<bool>("sent");
        QTest::newRow("shared sticky folder") << 01777 << false << true << false;
        QTest::newRow("group-writable folder") << 0770 << false << true << false;
        QTest::newRow("world-writable folder") << 0777 << false << true << false;
        // Mode 0755 keeps group and others from writing, but the folder's owner still can, so it
        // counts as shared.
        QTest::newRow("folder of another user") << 0755 << true << true << false;
        QTest::newRow("the user's own folder") << 0700 << false << true << true;
        QTest::newRow("one name in a shared folder") << 01777 << false << false << true;
    }
    void manyNamedFileInASharedFolder()
    {
        QFETCH(int, folderMode);
        QFETCH(bool, otherOwner);
        QFETCH(bool, secondName);
        QFETCH(bool, sent);
        QTemporaryDir dir;
        const QString shared = dir.filePath("shared"), secret = dir.filePath("secret.php");
        QVERIFY(QDir().mkdir(shared));
        // With a second name the file is made outside the shared folder and linked into it below;
        // otherwise page.php is made there directly and has one name.
        QFile f(secondName ? secret : shared + "/page.php");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("DBPASS=x");
        f.close();
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        if (secondName)
            QCOMPARE(::link(QFile::encodeName(secret).constData(), QFile::encodeName(shared + "/page.php").constData()), 0);
        // Set by chmod because the umask would cut the mode given to mkdir: with umask 022, 0777
        // would become 0755.
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), mode_t(folderMode)), 0);
        if (otherOwner) {
            if (::geteuid() != 0)
                QSKIP("giving a folder to another owner needs root");
            QCOMPARE(::chown(QFile::encodeName(shared).constData(), 65534, 65534), 0);
        }
        Place place;
        QString reason;
        // Resolving succeeds in every row, even the refused ones; the number of names and the
        // folder's mode count when the file is opened.
        QVERIFY2(vm::linkrule::resolve(shared + "/page.php", &place, &reason), qPrintable(reason));
        struct stat st {};
        const int fd = openToSend(place, &st, &reason);
        // Closed before the comparison, because a failing QCOMPARE returns from the function at
        // once and would leave the descriptor open.
        if (fd >= 0)
            ::close(fd);
        QCOMPARE(fd >= 0, sent);
        if (!sent)
            QVERIFY2(reason.contains("other names (hard links)"), qPrintable(reason));
    }

    // Between the look and the open, the file or folder at the name is swapped: another file
    // renamed over it, or one of another user's that was given the freed inode number (shown
    // here by the very file changing owner). Nothing is sent.
    void swappedBeforeTheOpenIsNotSent_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("swap");
        QTest::newRow("file of another user at its inode") << false << "owner";
        QTest::newRow("folder of another user at its inode") << true << "owner";
        QTest::newRow("another file renamed over it") << false << "rename";
    }
    void swappedBeforeTheOpenIsNotSent()
    {
        QFETCH(bool, folder);
        QFETCH(QString, swap);
        // The rename row stays within the user's own files, so it runs without root.
        if (swap == "owner" && ::geteuid() != 0)
            QSKIP("giving a file to another owner needs root");
        QTemporaryDir dir;
        const QString sent = dir.filePath("page.php"), other = dir.filePath("other.php");
        for (const QString& path : {sent, other}) {
            if (folder) {
                QVERIFY(QDir().mkdir(path));
                continue;
            }
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        // Registered before `openToSend` is called, so the swap happens inside that call, after
        // `place` was resolved from the original.
        beforeOpenToSendForTests([&] {
            const QByteArray name = QFile::encodeName(sent);
            // A changed owner leaves the inode number as it was, so comparing the number alone
            // would miss it. A rename keeps the owner but brings in another inode.
            if (swap == "owner")
                QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
            else
                QCOMPARE(::rename(QFile::encodeName(other).constData(), name.constData()), 0);
        });
        Place place;
        QString reason;
        QVERIFY2(vm::linkrule::resolve(sent, &place, &reason), qPrintable(reason));
        struct stat st {};
        const int fd = openToSend(place, &st, &reason);
        // The hook outlives the call and its lambda refers to locals of this function, so it is
        // replaced by an empty one.
        beforeOpenToSendForTests({});
        if (fd >= 0)
            ::close(fd);
        QVERIFY(fd < 0);
        QCOMPARE(reason, QString("another file took its place"));
    }
};

QTEST_GUILESS_MAIN(LinkRuleTest)
#include "tst_linkrule.moc"

/*
 * Runs an FtpClient against a server on the loopback address, the project's own FtpTestServer or
 * pure-ftpd, and judges each operation by its FtpResult, by the files in the server's root and the
 * local folder, and often by the client's or server's log. Tests share one order: start the server
 * and check ok(), place files straight into root(), log in, act, then compare. Faults come from
 * outside the client: server options that drop, stall or refuse, a full disk, a file-size limit or
 * an address-space limit. The client's calls block but keep the event loop turning, and timers use
 * that to abort or to watch a folder during a transfer. Tests that need root skip themselves
 * without it.
 */
#include "ftp/client/ftpclient.h"
#include "ftp/client/servertemporary.h"

#include "ftptestserver.h"
#include "support/ownprocess.h"
#include "support/threadlimit.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>

using namespace vm::ftp;

namespace {

// The length is also the seed, so a given size yields the same bytes on every run and a failure
// can be repeated. Two arrays of equal length are therefore identical: a test that must tell old
// content from new needs two different lengths, such as 5000 and 2'000'000.
QByteArray randomBytes(int n)
{
    // The loop below sets each byte, so the array can start without being filled.
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator rng(n);
    for (char& c : b)
        c = char(rng.bounded(256));
    return b;
}

// Creates the file or truncates an existing one; QFile's destructor flushes and closes it, so the
// bytes are on disk when this returns. A failed QVERIFY in here records the failure and leaves
// this helper, not the calling test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as an empty array, so comparing with non-empty expected bytes
// also shows that the file exists.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A file-size limit on this process for its lifetime: writes past it fail with EFBIG
// (SIGXFSZ is ignored meanwhile, so the process lives on).
class FileSizeLimit {
public:
    // SIGXFSZ is ignored before the limit goes down, because its default action ends the process
    // at the first write past the limit.
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit small = m_old;
        // The soft limit alone is lowered. With the hard limit left as it was, the destructor can
        // raise the soft one again without privileges.
        small.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    // Undoes the constructor in reverse: the old limit returns first, so the signal's former
    // handling is not back while the small limit still applies.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_old {};
    void (*m_handler)(int) = SIG_DFL;
    bool m_ok = false;
};

// A file system with no room left, mounted for the test's lifetime (root only).
class FullDisk {
public:
    // Mounts a 64 KiB tmpfs over the temporary folder and fills it with one file. ok() becomes
    // true at the very end, so a refused mount or an unopened filler leaves it false and the test
    // can skip.
    FullDisk()
    {
        const QByteArray at = QFile::encodeName(m_dir.path());
        if (::mount("tmpfs", at.constData(), "tmpfs", 0, "size=64k") != 0)
            return;
        // Set before the filler is opened, so that the destructor unmounts even when the
        // constructor returns early after this point.
        m_mounted = true;
        QFile filler(m_dir.filePath("filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray page(4096, 'f');
        // QFile buffers writes, so write() alone can succeed with no room left; the flush pushes
        // each page to the file system and makes the shortage end the loop.
        while (filler.write(page) == page.size() && filler.flush()) {
        }
        m_ok = true;
    }
    // This body runs before m_dir is destroyed, so the mount is gone by the time QTemporaryDir
    // removes the folder. MNT_DETACH takes it out of the tree even if something still has a file
    // open there.
    ~FullDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool ok() const { return m_ok; }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    bool m_ok = false;
};

// Comparing digests turns a mismatch between payloads of hundreds of kilobytes into a report of
// two 32-byte values.
QByteArray sha(const QByteArray& b) { return QCryptographicHash::hash(b, QCryptographicHash::Sha256); }

// Gathers the text of the client's progress signal into one string, in the order it is emitted. It
// starts at construction, so where a test creates it decides which commands the log can contain.
struct Logged {
    QString log;
    explicit Logged(FtpClient& c)
    {
        // The lambda holds this object's address and the connection has no context object, so a
        // Logged must stay in place, neither copied nor moved, while the client emits progress.
        QObject::connect(&c, &FtpClient::progress, [this](int, int status, const QString& text, qint64) {
            if (status != 1 || !text.isEmpty())
                log += text;
        });
    }
};

// The commands the server received after the first `verb` of a name ending in `name`.
QStringList commandsAfter(const QString& log, const QString& verb, const QString& name)
{
    // For example, with the log "STOR f2.txt", "STOR f3.txt", "LIST", the verb STOR and the name
    // f3.txt, the result is the single line "LIST". Matching on the end of the line lets a bare
    // name find a command that gives a full path.
    const QStringList lines = log.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(verb + ' ') && lines[i].endsWith(name))
            return lines.mid(i + 1);
    return {QStringLiteral("no ") + verb + ' ' + name};
}

// The leading star matches names both with and without a dot in front, and QDir::Hidden is needed
// because QDir leaves out dot-files by default. An empty list means that no upload left a
// temporary behind.
QStringList serverTemporaries(const QString& folder)
{
    return QDir(folder).entryList({"*velmorane-*"}, QDir::Files | QDir::Hidden);
}

// The names that appear in `folder` while it runs, looked at every few milliseconds.
class NamesSeen {
public:
    // The names already present are taken before the timer starts, so files a test placed
    // beforehand do not count as seen.
    explicit NamesSeen(const QString& folder) : m_before(names(folder))
    {
        // The timer fires in the test's own thread, so it samples just while the event loop runs,
        // as it does during a client call. A name that comes and goes between two samples is
        // missed, so the upload being watched has to be slow.
        QObject::connect(&m_poll, &QTimer::timeout, [this, folder] {
            for (const QString& n : names(folder))
                if (!m_before.contains(n) && !seen.contains(n))
                    seen << n;
        });
        m_poll.start(5);
    }
    // Each new name is held once, in order of first appearance, and stays here after the file is
    // gone.
    QStringList seen;

private:
    static QStringList names(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    QStringList m_before;
    QTimer m_poll;
};

// The project's test server, or pure-ftpd (root only), with the uploads they receive slowed.
struct AnyServer {
    std::unique_ptr<FtpTestServer> test;
    std::unique_ptr<PureFtpd> pure;
    // Exactly one of the two pointers is set, and the accessors below pick the server by testing
    // `test`. The options reach the project's server alone; pure-ftpd gets a fixed upload
    // bandwidth of 256 KB/s.
    explicit AnyServer(bool pureFtpd, const QStringList& testOptions = {})
    {
        if (pureFtpd)
            pure = std::make_unique<PureFtpd>(QStringList{"-T", "256:"});
        else
            test = std::make_unique<FtpTestServer>(testOptions);
    }
    bool ok() const { return test ? test->ok() : pure->ok(); }
    QString error() const { return test ? test->error() : pure->error(); }
    int port() const { return test ? test->port() : pure->port(); }
    QString root() const { return test ? test->root() : pure->root(); }
};

} // namespace

// Qt Test runs each private slot as a test. Where a slot with the same name plus _data exists, it
// runs first to supply rows, and the test then runs once per row with QFETCH reading the columns.
// Each test builds its own server and client, so none relies on what another left behind.
class TestFtpClient : public QObject {
    Q_OBJECT
private slots:
    // The connection's thread starts with the first command. With no room for its stack
    // (`ulimit -v`) a command fails with the reason rather than waiting for ever; with room again
    // the next one runs. In a process of its own: the limit stays.
    void commandWithNoRoomForAThread()
    {
        VM_LIMITED_IN_OWN_PROCESS(60000);
        FtpTestServer server;
        QVERIFY2(server.ok(), qPrintable(server.error()));
        // The server is started before this, while there is still room, so the shortage meets the
        // client's first command rather than the server's start.
        QVERIFY2(vm::test::leaveNoRoomForThreads(), "the limit leaves room for a thread");
        FtpClient c;
        c.setTimeout(vm::test::kLongWaitMs);
        FtpResult r = c.login("127.0.0.1", "u", "secret", "", server.port());
        // The tail is the system's text for EAGAIN, which is what creating a thread reports when
        // resources are short.
        QCOMPARE(r.description, QString("Cannot start the FTP connection: Resource temporarily unavailable"));
        QVERIFY(!r.ok());
        QVERIFY(vm::test::liftAddressSpaceLimit());
        // The same client object is used again: a failed start must leave it able to try once
        // more.
        r = c.login("127.0.0.1", "u", "secret", "", server.port());
        QVERIFY2(r.ok(), qPrintable(r.description));
    }

    // The two rows vary the direction of the data connection and the listing command together, so
    // both values of each are covered in two runs.
    void roundTrips_data()
    {
        QTest::addColumn<bool>("passive");
        QTest::addColumn<bool>("forceList");
        QTest::newRow("passive, MLSD") << true << false;
        QTest::newRow("active, LIST") << false << true;
    }
    // Log-in, listing, folders, rename, delete and byte-exact transfers with resume.
    void roundTrips()
    {
        QFETCH(bool, passive);
        QFETCH(bool, forceList);
        FtpTestServer server;
        QVERIFY2(server.ok(), qPrintable(server.error()));
        QDir(server.root()).mkdir("www");
        // 716813 bytes: large enough to need many reads and not a round multiple, so the last
        // chunk is a short one.
        const QByteArray payload = randomBytes(700 * 1024 + 13);
        writeFile(server.root() + "/www/data.bin", payload);
        // Names that break naive parsing or quoting: an inner blank, leading blanks, two-byte and
        // three-byte UTF-8, and a leading dash that could be taken for an option. Each file's
        // content is its own name, so fetching the wrong one shows.
        const QStringList odd{"my page.html", "  two blanks.txt", QString::fromUtf8("na\xc3\xafve.html"),
                              QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.txt"), "-rf.txt"};
        for (const QString& n : odd)
            writeFile(server.root() + "/www/" + n, n.toUtf8());

        FtpClient c;
        c.setPassive(passive);
        c.setForceList(forceList);
        c.setTimeout(vm::test::kLongWaitMs);
        Logged logged(c);
        QSignalSpy state(&c, &FtpClient::stateChanged);
        FtpResult r = c.login("127.0.0.1", "u", "secret", "", server.port());
        QVERIFY2(r.ok(), qPrintable(r.description));
        // state() is 2 after log-in and 0 after close(), and stateChanged comes once for each. The
        // count of 1 here also shows that the steps within a log-in emit no signal of their own.
        QCOMPARE(c.state(), 2);
        QCOMPARE(state.count(), 1);
        QCOMPARE(c.currentDirectory(), QString("/"));
        QVERIFY(c.canResume());
        QVERIFY(!logged.log.contains("secret"));
        QVERIFY(logged.log.contains("PASS ****"));

        QVERIFY(c.setCurrentDirectory("www").ok());
        QCOMPARE(c.currentDirectory(), QString("/www"));
        // A refused change must leave the remembered directory alone, because the relative names
        // used below are resolved against it.
        QVERIFY(!c.setCurrentDirectory("/nowhere").ok());
        QCOMPARE(c.currentDirectory(), QString("/www"));
        QVERIFY(c.list().ok());
        QStringList names;
        for (const FtpEntry& e : c.listing().entries)
            names << e.name;
        for (const QString& n : odd)
            QVERIFY2(names.contains(n), qPrintable(n + " not in " + names.join('|')));

        QTemporaryDir local;
        for (const QString& n : odd) {
            // The expected size counts UTF-8 bytes, not characters: the name with the two-byte
            // letter has 10 characters but 11 bytes.
            QVERIFY2(c.download(n, local.filePath(n), 0, n.toUtf8().size()).ok(), qPrintable(n));
            QCOMPARE(readFile(local.filePath(n)), n.toUtf8());
            QVERIFY(c.rename(n, "renamed " + n).ok());
            QVERIFY(c.deleteFile("renamed " + n).ok());
            QVERIFY(!QFile::exists(server.root() + "/www/" + n));
        }

        // Resume both ways from an offset.
        writeFile(local.filePath("data.bin"), payload.left(100000));
        // The local file already holds the first 100000 bytes, so 616813 remain to be fetched. The
        // digest of the whole file shows that the two parts join without a gap or an overlap.
        QVERIFY(c.download("/www/data.bin", local.filePath("data.bin"), 100000, payload.size()).ok());
        QCOMPARE(sha(readFile(local.filePath("data.bin"))), sha(payload));
        QVERIFY(c.store("/www/up.bin", local.filePath("data.bin"), 0).ok());
        QCOMPARE(sha(readFile(server.root() + "/www/up.bin")), sha(payload));
        writeFile(server.root() + "/www/up2.bin", payload.left(5000));
        c.setRestartMode(2);
        // The server's copy holds the first 5000 bytes and the local file all 716813; the upload
        // continues at offset 5000. The restart mode is set beforehand so that it applies to this
        // call.
        QVERIFY(c.store("/www/up2.bin", local.filePath("data.bin"), 5000).ok());
        QCOMPARE(sha(readFile(server.root() + "/www/up2.bin")), sha(payload));

        // Folders and a rename onto an existing name.
        QVERIFY(c.makeDirectory("sub").ok());
        QVERIFY(QFileInfo(server.root() + "/www/sub").isDir());
        // A rename onto a taken name must come back as FtpErrExists, with the file of that name
        // still holding its bytes.
        r = c.rename("up.bin", "up2.bin");
        QCOMPARE(r.code, int(FtpErrExists));
        QCOMPARE(sha(readFile(server.root() + "/www/up2.bin")), sha(payload));
        QVERIFY(c.removeDirectory("sub").ok());
        QCOMPARE(c.deleteFile("gone.txt").code, int(FtpErrNotFound));

        c.close();
        QCOMPARE(c.state(), 0);
        QCOMPARE(state.count(), 2);
    }

    // The same two combinations as in roundTrips, so that both servers are put through both
    // directions and both listing commands.
    void pureFtpd_data()
    {
        QTest::addColumn<bool>("passive");
        QTest::addColumn<bool>("forceList");
        QTest::newRow("passive, MLSD") << true << false;
        QTest::newRow("active, LIST") << false << true;
    }
    // The same client against an independent server.
    void pureFtpd()
    {
        QFETCH(bool, passive);
        QFETCH(bool, forceList);
        // Checked before the server is built, so that an ordinary user sees a skip instead of a
        // failed start.
        if (::geteuid() != 0)
            QSKIP("pure-ftpd runs as root only");
        PureFtpd server;
        QVERIFY2(server.ok(), qPrintable(server.error()));
        const QByteArray payload = randomBytes(300 * 1024 + 7);
        writeFile(server.root() + "/data.bin", payload);
        writeFile(server.root() + "/my page.html", "page");
        FtpClient c;
        c.setPassive(passive);
        c.setForceList(forceList);
        c.setTimeout(vm::test::kLongWaitMs);
        // Codes from libcurl are offset by FtpErrCurlBase; 67 is CURLE_LOGIN_DENIED. The same
        // client then logs in with the right password, so a refusal must not leave it stuck.
        QCOMPARE(c.login("127.0.0.1", "u", "wrong", "", server.port()).code, int(FtpErrCurlBase + 67));
        FtpResult r = c.login("127.0.0.1", "u", "secret", "", server.port());
        QVERIFY2(r.ok(), qPrintable(r.description));
        QVERIFY(c.canResume());
        QVERIFY(c.list().ok());
        QStringList names;
        for (const FtpEntry& e : c.listing().entries)
            names << e.name;
        QVERIFY2(names.contains("my page.html") && names.contains("data.bin"), qPrintable(names.join('|')));
        QTemporaryDir local;
        // The first 1000 bytes are in place, so this download has to resume at that offset on
        // pure-ftpd too.
        writeFile(local.filePath("data.bin"), payload.left(1000));
        QVERIFY(c.download("/data.bin", local.filePath("data.bin"), 1000, payload.size()).ok());
        QCOMPARE(sha(readFile(local.filePath("data.bin"))), sha(payload));
        QVERIFY(c.store("/up.bin", local.filePath("data.bin"), 0).ok());
        QCOMPARE(sha(readFile(server.root() + "/up.bin")), sha(payload));
        QCOMPARE(c.rename("up.bin", "data.bin").code, int(FtpErrExists));
        QVERIFY(c.rename("up.bin", "moved.bin").ok());
        QVERIFY(c.makeDirectory("sub").ok());
        QVERIFY(c.removeDirectory("sub").ok());
        QVERIFY(c.deleteFile("moved.bin").ok());
        QVERIFY(!QFile::exists(server.root() + "/moved.bin"));
        // A whole upload over an existing file goes through a temporary and a rename.
        Logged logged(c);
        // The log was attached just above, after the earlier transfers and renames, so the RNTO
        // looked for below can come from this upload alone.
        writeFile(local.filePath("my page.html"), "new page");
        QVERIFY(c.store("/my page.html", local.filePath("my page.html"), 0).ok());
        QCOMPARE(readFile(server.root() + "/my page.html"), QByteArray("new page"));
        QVERIFY2(logged.log.contains("RNTO /my page.html") && !logged.log.contains("Uploading straight"), qPrintable(logged.log));
        QCOMPARE(serverTemporaries(server.root()), QStringList());
    }

    // Transfer type 0 is ASCII. Lines travel with CR LF ends, so the 8 bytes of "one\ntwo\n" are
    // 10 on the way, yet both sides must end up with the 8 bytes they started from.
    void asciiRoundTrip()
    {
        FtpTestServer server;
        QVERIFY2(server.ok(), qPrintable(server.error()));
        FtpClient c;
        c.setPassive(true);
        QVERIFY(c.login("127.0.0.1", "u", "secret", "", server.port()).ok());
        c.setTransferType(0);
        QTemporaryDir local;
        writeFile(local.filePath("a.txt"), "one\ntwo\n");
        QVERIFY(c.store("/a.txt", local.filePath("a.txt"), 0).ok());
        QCOMPARE(readFile(server.root() + "/a.txt"), QByteArray("one\ntwo\n"));
        QVERIFY(c.download("/a.txt", local.filePath("b.txt"), 0, 8).ok());
        QCOMPARE(readFile(local.filePath("b.txt")), QByteArray("one\ntwo\n"));
    }

    // The LF file has 5000 bytes and the CR LF file 6000, and the cuts take half of each. A whole
    // CR LF file still arrives as 5000 local bytes against a listed 6000, so a plain comparison of
    // the local size with the listed one would reject a good transfer.
    void asciiDownloadChecksTheListedSize_data()
    {
        QTest::addColumn<QByteArray>("onServer");
        QTest::addColumn<int>("cut");              // bytes the server leaves out, then reports success
        QTest::addColumn<QByteArray>("expected");  // the local file afterwards ("old" before)
        const QByteArray lines = QByteArray("line\n").repeated(1000);
        const QByteArray dosLines = QByteArray("line\r\n").repeated(1000);
        QTest::newRow("whole, LF lines") << lines << 0 << lines;
        QTest::newRow("whole, CR LF lines") << dosLines << 0 << lines;
        QTest::newRow("half, LF lines") << lines << 2500 << QByteArray("old");
        QTest::newRow("half, CR LF lines") << dosLines << 3000 << QByteArray("old");
    }
    // In ASCII the server gives no size and line ends change the count on the way; the listed
    // size still tells a short transfer, which never replaces the old file.
    void asciiDownloadChecksTheListedSize()
    {
        QFETCH(QByteArray, onServer);
        QFETCH(int, cut);
        QFETCH(QByteArray, expected);
        FtpTestServer server({"--short-retr", QString::number(cut)});
        QVERIFY2(server.ok(), qPrintable(server.error()));
        writeFile(server.root() + "/page.txt", onServer);
        FtpClient c;
        c.setPassive(true);
        QVERIFY(c.login("127.0.0.1", "u", "secret", "", server.port()).ok());
        QVERIFY(c.list("/").ok());
        QCOMPARE(c.listing().entries.size(), 1);
        // The size comes from the client's own listing, fetched before the switch to ASCII, and is
        // handed to download() as the size to expect.
        const qint64 listed = c.listing().entries.first().size;
        QTemporaryDir local;
        writeFile(local.filePath("page.txt"), "old");
        c.setTransferType(0);
        const FtpResult r = c.download("/page.txt", local.filePath("page.txt"), 0, listed);
        // The content is checked ahead of the code: after a cut transfer the local file must still
        // read "old", whatever the call reports.
        QCOMPARE(readFile(local.filePath("page.txt")), expected);
        QCOMPARE(r.code, int(cut ? FtpErrIncomplete : FtpOk));
        if (cut)
            QVERIFY2(r.description.contains("the old file is unchanged"), qPrintable(r.description));
    }

    // 3 bytes fit in a write buffer, so the disk can refuse them as late as the final flush;
    // 716800 bytes meet the refusal while the transfer is still running.
    void fullDiskIsReported_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("within the last write") << 3;
        QTest::newRow("over several writes") << 700 * 1024;
    }
    // A write refused by the disk, mid-transfer or at the final flush, fails the download.
    void fullDiskIsReported()
    {
        QFETCH(int, size);
        // Declared before the client, so it is destroyed after it: the client is gone before the
        // file system is unmounted.
        FullDisk disk;
        if (!disk.ok())
            QSKIP("cannot mount a small file system here (needs root)");
        FtpTestServer server;
        QVERIFY2(server.ok(), qPrintable(server.error()));
        writeFile(server.root() + "/a.bin", randomBytes(size));
        FtpClient c;
        c.setPassive(true);
        QVERIFY(c.login("127.0.0.1", "u", "secret", "", server.port()).ok());
        const FtpResult r = c.download("/a.bin", disk.path() + "/a.bin", 0, size);
        QCOMPARE(r.code, int(FtpErrLocalFile));
        // The system's own wording for ENOSPC must reach the description, not merely a general
        // failure to write.
        QVERIFY2(r.description.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(r.description));
        // A local failure must not cost the session: the next command on the same client still
        // works.
        QVERIFY(c.list().ok());
    }

    // 100000 is not a multiple of the usual block sizes, so one write is taken in part up to the
    // limit and the rest is then refused with EFBIG. With a limit of 0 nothing can be written, and
    // -1 stands for a file that does not exist afterwards.
    void fileSizeLimitIsReported_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<qint64>("kept");   // the local file's size afterwards
        QTest::newRow("limit inside a chunk") << 100000 << qint64(100000);
        QTest::newRow("first write refused, new file") << 0 << qint64(-1);
    }
    // A write the disk takes only in part is carried on, so the failure gives its real reason.
    void fileSizeLimitIsReported()
    {
        QFETCH(int, limit);
        QFETCH(qint64, kept);
        FtpTestServer server;
        QVERIFY2(server.ok(), qPrintable(server.error()));
        writeFile(server.root() + "/a.bin", randomBytes(700 * 1024));
        FtpClient c;
        c.setPassive(true);
        QVERIFY(c.login("127.0.0.1", "u", "secret", "", server.port()).ok());
        QTemporaryDir local;
        const QString target = local.filePath("a.bin");
        FtpResult r;
        {
            // The limit covers the whole process, so this block holds the download alone: the
            // server's file is written before it and the checks run after the limit is lifted.
            FileSizeLimit small{rlim_t(limit)};
            QVERIFY(small.ok());
            r = c.download("/a.bin", target, 0, 700 * 1024);
        }
        QCOMPARE(r.code, int(FtpErrLocalFile));
        QVERIFY2(r.description.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(r.description));
        // Missing and empty are told apart: a leftover file of 0 bytes would give 0 and fail the
        // row that expects -1.
        QCOMPARE(QFileInfo::exists(target) ? QFileInfo(target).size() : -1, kept);
        QVERIFY(c.list().ok());
    }

    // 530 is FTP's "not logged in" reply and must show in the description. The state stays 0, and
    // a refused password is kept out of the log just as an accepted one is.
    void wrongPassword()
    {
        FtpTestServer server;
        QVERIFY2(server.ok(), qPrintable(server.error()));
        FtpClient c;
        Logged logged(c);
        const FtpResult r = c.login("127.0.0.1", "u", "wrong-pass", "", server.port());
        QVERIFY(!r.ok());
        QVERIFY2(r.description.contains("530"), qPrintable(r.description));
        QCOMPARE(c.state(), 0);
        QVERIFY(!logged.log.contains("wrong-pass"));
    }

    // Log-in succeeds because it needs the control connection alone; the listing is the first
    // command to need a data connection. Switching to active mode then takes effect on the same
    // client with no new login() call.
    void refusedPassive()
    {
        FtpTestServer server({"--no-pasv"});
        QVERIFY2(server.ok(), qPrintable(server.error()));
        FtpClient c;
        c.setPassive(true);
        QVERIFY(c.login("127.0.0.1", "u", "secret", "", server.port()).ok());
        const FtpResult r = c.list();
        QVERIFY(!r.ok());
        QVERIFY2(r.description.contains("Passive"), qPrintable(r.description));
        c.setPassive(false);
        QVERIFY(c.list().ok());
    }

    // The server cuts the connection after 300000 of the 921600 bytes, and the second download has
    // to finish the file from there.
    void dropMidTransferThenResume()
    {
        FtpTestServer server({"--drop-after", "300000"});
        QVERIFY2(server.ok(), qPrintable(server.error()));
        const QByteArray payload = randomBytes(900 * 1024);
        writeFile(server.root() + "/big.bin", payload);
        FtpClient c;
        c.setPassive(true);
        QVERIFY(c.login("127.0.0.1", "u", "secret", "", server.port()).ok());
        QTemporaryDir local;
        const QString target = local.filePath("big.bin");
        QVERIFY(!c.download("/big.bin", target, 0, payload.size()).ok());
        // The resume offset is read from the file on disk rather than assumed to be 300000,
        // because what was written locally need not equal what was sent.
        const qint64 partial = QFileInfo(target).size();
        QVERIFY(partial > 0 && partial < payload.size());
        // The next call logs in again by itself.
        const FtpResult r = c.download("/big.bin", target, partial, payload.size());
        QVERIFY2(r.ok(), qPrintable(r.description));
        QCOMPARE(sha(readFile(target)), sha(payload));
    }

    void abortEndsAtOnceAndNextCallWorks()
    {
        FtpTestServer server({"--stall-retr"});
        QVERIFY2(server.ok(), qPrintable(server.error()));
        writeFile(server.root() + "/a.bin", "abc");
        FtpClient c;
        c.setPassive(true);
        c.setTimeout(vm::test::kLongWaitMs);
        QVERIFY(c.login("127.0.0.1", "u", "secret", "", server.port()).ok());
        QTemporaryDir local;
        QElapsedTimer t;
        // By 300 ms the download is waiting on a server that stalls, and its event loop runs this
        // lambda. The clock starts right before abort(), so it measures how long the call takes to
        // return and not the wait before it.
        QTimer::singleShot(300, &c, [&] {
            // While the call runs: a second call is refused, not queued.
            QCOMPARE(c.list().code, int(FtpErrBusy));
            t.start();
            c.abort();
        });
        const FtpResult r = c.download("/a.bin", local.filePath("a.bin"), 0, 3);
        QCOMPARE(r.code, int(FtpErrSessionLost));
        // At once, not at the client's time-out, however busy the machine.
        QVERIFY2(t.elapsed() < vm::test::kLongWaitMs / 2, qPrintable(QString::number(t.elapsed())));
        // After the abort the client has to be ready again without an explicit login().
        QVERIFY(c.list().ok());
    }

    // With a time-out of 2000 ms the stalled download has to fail by itself. The bound of 20000 ms
    // is ten times that, which leaves a slow machine plenty of slack.
    void stallTimesOut()
    {
        FtpTestServer server({"--stall-retr"});
        QVERIFY2(server.ok(), qPrintable(server.error()));
        writeFile(server.root() + "/a.bin", "abc");
        FtpClient c;
        c.setPassive(true);
        c.setTimeout(2000);
        QVERIFY(c.login("127.0.0.1", "u", "secret", "", server.port()).ok());
        QTemporaryDir local;
        QElapsedTimer t;
        t.start();
        QVERIFY(!c.download("/a.bin", local.filePath("a.bin"), 0, 3).ok());
        QVERIFY(t.elapsed() < 20000);
    }

    // A hostile listing: only the safe name is written, nothing leaves the folder, nothing is injected.
    void hostileFolderDownload()
    {
        QTemporaryDir work;
        // Four listed names: one that climbs out of the folder, one with a slash inside, one with
        // a bare CR that would start a second command, DELE victim, if sent as it stands, and one
        // plain name. The sizes are parsed too, so ok.txt is listed with its real 2 bytes.
        writeFile(work.filePath("canned.txt"),
                  "-rw-r--r-- 1 u g 3 Jan 1 10:00 ../evil\r\n-rw-r--r-- 1 u g 3 Jan 1 10:00 a/b\r\n"
                  "-rw-r--r-- 1 u g 3 Jan 1 10:00 x\rDELE victim\r\n-rw-r--r-- 1 u g 2 Jan 1 10:00 ok.txt\r\n");
        // Without MLSD on the server the client falls back to LIST, whose output for this folder
        // is the canned text.
        FtpTestServer server({"--no-mlsd", "--canned", "hostile=" + work.filePath("canned.txt")});
        QVERIFY2(server.ok(), qPrintable(server.error()));
        QDir(server.root()).mkdir("hostile");
        writeFile(server.root() + "/hostile/ok.txt", "ok");
        writeFile(server.root() + "/victim", "v");
        FtpClient c;
        c.setPassive(true);
        QVERIFY(c.login("127.0.0.1", "u", "secret", "", server.port()).ok());
        QTemporaryDir outer;
        // The target is a folder inside another temporary one, so "../evil" would land in `outer`,
        // where the test can look for it.
        const QString d = outer.filePath("D");
        QDir().mkdir(d);
        // The walk reports failure because names were refused, yet it still fetches ok.txt, as the
        // next check shows.
        QVERIFY(!c.retrieveFolder("/hostile", d).ok());
        QCOMPARE(QDir(d).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join("|"), QString("ok.txt"));
        QCOMPARE(QDir(outer.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"D"});
        QVERIFY(QFile::exists(server.root() + "/victim"));
        // Read from the server's side, so this covers what was really sent and not just what the
        // client logged.
        QVERIFY(!server.commandLog().contains("DELE"));
    }

    // The rows strain different bounds: 2000100 lines of 3 characters are about 6 million
    // characters, while 300 lines of 1048576 are about 315 million. The first is a matter of the
    // number of entries, the last of sheer size.
    void endlessListingIsStopped_data()
    {
        QTest::addColumn<QString>("lines");   // LINES,LENGTH the server sends
        QTest::addColumn<bool>("forceList");
        QTest::newRow("many short lines, LIST") << "2000100,3" << true;
        QTest::newRow("many short lines, MLSD") << "2000100,3" << false;
        QTest::newRow("few long lines") << "300,1048576" << true;
    }
    // A server that streams a listing past any real folder's size is cut off with a clear
    // message; memory stays bounded and the session goes on.
    void endlessListingIsStopped()
    {
        QFETCH(QString, lines);
        QFETCH(bool, forceList);
        FtpTestServer server({"--long-list", "long=" + lines});
        QVERIFY2(server.ok(), qPrintable(server.error()));
        QDir(server.root()).mkdir("long");
        FtpClient c;
        c.setPassive(true);
        c.setForceList(forceList);
        QVERIFY(c.login("127.0.0.1", "u", "secret", "", server.port()).ok());
        const FtpResult r = c.list("/long");
        QCOMPARE(r.code, int(FtpErrTooLong));
        QVERIFY2(r.description.contains("/long was stopped"), qPrintable(r.description));
        // The part read before the stop is not offered as if it were the folder's content.
        QVERIFY(c.listing().entries.isEmpty());
        // The stop dropped the connection; the new one is set up as the first was.
        QCOMPARE(server.commandLog().count("FEAT"), 2);
        QVERIFY(c.list("/").ok());
    }

    // Dot-files are easily lost because directory listings tend to leave them out, so .htaccess is
    // checked on the way up and again on the way back, beside a file in a subfolder.
    void folderUploadIncludesDotFiles()
    {
        FtpTestServer server;
        QVERIFY2(server.ok(), qPrintable(server.error()));
        QTemporaryDir local;
        QDir(local.path()).mkpath("site/css");
        writeFile(local.filePath("site/.htaccess"), "deny");
        writeFile(local.filePath("site/css/a.css"), "b{}");
        FtpClient c;
        c.setPassive(true);
        QVERIFY(c.login("127.0.0.1", "u", "secret", "", server.port()).ok());
        // The target folder is made first; storeFolder() then fills it and creates css below it.
        QVERIFY(c.makeDirectory("/site").ok());
        const FtpResult r = c.storeFolder(local.filePath("site"), "/site");
        QVERIFY2(r.ok(), qPrintable(r.description));
        QCOMPARE(readFile(server.root() + "/site/.htaccess"), QByteArray("deny"));
        QCOMPARE(readFile(server.root() + "/site/css/a.css"), QByteArray("b{}"));
        QTemporaryDir back;
        // The content of /site lands directly in the given folder, with no site folder in between,
        // hence the paths css/a.css and .htaccess below.
        QVERIFY(c.retrieveFolder("/site", back.path()).ok());
        QCOMPARE(readFile(back.filePath("css/a.css")), QByteArray("b{}"));
        QCOMPARE(readFile(back.filePath(".htaccess")), QByteArray("deny"));
    }

    // An abort ends the whole walk: nothing after the file in flight is fetched, sent or made.
    void abortEndsTheWalk_data()
    {
        QTest::addColumn<bool>("upload");
        QTest::newRow("download") << false;
        QTest::newRow("upload") << true;
    }
    // One body serves both directions: the source, the verb and the place where copies appear are
    // swapped, and the checks stay the same.
    void abortEndsTheWalk()
    {
        QFETCH(bool, upload);
        QTemporaryDir work;
        const QString marker = work.filePath("in-flight");
        const QString verb = upload ? "STOR" : "RETR";
        // The server option and the watcher below share the marker path, so the abort is tied to
        // the transfer of f3.txt and not to a guess at the timing.
        FtpTestServer server({"--before", verb + ":f3.txt=" + heldUntilActed(marker)});
        QVERIFY2(server.ok(), qPrintable(server.error()));
        const QString source = upload ? work.filePath("site") : server.root() + "/site";
        QVERIFY(QDir().mkpath(source + "/sub"));
        // Eight files and a subfolder leave work beyond f3.txt both in the same folder and one
        // level down, so a walk that failed to stop would show as further commands.
        for (int i = 0; i < 8; ++i)
            writeFile(source + QString("/f%1.txt").arg(i), QByteArray(1000, 'x'));
        writeFile(source + "/sub/g.txt", "g");
        FtpClient c;
        c.setPassive(true);
        c.setTimeout(vm::test::kLongWaitMs);
        Logged logged(c);
        QVERIFY(c.login("127.0.0.1", "u", "secret", "", server.port()).ok());
        if (upload)
            QVERIFY(c.makeDirectory("/site").ok());
        // Has to exist before the blocking call starts and to live through it, since it fires
        // while that call waits.
        const WhenFileAppears abort(marker, [&] { c.abort(); });
        // Where the copies would appear: the server's own folder for an upload, read straight from
        // disk, or the local one for a download.
        const QString target = upload ? server.root() + "/site" : work.filePath("copy");
        const FtpResult r = upload ? c.storeFolder(source, "/site") : c.retrieveFolder("/site", target);
        QCOMPARE(r.code, int(FtpErrSessionLost));
        const QStringList after = commandsAfter(server.commandLog(), verb, "f3.txt");
        QVERIFY2(after.filter(QRegularExpression("^(RETR|STOR|MKD|LIST|MLSD)")).isEmpty(), qPrintable(after.join(" | ")));
        // The file in flight must not be left under its final name either.
        QVERIFY(!QFileInfo::exists(target + "/f3.txt"));
        // Said once for the whole walk, not once per remaining file or folder level.
        QCOMPARE(logged.log.count("Aborted: the rest of"), 1);
        // The user's next command works.
        QVERIFY(c.list("/site").ok());
    }

    // A whole upload reaches the server's name only when complete, whatever the server
    // allows; where it refuses the temporary or the rename the log says so once.
    void uploadPutsTheFileInPlace_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("saidDirect");
        QTest::addColumn<int>("temporaries");   // uploads of the three tried through a temporary
        QTest::newRow("renames") << QStringList() << 0 << 3;
        QTest::newRow("renames, no MLST") << QStringList{"--no-mlsd"} << 0 << 3;
        QTest::newRow("no rename over a file") << QStringList{"--no-rename-over"} << 0 << 3;
        // The first of the three uploads finds out that the temporary is refused. The client
        // remembers it for the session, so the other two go straight to their names: one attempt
        // and one message.
        QTest::newRow("temporary refused") << QStringList{"--refuse-stor", ".velmorane-"} << 1 << 1;
        // Here the temporary is accepted but cannot be renamed. The outcome is remembered in the
        // same way, so again one attempt and one message are expected.
        QTest::newRow("no rename") << QStringList{"--no-rename"} << 1 << 1;
    }
    void uploadPutsTheFileInPlace()
    {
        QFETCH(QStringList, options);
        QFETCH(int, saidDirect);
        QFETCH(int, temporaries);
        FtpTestServer server(options);
        QVERIFY2(server.ok(), qPrintable(server.error()));
        writeFile(server.root() + "/run.cgi", "old script");
        // The hex digits are Qt's permission groups: owner, user, group and other, here rwxr-xr-x.
        // A temporary renamed over the script is a new file with its own mode, so the script stays
        // executable only if the client carries the mode over.
        QFile::setPermissions(server.root() + "/run.cgi", QFileDevice::Permissions(0x7755));
        QTemporaryDir local;
        writeFile(local.filePath("run.cgi"), "new script");
        writeFile(local.filePath("new.html"), "<p>");
        FtpClient c;
        c.setPassive(true);
        c.setTimeout(vm::test::kLongWaitMs);
        Logged logged(c);
        QVERIFY(c.login("127.0.0.1", "u", "secret", "", server.port()).ok());
        // run.cgi is already on the server and new.html is not, so the loop covers replacing a
        // file and creating one.
        for (const QString name : {"run.cgi", "new.html"}) {
            const FtpResult r = c.store("/" + name, local.filePath(name), 0);
            QVERIFY2(r.ok(), qPrintable(r.description));
            QCOMPARE(readFile(server.root() + "/" + name), readFile(local.filePath(name)));
        }
        QCOMPARE(serverTemporaries(server.root()), QStringList());
        QCOMPARE(logged.log.count("Uploading straight to the files' names"), saidDirect);
        // The mask drops Qt's owner digit, so 0x7755 is compared as 0x0755.
        if (!options.contains("--no-mlsd"))   // the mode is read from MLST
            QCOMPARE(int(QFileInfo(server.root() + "/run.cgi").permissions() & 0x0fff), 0x0755);
        // The third upload replaces the file the loop created, with different content, so a store
        // that changed nothing would be noticed.
        QVERIFY(c.store("/new.html", local.filePath("run.cgi"), 0).ok());
        QCOMPARE(readFile(server.root() + "/new.html"), QByteArray("new script"));
        // Counted over all three uploads in the server's log, which shows what was attempted even
        // where the temporary was refused.
        QCOMPARE(server.commandLog().count("STOR .velmorane-upload-"), temporaries);
    }

    // pure-ftpd set to refuse dot-files (-x): uploads go straight to the names, as the log says
    // once, and the refused temporary is not tried again for every file.
    void dotFilesRefused()
    {
        if (::geteuid() != 0)
            QSKIP("pure-ftpd runs as root only");
        PureFtpd server({"-x"});
        QVERIFY2(server.ok(), qPrintable(server.error()));
        writeFile(server.root() + "/index.php", "old");
        // The test runs as root and so created the file as root's. An upload straight onto a name
        // needs write access to the file itself, where a rename would need it on the folder, so
        // the owner is changed.
        QCOMPARE(::chown(QFile::encodeName(server.root() + "/index.php").constData(), 65534, 65534), 0);
        QTemporaryDir local;
        FtpClient c;
        c.setPassive(true);
        c.setTimeout(vm::test::kLongWaitMs);
        Logged logged(c);
        QVERIFY(c.login("127.0.0.1", "u", "secret", "", server.port()).ok());
        for (const QString name : {"index.php", "a.html", "b.html"}) {
            writeFile(local.filePath(name), name.toUtf8());
            const FtpResult r = c.store("/" + name, local.filePath(name), 0);
            QVERIFY2(r.ok(), qPrintable(r.description));
            QCOMPARE(readFile(server.root() + "/" + name), name.toUtf8());
        }
        QCOMPARE(logged.log.count("Uploading straight to the files' names"), 1);
        // One attempt for three files: the refusal met with index.php spares a.html and b.html the
        // same detour.
        QCOMPARE(logged.log.count("STOR .velmorane-upload-"), 1);
        QCOMPARE(serverTemporaries(server.root()), QStringList());
    }

    // While an upload is in flight its temporary is a hidden name beside the file with an ending
    // no web server maps to a handler; none of the page's own endings appears in it.
    void temporaryInFlightIsHiddenAndNeutral_data()
    {
        // Each server gets three kinds of name: an ordinary ending, a dot-file that is all ending,
        // and a .php hidden in the middle, which some web servers still act on.
        QTest::addColumn<bool>("pureFtpd");
        QTest::addColumn<QString>("name");
        for (const bool pure : {false, true})
            for (const QString name : {"index.php", ".htaccess", "x.php.bak"})
                QTest::newRow(qPrintable(QString(pure ? "pure-ftpd, " : "test server, ") + name)) << pure << name;
    }
    void temporaryInFlightIsHiddenAndNeutral()
    {
        QFETCH(bool, pureFtpd);
        QFETCH(QString, name);
        if (pureFtpd && ::geteuid() != 0)
            QSKIP("pure-ftpd runs as root only");
        AnyServer server(pureFtpd, {"--stor-rate", "262144"});
        QVERIFY2(server.ok(), qPrintable(server.error()));
        writeFile(server.root() + "/" + name, "old");
        QTemporaryDir local;
        // The upload must outlast many 5 ms samples: 384 KiB at pure-ftpd's 256 KB/s takes about
        // 1.5 seconds.
        const QByteArray payload = randomBytes(384 * 1024);
        writeFile(local.filePath(name), payload);
        FtpClient c;
        c.setPassive(true);
        c.setTimeout(vm::test::kLongWaitMs);
        QVERIFY(c.login("127.0.0.1", "u", "secret", "", server.port()).ok());
        // Created once the old file is in place, so that the file's own name belongs to the names
        // known before and is not reported.
        const NamesSeen names(server.root());
        const FtpResult r = c.store("/" + name, local.filePath(name), 0);
        QVERIFY2(r.ok(), qPrintable(r.description));
        QCOMPARE(sha(readFile(server.root() + "/" + name)), sha(payload));
        // Exactly one new name: the temporary and nothing else appeared in the folder during the
        // upload.
        QCOMPARE(names.seen.size(), 1);
        const QString seen = names.seen.first();
        // Two dots in all, the leading one and that of .part, so the encoded middle brings in none
        // of its own.
        QVERIFY2(seen.startsWith('.') && seen.endsWith(".part") && seen.count('.') == 2, qPrintable(seen));
        // The last ending is .php for index.php, .htaccess for the dot-file and .bak for
        // x.php.bak. The separate test for .php covers the middle part of that last name.
        QVERIFY2(!seen.contains(name.mid(name.lastIndexOf('.'))) && !seen.contains(".php"), qPrintable(seen));
        QString target;
        // The temporary's name must lead back to the file it was meant for, so that a leftover can
        // be recognised later without any other record.
        QCOMPARE(int(serverTemporaryKind(seen, &target)), int(ServerTemporary::Upload));
        QCOMPARE(target, name);
        QCOMPARE(serverTemporaries(server.root()), QStringList());
    }

    // What an interrupted upload left, in either form, is listed and known for what it is.
    void leftoversAreListed_data()
    {
        QTest::addColumn<bool>("pureFtpd");
        QTest::addColumn<bool>("forceList");
        QTest::newRow("test server, MLSD") << false << false;
        QTest::newRow("test server, LIST") << false << true;
        // Its LIST hides dot-files; the client lists with MLSD where the server has it.
        QTest::newRow("pure-ftpd, MLSD") << true << false;
    }
    void leftoversAreListed()
    {
        QFETCH(bool, pureFtpd);
        QFETCH(bool, forceList);
        if (pureFtpd && ::geteuid() != 0)
            QSKIP("pure-ftpd runs as root only");
        AnyServer server(pureFtpd);
        QVERIFY2(server.ok(), qPrintable(server.error()));
        // The hidden form carries the target in hex, 696e6465782e706870 for index.php, between a
        // six-character tag and .part. The other form ends in the plain name, so the parser has to
        // handle both.
        const QString hidden = ".velmorane-upload-Ab12Cd-" + QString(QByteArray("index.php").toHex()) + ".part";
        const QString earlier = "velmorane-upload-Ab12Cd-index.php";
        writeFile(server.root() + "/" + hidden, "half");
        writeFile(server.root() + "/" + earlier, "half");
        FtpClient c;
        c.setPassive(true);
        c.setForceList(forceList);
        c.setTimeout(vm::test::kLongWaitMs);
        QVERIFY(c.login("127.0.0.1", "u", "secret", "", server.port()).ok());
        QVERIFY(c.list("/").ok());
        QStringList leftovers;
        for (const FtpEntry& e : c.listing().entries) {
            QString target;
            // Both conditions count: the name has to be recognised as an upload's temporary and to
            // give back the right target.
            if (serverTemporaryKind(e.name, &target) == ServerTemporary::Upload && target == "index.php")
                leftovers << e.name;
        }
        // A dot sorts before a letter, so the hidden name comes first, in the order of the
        // expected list.
        leftovers.sort();
        QCOMPARE(leftovers, (QStringList{hidden, earlier}));
    }

    // A broken or aborted upload leaves the server's old file whole, and its temporary goes.
    // A server still busy with the file may refuse the first clean-up: it is tried again once
    // that settled, and a temporary that stays is named in the log.
    void interruptedUploadKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("abort");
        // The number of deletions the server refuses before it gives way: 0 lets the first
        // clean-up through, 1 forces a second try, and 9 is more than the client attempts.
        QTest::addColumn<int>("refusedDeletes");
        QTest::newRow("connection dropped") << false << 0;
        QTest::newRow("aborted") << true << 0;
        QTest::newRow("connection dropped, first delete refused") << false << 1;
        QTest::newRow("aborted, first delete refused") << true << 1;
        QTest::newRow("aborted, every delete refused") << true << 9;
    }
    void interruptedUploadKeepsTheOldFile()
    {
        QFETCH(bool, abort);
        QFETCH(int, refusedDeletes);
        QTemporaryDir work;
        const QString marker = work.filePath("in-flight");
        // The upload is broken in one of two ways: held at STOR until the client aborts, or cut by
        // the server after 300000 of the 2'000'000 bytes.
        FtpTestServer server(QStringList{"--refuse-dele", QString::number(refusedDeletes)}
                             + (abort ? QStringList{"--before", "STOR:big.bin=" + heldUntilActed(marker)}
                                      : QStringList{"--drop-after", "300000"}));
        QVERIFY2(server.ok(), qPrintable(server.error()));
        // A different length from the new file's, and so different bytes, which lets the digest
        // below tell the old content from the new.
        const QByteArray old = randomBytes(5000);
        writeFile(server.root() + "/big.bin", old);
        writeFile(work.filePath("big.bin"), randomBytes(2'000'000));
        FtpClient c;
        c.setPassive(true);
        c.setTimeout(vm::test::kLongWaitMs);
        QVERIFY(c.login("127.0.0.1", "u", "secret", "", server.port()).ok());
        Logged logged(c);
        const WhenFileAppears aborting(abort ? marker : QString(), [&] { c.abort(); });
        QVERIFY(!c.store("/big.bin", work.filePath("big.bin"), 0).ok());
        // The server answers in turn: once this is listed, it is done with the upload.
        QVERIFY(c.list("/").ok());
        QCOMPARE(sha(readFile(server.root() + "/big.bin")), sha(old));
        const QStringList left = serverTemporaries(server.root());
        // With 0 or 1 refusals one of the client's tries succeeds, so nothing is left and nothing
        // is said about it.
        if (refusedDeletes < 2) {
            QCOMPARE(left, QStringList());
            QVERIFY2(!logged.log.contains("stays on the server"), qPrintable(logged.log));
        } else {
            QCOMPARE(left.size(), 1);
            // One line has to name the target, the temporary that stays and the server's 550
            // reply, so that a user can find and delete the file by hand.
            QCOMPARE(logged.log.count("big.bin stays on the server as " + left.first() + ": deleting it failed (550 "), 1);
        }
    }
};

// Sets up a QCoreApplication, so timers and the event loop work without a display. The .moc file
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestFtpClient)
#include "tst_ftpclient.moc"

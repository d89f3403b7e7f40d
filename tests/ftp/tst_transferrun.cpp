#include "ftp/client/ftpclient.h"
#include "ftp/client/ftpwalks.h"
#include "ftp/client/localfile.h"
#include "ftp/deleterun.h"
#include "ftp/ftprules.h"
#include "ftp/modftpglob.h"
#include "ftp/transferrun.h"

#include "ftptestserver.h"

#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace vm::ftp;

namespace {

// An existing file is cut to nothing first. A failed QVERIFY marks the test as failed but returns
// only from this helper, so the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as empty bytes. Tests that expect a file to be absent
// therefore look at its existence or at a folder listing instead.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

struct Answer {
    enum Kind { Overwrite, Resume, Cancel } kind;
    bool all = false;
};

// Answers the prompt from a script and records what it was asked.
struct ScriptedPrompt : TransferPrompt {
    QList<Answer> answers;
    QStringList messages;
    QList<bool> resumeOffered;
    // Starts from Cancel for this one item, so a run that asks more often than the script has
    // answers skips the rest and neither hangs nor overwrites. This is why a single Overwrite
    // without "all" leads to two prompts and one row.
    void ask(modftpglob& s) override
    {
        messages << transferPromptMessage(s);
        resumeOffered << transferResumeAllowed(s);
        s.FtpCancel = true;
        s.XferApplyToAll = 0;
        if (answers.isEmpty())
            return;
        const Answer a = answers.takeFirst();
        s.XferApplyToAll = a.all ? 1 : 0;
        if (a.kind == Answer::Cancel)
            return;
        s.FtpCancel = false;
        // There is no setting for Resume as such: it is the case where neither FtpCancel nor
        // XferOverwrite is set.
        s.XferOverwrite = a.kind == Answer::Overwrite;
    }
};

// Keeps four of the six columns, joined as status|local|dir|remote. The status comes first, so
// statuses() can cut it off at the first bar whatever the paths hold.
struct Rows : StatusSink {
    QStringList rows;
    void AddStatusRow(const QString& status, const QString& local, const QString&, const QString& dir,
                      const QString& remote, const QString&) override
    {
        rows << status + '|' + local + '|' + dir + '|' + remote;
    }
    QStringList statuses() const
    {
        QStringList out;
        for (const QString& r : rows)
            out << r.section('|', 0, 0);
        return out;
    }
};

// The server is declared before the client, so it starts first and is destroyed after it. The
// hooks and the progress handler keep a pointer to the Fixture, which must therefore stay where it
// is and outlive its runs.
struct Fixture {
    FtpTestServer server;
    FtpClient client;
    modftpglob s;
    ScriptedPrompt prompt;
    Rows rows;
    QString log;
    QString runLog;   // the run's own lines only
    QTemporaryDir local;

    explicit Fixture(const QStringList& options = {}) : server(options)
    {
        // The engine's own lines (a folder walk's failures) reach the same log.
        QObject::connect(&client, &FtpClient::progress, [this](int command, int status, const QString& text, qint64) {
            // The engine's lines go to log only, while hooks() writes to both log and runLog. A
            // test can so count the run's own lines without those of the engine.
            if (command == CmdControl && status == 1)
                log += text;
        });
        s.FtpHost = "127.0.0.1";
        s.FtpCanResume = true;
        client.setPassive(true);
        client.setTimeout(vm::test::kLongWaitMs);
    }
    QString failure;   // why login() failed
    // A server that did not start and a refused login both leave their reason in failure, which
    // the tests print with QVERIFY2.
    bool login()
    {
        if (!server.ok()) {
            failure = server.error();
            return false;
        }
        const FtpResult r = client.login("127.0.0.1", "u", "secret", "", server.port());
        failure = r.description;
        return r.ok();
    }
    RunHooks hooks()
    {
        RunHooks h;
        h.log = [this](const QString& t) {
            log += t;
            runLog += t;
        };
        return h;
    }
    // Each call makes a new run on the same settings, prompt and rows. Rows therefore add up over
    // runs, as in {"Error", "Download"}, unless a test clears them in between.
    TransferRun run() { return TransferRun(client, s, prompt, rows, hooks()); }
    // Makes the queue entry of a plain file. Folder entries are written out in the tests with the
    // "FolderClose" key and an empty size instead.
    static TransferItem file(const QString& name, const QString& dir, qint64 size = 0)
    {
        return {name, dir, IconByExtensionKey(name), QString::number(size), 1};
    }
    static QString IconByExtensionKey(const QString&) { return QStringLiteral("TextFile"); }
    // The list comes sorted by name, so expected lists must be in that order, with names that
    // start with a dot first. Hidden and System are included so that partial files and odd entries
    // cannot go unnoticed.
    QStringList localNames(const QString& folder = QString()) const
    {
        return QDir(local.filePath(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    // Log lines end in CRLF. Tests mostly look at the number of lines returned, since a message
    // given twice is as wrong as one not given.
    QStringList logLines(const QString& part) const
    {
        QStringList out;
        for (const QString& line : log.split(QStringLiteral("\r\n")))
            if (line.contains(part))
                out << line;
        return out;
    }
};

// A file of the user's somewhere else, which no download may touch.
struct Victim {
    QTemporaryDir dir;
    // Built from dir, so dir has to stay declared above it.
    QString path = dir.filePath("victim");
    Victim()
    {
        writeFile(path, "SECRET");
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // Looks at the mode as well as the bytes, because a mode change through a planted link would
    // harm the file without altering its content. The mask drops the file type: 0100600 becomes
    // 0600.
    bool untouched() const
    {
        struct stat st {};
        return readFile(path) == "SECRET" && ::stat(QFile::encodeName(path).constData(), &st) == 0
            && (st.st_mode & 07777) == 0600;
    }
};

// Staged downloads use a name of their own for the length of a test.
struct NamedPartials {
    // Tied to a scope, so the switch is turned off again even when a failed check makes the test
    // return early. It has to be created before the run whose partial files it is to affect.
    explicit NamedPartials(bool on) { useNamedPartialsForTests(on); }
    ~NamedPartials() { useNamedPartialsForTests(false); }
};

} // namespace

class TestTransferRun : public QObject {
    Q_OBJECT
private slots:
    void uploadFilesAndFolder()
    {
        Fixture f;
        QVERIFY2(f.login(), qPrintable(f.failure));
        QList<TransferItem> queue;
        // The name .htaccess is there to show that a file with a leading dot is sent like the
        // others. Each file holds its own name, so mixed-up contents would be seen.
        for (const QString& n : QStringList{"a.html", "b.css", ".htaccess"}) {
            writeFile(f.local.filePath(n), n.toUtf8());
            queue << Fixture::file(n, f.local.path());
        }
        QDir(f.local.path()).mkpath("img/small");
        writeFile(f.local.filePath("img/small/p.png"), "png");
        queue << TransferItem{"img", f.local.path(), "FolderClose", "", 4};
        f.run().upload(queue, "/");
        // Three files and one folder give four rows: the folder has a single row, and p.png two
        // levels down gets none of its own.
        QCOMPARE(f.rows.statuses(), QStringList({"Upload", "Upload", "Upload", "Upload"}));
        QCOMPARE(f.rows.rows[0], "Upload|" + f.local.path() + "/a.html|-->|/a.html");
        QCOMPARE(readFile(f.server.root() + "/.htaccess"), QByteArray(".htaccess"));
        QCOMPARE(readFile(f.server.root() + "/img/small/p.png"), QByteArray("png"));
    }

    void existsPrompt_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QByteArray>("second");   // the second target afterwards
        QTest::addColumn<int>("prompts");
        // The answer covers one.txt only. The prompt for two.txt finds the script empty and
        // cancels, so there are two prompts, one row, and "OLD" still in the second file.
        QTest::newRow("overwrite") << int(Answer::Overwrite) << false << QStringList{"Download"} << QByteArray("OLD") << 2;
        QTest::newRow("overwrite all") << int(Answer::Overwrite) << true << QStringList{"Download", "Download"}
                                       << QByteArray("NEW-CONTENT") << 1;
        QTest::newRow("resume all") << int(Answer::Resume) << true << QStringList{"Download", "Download"}
                                    << QByteArray("NEW-CONTENT") << 1;
        QTest::newRow("cancel") << int(Answer::Cancel) << false << QStringList{} << QByteArray("OLD") << 2;
        // With "all", the one Cancel also covers two.txt: one prompt, no rows. Cancelled items get
        // no row at all, unlike failed ones.
        QTest::newRow("cancel all") << int(Answer::Cancel) << true << QStringList{} << QByteArray("OLD") << 1;
    }
    // Two existing local targets, shorter than the server's files; one scripted answer.
    void existsPrompt()
    {
        QFETCH(int, kind);
        QFETCH(bool, all);
        QFETCH(QStringList, statuses);
        QFETCH(QByteArray, second);
        QFETCH(int, prompts);
        Fixture f;
        QVERIFY2(f.login(), qPrintable(f.failure));
        for (const QString& n : QStringList{"one.txt", "two.txt"}) {
            writeFile(f.server.root() + "/" + n, "NEW-CONTENT");
            // For Resume the local bytes must be the true beginning of the server's file. Three
            // bytes "NEW" are there, so the transfer starts at offset 3 and adds "-CONTENT" to
            // make all eleven.
            writeFile(f.local.filePath(n), kind == Answer::Resume ? "NEW" : "OLD");
        }
        f.prompt.answers << Answer{Answer::Kind(kind), all};
        f.run().download({Fixture::file("one.txt", "/", 11), Fixture::file("two.txt", "/", 11)}, f.local.path());
        QCOMPARE(f.prompt.messages.size(), prompts);
        // The numbers in brackets are the sizes of the local file and of the server's file, 3 and
        // 11 bytes.
        QCOMPARE(f.prompt.messages[0], QString("Overwrite %1/one.txt(3) with /one.txt(11)").arg(f.local.path()));
        QCOMPARE(f.rows.statuses(), statuses);
        QCOMPARE(readFile(f.local.filePath("two.txt")), second);
        if (kind != Answer::Cancel)
            QCOMPARE(readFile(f.local.filePath("one.txt")), QByteArray("NEW-CONTENT"));
        // The next run starts afresh.
        f.prompt.answers << Answer{Answer::Overwrite, false};
        // The settings object is the same one as before. If "apply to all" lived on from the first
        // run, the "cancel all" row would be skipped here without a prompt and no "Download" row
        // would come.
        f.rows.rows.clear();
        f.run().download({Fixture::file("one.txt", "/", 11)}, f.local.path());
        QCOMPARE(f.rows.statuses(), QStringList{"Download"});
    }

    // A target matched only without case: asked, but never resumed from the other file's size.
    void caseOnlyMatchOffersNoResume()
    {
        Fixture f;
        QVERIFY2(f.login(), qPrintable(f.failure));
        writeFile(f.server.root() + "/A.TXT", "abc");
        // The two files have nothing in common but the name without case. Resuming from the 3
        // bytes of A.TXT would send only "3456789" and leave a.txt on the server without its
        // beginning.
        writeFile(f.local.filePath("a.txt"), "0123456789");
        f.prompt.answers << Answer{Answer::Overwrite, false};
        f.run().upload({Fixture::file("a.txt", f.local.path(), 10)}, "/");
        QCOMPARE(f.prompt.resumeOffered, QList<bool>{false});
        QCOMPARE(readFile(f.server.root() + "/a.txt"), QByteArray("0123456789"));
        QCOMPARE(readFile(f.server.root() + "/A.TXT"), QByteArray("abc"));
    }

    // A dropped download is an Error with the partial file kept; Resume then finishes it.
    void droppedDownloadResumes()
    {
        Fixture f({"--drop-after", "200000"});
        QVERIFY2(f.login(), qPrintable(f.failure));
        QByteArray payload(600000, 'x');
        // The bytes repeat only after 256 positions, because 7 and 256 share no factor. A resume
        // that continued at a wrong offset would show in the final comparison unless it was off by
        // a multiple of 256.
        for (int i = 0; i < payload.size(); ++i)
            payload[i] = char(i * 7);
        writeFile(f.server.root() + "/big.bin", payload);
        f.run().download({Fixture::file("big.bin", "/", payload.size())}, f.local.path());
        QCOMPARE(f.rows.statuses(), QStringList{"Error"});
        QVERIFY2(f.log.contains(" of 600000 bytes"), qPrintable(f.log));
        const qint64 partial = QFileInfo(f.local.filePath("big.bin")).size();
        // Only a range is checked, since how much arrives before the connection drops is not fixed
        // to the byte.
        QVERIFY(partial > 0 && partial < payload.size());
        f.prompt.answers << Answer{Answer::Resume, false};
        f.run().download({Fixture::file("big.bin", "/", payload.size())}, f.local.path());
        // The same server now lets the rest through, so the drop does not hit the second transfer.
        // The first row is still there because both runs share the recorder.
        QCOMPARE(f.rows.statuses(), QStringList({"Error", "Download"}));
        QCOMPARE(readFile(f.local.filePath("big.bin")), payload);
    }

    // An Overwrite that fails leaves the old file whole.
    void failedOverwriteKeepsTheOriginal()
    {
        Fixture f({"--drop-after", "1000"});
        QVERIFY2(f.login(), qPrintable(f.failure));
        writeFile(f.server.root() + "/page.html", QByteArray(50000, 'n'));
        writeFile(f.local.filePath("page.html"), "original");
        f.prompt.answers << Answer{Answer::Overwrite, false};
        f.run().download({Fixture::file("page.html", "/", 50000)}, f.local.path());
        QCOMPARE(f.rows.statuses(), QStringList{"Error"});
        // A new file that breaks off stays in part, to be resumed later. Here a file was already
        // there, so the incoming bytes must be kept away from it until they are complete.
        QCOMPARE(readFile(f.local.filePath("page.html")), QByteArray("original"));
    }

    // An Overwrite puts the new bytes in place with the old file's mode and leaves no temporary.
    void overwriteKeepsTheMode()
    {
        Fixture f;
        QVERIFY2(f.login(), qPrintable(f.failure));
        writeFile(f.server.root() + "/page.html", "NEW");
        writeFile(f.local.filePath("page.html"), "old");
        const QByteArray native = QFile::encodeName(f.local.filePath("page.html"));
        // The mode 0640 differs from the 0644 a new file gets under the common umask 022, so a
        // replacement that did not copy the old mode would be caught.
        QCOMPARE(::chmod(native.constData(), 0640), 0);
        f.prompt.answers << Answer{Answer::Overwrite, false};
        f.run().download({Fixture::file("page.html", "/", 3)}, f.local.path());
        QCOMPARE(f.rows.statuses(), QStringList{"Download"});
        QCOMPARE(readFile(f.local.filePath("page.html")), QByteArray("NEW"));
        struct stat st {};
        QCOMPARE(::stat(native.constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
        QCOMPARE(QDir(f.local.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"page.html"});
    }

    void plantedLinkIsNeverWrittenThrough_data()
    {
        QTest::addColumn<bool>("folder");      // page.html comes with a folder download of site
        QTest::addColumn<bool>("oldFile");     // page.html is there before
        QTest::addColumn<QString>("planted");  // the name of a link to a file of the user's, beside page.html
        QTest::addColumn<bool>("named");       // the partial file gets a name of its own
        QTest::addColumn<QString>("status");
        // The fixed name a staged download may use beside its target, and so the place where a
        // link could be waiting for it.
        const QString part = ".page.html.velmorane-part";
        // A link at the partial name does not stop the download, it is merely not used. A link at
        // page.html itself ends in "Error", as nothing may replace or follow it.
        QTest::newRow("new file, link at the partial name") << false << false << part << false << "Download";
        QTest::newRow("overwrite, link at the partial name") << false << true << part << false << "Download";
        QTest::newRow("overwrite, named partial") << false << true << part << true << "Download";
        QTest::newRow("new file, link at its name") << false << false << "page.html" << false << "Error";
        QTest::newRow("folder, new file, link at the partial name") << true << false << part << false << "Download";
        QTest::newRow("folder, new file, named partial") << true << false << part << true << "Download";
        QTest::newRow("folder, overwrite, link at the partial name") << true << true << part << false << "Download";
        QTest::newRow("folder, overwrite, named partial") << true << true << part << true << "Download";
        QTest::newRow("folder, link at the file's name") << true << false << "page.html" << false << "Error";
    }
    // Another user who may write the folder plants links where the download writes.
    void plantedLinkIsNeverWrittenThrough()
    {
        QFETCH(bool, folder);
        QFETCH(bool, oldFile);
        QFETCH(QString, planted);
        QFETCH(bool, named);
        QFETCH(QString, status);
        // Created before the run starts, so the download picks the kind of partial file the row
        // asks for.
        NamedPartials seam(named);
        Fixture f;
        QVERIFY2(f.login(), qPrintable(f.failure));
        Victim victim;
        QDir(f.server.root()).mkdir("site");
        writeFile(f.server.root() + (folder ? "/site/page.html" : "/page.html"), "NEW-CONTENT");
        const QString here = folder ? f.local.filePath("site") : f.local.path();
        QDir().mkpath(here);
        if (oldFile) {
            writeFile(here + "/page.html", "old");
            QCOMPARE(::chmod(QFile::encodeName(here + "/page.html").constData(), 0640), 0);
        }
        QVERIFY(QFile::link(victim.path, here + "/" + planted));
        f.prompt.answers << Answer{Answer::Overwrite, false};
        const TransferItem item = folder ? TransferItem{"site", "/", "FolderClose", "", 1} : Fixture::file("page.html", "/", 11);
        f.run().download({item}, f.local.path());
        QCOMPARE(f.rows.statuses(), QStringList{status});
        QVERIFY(victim.untouched());
        if (status == "Error") {
            // The link must still be there as a link, and the log must name it exactly once. The
            // content checks below would follow it, so the test ends here.
            QVERIFY(QFileInfo(here + "/page.html").isSymLink());
            QCOMPARE(f.logLines(here + "/page.html: a link, left alone").size(), 1);
            return;
        }
        QCOMPARE(readFile(here + "/page.html"), QByteArray("NEW-CONTENT"));
        // The umask can only be read by setting it, so it is set to 0 and put back at once, before
        // any file is made.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        struct stat st {};
        // lstat looks at the name itself. Had page.html become a link, stat would report the mode
        // of the file behind it and hide that.
        QCOMPARE(::lstat(QFile::encodeName(here + "/page.html").constData(), &st), 0);
        // A replaced file keeps its 0640. A new one gets what an ordinary create would give, for
        // example 0666 with umask 022 makes 0644.
        QCOMPARE(st.st_mode & 07777, oldFile ? mode_t(0640) : (0666 & ~mask));
        // The planted link is still there and no partial file is left beside it.
        QCOMPARE(f.localNames(folder ? "site" : ""), QStringList({planted, "page.html"}));
    }

    void resumeLeavesOtherFilesAlone_data()
    {
        QTest::addColumn<bool>("foreign");
        QTest::newRow("a second name of another file") << false;
        QTest::newRow("a file of another user") << true;
    }
    // A resume appends to the user's own file only.
    void resumeLeavesOtherFilesAlone()
    {
        QFETCH(bool, foreign);
        if (foreign && ::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        Fixture f;
        QVERIFY2(f.login(), qPrintable(f.failure));
        Victim victim;
        // The server's file begins with the same six bytes as the local one, so the sizes and the
        // content fit a resume. If it went ahead, "-AND-MORE" would be added and the comparison
        // would fail.
        writeFile(f.server.root() + "/page.html", "SECRET-AND-MORE");
        const QString target = f.local.filePath("page.html");
        if (foreign) {
            writeFile(target, "SECRET");
            const QByteArray native = QFile::encodeName(target);
            QCOMPARE(::chown(native.constData(), 65534, 65534), 0);
            // Everyone may write to the file, so the refusal must come from its owner and not from
            // a lack of permission.
            QCOMPARE(::chmod(native.constData(), 0666), 0);
        } else {
            // Both names share one inode, so bytes appended to page.html would also appear in the
            // victim file.
            QCOMPARE(::link(QFile::encodeName(victim.path).constData(), QFile::encodeName(target).constData()), 0);
        }
        f.prompt.answers << Answer{Answer::Resume, false};
        f.run().download({Fixture::file("page.html", "/", 15)}, f.local.path());
        // Resume is offered here all the same. The file is turned down later, once the answer is
        // in, which is why the result is an "Error" row and not a missing choice.
        QCOMPARE(f.prompt.resumeOffered, QList<bool>{true});
        QCOMPARE(f.rows.statuses(), QStringList{"Error"});
        QCOMPARE(readFile(target), QByteArray("SECRET"));
        QVERIFY(victim.untouched());
        // The two reasons are worded differently, but both start with "a" after the path and say
        // "left alone". Counting each part once covers both rows of the data.
        QCOMPARE(f.logLines(target + ": a ").size(), 1);
        QCOMPARE(f.logLines("left alone").size(), 1);
    }

    void shortTransferNeverReplacesAFile_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("oldFiles");
        // The server gives no size and ends each file one byte early, so 19 of the 20 bytes
        // arrive. The last row leaves the size in, to show that both ways of noticing the loss
        // give the same result.
        const QStringList noSize{"--no-size", "--short-retr", "1"};
        QTest::newRow("file, no size") << noSize << false << true;
        QTest::newRow("folder, no size") << noSize << true << true;
        QTest::newRow("folder, new files, no size") << noSize << true << false;
        QTest::newRow("folder, size given") << QStringList{"--short-retr", "1"} << true << true;
    }
    // A server that ends a file early: each file has its own line naming it, no file is replaced
    // and no new one appears.
    void shortTransferNeverReplacesAFile()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, folder);
        QFETCH(bool, oldFiles);
        Fixture f(options);
        QVERIFY2(f.login(), qPrintable(f.failure));
        const QStringList names = folder ? QStringList{"a.js", "c.js"} : QStringList{"a.js"};
        QDir(f.server.root()).mkdir("site");
        const QString here = folder ? f.local.filePath("site") : f.local.path();
        QDir().mkpath(here);
        for (const QString& n : names) {
            writeFile(f.server.root() + (folder ? "/site/" : "/") + n, "0123456789ABCDEFGHIJ");
            if (oldFiles)
                writeFile(here + "/" + n, "old");
        }
        // Given with "all", so one answer is enough however many files the folder holds.
        f.prompt.answers << Answer{Answer::Overwrite, true};
        const TransferItem item = folder ? TransferItem{"site", "/", "FolderClose", "", 1} : Fixture::file("a.js", "/", 20);
        f.run().download({item}, f.local.path());
        // A folder has one row even when both of its files fail, so only the log can tell which
        // files are meant.
        QCOMPARE(f.rows.statuses(), QStringList{"Error"});
        QCOMPARE(f.localNames(folder ? "site" : ""), oldFiles ? names : QStringList{});
        for (const QString& n : names) {
            if (oldFiles)
                QCOMPARE(readFile(here + "/" + n), QByteArray("old"));
            const QStringList lines = f.logLines(here + "/" + n + ": not downloaded (19 of 20 bytes)");
            QVERIFY2(lines.size() == 1, qPrintable(f.log));
            // The word "incomplete" is expected only where the server would not tell the size. The
            // note about the old file must appear just when there was one.
            QCOMPARE(lines[0].contains("incomplete"), options.contains("--no-size"));
            QCOMPARE(lines[0].endsWith("; the old file is unchanged"), oldFiles);
        }
        // The user is told of the target name. The name of a partial file must not turn up in the
        // log.
        QVERIFY2(!f.log.contains(".velmorane-"), qPrintable(f.log));
    }

    void staleOwnPartialsGo_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("file") << false;
        QTest::newRow("folder") << true;
    }
    // Partial files that a killed download left beside its target go with the next download;
    // whatever else is at such a name stays.
    void staleOwnPartialsGo()
    {
        QFETCH(bool, folder);
        Fixture f;
        QVERIFY2(f.login(), qPrintable(f.failure));
        Victim victim;
        QDir(f.server.root()).mkdir("site");
        writeFile(f.server.root() + (folder ? "/site/page.html" : "/page.html"), "NEW");
        const QString here = folder ? f.local.filePath("site") : f.local.path();
        QDir().mkpath(here);
        writeFile(here + "/page.html", "old");
        // Partial files come in two forms, one with six varying characters at the end and one with
        // the fixed ending "part". Both are to be cleared away when they belong to this target and
        // this user.
        writeFile(here + "/.page.html.velmorane-Ab12Cd", "stale");
        writeFile(here + "/.page.html.velmorane-part", "stale");
        writeFile(here + "/.other.html.velmorane-Ab12Cd", "not this file's");
        // This link has the name of a partial file but was not made by a download. It must stay,
        // and the file behind it must not be touched.
        QVERIFY(QFile::link(victim.path, here + "/.page.html.velmorane-Zz99Zz"));
        // Listed in the order localNames() returns. With root, the file of user 65534 is added at
        // index 1, because "Xy34Wv" sorts after the name with "other" and before "Zz99Zz".
        QStringList kept{".other.html.velmorane-Ab12Cd", ".page.html.velmorane-Zz99Zz", "page.html"};
        if (::geteuid() == 0) {
            writeFile(here + "/.page.html.velmorane-Xy34Wv", "theirs");
            QCOMPARE(::chown(QFile::encodeName(here + "/.page.html.velmorane-Xy34Wv").constData(), 65534, 65534), 0);
            kept.insert(1, ".page.html.velmorane-Xy34Wv");
        }
        f.prompt.answers << Answer{Answer::Overwrite, false};
        const TransferItem item = folder ? TransferItem{"site", "/", "FolderClose", "", 1} : Fixture::file("page.html", "/", 3);
        f.run().download({item}, f.local.path());
        QCOMPARE(f.rows.statuses(), QStringList{"Download"});
        QCOMPARE(readFile(here + "/page.html"), QByteArray("NEW"));
        QCOMPARE(f.localNames(folder ? "site" : ""), kept);
        QVERIFY(victim.untouched());
    }

    // A refusal says what happened with no byte count, which would only read "(0 of 0 bytes)";
    // a transfer that broke on the way says how far it came.
    void refusalsSayNoByteCount_data()
    {
        QTest::addColumn<bool>("upload");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("count");   // what the log line holds, or nothing of bytes
        // The server refuses names that contain either text, so STOR fails under a temporary name
        // as well as under empty.html itself.
        const QStringList refuse{"--refuse-stor", ".velmorane-", "--refuse-stor", "empty"};
        QTest::newRow("upload refused") << true << refuse << QString();
        QTest::newRow("download of a missing file") << false << QStringList() << QString();
        QTest::newRow("upload dropped") << true << QStringList{"--drop-after", "1000"} << " of 50000 bytes)";
        QTest::newRow("download dropped") << false << QStringList{"--drop-after", "1000"} << " of 50000 bytes)";
    }
    void refusalsSayNoByteCount()
    {
        QFETCH(bool, upload);
        QFETCH(QStringList, options);
        QFETCH(QString, count);
        Fixture f(options);
        QVERIFY2(f.login(), qPrintable(f.failure));
        // Rows without a byte count use an empty file, the case in which a count would read "(0 of
        // 0 bytes)". Dropped transfers need a file longer than the 1000 bytes the server lets
        // through.
        const QString name = count.isEmpty() ? "empty.html" : "full.html";
        const QByteArray bytes = count.isEmpty() ? QByteArray() : QByteArray(50000, 'x');
        if (upload) {
            writeFile(f.local.filePath(name), bytes);
            f.run().upload({Fixture::file(name, f.local.path(), bytes.size())}, "/");
        } else {
            // For the missing file bytes is empty, so nothing is put on the server and the
            // download asks for a name that is not there.
            if (!bytes.isEmpty())
                writeFile(f.server.root() + "/" + name, bytes);
            f.run().download({Fixture::file(name, "/", bytes.size())}, f.local.path());
        }
        QCOMPARE(f.rows.statuses(), QStringList{upload ? "Upload Denied" : "Error"});
        // runLog leaves out the engine's lines, so exactly one line must remain for the one failed
        // item.
        const QStringList failures = f.runLog.split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(failures.size(), 1);
        if (count.isEmpty())
            QVERIFY2(!failures.first().contains("bytes)"), qPrintable(failures.first()));
        else
            QVERIFY2(failures.first().contains(count), qPrintable(failures.first()));
    }

    // A download that cannot take the old one's place says why and leaves what was there.
    void failedReplaceSaysWhy()
    {
        Fixture f;
        QVERIFY2(f.login(), qPrintable(f.failure));
        writeFile(f.server.root() + "/page.html", "NEW");
        // A folder stands where the file should go, and it is not empty, so nothing could simply
        // take its place. No answer is scripted: a cancelled prompt would have left no row, while
        // here an "Error" row is expected.
        QDir(f.local.path()).mkpath("page.html");
        writeFile(f.local.filePath("page.html/keep.txt"), "keep");
        f.run().download({Fixture::file("page.html", "/", 3)}, f.local.path());
        QCOMPARE(f.rows.statuses(), QStringList{"Error"});
        QVERIFY2(f.log.contains(QString::fromLocal8Bit(std::strerror(EISDIR))), qPrintable(f.log));
        QCOMPARE(readFile(f.local.filePath("page.html/keep.txt")), QByteArray("keep"));
        QCOMPARE(QDir(f.local.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"page.html"});
    }

    // A folder download that breaks leaves an existing file in it whole; the next run replaces it.
    void brokenFolderDownloadKeepsTheOldFile()
    {
        Fixture f({"--drop-after", "1000"});
        QVERIFY2(f.login(), qPrintable(f.failure));
        QDir(f.server.root()).mkdir("site");
        writeFile(f.server.root() + "/site/page.html", QByteArray(50000, 'n'));
        QDir(f.local.path()).mkdir("site");
        writeFile(f.local.filePath("site/page.html"), "original");
        const TransferItem site{"site", "/", "FolderClose", "", 1};
        f.prompt.answers << Answer{Answer::Overwrite, false};
        f.run().download({site}, f.local.path());
        QCOMPARE(f.rows.statuses(), QStringList{"Error"});
        QCOMPARE(readFile(f.local.filePath("site/page.html")), QByteArray("original"));
        // The partial file of the broken transfer must be gone as well, not only kept out of
        // page.html.
        QCOMPARE(QDir(f.local.filePath("site")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"page.html"});
        // Each run needs an answer of its own, since the first was used up. The server drops only
        // the earlier transfer, so this one brings all 50000 bytes and replaces the file.
        f.prompt.answers << Answer{Answer::Overwrite, false};
        f.run().download({site}, f.local.path());
        QCOMPARE(f.rows.statuses(), QStringList({"Error", "Download"}));
        QCOMPARE(readFile(f.local.filePath("site/page.html")), QByteArray(50000, 'n'));
        QCOMPARE(QDir(f.local.filePath("site")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"page.html"});
    }

    void folderDownloadLeavesNoEmptyFolderOfItsOwn_data()
    {
        QTest::addColumn<bool>("onServer");
        QTest::addColumn<bool>("localBefore");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("localAfter");
        // A folder that the run itself made goes again when the server's folder cannot be listed.
        // One that was there before stays, though it is just as empty.
        QTest::newRow("listing fails, folder new") << false << false << "Error" << false;
        QTest::newRow("listing fails, folder there before") << false << true << "Error" << true;
        // The listing works and has no entries, so the new empty folder is the correct result and
        // must not be removed as a leftover.
        QTest::newRow("empty server folder is mirrored") << true << false << "Download" << true;
    }
    void folderDownloadLeavesNoEmptyFolderOfItsOwn()
    {
        QFETCH(bool, onServer);
        QFETCH(bool, localBefore);
        QFETCH(QString, status);
        QFETCH(bool, localAfter);
        Fixture f;
        QVERIFY2(f.login(), qPrintable(f.failure));
        if (onServer)
            QDir(f.server.root()).mkdir("site");
        if (localBefore)
            QDir(f.local.path()).mkdir("site");
        f.prompt.answers << Answer{Answer::Overwrite, false};
        f.run().download({{"site", "/", "FolderClose", "", 1}}, f.local.path());
        QCOMPARE(f.rows.statuses(), QStringList{status});
        QCOMPARE(QFileInfo(f.local.filePath("site")).isDir(), localAfter);
    }

    void remoteTreeWithStuckFolder()
    {
        Fixture f({"--refuse-rmd", "stuck"});
        QVERIFY2(f.login(), qPrintable(f.failure));
        // The refused RMD hits only the folder "stuck". What lies in it, and the folder beside it,
        // can still be deleted, and the test expects the walk to go on and do so.
        QDir(f.server.root()).mkpath("tree/stuck/deeper");
        QDir(f.server.root()).mkpath("tree/gone");
        writeFile(f.server.root() + "/tree/stuck/x.txt", "x");
        writeFile(f.server.root() + "/tree/gone/y.txt", "y");
        writeFile(f.server.root() + "/plain.txt", "p");
        DeleteRun run(&f.client, f.s, f.rows, f.hooks());
        // Three items are passed but two rows are expected: the "Cdup" entry is passed over
        // without a row. The result names only items that are wholly gone, so "tree" is not in it.
        const QStringList deleted = run.deleteRemote({{"", "/", "Cdup", "", 1}, {"tree", "/", "FolderClose", "", 2},
                                                      Fixture::file("plain.txt", "/", 1)});
        QCOMPARE(f.rows.statuses(), QStringList({"Delete Denied", "Delete"}));
        QCOMPARE(deleted, QStringList{"plain.txt"});
        QVERIFY(QFileInfo(f.server.root() + "/tree/stuck").isDir());
        QVERIFY(!QFileInfo::exists(f.server.root() + "/tree/gone"));
        QVERIFY(!QFileInfo::exists(f.server.root() + "/tree/stuck/x.txt"));
        // The refused folder is tried once and not again. The line break in the search text keeps
        // a command for /tree/stuck/deeper from being counted.
        QCOMPARE(f.server.commandLog().count("RMD /tree/stuck\n"), 1);
    }

    void localDeleteNeverFollowsALink()
    {
        Fixture f;
        QTemporaryDir outside;
        writeFile(outside.filePath("sentinel"), "keep");
        QDir(f.local.path()).mkpath("site/sub");
        writeFile(f.local.filePath("site/sub/a.txt"), "a");
        QVERIFY(QFile::link(outside.path(), f.local.filePath("site/sub/out")));
        QVERIFY(QFile::link(outside.path(), f.local.filePath("toplink")));
        // Deleting local files needs no connection, so the client is null and the test does not
        // log in.
        DeleteRun run(nullptr, f.s, f.rows, f.hooks());
        // toplink is passed as a folder although it is a link to one. Only the link may be
        // removed, as with the link "out" that the walk meets inside site/sub.
        run.deleteLocal({{"site", f.local.path(), "FolderClose", "", 1}, {"toplink", f.local.path(), "FolderClose", "", 2}});
        QCOMPARE(f.rows.statuses(), QStringList({"Delete", "Delete"}));
        QVERIFY(!QFileInfo::exists(f.local.filePath("site")));
        QVERIFY(!QFileInfo(f.local.filePath("toplink")).isSymLink());
        QCOMPARE(readFile(outside.filePath("sentinel")), QByteArray("keep"));
    }

    void swappedFolderIsNeverFollowed_data()
    {
        QTest::addColumn<bool>("window");   // through the transfer window, else the engine alone
        QTest::addColumn<QString>("swap");  // the local folder another user swaps for a link
        QTest::addColumn<bool>("atStart");  // the link is there before the run, else it comes as the server lists the folder
        // Three kinds of swap, each tried through a TransferRun and through the client alone, give
        // six rows. Both ways have to hold the folder open and not look it up again by its path.
        for (const bool window : {true, false}) {
            const QString via = window ? "window, " : "engine, ";
            QTest::newRow(qPrintable(via + "top folder, link before")) << window << "site" << true;
            QTest::newRow(qPrintable(via + "top folder swapped")) << window << "site" << false;
            QTest::newRow(qPrintable(via + "subfolder swapped")) << window << "site/sub" << false;
        }
    }
    // Another user who may write the download folder swaps a folder the walk made for a link to
    // a private folder of the user's: nothing is written there, and the run says so.
    void swappedFolderIsNeverFollowed()
    {
        QFETCH(bool, window);
        QFETCH(QString, swap);
        QFETCH(bool, atStart);
        QTemporaryDir outer;
        const QString local = outer.filePath("D");
        const QString priv = outer.filePath("priv");
        QDir().mkpath(local);
        QDir().mkpath(priv);
        writeFile(priv + "/page.html", "SECRET");
        const QString folder = local + "/" + swap;
        // The real folder is moved aside and a link to priv takes its name. Code that went back to
        // the path would write into priv, while an open descriptor stays with the folder that was
        // moved.
        const QString swapIt = QString("mv '%1' '%1.moved' && ln -s '%2' '%1'").arg(folder, priv);
        QStringList options;
        // The server runs the command just before it answers LIST for that folder. Only the last
        // part of the path is used, so "site/sub" becomes "LIST:sub=" followed by the command.
        if (!atStart)
            options << "--before" << "LIST:" + QFileInfo(swap).fileName() + "=" + swapIt;
        Fixture f(options);
        QVERIFY2(f.login(), qPrintable(f.failure));
        QDir(f.server.root()).mkpath("site/sub");
        writeFile(f.server.root() + "/site/page.html", "NEW");
        writeFile(f.server.root() + "/site/sub/page.html", "NEW");
        if (atStart)
            QVERIFY(QFile::link(priv, folder));
        else if (!window)
            QDir().mkdir(local + "/site");   // as the window would have made it
        bool ok = false;
        if (window) {
            f.prompt.answers << Answer{Answer::Overwrite, false};
            f.run().download({{"site", "/", "FolderClose", "", 1}}, local);
            ok = f.rows.statuses() == QStringList{"Download"};
        } else {
            // The engine is given the local folder directly. There is no prompt and no row here,
            // so success is read from its result.
            ok = f.client.retrieveFolder("/site", local + "/site").ok();
        }
        // The private file has the same name as the downloaded one, so a write through the link
        // would replace it. The listing then shows that nothing was added beside it.
        QCOMPARE(readFile(priv + "/page.html"), QByteArray("SECRET"));
        QCOMPARE(QDir(priv).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"page.html"});
        QVERIFY(!ok);
        QVERIFY(QFileInfo(folder).isSymLink());
        // A link found at the start and one that came during the walk have different messages, and
        // each must be logged once.
        const QString line = folder + (atStart ? ": a link, left alone" : ": another file took its place");
        QVERIFY2(f.logLines(line).size() == 1, qPrintable(f.log));
        if (!atStart) {   // the files went into the folder held, where it was moved to
            QVERIFY(f.logLines(line)[0].endsWith("; what was downloaded is in " + folder + ".moved"));
            QCOMPARE(readFile(folder + ".moved/page.html"), QByteArray("NEW"));
        }
    }

    void swappedTemporaryIsNotADownload_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("file") << false;
        QTest::newRow("folder") << true;
    }
    // Another user puts a file of theirs at the download's temporary name just before it takes
    // the target's place: the row does not say "Download".
    void swappedTemporaryIsNotADownload()
    {
        QFETCH(bool, folder);
        // Named partials are needed here: without a name in the folder, there would be no
        // temporary file for the command to replace.
        NamedPartials seam(true);
        QTemporaryDir theirs;
        writeFile(theirs.filePath("evil"), "EVIL");
        QTemporaryDir dest;
        const QString here = folder ? dest.filePath("site") : dest.path();
        // The copy is made under another name and then moved over the temporary file, which puts a
        // different inode there. Copying straight onto it would only change the bytes of the file
        // the download holds open. Six question marks match the varying end of the name.
        const QString plant = QString("for t in '%1'/.page.html.velmorane-??????; do cp '%2' \"$t.x\" && mv -f \"$t.x\" \"$t\"; done")
                                  .arg(here, theirs.filePath("evil"));
        // The command runs before RETR is answered, so the temporary file must already exist by
        // then. The paths are worked out above because the server takes its options only at
        // construction.
        Fixture f({"--before", "RETR:page.html=" + plant});
        QVERIFY2(f.login(), qPrintable(f.failure));
        QDir(f.server.root()).mkdir("site");
        writeFile(f.server.root() + (folder ? "/site/page.html" : "/page.html"), "NEW-CONTENT");
        QDir().mkpath(here);
        writeFile(here + "/page.html", "old");
        f.prompt.answers << Answer{Answer::Overwrite, false};
        const TransferItem item = folder ? TransferItem{"site", "/", "FolderClose", "", 1} : Fixture::file("page.html", "/", 11);
        f.run().download({item}, dest.path());
        QCOMPARE(f.rows.statuses(), QStringList{"Error"});
        // The log names the target and gives the swap as the reason, for a single file as well as
        // for one inside a folder.
        const QStringList lines = f.logLines(here + "/page.html: not downloaded");
        QVERIFY2(lines.size() == 1 && lines[0].endsWith("another file took its place"), qPrintable(f.log));
    }

    void uploadLeavesOtherUsersLinksAlone_data()
    {
        QTest::addColumn<bool>("foreign");   // the link belongs to another user
        QTest::addColumn<bool>("toFolder");  // it leads to a folder, else to a file
        QTest::addColumn<QString>("item");   // the item uploaded: the folder "site", or the link itself
        QTest::addColumn<QString>("status");
        QTest::newRow("own link to a file") << false << false << "site" << "Upload";
        QTest::newRow("another user's link to a file") << true << false << "site" << "Upload Denied";
        QTest::newRow("another user's link to a folder") << true << true << "site" << "Upload Denied";
        // An empty item means that "site" itself is the link. In the other rows the link is
        // notes.html inside a real folder.
        QTest::newRow("the folder is another user's link") << true << true << "" << "Upload Denied";
        QTest::newRow("the link uploaded alone") << true << false << "notes.html" << "Upload Denied";
        QTest::newRow("the user's own link uploaded alone") << false << false << "notes.html" << "Upload";
    }
    // Another user plants links in a folder the user uploads: the user's private files stay home.
    void uploadLeavesOtherUsersLinksAlone()
    {
        QFETCH(bool, foreign);
        QFETCH(bool, toFolder);
        QFETCH(QString, item);
        QFETCH(QString, status);
        if (foreign && ::geteuid() != 0)
            QSKIP("a link of another user needs root");
        Fixture f;
        QVERIFY2(f.login(), qPrintable(f.failure));
        Victim victim;
        QDir(f.local.path()).mkpath("site");
        writeFile(f.local.filePath("site/a.html"), "a");
        const QString link = item.isEmpty() ? f.local.filePath("site") : f.local.filePath("site/notes.html");
        if (item.isEmpty()) {
            // The real folder is moved away so that its name is free for the link. The victim's
            // folder gets an a.html too, so following the link would have something to send.
            QDir(f.local.path()).rename("site", "real");
            writeFile(victim.dir.filePath("a.html"), "PRIVATE");
        }
        QVERIFY(QFile::link(toFolder ? victim.dir.path() : victim.path, link));
        // lchown changes the link and not the file it leads to. The private file stays the user's
        // own and readable, so the owner of the link is the only ground for refusing.
        if (foreign)
            QCOMPARE(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
        if (item == "notes.html") {
            QDir(f.server.root()).mkdir("site");
            f.run().upload({Fixture::file(item, f.local.filePath("site"), 6)}, "/site");
        } else {
            f.run().upload({{"site", f.local.path(), "FolderClose", "", 1}}, "/");
        }
        QCOMPARE(f.rows.statuses(), QStringList{status});
        const QStringList sent = QDir(f.server.root() + "/site").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // An own link sends its file, alone or with the folder. With another user's link inside
        // the folder, a.html still goes although the row says "Upload Denied"; a foreign link
        // passed as the item itself sends nothing.
        const QStringList expected = !foreign ? (item == "notes.html" ? QStringList{"notes.html"} : QStringList{"a.html", "notes.html"})
                                   : item == "site"     ? QStringList{"a.html"}
                                                        : QStringList{};
        QCOMPARE(sent, expected);
        if (!foreign)
            QCOMPARE(readFile(f.server.root() + "/site/notes.html"), QByteArray("SECRET"));
        // A whole file sent says nothing of a short upload.
        QCOMPARE(f.logLines("incomplete").size(), 0);
        QCOMPARE(f.logLines(link + ": a link of another user (nobody), left alone").size(), foreign ? 1 : 0);
    }

    void localFolderOfAnotherUserIsNeverFollowed_data()
    {
        QTest::addColumn<bool>("upload");
        QTest::addColumn<bool>("folder");  // a folder is transferred, else a file
        QTest::addColumn<bool>("above");   // the link is a folder above the window's local folder
        // Two directions, file or folder, and the link at the local folder or one level above make
        // eight rows.
        for (const bool upload : {false, true})
            for (const bool folder : {false, true})
                for (const bool above : {false, true})
                    QTest::newRow(qPrintable(QString("%1 %2%3").arg(upload ? "upload" : "download", folder ? "folder" : "file",
                                                                      above ? ", link above" : "")))
                        << upload << folder << above;
    }
    // Another user swaps the window's local folder, or one above it, for a link to a private
    // folder of the user's before the run: nothing is written there, and nothing is sent from it.
    void localFolderOfAnotherUserIsNeverFollowed()
    {
        QFETCH(bool, upload);
        QFETCH(bool, folder);
        QFETCH(bool, above);
        if (::geteuid() != 0)
            QSKIP("a link of another user needs root (lchown)");
        Fixture f;
        QVERIFY2(f.login(), qPrintable(f.failure));
        QTemporaryDir outer;
        // Mode 01777 lets others write in the folder and has the sticky bit, as on a shared
        // temporary folder. There another user could really have put such a link.
        QCOMPARE(::chmod(QFile::encodeName(outer.path()).constData(), 01777), 0);
        const QString priv = outer.filePath("home/priv");
        QDir().mkpath(priv + "/sub");
        writeFile(priv + "/page.html", "SECRET");
        writeFile(priv + "/sub/page.html", "SECRET");
        // With the link above, A leads to home and the local folder is A/priv, so its last part is
        // a real folder. Checking only that last part would miss the link.
        const QString link = above ? outer.filePath("A") : outer.filePath("D");
        QVERIFY(QFile::link(above ? outer.filePath("home") : priv, link));
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
        const QString local = above ? link + "/priv" : link;
        QDir(f.server.root()).mkdir("sub");
        writeFile(f.server.root() + "/page.html", "NEW");
        writeFile(f.server.root() + "/sub/page.html", "NEW");
        f.prompt.answers << Answer{Answer::Overwrite, false};
        const TransferItem item = folder ? TransferItem{"sub", upload ? local : "/", "FolderClose", "", 1}
                                         : Fixture::file("page.html", upload ? local : "/", upload ? 6 : 3);
        if (upload) {
            // The server is emptied before an upload, so a page.html found there afterwards can
            // only have been sent by this run.
            QDir(f.server.root()).removeRecursively();
            QDir().mkpath(f.server.root());
            f.run().upload({item}, "/");
        } else {
            f.run().download({item}, local);
        }
        QCOMPARE(f.rows.statuses(), QStringList{upload ? "Upload Denied" : "Error"});
        QCOMPARE(readFile(priv + "/page.html"), QByteArray("SECRET"));
        QCOMPARE(readFile(priv + "/sub/page.html"), QByteArray("SECRET"));
        QCOMPARE(QDir(priv).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"page.html", "sub"}));
        if (upload) {
            QVERIFY(!QFile::exists(f.server.root() + "/page.html"));
            QVERIFY(!QFile::exists(f.server.root() + "/sub/page.html"));
        }
        // The message names the link itself, A or D, and not the local folder that was reached
        // through it. It must come once for the whole run.
        QVERIFY2(f.logLines(link + " is a link of another user (nobody), not followed").size() == 1, qPrintable(f.log));
    }

    void uploadChecksEveryLinkOfAChain_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("alone");   // the file is uploaded alone, else with its folder
        QTest::addColumn<QString>("refusal");   // what the log says of lib.js; empty: it is sent
        for (const bool alone : {false, true}) {
            const QString how = alone ? ", alone" : ", with its folder";
            QTest::newRow(qPrintable("own links all the way" + how)) << "own" << alone << "";
            // The private file belongs to the user in this row and in the one before. What makes
            // the difference is the owner of the second link, which lies between the user's own
            // link and the file.
            QTest::newRow(qPrintable("own link to another user's link" + how))
                << "foreign" << alone << "/share/common/lib.js is a link of another user (nobody), not followed";
            QTest::newRow(qPrintable("another user's file with a second name" + how))
                << "hardlink" << alone << "/site/lib.js: a file with other names (hard links) that belongs to another user (nobody), not sent";
        }
    }
    // site/lib.js is the user's own link to share/common/lib.js, which may be another user's
    // link to a private file; or lib.js is a second name of another user's file.
    void uploadChecksEveryLinkOfAChain()
    {
        QFETCH(QString, setup);
        QFETCH(bool, alone);
        QFETCH(QString, refusal);
        if (::geteuid() != 0)
            QSKIP("a file or link of another user needs root");
        Fixture f;
        QVERIFY2(f.login(), qPrintable(f.failure));
        const QString root = f.local.path();
        QDir(root).mkpath("site");
        QDir(root).mkpath("share/common");
        writeFile(root + "/.private-notes", "PRIVATE");
        if (setup == "hardlink") {
            const QByteArray theirs = QFile::encodeName(root + "/share/theirs.js");
            writeFile(root + "/share/theirs.js", "PRIVATE");
            QCOMPARE(::chown(theirs.constData(), 65534, 65534), 0);
            // A hard link is an ordinary name without an owner of its own, so no link check can
            // catch it. Only the link count and the owner of the file give it away.
            QCOMPARE(::link(theirs.constData(), QFile::encodeName(root + "/site/lib.js").constData()), 0);
        } else {
            QVERIFY(QFile::link(root + "/.private-notes", root + "/share/common/lib.js"));
            if (setup == "foreign")
                QCOMPARE(::lchown(QFile::encodeName(root + "/share/common/lib.js").constData(), 65534, 65534), 0);
            // Relative to the folder site, as links within a project often are. The path leads up
            // and through share/common to a second link, so each step has to be looked at.
            QVERIFY(QFile::link("../share/common/lib.js", root + "/site/lib.js"));
        }
        QDir(f.server.root()).mkdir("site");
        f.prompt.answers << Answer{Answer::Overwrite, false};
        if (alone)
            f.run().upload({Fixture::file("lib.js", root + "/site", 7)}, "/site");
        else
            f.run().upload({{"site", root, "FolderClose", "", 1}}, "/");
        QCOMPARE(f.rows.statuses(), QStringList{refusal.isEmpty() ? "Upload" : "Upload Denied"});
        QCOMPARE(QFile::exists(f.server.root() + "/site/lib.js"), refusal.isEmpty());
        // On refusal the log line starts with the path of lib.js. For the chain it goes on with
        // the full path of the foreign link, so the root folder appears twice; for the hard link
        // it appears once.
        if (refusal.isEmpty())
            QCOMPARE(readFile(f.server.root() + "/site/lib.js"), QByteArray("PRIVATE"));
        else
            QVERIFY2(f.logLines(root + (setup == "hardlink" ? "" : "/site/lib.js: " + root) + refusal).size() == 1, qPrintable(f.log));
    }

    // A server that nests more folders than any site has stops the walk with a clear message
    // before it holds them all.
    void folderWalkIsBounded()
    {
        // Puts the normal bound back when the test ends, also after a failed check, so later
        // folder walks are not cut short.
        struct Bound {
            Bound() { boundFolderNamesForTests(1000); }
            ~Bound() { boundFolderNamesForTests(0); }
        } bound;
        Fixture f;
        QVERIFY2(f.login(), qPrintable(f.failure));
        // Twenty folders, d00 to d19, already exceed the bound of 1000, so it does not count
        // folders one by one.
        for (int i = 0; i < 20; ++i)
            QDir(f.server.root()).mkpath(QString("site/d%1").arg(i, 2, 10, QChar('0')));
        f.prompt.answers << Answer{Answer::Overwrite, false};
        f.run().download({{"site", "/", "FolderClose", "", 1}}, f.local.path());
        QCOMPARE(f.rows.statuses(), QStringList{"Error"});
        QCOMPARE(f.logLines("The download of /site was stopped: it has more folders than any site holds").size(), 1);
        // The walk must stop after the listing of /site itself. A command that names one of the
        // folders inside would mean it had gone on past the bound.
        QVERIFY2(!f.server.commandLog().contains("/site/d"), qPrintable(f.server.commandLog()));
    }

    // Abort during a folder or a file ends the whole run: the transfer stops, the item in flight
    // and the items not yet reached get a row that says so and are not transferred; the next
    // run works.
    void abortEndsTheQueue_data()
    {
        QTest::addColumn<bool>("upload");
        QTest::addColumn<bool>("folder");   // the item in flight is a folder, else a file
        QTest::newRow("download, folder") << false << true;
        QTest::newRow("upload, folder") << true << true;
        QTest::newRow("download, file") << false << false;
        QTest::newRow("upload, file") << true << false;
    }
    void abortEndsTheQueue()
    {
        QFETCH(bool, upload);
        QFETCH(bool, folder);
        QTemporaryDir work;
        const QString marker = work.filePath("in-flight");
        // The server holds f3.txt at its transfer command, and the same marker file sets off the
        // abort below. The abort so meets a transfer under way and does not depend on timing.
        Fixture f({"--before", QString(upload ? "STOR" : "RETR") + ":f3.txt=" + heldUntilActed(marker)});
        QVERIFY2(f.login(), qPrintable(f.failure));
        const QString from = upload ? f.local.path() : f.server.root();
        QVERIFY(QDir(from).mkpath("site"));
        for (int i = 0; i < 8; ++i)
            writeFile(from + QString("/site/f%1.txt").arg(i), "x");
        writeFile(from + "/b.txt", "b");
        // Declared after the Fixture because its callback uses f.client; it is therefore destroyed
        // first.
        const WhenFileAppears abort(marker, [&] { f.client.abort(); });
        const QString dir = upload ? f.local.path() : QString("/");
        // f3.txt is the file in flight in both forms: reached by the folder walk, where other
        // files of the folder are there too, or queued by itself.
        const TransferItem first = folder ? TransferItem{"site", dir, "FolderClose", "", 1}
                                          : Fixture::file("f3.txt", upload ? f.local.filePath("site") : "/site", 1);
        const QList<TransferItem> queue{first, Fixture::file("b.txt", dir, 1)};
        const QString to = upload ? QString("/") : f.local.path();
        upload ? f.run().upload(queue, to) : f.run().download(queue, to);
        // The item in flight and the one not reached both get a row. The extra brackets keep the
        // macro from taking the comma inside the braces as the end of an argument.
        QCOMPARE(f.rows.statuses(), (QStringList{"Aborted", "Aborted"}));
        QVERIFY(f.rows.rows.last().endsWith("b.txt"));
        const QString target = upload ? f.server.root() : f.local.path();
        QVERIFY(!QFileInfo::exists(target + "/b.txt"));
        // Nothing may be left under the target name of the interrupted file, not even an empty
        // one.
        QVERIFY(!QFileInfo::exists(target + (folder ? "/site/f3.txt" : "/f3.txt")));
        f.rows.rows.clear();
        // Runs with the same client and without a new login, so the abort must leave the
        // connection fit for use and must not still be in force.
        upload ? f.run().upload({queue.last()}, to) : f.run().download({queue.last()}, to);
        QCOMPARE(f.rows.statuses(), QStringList{upload ? "Upload" : "Download"});
        QCOMPARE(readFile(target + "/b.txt"), QByteArray("b"));
    }

    // Abort during a delete run deletes nothing more; the items not reached say so.
    void abortEndsADeleteRun()
    {
        QTemporaryDir work;
        const QString marker = work.filePath("in-flight");
        Fixture f({"--before", "DELE:a.txt=" + heldUntilActed(marker)});
        QVERIFY2(f.login(), qPrintable(f.failure));
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            writeFile(f.server.root() + '/' + name, "x");
        const WhenFileAppears abort(marker, [&] { f.client.abort(); });
        DeleteRun run(&f.client, f.s, f.rows, f.hooks());
        run.deleteRemote({Fixture::file("a.txt", "/"), Fixture::file("b.txt", "/"), Fixture::file("c.txt", "/")});
        // a.txt was in flight, so its row says "Aborted" whether or not the server carried out the
        // deletion. For that reason only b.txt and c.txt are looked for on disk.
        QCOMPARE(f.rows.statuses(), (QStringList{"Aborted", "Aborted", "Aborted"}));
        QVERIFY(QFile::exists(f.server.root() + "/b.txt") && QFile::exists(f.server.root() + "/c.txt"));
        // A direct command shows that the session still works after the abort.
        QVERIFY(f.client.deleteFile("/b.txt").ok());
    }
};

// Runs the tests on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestTransferRun)
#include "tst_transferrun.moc"

#include "ftp/client/ftpclient.h"
#include "ftp/deleterun.h"
#include "ftp/ftprules.h"
#include "ftp/modftpglob.h"
#include "ftp/transferrun.h"

#include "ftptestserver.h"

#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using namespace vm::ftp;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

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
        s.XferOverwrite = a.kind == Answer::Overwrite;
    }
};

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

struct Fixture {
    FtpTestServer server;
    FtpClient client;
    modftpglob s;
    ScriptedPrompt prompt;
    Rows rows;
    QString log;
    QTemporaryDir local;

    explicit Fixture(const QStringList& options = {}) : server(options)
    {
        s.FtpHost = "127.0.0.1";
        s.FtpCanResume = true;
        client.setPassive(true);
        client.setTimeout(20000);
    }
    bool login() { return server.ok() && client.login("127.0.0.1", "u", "secret", "", server.port()).ok(); }
    RunHooks hooks()
    {
        RunHooks h;
        h.log = [this](const QString& t) { log += t; };
        return h;
    }
    TransferRun run() { return TransferRun(client, s, prompt, rows, hooks()); }
    static TransferItem file(const QString& name, const QString& dir, qint64 size = 0)
    {
        return {name, dir, IconByExtensionKey(name), QString::number(size), 1};
    }
    static QString IconByExtensionKey(const QString&) { return QStringLiteral("TextFile"); }
};

} // namespace

class TestTransferRun : public QObject {
    Q_OBJECT
private slots:
    void uploadFilesAndFolder()
    {
        Fixture f;
        QVERIFY(f.login());
        QList<TransferItem> queue;
        for (const QString& n : QStringList{"a.html", "b.css", ".htaccess"}) {
            writeFile(f.local.filePath(n), n.toUtf8());
            queue << Fixture::file(n, f.local.path());
        }
        QDir(f.local.path()).mkpath("img/small");
        writeFile(f.local.filePath("img/small/p.png"), "png");
        queue << TransferItem{"img", f.local.path(), "FolderClose", "", 4};
        f.run().upload(queue, "/");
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
        QTest::newRow("overwrite") << int(Answer::Overwrite) << false << QStringList{"Download"} << QByteArray("OLD") << 2;
        QTest::newRow("overwrite all") << int(Answer::Overwrite) << true << QStringList{"Download", "Download"}
                                       << QByteArray("NEW-CONTENT") << 1;
        QTest::newRow("resume all") << int(Answer::Resume) << true << QStringList{"Download", "Download"}
                                    << QByteArray("NEW-CONTENT") << 1;
        QTest::newRow("cancel") << int(Answer::Cancel) << false << QStringList{} << QByteArray("OLD") << 2;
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
        QVERIFY(f.login());
        for (const QString& n : QStringList{"one.txt", "two.txt"}) {
            writeFile(f.server.root() + "/" + n, "NEW-CONTENT");
            writeFile(f.local.filePath(n), kind == Answer::Resume ? "NEW" : "OLD");
        }
        f.prompt.answers << Answer{Answer::Kind(kind), all};
        f.run().download({Fixture::file("one.txt", "/", 11), Fixture::file("two.txt", "/", 11)}, f.local.path());
        QCOMPARE(f.prompt.messages.size(), prompts);
        QCOMPARE(f.prompt.messages[0], QString("Overwrite %1/one.txt(3) with /one.txt(11)").arg(f.local.path()));
        QCOMPARE(f.rows.statuses(), statuses);
        QCOMPARE(readFile(f.local.filePath("two.txt")), second);
        if (kind != Answer::Cancel)
            QCOMPARE(readFile(f.local.filePath("one.txt")), QByteArray("NEW-CONTENT"));
        // The next run starts afresh.
        f.prompt.answers << Answer{Answer::Overwrite, false};
        f.rows.rows.clear();
        f.run().download({Fixture::file("one.txt", "/", 11)}, f.local.path());
        QCOMPARE(f.rows.statuses(), QStringList{"Download"});
    }

    // A target matched only without case: asked, but never resumed from the other file's size.
    void caseOnlyMatchOffersNoResume()
    {
        Fixture f;
        QVERIFY(f.login());
        writeFile(f.server.root() + "/A.TXT", "abc");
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
        QVERIFY(f.login());
        QByteArray payload(600000, 'x');
        for (int i = 0; i < payload.size(); ++i)
            payload[i] = char(i * 7);
        writeFile(f.server.root() + "/big.bin", payload);
        f.run().download({Fixture::file("big.bin", "/", payload.size())}, f.local.path());
        QCOMPARE(f.rows.statuses(), QStringList{"Error"});
        QVERIFY2(f.log.contains(" of 600000 bytes"), qPrintable(f.log));
        const qint64 partial = QFileInfo(f.local.filePath("big.bin")).size();
        QVERIFY(partial > 0 && partial < payload.size());
        f.prompt.answers << Answer{Answer::Resume, false};
        f.run().download({Fixture::file("big.bin", "/", payload.size())}, f.local.path());
        QCOMPARE(f.rows.statuses(), QStringList({"Error", "Download"}));
        QCOMPARE(readFile(f.local.filePath("big.bin")), payload);
    }

    // An Overwrite that fails leaves the old file whole.
    void failedOverwriteKeepsTheOriginal()
    {
        Fixture f({"--drop-after", "1000"});
        QVERIFY(f.login());
        writeFile(f.server.root() + "/page.html", QByteArray(50000, 'n'));
        writeFile(f.local.filePath("page.html"), "original");
        f.prompt.answers << Answer{Answer::Overwrite, false};
        f.run().download({Fixture::file("page.html", "/", 50000)}, f.local.path());
        QCOMPARE(f.rows.statuses(), QStringList{"Error"});
        QCOMPARE(readFile(f.local.filePath("page.html")), QByteArray("original"));
    }

    // An Overwrite puts the new bytes in place with the old file's mode and leaves no temporary.
    void overwriteKeepsTheMode()
    {
        Fixture f;
        QVERIFY(f.login());
        writeFile(f.server.root() + "/page.html", "NEW");
        writeFile(f.local.filePath("page.html"), "old");
        const QByteArray native = QFile::encodeName(f.local.filePath("page.html"));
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

    // A download that cannot take the old one's place says why and leaves what was there.
    void failedReplaceSaysWhy()
    {
        Fixture f;
        QVERIFY(f.login());
        writeFile(f.server.root() + "/page.html", "NEW");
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
        QVERIFY(f.login());
        QDir(f.server.root()).mkdir("site");
        writeFile(f.server.root() + "/site/page.html", QByteArray(50000, 'n'));
        QDir(f.local.path()).mkdir("site");
        writeFile(f.local.filePath("site/page.html"), "original");
        const TransferItem site{"site", "/", "FolderClose", "", 1};
        f.prompt.answers << Answer{Answer::Overwrite, false};
        f.run().download({site}, f.local.path());
        QCOMPARE(f.rows.statuses(), QStringList{"Error"});
        QCOMPARE(readFile(f.local.filePath("site/page.html")), QByteArray("original"));
        QCOMPARE(QDir(f.local.filePath("site")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"page.html"});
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
        QTest::newRow("listing fails, folder new") << false << false << "Error" << false;
        QTest::newRow("listing fails, folder there before") << false << true << "Error" << true;
        QTest::newRow("empty server folder is mirrored") << true << false << "Download" << true;
    }
    void folderDownloadLeavesNoEmptyFolderOfItsOwn()
    {
        QFETCH(bool, onServer);
        QFETCH(bool, localBefore);
        QFETCH(QString, status);
        QFETCH(bool, localAfter);
        Fixture f;
        QVERIFY(f.login());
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
        QVERIFY(f.login());
        QDir(f.server.root()).mkpath("tree/stuck/deeper");
        QDir(f.server.root()).mkpath("tree/gone");
        writeFile(f.server.root() + "/tree/stuck/x.txt", "x");
        writeFile(f.server.root() + "/tree/gone/y.txt", "y");
        writeFile(f.server.root() + "/plain.txt", "p");
        DeleteRun run(&f.client, f.s, f.rows, f.hooks());
        const QStringList deleted = run.deleteRemote({{"", "/", "Cdup", "", 1}, {"tree", "/", "FolderClose", "", 2},
                                                      Fixture::file("plain.txt", "/", 1)});
        QCOMPARE(f.rows.statuses(), QStringList({"Delete Denied", "Delete"}));
        QCOMPARE(deleted, QStringList{"plain.txt"});
        QVERIFY(QFileInfo(f.server.root() + "/tree/stuck").isDir());
        QVERIFY(!QFileInfo::exists(f.server.root() + "/tree/gone"));
        QVERIFY(!QFileInfo::exists(f.server.root() + "/tree/stuck/x.txt"));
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
        DeleteRun run(nullptr, f.s, f.rows, f.hooks());
        run.deleteLocal({{"site", f.local.path(), "FolderClose", "", 1}, {"toplink", f.local.path(), "FolderClose", "", 2}});
        QCOMPARE(f.rows.statuses(), QStringList({"Delete", "Delete"}));
        QVERIFY(!QFileInfo::exists(f.local.filePath("site")));
        QVERIFY(!QFileInfo(f.local.filePath("toplink")).isSymLink());
        QCOMPARE(readFile(outside.filePath("sentinel")), QByteArray("keep"));
    }
};

QTEST_GUILESS_MAIN(TestTransferRun)
#include "tst_transferrun.moc"

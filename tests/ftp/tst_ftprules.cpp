/*
 * Checks the decision rules behind an FTP window as plain function calls, with no server or
 * window. Sizes, paths, icon keys, folder names and number fields go through table-driven tests,
 * in which a _data slot fills the rows and the slot of the same name fetches them by column name
 * and compares. The prompt and cancel tests build a fresh modftpglob and set the fields that their
 * rule reads. The last two cover the order of rows in a pane and which commands are enabled.
 */
#include "ftp/fileicons.h"
#include "ftp/ftprules.h"
#include "ftp/modftpglob.h"

#include <QLocale>
#include <QtTest>

using namespace vm::ftp;

class TestFtpRules : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests and pins the default locale, so number text made through it has a
    // decimal point, as in "1.5 KB", whatever language the machine uses.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void byteSize_data()
    {
        // The unit changes above a limit, not at it: 1000 is still in bytes and 1048576 still in
        // KB. The divisor is 1024 all the same, so 1001 gives 0.98, shown as "1.0 KB". Zero gives
        // an empty text.
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "";
        QTest::newRow("1000") << qint64(1000) << "1000 B";
        QTest::newRow("1001") << qint64(1001) << "1.0 KB";
        QTest::newRow("1536") << qint64(1536) << "1.5 KB";
        QTest::newRow("1 MiB") << qint64(1048576) << "1024.0 KB";
        QTest::newRow("1 MiB + 1") << qint64(1048577) << "1.0 MB";
        // The first factor is cast so that the whole product is worked out in 64 bits; 5368709120
        // does not fit an int. MB is still the unit at this size.
        QTest::newRow("5 GiB") << qint64(5) * 1024 * 1024 * 1024 << "5120.0 MB";
    }
    void byteSize()
    {
        QFETCH(qint64, n);
        QFETCH(QString, text);
        QCOMPARE(FormatByteSize(n), text);
    }

    void folderPaths_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("up");
        // The bracketed label goes together with the blank before it, then a slash is added. Going
        // up from "/media/usb/" drops the last folder and keeps the slash before it.
        QTest::newRow("drive label") << "/media/usb [STICK]" << "/media/usb/" << "/media/";
        QTest::newRow("no slash") << " /pub " << "/pub/" << "/";
        QTest::newRow("slash kept") << "/pub/" << "/pub/" << "/";
        QTest::newRow("empty") << "" << "/" << "/";
        QTest::newRow("deep") << "/a/b c/d" << "/a/b c/d/" << "/a/b c/";
    }
    void folderPaths()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(QString, up);
        // NormaliseFolderPath changes its argument as well as returning the result, so it works on
        // a copy here and both outcomes are compared.
        QString var = in;
        QCOMPARE(NormaliseFolderPath(var, true), out);
        QCOMPARE(var, out);
        QCOMPARE(goUpFolder(out), up);
    }

    void iconKeys_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::newRow("html") << "index.html" << "HtmFile2";
        QTest::newRow("HTM") << "INDEX.HTM" << "HtmFile2";
        // The match is on the whole ending, not on its start: "php" and "php3" get different keys,
        // and "jsp" does not fall under "js". Case is ignored, only the last ending of
        // "archive.tar.gz" counts, and a name with no known ending gets "File2".
        QTest::newRow("php before asp row") << "page.php" << "HtmFile2";
        QTest::newRow("php3") << "page.php3" << "AspFile";
        QTest::newRow("js") << "script.js" << "Javas";
        QTest::newRow("JS") << "SCRIPT.JS" << "Javas";
        QTest::newRow("java") << "Main.java" << "Javas";
        QTest::newRow("jsp") << "page.jsp" << "File2";
        QTest::newRow("jpeg") << "photo.jpeg" << "ImageFile2";
        QTest::newRow("tar.gz") << "archive.tar.gz" << "File2";
        QTest::newRow("readme") << "readme" << "File2";
        QTest::newRow(".js") << ".js" << "Javas";
        QTest::newRow("txt") << "a.txt" << "TextFile";
        QTest::newRow("mp3") << "song.MP3" << "Zvuk";
    }
    void iconKeys()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QCOMPARE(IconByExtension(name), key);
    }

    void newFolderNames()
    {
        // Both rows differ in case or number from what is asked for: "New Folder" is taken, then
        // "New Folder0" by its lower-case twin, so 1 is the first free number. The lambda holds
        // rows by reference, so clearing the list below frees the plain name again.
        QStringList rows{"New Folder", "new folder0"};
        auto taken = [&](const QString& n) {
            for (const QString& r : rows)
                if (r.compare(n, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        };
        QCOMPARE(UniqueNewFolderName(taken), QString("New Folder1"));
        rows.clear();
        QCOMPARE(UniqueNewFolderName(taken), QString("New Folder"));
    }

    void progress()
    {
        ProgressBar bar{100000, 0};
        // The two amounts are added: 500 + 1000 = 1500, well under the maximum.
        applyProgress(bar, 14, 500, 1000, 0);
        QCOMPARE(bar.value, 1500.0);
        ProgressBar a{1000, 0};
        // The value reaches the maximum of 1000 here, and with code 14 the maximum moves on to
        // 1100 to leave room. The same amounts with code 17 further down leave it at 1000.
        applyProgress(a, 14, 1000, 0, 0);
        QCOMPARE(a.value, 1000.0);
        QCOMPARE(a.maximum, 1100.0);
        ProgressBar b{1000, 0};
        applyProgress(b, 17, 1000, 0, 0);
        QCOMPARE(b.value, 1000.0);
        QCOMPARE(b.maximum, 1000.0);
    }

    void prompt_data()
    {
        QTest::addColumn<bool>("uploading");
        QTest::addColumn<qint64>("local");
        QTest::addColumn<qint64>("remote");
        QTest::addColumn<bool>("canResume");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("resume");
        // Resuming needs a target shorter than its source. A retrieval (1200 of 3400 present) also
        // needs canResume, while a store (500 of 1200 present) goes without it. Equal sizes leave
        // nothing to resume, and type 0 rules it out even when the sizes would allow it.
        QTest::newRow("retrieve shorter") << false << qint64(1200) << qint64(3400) << true << 1 << true;
        QTest::newRow("retrieve, no restart") << false << qint64(1200) << qint64(3400) << false << 1 << false;
        QTest::newRow("store equal") << true << qint64(1200) << qint64(1200) << true << 1 << false;
        QTest::newRow("store shorter target") << true << qint64(1200) << qint64(500) << false << 1 << true;
        QTest::newRow("ascii never") << true << qint64(1200) << qint64(500) << true << 0 << false;
    }
    void prompt()
    {
        QFETCH(bool, uploading);
        QFETCH(qint64, local);
        QFETCH(qint64, remote);
        QFETCH(bool, canResume);
        QFETCH(int, type);
        QFETCH(bool, resume);
        modftpglob s;
        s.XferUploading = uploading;
        s.XferLocalDir = "/site/";
        s.XferLocalName = "index.html";
        s.XferLocalSize = local;
        s.XferRemoteDir = "/www/";
        s.XferRemoteName = "index.html";
        s.XferRemoteSize = remote;
        s.FtpCanResume = canResume;
        s.FtpTransferType = type;
        QCOMPARE(transferResumeAllowed(s), resume);
        QCOMPARE(transferPromptTitle(uploading), uploading ? QString("Storing File...") : QString("Retrieving File..."));
        // The expected text has the sizes 1200 and 3400 written in, which fits the retrieve rows.
        // The store rows also have a local size of 1200, so the direction must be tested too.
        if (!uploading && local == 1200)
            QCOMPARE(transferPromptMessage(s), QString("Overwrite /site/index.html(1200) with /www/index.html(3400)"));
    }

    void resetCancel()
    {
        modftpglob s;
        // Of the four combinations, a cancel survives the reset only when it was set and
        // XferApplyToAll is 1.
        for (int all : {0, 1})
            for (bool cancel : {false, true}) {
                s.XferApplyToAll = all;
                s.FtpCancel = cancel;
                ResetFtpCancel(s);
                QCOMPARE(s.FtpCancel, all == 1 && cancel);
            }
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("timeout");   // -1 refused
        QTest::addColumn<int>("port");
        QTest::newRow("0") << "0" << -1 << -1;
        // The two parsers differ on a fraction: 0.5 is refused as a timeout but becomes port 1.
        // The limits differ as well, since 10000 is a valid port but too long a timeout. Text
        // after the digits is ignored, so "21x" reads as 21.
        QTest::newRow("0.5") << "0.5" << -1 << 1;
        QTest::newRow("1") << "1" << 1 << 1;
        QTest::newRow("9999") << "9999" << 9999 << 9999;
        QTest::newRow("10000") << "10000" << -1 << 10000;
        QTest::newRow("abc") << "abc" << -1 << -1;
        QTest::newRow("70000") << "70000" << -1 << -1;
        QTest::newRow("21x") << "21x" << 21 << 21;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(int, timeout);
        QFETCH(int, port);
        // A refusal is an empty optional; value_or turns it into the -1 of the table.
        QCOMPARE(parseTimeout(text).value_or(-1), timeout);
        QCOMPARE(parsePort(text).value_or(-1), port);
    }

    void paneSort()
    {
        const QList<PaneRow> rows{{"TextFile", {"b.txt", "999"}, ""}, {"FolderClose", {"Zed", "4096"}, ""},
                                  {"Cdup", {"", ""}, ""}, {"Link", {"a-link", "7"}, ""},
                                  {"FolderClose", {"alpha", "1000"}, ""}, {"HtmFile2", {"A.html", "1000"}, ""}};
        // The Cdup row has an empty name, so it shows up as the leading comma in the joined text.
        auto names = [](const QList<PaneRow>& r) {
            QStringList out;
            for (const PaneRow& p : r)
                out << p.texts[0];
            return out.join(',');
        };
        QCOMPARE(names(SortPaneEntries(rows, 0, false)), QString(",alpha,Zed,a-link,A.html,b.txt"));
        // Descending order reverses the names within each group, not the groups: the Cdup row
        // stays first and folders stay ahead of the rest. Links are sorted among the files.
        QCOMPARE(names(SortPaneEntries(rows, 0, true)), QString(",Zed,alpha,b.txt,A.html,a-link"));
        // Sizes sort as text: 1000 before 999.
        QCOMPARE(names(SortPaneEntries(rows, 1, false)), QString(",alpha,Zed,A.html,a-link,b.txt"));
    }

    void commandStateTable()
    {
        using K = RowKind;
        // remote pane, connected: rename/delete follow the row's text; edit never; download on
        for (K k : {K::None, K::Up, K::Folder, K::Link, K::File}) {
            const bool text = k != K::None && k != K::Up;
            // The arguments are remote pane, row kind and connected. Keep is a third answer beside
            // On and Off, so the checks below tell it apart from a plain Off.
            const CommandStates r = commandStates(true, k, true);
            QCOMPARE(r.renameDelete, text ? Tri::On : Tri::Off);
            QCOMPARE(r.edit, Tri::Off);
            QCOMPARE(r.paneButtons, Tri::On);
            QCOMPARE(r.upload, Tri::Off);
            QCOMPARE(r.download, Tri::On);
            const CommandStates off = commandStates(true, k, false);
            QCOMPARE(off.paneButtons, Tri::Off);
            QCOMPARE(off.refreshItem, Tri::Off);
            QCOMPARE(off.upload, Tri::Keep);
            const CommandStates l = commandStates(false, k, true);
            // Editing needs a file row in the local pane; a link is not enough, although it can be
            // renamed and deleted.
            QCOMPARE(l.edit, k == K::File ? Tri::On : Tri::Off);
            QCOMPARE(l.renameDelete, text ? Tri::On : Tri::Off);
            QCOMPARE(l.refreshItem, Tri::Keep);
            QCOMPARE(l.upload, Tri::On);
            QCOMPARE(l.download, Tri::Off);
            QCOMPARE(commandStates(false, k, false).download, Tri::Keep);
        }
    }
};

QTEST_GUILESS_MAIN(TestFtpRules)
#include "tst_ftprules.moc"

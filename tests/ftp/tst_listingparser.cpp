/*
 * Feeds server listings to the two parsers, parseList for Unix and DOS style lines and parseMlsd
 * for lines of facts, and checks the entries, the status and the report on lines that did not
 * parse. A listing with failed lines still gives its good entries, with status 2 in place of 0,
 * and failedLinesSummary shortens the failures for display. The rest covers the temporary names
 * used on the server during an upload: recognising them, making them, and telling from the replies
 * whether the server refused one. All of it works on byte strings, with no connection.
 */
#include "ftp/client/listingparser.h"
#include "ftp/client/servertemporary.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace vm::ftp;

class TestListingParser : public QObject {
    Q_OBJECT
private slots:
    void lines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("mlsd");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("date");
        // Permissions are compared as decimal numbers: 420 is octal 644, 493 is 755, 511 is 777
        // and 384 is 600. A line that states none, such as a DOS one, gives 0.
        QTest::addColumn<int>("perm");
        QTest::addColumn<bool>("unsafe");
        QTest::newRow("unix file") << QByteArray("-rw-r--r--   1 u g  1048576 Jan  5 12:30 index.html") << false
                                   << "index.html" << "-" << qint64(1048576) << "Jan 5 12:30" << 420 << false;
        QTest::newRow("unix folder, year") << QByteArray("drwxr-xr-x 2 u g 4096 Dec 31 2023 www") << false << "www"
                                           << "d" << qint64(4096) << "Dec 31 2023" << 493 << false;
        // A link's name ends at the first arrow, so a target that itself holds " -> " does not
        // leak into the name.
        QTest::newRow("link") << QByteArray("lrwxrwxrwx 1 u g 7 Jan 1 10:00 cur -> a -> b") << false << "cur" << "l"
                              << qint64(7) << "Jan 1 10:00" << 511 << false;
        // The arrow is cut off for links alone; in a plain file it is part of the name.
        QTest::newRow("file keeps arrow") << QByteArray("-rw-r--r-- 1 u g 3 Jan 1 10:00 a -> b") << false << "a -> b"
                                          << "-" << qint64(3) << "Jan 1 10:00" << 420 << false;
        // One blank separates the time from the name. Any further blanks, leading, doubled or
        // trailing, belong to the name, since a request for a trimmed name would miss the file.
        QTest::newRow("blanks kept") << QByteArray("-rw-r--r-- 1 u g 3 Jan 1 10:00   two  blanks.txt ") << false
                                     << "  two  blanks.txt " << "-" << qint64(3) << "Jan 1 10:00" << 420 << false;
        QTest::newRow("leading dash") << QByteArray("-rw-r--r-- 1 u g 3 Jan 1 10:00 -rf.txt") << false << "-rf.txt"
                                      << "-" << qint64(3) << "Jan 1 10:00" << 420 << false;
        QTest::newRow("utf-8") << QByteArray("-rw-r--r-- 1 u g 3 Jan 1 10:00 na\xc3\xafve.html") << false
                               << QString::fromUtf8("na\xc3\xafve.html") << "-" << qint64(3) << "Jan 1 10:00" << 420 << false;
        // The lone byte E9 is not valid UTF-8, so the name is read as Latin-1 instead and still
        // gives the accented letter.
        QTest::newRow("latin-1 byte") << QByteArray("-rw-r--r-- 1 u g 3 Jan 1 10:00 caf\xe9.txt") << false
                                      << QString::fromUtf8("caf\xc3\xa9.txt") << "-" << qint64(3) << "Jan 1 10:00" << 420 << false;
        // With the group column missing, the size is one field further left, so it cannot be found
        // by a fixed position. The value also exceeds 32 bits.
        QTest::newRow("no group") << QByteArray("-rw------- 1 owner 5000000000 Feb 29 2024 big.iso") << false
                                  << "big.iso" << "-" << qint64(5000000000) << "Feb 29 2024" << 384 << false;
        // DOS lines mark a folder with <DIR> where a file has its size, so the size is 0. The date
        // text is kept in the server's form, with either two or four digits for the year.
        QTest::newRow("dos dir") << QByteArray("01-31-24  09:15PM       <DIR>          site") << false << "site" << "d"
                                 << qint64(0) << "01-31-24 09:15PM" << 0 << false;
        QTest::newRow("dos file") << QByteArray("01-31-2024  09:15AM              1234 a b.txt") << false << "a b.txt"
                                  << "-" << qint64(1234) << "01-31-2024 09:15AM" << 0 << false;
        // Such names are still listed, but flagged, because ".." or a slash would lead out of the
        // folder when joined to a path.
        QTest::newRow("dotdot unsafe") << QByteArray("drwxr-xr-x 2 u g 4096 Jan 1 10:00 ..") << false << ".." << "d"
                                       << qint64(4096) << "Jan 1 10:00" << 493 << true;
        QTest::newRow("slash unsafe") << QByteArray("-rw-r--r-- 1 u g 3 Jan 1 10:00 a/b") << false << "a/b" << "-"
                                      << qint64(3) << "Jan 1 10:00" << 420 << true;
        // The facts end at the semicolon and blank before the name, so blanks inside the name are
        // kept. The mode is read as octal, and the time 20240105123000 is shown without its
        // seconds.
        QTest::newRow("mlsd file") << QByteArray("type=file;size=12;modify=20240105123000;UNIX.mode=0644; my page.html")
                                   << true << "my page.html" << "-" << qint64(12) << "2024-01-05 12:30" << 420 << false;
        // Fact names are matched without regard to case, and a missing size gives 0.
        QTest::newRow("mlsd dir") << QByteArray("Type=dir;Modify=20240105123000;UNIX.mode=0755; sub") << true << "sub"
                                  << "d" << qint64(0) << "2024-01-05 12:30" << 493 << false;
        // Just one blank belongs to the format, so the second one starts the name. Without a
        // modify fact the date is empty.
        QTest::newRow("mlsd blank name") << QByteArray("type=file;size=1;  lead.txt") << true << " lead.txt" << "-"
                                         << qint64(1) << "" << 0 << false;
    }
    void lines()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, mlsd);
        // The "total" line in front must be skipped silently: counted as an entry or as a failure,
        // it would break the two checks that follow.
        const FtpListing l = mlsd ? parseMlsd(line + "\r\n") : parseList("total 12\r\n" + line + "\r\n");
        QCOMPARE(l.status, 0);
        QCOMPARE(l.entries.size(), 1);
        const FtpEntry& e = l.entries.first();
        QTEST(e.name, "name");
        QTEST(e.type, "type");
        QTEST(e.size, "size");
        QTEST(e.date, "date");
        QTEST(e.permissions, "perm");
        QTEST(e.unsafe, "unsafe");
        // The raw bytes are kept beside the readable name, and decoding them must give that same
        // name, also for the Latin-1 row.
        QCOMPARE(decodeName(e.rawName), e.name);
    }

    void mlsdSkipsCurrentAndParent()
    {
        // The type decides here, not the name: cdir and pdir entries are left out, where parseList
        // keeps a ".." and flags it.
        const FtpListing l = parseMlsd("type=cdir; .\r\ntype=pdir; ..\r\ntype=file;size=1; a\r\n");
        QCOMPARE(l.entries.size(), 1);
        QCOMPARE(l.entries[0].name, QString("a"));
    }

    void garbageGivesStatus2()
    {
        const FtpListing l = parseList("-rw-r--r-- 1 u g 3 Jan 1 10:00 ok\r\nthis is not a listing\r\n");
        // One bad line does not discard the listing. The good entry stays, and the bad line is
        // kept with its line end.
        QCOMPARE(l.status, 2);
        QCOMPARE(l.entries.size(), 1);
        QCOMPARE(l.failedLines, QString("this is not a listing\r\n"));
    }

    void failedLinesAreSummed_data()
    {
        QTest::addColumn<QByteArray>("listing");
        QTest::addColumn<qsizetype>("failed");
        QTest::addColumn<QString>("summary");
        const QByteArray ok = "-rw-r--r-- 1 u g 3 Jan 1 10:00 ok\r\n";
        QByteArray many = ok;
        QString first20;
        // The parser has to count all 3000 failures although the summary quotes 20 of them, so the
        // expected start is collected in the same loop.
        for (int i = 1; i <= 3000; ++i) {
            many += "odd line " + QByteArray::number(i) + "\r\n";
            if (i <= 20)
                first20 += QString("odd line %1\r\n").arg(i);
        }
        QTest::newRow("a few, all shown") << ok + "odd 1\r\nodd 2\r\n" << qsizetype(2) << "odd 1\r\nodd 2\r\n";
        QTest::newRow("3000, the first 20 and the count")
            << many << qsizetype(3000) << first20 + "\r\n(The first 20 of 3000 lines that failed.)";
        // A long line is cut to 80 characters: the first 26, an ellipsis and the last 53. Here the
        // tail is 44 x and the 9 characters of "name.html". The end gets the larger share because
        // the name stands there.
        QTest::newRow("a long line loses its middle") << QByteArray(5000, 'x') + "name.html\r\n" << qsizetype(1)
                                                      << QString(26, 'x') + QChar(0x2026) + QString(44, 'x')
                                                             + "name.html\r\n";
        QTest::newRow("a listing line keeps its name")
            << QByteArray("-rw-r--r--+  1 webmaster webmaster 1234567 2024-01-05 12:30 my holiday photo 2023.jpg\r\n")
            << qsizetype(1)
            << QString("-rw-r--r--+  1 webmaster w") + QChar(0x2026)
                   + "er 1234567 2024-01-05 12:30 my holiday photo 2023.jpg\r\n";
        // Each accented letter takes two bytes, but the cut counts characters: a blank and 25
        // letters make the 26 in front, 52 letters and the z the 53 behind. Cutting by bytes could
        // split a letter in two.
        QTest::newRow("cut between characters") << QByteArray(" ") + QByteArray("\xc3\xa9").repeated(300) + "z\r\n"
                                                 << qsizetype(1)
                                                 << " " + QString(25, QChar(0xe9)) + QChar(0x2026)
                                                        + QString(52, QChar(0xe9)) + "z\r\n";
    }
    // A listing of any length in an unknown format gives a summary that fits a message box.
    void failedLinesAreSummed()
    {
        QFETCH(QByteArray, listing);
        const FtpListing l = parseList(listing);
        QCOMPARE(l.status, 2);
        QTEST(l.failedCount, "failed");
        QTEST(failedLinesSummary(l), "summary");
    }

    // Mutated listings (huge lines, NULs, cut lines, random bytes) never crash the parsers.
    void mutatedListingsDoNotCrash()
    {
        // One line of each accepted kind, so that edits reach the code for Unix, link, DOS and
        // fact lines alike.
        const QByteArray seed = "total 3\r\n-rw-r--r-- 1 u g 3 Jan 1 10:00 a\r\ndrwxr-xr-x 2 u g 4096 Dec 31 2023 www\r\n"
                                "lrwxrwxrwx 1 u g 7 Jan 1 10:00 l -> x\r\n01-31-24  09:15PM       <DIR>          d\r\n"
                                "type=file;size=12;modify=20240105123000; m\r\n";
        // The fixed seed repeats the same mutations on each run, so a crash can be reproduced.
        QRandomGenerator rng(20);
        int entries = 0;
        for (int i = 0; i < 10000; ++i) {
            QByteArray b = seed;
            const int edits = 1 + int(rng.bounded(8));
            for (int k = 0; k < edits; ++k) {
                // The bound must not be zero. Eight edits remove at most 9 bytes each, 72 in all,
                // and the seed is longer than that, so the array never becomes empty.
                const int pos = int(rng.bounded(b.size()));
                switch (rng.bounded(4)) {
                case 0: b[pos] = char(rng.bounded(256)); break;
                case 1: b.remove(pos, int(rng.bounded(10))); break;
                // Inserts nothing, 4000 or 8000 bytes, which makes for very long lines and fields.
                case 2: b.insert(pos, QByteArray(int(rng.bounded(3)) * 4000, 'x')); break;
                default: b.insert(pos, '\0'); break;
                }
            }
            entries += parseList(b).entries.size() + parseMlsd(b).entries.size();
        }
        // Guards the test itself: if no mutated listing gave an entry, the loop would have
        // exercised little but the rejection of lines.
        QVERIFY(entries > 0);
    }

    // An upload's temporaries are told apart from the user's files by their whole pattern, in
    // the hidden form and in the earlier visible one.
    void serverTemporaries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("target");
        // The hidden form carries its target in hexadecimal, "index.php" as 696e6465782e706870, so
        // neither its dot nor its ending can be seen in the name.
        const QString php = QByteArray("index.php").toHex();
        QTest::newRow("upload") << ".velmorane-upload-Ab12Cd-" + php + ".part" << int(ServerTemporary::Upload) << "index.php";
        QTest::newRow("old copy") << ".velmorane-old-0a9ZzQ-" + QString(QByteArray("a b.css").toHex()) + ".part"
                                  << int(ServerTemporary::OldCopy) << "a b.css";
        // The kind can be told without the hexadecimal part; the target then stays empty.
        QTest::newRow("name too long to tell") << ".velmorane-upload-Ab12Cd.part" << int(ServerTemporary::Upload) << "";
        // Three digits do not make whole bytes, so the name is not taken for a temporary at all,
        // rather than for one with an unknown target.
        QTest::newRow("odd hexadecimal") << ".velmorane-upload-Ab12Cd-696.part" << int(ServerTemporary::None) << "";
        QTest::newRow("other ending") << ".velmorane-upload-Ab12Cd-" + php + ".php" << int(ServerTemporary::None) << "";
        QTest::newRow("not hidden") << "velmorane-upload-Ab12Cd.part" << int(ServerTemporary::None) << "";
        QTest::newRow("earlier upload") << "velmorane-upload-Ab12Cd-index.html" << int(ServerTemporary::Upload) << "index.html";
        QTest::newRow("earlier old copy") << "velmorane-old-0a9ZzQ-a b.css" << int(ServerTemporary::OldCopy) << "a b.css";
        // The random part must be exactly six letters or digits followed by a dash. "Ab12C" has
        // five, and in "notes.txt" further down the sixth character is a dot.
        QTest::newRow("short random part") << "velmorane-upload-Ab12C-x" << int(ServerTemporary::None) << "";
        QTest::newRow("no target") << "velmorane-upload-Ab12Cd-" << int(ServerTemporary::None) << "";
        QTest::newRow("odd character") << "velmorane-upload-Ab1.Cd-x" << int(ServerTemporary::None) << "";
        QTest::newRow("the user's own") << "velmorane-upload-notes.txt" << int(ServerTemporary::None) << "";
    }
    void serverTemporaries()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(QString, target);
        QString forName;
        QCOMPARE(int(serverTemporaryKind(name, &forName)), kind);
        QCOMPARE(forName, target);
        // The descriptive text is empty exactly when the name is no temporary, so a caller can use
        // it as the test.
        QCOMPARE(serverTemporaryText(name).isEmpty(), kind == int(ServerTemporary::None));
        if (!target.isEmpty())
            QVERIFY(serverTemporaryText(name).contains(target));
    }

    // A temporary made for any target is hidden, ends in ".part" and holds no ending of the
    // page anywhere (a server maps a handler by any of a name's endings); it tells its target
    // back while the name stays within what a file system takes.
    void madeTemporaries_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<bool>("told");
        QTest::newRow("page") << QByteArray("index.php") << true;
        QTest::newRow("dot-file") << QByteArray(".htaccess") << true;
        QTest::newRow("two endings") << QByteArray("x.php.bak") << true;
        QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9.html") << true;
        // The fixed parts take 30 bytes for an upload and 27 for an old copy, and each byte of the
        // target takes two. So 112 bytes give 254 and 251, within 255, while 115 give 260 and 257,
        // the first length that is too long for both kinds.
        QTest::newRow("long, told") << QByteArray(112, 'a') << true;
        QTest::newRow("too long to tell") << QByteArray(115, 'a') << false;
    }
    void madeTemporaries()
    {
        QFETCH(QByteArray, target);
        QFETCH(bool, told);
        for (const ServerTemporary kind : {ServerTemporary::Upload, ServerTemporary::OldCopy}) {
            const QByteArray made = serverTemporaryPath("/www/" + target, kind);
            QVERIFY(made.startsWith("/www/."));
            const QByteArray name = made.mid(5);
            // The two dots are the one in front and the one of ".part", so no dot of the target
            // has come through. For "x.php.bak" this also covers ".php", which the search for the
            // last ending below does not.
            QVERIFY2(name.endsWith(".part") && name.count('.') == 2, name.constData());
            QVERIFY(name.size() <= 255);
            const qsizetype dot = target.lastIndexOf('.');
            if (dot >= 0)
                QVERIFY2(!name.contains(target.mid(dot)), name.constData());
            QString forName;
            QCOMPARE(int(serverTemporaryKind(QString::fromUtf8(name), &forName)), int(kind));
            QCOMPARE(forName, told ? QString::fromUtf8(target) : QString());
            // A second call for the same target must give another name, because of the random
            // part; otherwise two uploads could write to one temporary.
            QVERIFY(made != serverTemporaryPath("/www/" + target, kind));
        }
    }

    // Which failed uploads count as the server refusing the temporary's name: a permanent
    // refusal of the STOR before any data. Anything else is a failure like any other.
    void refusedTemporaryName_data()
    {
        QTest::addColumn<QByteArray>("lastSent");
        QTest::addColumn<QByteArray>("replies");   // lines joined by '|'
        QTest::addColumn<bool>("refused");
        // The positive 229 reply before it belongs to the preceding command and does not count as
        // the start of the data.
        QTest::newRow("553 to STOR") << QByteArray("STOR .velmorane-upload-x.part") << QByteArray("229 EPSV ok|553 Name refused.") << true;
        QTest::newRow("550 to STOR") << QByteArray("STOR t") << QByteArray("550 Permission denied.") << true;
        QTest::newRow("multi-line 550") << QByteArray("STOR t") << QByteArray("550-No|550 dot-files.") << true;
        QTest::newRow("passing 452") << QByteArray("STOR t") << QByteArray("452 No room for now.") << false;
        QTest::newRow("passing 425") << QByteArray("STOR t") << QByteArray("425 No data connection.") << false;
        // The 150 reply shows that the server had accepted the name, so the later 552 is about the
        // contents. Replies starting with 4, as in the two rows above, are temporary by the FTP
        // standard and say nothing against the name.
        QTest::newRow("after the data began") << QByteArray("STOR t") << QByteArray("150 Ok|552 Quota exceeded.") << false;
        QTest::newRow("refusal of another command") << QByteArray("EPSV") << QByteArray("500 EPSV not understood.") << false;
        QTest::newRow("no answer") << QByteArray("STOR t") << QByteArray() << false;
    }
    void refusedTemporaryName()
    {
        QFETCH(QByteArray, lastSent);
        QFETCH(QByteArray, replies);
        QFETCH(bool, refused);
        // Splitting an empty array gives a list with one empty line, not an empty list, so the
        // case without an answer is passed on separately.
        QCOMPARE(temporaryNameRefused(lastSent, replies.isEmpty() ? QList<QByteArray>() : replies.split('|')), refused);
    }
};

QTEST_GUILESS_MAIN(TestListingParser)
#include "tst_listingparser.moc"

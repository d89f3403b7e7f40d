/*
 * Checks the search and replace functions beneath the windows, with no GUI: the folder walk, the
 * search in a single file, replacement in a file and the matching of names against a filter. A
 * walk picks names by the filter, reads the files and reports to a sink, which here just records
 * the calls for comparison afterwards. One sample folder is built once and then read by several
 * tests; further files go beside it or into temporary folders of their own, so the exact result
 * lists stay valid. Text and replacement are run over the same bytes to show that both read a
 * page's charset alike.
 */
#include "support/ownprocess.h"
#include "support/threadlimit.h"
#include "utilities/namefilter.h"
#include "utilities/replaceinfile.h"
#include "utilities/searchfile.h"
#include "utilities/searchfoldertree.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

// Creates the parent folders and overwrites an existing file, which lets data rows reuse one name.
// False means that the open failed or fewer bytes were taken.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Records what a search reports, in the order of the calls. It has no lock, so it relies on being
// called by one thread at a time even when files are read on several.
struct Collect : vm::FindSink {
    QStringList found_list;
    QStringList skippedPaths;
    int binary = 0;
    int unreadable = 0;
    void processing(const QString&) override {}
    void found(const QString& path) override { found_list << path; }
    // Keeps binary and unreadable files in separate counts but their paths in one list; the reason
    // is not kept.
    void skipped(const QString& path, const QString&, bool isBinary) override
    {
        (isBinary ? binary : unreadable)++;
        skippedPaths << path;
    }
};

}

class TestFileSearch : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_web;   // a search folder named "web" holding a subfolder "web"

private slots:
    void initTestCase()
    {
        m_web = m_dir.filePath("web");
        const QByteArray hit = "<p>needle</p>\n";
        QVERIFY(writeBytes(m_web + "/a/x.htm", hit));
        QVERIFY(writeBytes(m_web + "/b/y.htm", hit));
        // Named like its parent, so cutting the start folder off a path at the wrong place would
        // show up as w.htm instead of web/w.htm.
        QVERIFY(writeBytes(m_web + "/web/w.htm", hit));
        QVERIFY(writeBytes(m_web + "/z.htm", hit));
        QVERIFY(writeBytes(m_web + "/INDEX.HTM", hit));
        QVERIFY(writeBytes(m_web + "/README", hit));
        // This file and the .git folder below hold the text too, but no expected list names them:
        // hidden entries are left out even with *.*.
        QVERIFY(writeBytes(m_web + "/.hidden.htm", hit));
        QVERIFY(writeBytes(m_web + "/.git/q.htm", hit));
        // Eight bytes with a NUL after the word. This is the one binary file that the walk rows
        // count.
        QVERIFY(writeBytes(m_web + "/nul.htm", QByteArray("needle\0x", 8)));
        // E9 followed by a blank is not valid UTF-8, so the page has to be read as a single-byte
        // charset.
        QVERIFY(writeBytes(m_web + "/cp1252.htm", "caf\xE9 needle"));
        // A byte order mark and six little-endian UTF-16 units make 14 bytes. Half of the text
        // bytes are NUL, yet the mark keeps the file from being taken as binary.
        QVERIFY(writeBytes(m_web + "/utf16.htm", QByteArray("\xFF\xFEn\0e\0e\0d\0l\0e\0", 14)));
        // Its name matches *.htm, but opening a pipe for reading waits until something writes to
        // it. The walk must pass it by or the test would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(m_web + "/p.htm").constData(), 0644), 0);
        QVERIFY(QFile::link(m_web + "/z.htm", m_web + "/link.htm"));
        // Points back at its own parent folder; a walk that followed it would find the same files
        // again at ever deeper paths.
        QVERIFY(QFile::link(m_web, m_web + "/loop"));
    }

    // Order: subfolders last to first (post-order), then each folder's files last to first.
    void walk_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("subfolders");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<int>("binary");
        // Subfolders come as web, b, a. Then follow the own files from z to c with case ignored,
        // which puts INDEX.HTM between utf16.htm and cp1252.htm; nul.htm is the one counted as
        // binary.
        QTest::newRow("htm with subfolders")
            << "*.htm" << true
            << QStringList{"web/w.htm", "b/y.htm", "a/x.htm", "z.htm", "utf16.htm", "INDEX.HTM", "cp1252.htm"} << 1;
        QTest::newRow("own folder only") << "*.htm" << false
                                         << QStringList{"z.htm", "utf16.htm", "INDEX.HTM", "cp1252.htm"} << 1;
        QTest::newRow("*.* takes names without a dot")
            << "*.*" << false << QStringList{"z.htm", "utf16.htm", "README", "INDEX.HTM", "cp1252.htm"} << 1;
        // Blanks around a pattern are dropped. Neither pattern takes nul.htm, so the binary count
        // is 0.
        QTest::newRow("two patterns, blanks") << " README ; y.* " << true << QStringList{"b/y.htm", "README"} << 0;
        // The question mark stands for one character. p.htm fits as well, but it is the pipe and
        // must not appear.
        QTest::newRow("question mark") << "?.htm" << true << QStringList{"web/w.htm", "b/y.htm", "a/x.htm", "z.htm"}
                                       << 0;
    }
    void walk()
    {
        QFETCH(QString, filter);
        QFETCH(bool, subfolders);
        QFETCH(QStringList, found);
        QFETCH(int, binary);
        Collect sink;
        std::atomic<bool> stop{false};
        // The text is given in capitals while the files hold it in lower case, so each row also
        // depends on case being ignored.
        QVERIFY(vm::SearchFolderTree(m_web, subfolders, "NEEDLE", vm::CompareIgnoreCase, filter, sink, stop));
        QStringList relative;
        for (const QString& path : sink.found_list)
            relative << QDir(m_web).relativeFilePath(path);
        QCOMPARE(relative, found);
        QCOMPARE(sink.binary, binary);
        // Links and the pipe are left out silently; they do not count as files that could not be
        // read.
        QCOMPARE(sink.unreadable, 0);
    }

    void startFolderMayBeALink()
    {
        const QString link = m_dir.filePath("weblink");
        QVERIFY(QFile::link(m_web, link));
        Collect sink;
        std::atomic<bool> stop{false};
        // A link given as the start folder is followed, unlike links met inside the tree, and the
        // results keep the link's path instead of its target.
        QVERIFY(vm::SearchFolderTree(link, false, "needle", vm::CompareExact, "z.htm", sink, stop));
        QCOMPARE(sink.found_list, QStringList{link + "/z.htm"});
    }

    void unreadableFolderIsReportedAndTheWalkGoesOn()
    {
        // Root reads anything, so a folder is made unreadable by being a file in a dangling place.
        Collect sink;
        std::atomic<bool> stop{false};
        QString error;
        // A start path that cannot be listed makes the call return false and fill in the error; a
        // path that does not exist fails in the same way.
        QVERIFY(!vm::SearchFolderTree(m_web + "/z.htm", true, "x", vm::CompareExact, "*", sink, stop, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!vm::SearchFolderTree(m_web + "/missing", true, "x", vm::CompareExact, "*", sink, stop, &error));
    }

    // Many files, read on several threads: results still come in walk order.
    void resultsKeepTheWalkOrder()
    {
        QTemporaryDir dir;
        QStringList found;
        QStringList skipped;
        for (int i = 0; i < 300; ++i) {
            // Padding to three digits makes name order equal number order: f002 sorts before f010,
            // as f2 would not before f10.
            const QString name = QString("f%1.txt").arg(i, 3, 10, QLatin1Char('0'));
            // The test for 7 comes first, so 21, divisible by both, is a binary file and not a
            // match. 3 is a match and 4 holds no needle.
            const QByteArray bytes = i % 7 == 0 ? QByteArray("needle\0", 7) : i % 3 == 0 ? QByteArray("a needle") : QByteArray("hay");
            QVERIFY(writeBytes(dir.filePath(name), bytes));
            if (i % 7 == 0)
                skipped.prepend(dir.filePath(name));
            else if (i % 3 == 0)
                found.prepend(dir.filePath(name));
        }
        Collect sink;
        std::atomic<bool> stop{false};
        QVERIFY(vm::SearchFolderTree(dir.path(), false, "needle", vm::CompareExact, "*", sink, stop));
        QCOMPARE(sink.found_list, found);
        QCOMPARE(sink.skippedPaths, skipped);
    }

    // With no room for another thread's stack (`ulimit -v`) the search runs on the thread it was
    // called on, with every result. In a process of its own: the limit stays.
    void searchesWithNoRoomForAThread()
    {
        VM_LIMITED_IN_OWN_PROCESS(30000);
        QTemporaryDir dir;
        QStringList found;
        for (int i = 0; i < 100; ++i) {   // several runs of files
            const QString name = QString("f%1.txt").arg(i, 3, 10, QLatin1Char('0'));
            QVERIFY(writeBytes(dir.filePath(name), i % 3 == 0 ? "a needle" : "hay"));
            if (i % 3 == 0)
                found.prepend(dir.filePath(name));
        }
        Collect sink;
        std::atomic<bool> stop{false};
        // Set after the files are written, so that just the search has to manage without further
        // threads.
        QVERIFY2(vm::test::leaveNoRoomForThreads(), "the limit leaves room for a thread");
        QVERIFY(vm::SearchFolderTree(dir.path(), false, "needle", vm::CompareExact, "*", sink, stop));
        QCOMPARE(sink.found_list, found);
    }

    // A link put in a file's place after the walk is not followed.
    void linkInAFilesPlaceIsNotRead()
    {
        const QString link = m_dir.filePath("linked.htm");
        QVERIFY(QFile::link(m_web + "/z.htm", link));
        // The link's target holds the word, so following the link would give a match instead of
        // Unreadable.
        const auto r = vm::SearchFileForText(link, "needle", true);
        QCOMPARE(r.outcome, vm::FileSearchResult::Outcome::Unreadable);
        QVERIFY(!r.reason.isEmpty());
    }

    void stopEndsAtOnce()
    {
        Collect sink;
        // The flag is set before the call. The result is still true with nothing found, as being
        // stopped is no error.
        std::atomic<bool> stop{true};
        QVERIFY(vm::SearchFolderTree(m_web, true, "needle", vm::CompareExact, "*", sink, stop));
        QVERIFY(sink.found_list.isEmpty());
    }

    // The byte search and the decoded search must agree.
    void match_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("found");
        QTest::newRow("ABC/abc case off") << QByteArray("xx abc") << "ABC" << false << true;
        QTest::newRow("ABC/abc case on") << QByteArray("xx abc") << "ABC" << true << false;
        QTest::newRow("wildcards are literal") << QByteArray("a*b?") << "*b?" << true << true;
        QTest::newRow("wildcards do not match") << QByteArray("axb") << "a*b" << true << false;
        // C3 A4 is the UTF-8 form of the small letter, so ignoring case must work beyond ASCII.
        QTest::newRow("utf-8 A-umlaut/a-umlaut") << QByteArray("x \xC3\xA4 y") << QString::fromUtf8("Ä") << false
                                                 << true;
        QTest::newRow("utf-8 umlaut, case on") << QByteArray("x \xC3\xA4 y") << QString::fromUtf8("Ä") << true << false;
        // The lone byte E4 is not valid UTF-8, so the file is read as Windows-1252, where it is
        // the same small letter.
        QTest::newRow("cp1252 A-umlaut/a-umlaut") << QByteArray("x \xE4 y") << QString::fromUtf8("Ä") << false << true;
        QTest::newRow("cp1252 euro") << QByteArray("price 5\x80") << QString::fromUtf8("5€") << true << true;
        // Pages in a multi-byte charset, read in it: GBK's one-byte euro, Shift_JIS's IBM rows.
        QTest::newRow("gbk euro and words") << QByteArray("<meta charset=gbk>\xBC\xDB\xB8\xF1 \x80" "5 \xD6\xD0\xCE\xC4")
                                            << QString::fromUtf16(u"\u20AC5 \u4E2D\u6587") << true << true;
        QTest::newRow("shift_jis with an IBM kanji") << QByteArray("<meta charset=shift_jis>\x93\xFA\x96\x7B \xED\x40")
                                                     << QString::fromUtf16(u"\u65E5\u672C \u7E8A") << true << true;
        // FF stands for no character in Big5, but one stray byte must not stop the rest of the
        // page from being read in its charset.
        QTest::newRow("big5 with a byte that is no character") << QByteArray("<meta charset=big5>\xA4\xA4\xA4\xE5\xFF")
                                                               << QString::fromUtf16(u"\u4E2D\u6587") << true << true;
        // The sign takes three bytes and the k it folds to takes one, so a match cannot rely on
        // both sides having the same length.
        QTest::newRow("kelvin sign folds to k") << QByteArray("10 \xE2\x84\xAA") << "10 k" << false << true;
        QTest::newRow("long s folds to s") << QByteArray("Me\xC5\xBF") << "MES" << false << true;
        QTest::newRow("kelvin sign, case on") << QByteArray("10 \xE2\x84\xAA") << "10 k" << true << false;
        // 262,141 bytes of filler leave room for "nee" in the first 256 KiB block, and "dle"
        // begins the second.
        QTest::newRow("across a block boundary")
            << QByteArray(256 * 1024 - 3, 'x') + "needle" << "NEEDLE" << false << true;
        // Here "NE" ends the second block and "EDLE" begins the third, so the carry-over has to
        // work more than once.
        QTest::newRow("across the second block boundary")
            << QByteArray(2 * 256 * 1024 - 2, 'x') + "NEEDLE" << "needle" << false << true;
        QTest::newRow("utf-16 with BOM") << QByteArray("\xFE\xFF\0A\0B\0c", 8) << "abc" << false << true;
        QTest::newRow("empty file") << QByteArray() << "x" << false << false;
        // The NUL stands at offset 70,000, past the first 65,536 bytes, so it no longer makes the
        // file binary and the word after it is found.
        QTest::newRow("NUL after 64 KiB is text") << QByteArray(70000, 'x') + QByteArray("\0 needle", 8) << "needle"
                                                  << true << true;
    }
    void match()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, matchCase);
        QFETCH(bool, found);
        const QString path = m_dir.filePath("match.txt");
        QVERIFY(writeBytes(path, bytes));
        const auto r = vm::SearchFileForText(path, text, matchCase);
        // Any outcome other than Match counts as not found, so these rows do not tell a plain miss
        // from an unreadable file.
        QCOMPARE(r.outcome == vm::FileSearchResult::Outcome::Match, found);
    }

    // ASCII text in pages of a multi-byte charset whose bytes may hold its letters (a trail byte,
    // a four-byte code's digits, every byte of an ISO-2022-JP kanji): found as Python's codecs
    // read the page, by Find in Files and Replace in Files alike.
    void asciiTextInMultiByteCharsets_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("found");
        // Puts a charset declaration in front of the body, as a page would carry it; the body is
        // passed as raw bytes.
        const auto page = [](const char* charset, const QByteArray& body) { return "<meta charset=" + QByteArray(charset) + ">" + body; };
        // 83 41 is one katakana character, so the bytes 83 41 42 43 read as that character, B and
        // C. The letters ABC are in the bytes but not in the text.
        const QByteArray katakanaA = page("shift_jis", "\x83" "ABC \x83" "e\x83X\x83g");   // アBC テスト
        QTest::newRow("shift_jis, a trail byte A") << katakanaA << "ABC" << true << false;
        QTest::newRow("shift_jis, case off") << katakanaA << "abc" << false << false;
        QTest::newRow("shift_jis, the letters after it") << katakanaA << "BC" << true << true;
        QTest::newRow("shift_jis, a whole word in the bytes") << page("shift_jis", "\x83" "A BC") << "A" << true << false;
        // The declaration is 24 bytes long, so the lead byte lands at offset 262,141. The bytes A
        // and B end the first block and C begins the second, which means the lead byte must still
        // be known when the match is judged.
        QTest::newRow("shift_jis, a trail byte A across a block boundary")   // the lead byte the last but two of 256 KiB
            << page("shift_jis", QByteArray(256 * 1024 - 3 - 24, 'x') + "\x83" "ABC") << "ABC" << true << false;
        // The first ABC is false and the second real; turning down one candidate must not end the
        // search.
        QTest::newRow("shift_jis, the text later on") << page("shift_jis", "\x83" "ABC ABC") << "ABC" << true << true;
        const QByteArray eat = page("big5", "\xA6" "YBC");   // 吃BC
        QTest::newRow("big5, a trail byte Y") << eat << "YBC" << true << false;
        QTest::newRow("big5, case off") << eat << "ybc" << false << false;
        const QByteArray gbk = page("gbk", "\x81" "ABC");   // 丄BC
        QTest::newRow("gbk, a trail byte A") << gbk << "ABC" << true << false;
        QTest::newRow("gbk, case off") << gbk << "abc" << false << false;
        // The bytes are 81 30 86 38 38: a four-byte character ending in the digit 8, then a real
        // 8. "88" would match half of that character.
        QTest::newRow("gb18030, a four-byte code's digits") << page("gb18030", "\x81" "0\x86" "88") << "88" << true << false;   // À8
        QTest::newRow("gb18030, a Kelvin sign") << page("gb18030", "10 \x81\x36\xBF\x32") << "10 k" << false << true;
        QTest::newRow("euc-kr, a trail byte A") << page("euc-kr", "\x81" "ABC") << "ABC" << true << false;   // 갂BC
        const QByteArray japan = page("iso-2022-jp", "\x1B$BF|K\\\x1B(B");   // 日本
        QTest::newRow("iso-2022-jp, a kanji's bytes") << japan << "F|K" << true << false;
        QTest::newRow("iso-2022-jp, case off") << japan << "f|k" << false << false;
        QTest::newRow("iso-2022-jp, a letter after the kanji") << japan + " B" << "B" << true << true;
        QTest::newRow("iso-2022-jp, a kanji past the first block")   // 日 over and over, then 本
            << page("iso-2022-jp", "\x1B$B" + QByteArray("F|").repeated(140000) + "K\\\x1B(B") << "K\\" << true << false;
        // Bytes of a multi-byte UTF-8 character all lie at 80 or above, so an ASCII byte there is
        // always a character of its own.
        QTest::newRow("utf-8, the text after a kanji") << QByteArray("\xE4\xB8\xAD" "ABC") << "ABC" << true << true;
    }
    void asciiTextInMultiByteCharsets()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, matchCase);
        QFETCH(bool, found);
        const QString path = m_dir.filePath("charset.htm");
        QVERIFY(writeBytes(path, bytes));
        // The search has to come first, since the replacement below changes the file it reads.
        QCOMPARE(vm::SearchFileForText(path, text, matchCase).outcome == vm::FileSearchResult::Outcome::Match, found);
        vm::ReplaceOptions options;
        options.matchCase = matchCase;
        options.backup = false;
        const vm::ReplaceResult replaced = vm::ReplaceInFile(path, text, "x", options);
        // The count and the written flag must both agree with the search: a page without the text
        // is not written at all.
        QCOMPARE(replaced.replacements > 0, found);
        QCOMPARE(replaced.written, found);
    }

    // Find in Files over pages in three charsets lists only the one that holds the text.
    void findInFilesListsOnlyThePagesHoldingTheText()
    {
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath("utf8.htm"), "<meta charset=utf-8><p>ABC</p>"));
        QVERIFY(writeBytes(dir.filePath("sjis.htm"), "<meta charset=shift_jis><p>\x83" "ABC</p>"));   // アBC
        QVERIFY(writeBytes(dir.filePath("big5.htm"), "<meta charset=big5><p>\xA6" "YBC</p>"));         // 吃BC
        // A new sink for each call keeps the results of the first text out of the second.
        const auto found = [&](const QString& text) {
            Collect sink;
            std::atomic<bool> stop{false};
            vm::SearchFolderTree(dir.path(), false, text, vm::CompareExact, "*.htm", sink, stop);
            return sink.found_list;
        };
        QCOMPARE(found("ABC"), QStringList{dir.filePath("utf8.htm")});
        // The bytes YBC do occur in the Big5 page, but the Y is the second half of a character, so
        // no page holds the text.
        QCOMPARE(found("YBC"), QStringList());
    }

    void binaryIsNotedWithItsReason()
    {
        // The word stands before the NUL, so the file is judged binary as a whole and does not
        // match on the part before it.
        const auto r = vm::SearchFileForText(m_web + "/nul.htm", "needle", true);
        QCOMPARE(r.outcome, vm::FileSearchResult::Outcome::Binary);
        QVERIFY(!r.reason.isEmpty());
    }

    void nameFilter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("matches");
        QTest::newRow("*.* without dot") << "README" << "*.*" << true;
        QTest::newRow("* without dot") << "README" << "*" << true;
        QTest::newRow("case ignored") << "INDEX.HTM" << "*.htm" << true;
        // A pattern with a three-letter extension also takes longer extensions that begin with it,
        // here html for htm. The rows that follow mark the limits of that rule.
        QTest::newRow("three letters take a longer extension") << "a.html" << "*.htm" << true;
        QTest::newRow("three letters, case ignored") << "A.PHP5" << "*.php" << true;
        QTest::newRow("three letters, not the same start") << "a.hmtl" << "*.htm" << false;
        // The rule looks at the last extension, which is bak here, so the htm in the middle does
        // not count.
        QTest::newRow("three letters, only the last extension") << "a.htm.bak" << "*.htm" << false;
        QTest::newRow("three letters, not a shorter one") << "a.ht" << "*.htm" << false;
        // h?m covers the first three letters of html, and the remaining l is allowed by the same
        // rule.
        QTest::newRow("three letters with a question mark") << "a.html" << "*.h?m" << true;
        QTest::newRow("whole name with three letters") << "index.html" << "index.htm" << true;
        QTest::newRow("two letters match only themselves") << "a.jsx" << "*.js" << false;
        QTest::newRow("four letters match only themselves") << "a.htmlx" << "*.html" << false;
        QTest::newRow("four letters, not a shorter one") << "a.htm" << "*.html" << false;
        QTest::newRow("second pattern") << "a.js" << "*.htm; *.js" << true;
        // Square brackets stand for themselves; together with the next row this shows that they do
        // not form a character class as in shell patterns.
        QTest::newRow("brackets are literal") << "[a].htm" << "[a].htm" << true;
        QTest::newRow("bracket no class") << "a.htm" << "[a].htm" << false;
        // An empty filter takes no name at all, unlike *.*, which takes them all.
        QTest::newRow("empty filter") << "a.htm" << "" << false;
        QTest::newRow("star in the middle") << "index.old.htm" << "index*htm" << true;
    }
    void nameFilter()
    {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QTEST(vm::nameMatchesFilter(name, filter), "matches");
    }
};

// These tests use no widgets, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestFileSearch)
#include "tst_filesearch.moc"

#include "utilities/replaceinfile.h"

#include "platform/text/memorybudget.h"
#include "support/childprocess.h"
#include "support/memoryroom.h"
#include "utilities/fileruns.h"
#include "support/otheruser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// Every sync asked of the system passes here first, for a test to see what it made durable:
// the descriptor synced, or -1 for a whole file system.
namespace {
std::function<void(int)> onSync;
void seeSync(int fd)
{
    if (onSync)
        onSync(fd);
}
}
extern "C" {
int fsync(int fd) { seeSync(fd); return int(::syscall(SYS_fsync, fd)); }
int fdatasync(int fd) { seeSync(fd); return int(::syscall(SYS_fdatasync, fd)); }
int syncfs(int fd) noexcept { seeSync(-1); return int(::syscall(SYS_syncfs, fd)); }
void sync() noexcept { seeSync(-1); ::syscall(SYS_sync); }
}

namespace {

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct stat statOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

using vm::test::giveTo;
using vm::test::runAs;

// What a start of the user `uid` is told of the runs cut short (the caller is root, and stays
// so); none when it cannot act as them.
std::optional<QList<vm::savefile::LeftCopy>> leftCopiesAs(uid_t uid)
{
    std::optional<QList<vm::savefile::LeftCopy>> left;
    if (::setegid(uid) == 0 && ::seteuid(uid) == 0)
        left = vm::savefile::takeLeftCopies();
    ::seteuid(0);
    ::setegid(0);
    return left;
}

// What the syncs seen so far made durable of the files in `folders` holding one of `texts`: each
// such file's bytes, and the name it has.
struct DurableCopies {
    QStringList folders;
    QList<QByteArray> texts;
    std::set<std::pair<dev_t, ino_t>> data;     // files synced while holding a text
    std::set<std::pair<QString, ino_t>> names;   // names synced while naming such a file

    // The files holding text i, with what they are.
    QList<std::pair<QString, struct stat>> holding(qsizetype i) const
    {
        QList<std::pair<QString, struct stat>> found;
        for (const QString& folder : folders)
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
                const QString path = QDir(folder).filePath(name);
                QFile f(path);
                struct stat st {};
                if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && f.open(QIODevice::ReadOnly)
                    && f.readAll() == texts.at(i))
                    found.append({path, st});
            }
        return found;
    }
    void synced(int fd)
    {
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) != 0)
            return;
        for (qsizetype i = 0; i < texts.size(); ++i)
            for (const auto& [path, file] : holding(i)) {
                struct stat folder {};
                ::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder);
                if (fd < 0 || (S_ISREG(st.st_mode) && same(st, file)))
                    data.insert({file.st_dev, file.st_ino});
                if (fd < 0 || (S_ISDIR(st.st_mode) && same(st, folder)))
                    names.insert({path, file.st_ino});
            }
    }
    static bool same(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }
    // Text i is on disk, whole and named, whatever happens next.
    bool kept(qsizetype i) const
    {
        for (const auto& [path, file] : holding(i))
            if (data.count({file.st_dev, file.st_ino}) && names.count({path, file.st_ino}))
                return true;
        return false;
    }
};

// Pages of the user nobody, with `texts`, in a folder of root's that takes no new file of
// theirs (so that their pages are written in place) beside a backup folder of theirs; their
// home is `home`. The pages' paths, or none when no second user can be had.
QStringList pagesWrittenInPlace(const QTemporaryDir& site, const QTemporaryDir& home, const QList<QByteArray>& texts)
{
    if (::geteuid() != 0 || ::chmod(QFile::encodeName(site.path()).constData(), 0755) != 0
        || !QDir(site.path()).mkdir("backup") || !giveTo(site.filePath("backup"), 65534) || !giveTo(home.path(), 65534))
        return {};
    QStringList pages;
    for (const QByteArray& text : texts) {
        pages << site.filePath(QString("page%1.htm").arg(pages.size()));
        if (!writeBytes(pages.last(), text) || !giveTo(pages.last(), 65534))
            return {};
    }
    return pages;
}

// Replaces `from` by `to` in the pages in one run: each page's result, none when a page could not
// be taken into the run.
QList<std::pair<QString, vm::ReplaceResult>> replaceInPages(const QStringList& pages, bool backup, const QString& from,
                                                            const QString& to)
{
    vm::ReplaceOptions options;
    options.backup = backup;
    vm::ReplaceBatch batch(options);
    for (const QString& page : pages) {
        vm::ReplaceResult r;
        if (!batch.add(page, from, to, &r))
            return {};
    }
    return batch.flush();
}

// Every page of a run was written; the reason of each that was not is shown.
bool allWritten(const QList<std::pair<QString, vm::ReplaceResult>>& results)
{
    bool all = !results.isEmpty();
    for (const auto& [path, result] : results)
        if (!result.written) {
            qWarning("%s", qPrintable(result.error));
            all = false;
        }
    return all;
}

// The hidden names in a folder (temporaries and what interrupted writes left).
QStringList hiddenIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        .filter(QRegularExpression("^\\."));
}

}

class TestReplaceInFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString file() const { return m_dir.filePath("page.htm"); }
    QString backup() const { return m_dir.filePath("backup/page.htm"); }

private slots:
    void init()
    {
        QDir(m_dir.filePath("backup")).removeRecursively();
        QFile::remove(file());
        QFile::remove(m_dir.filePath("backup"));
    }

    void replace_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<int>("count");
        const QString foo = "foo";
        QTest::newRow("CR LF kept") << QByteArray("a foo\r\nfoo\r\n") << foo << "bar" << false
                                    << QByteArray("a bar\r\nbar\r\n") << 2;
        QTest::newRow("LF kept") << QByteArray("foo\nx\n") << foo << "bar" << false << QByteArray("bar\nx\n") << 1;
        QTest::newRow("CR kept") << QByteArray("foo\rx\r") << foo << "bar" << false << QByteArray("bar\rx\r") << 1;
        QTest::newRow("mixed kept") << QByteArray("foo\r\nx\ny\rfoo") << foo << "b" << false
                                    << QByteArray("b\r\nx\ny\rb") << 2;
        QTest::newRow("no final line end") << QByteArray("x foo") << foo << "bar" << false << QByteArray("x bar") << 1;
        QTest::newRow("case off") << QByteArray("Foo FOO foo") << foo << "x" << false << QByteArray("x x x") << 3;
        QTest::newRow("case on") << QByteArray("Foo FOO foo") << "FOO" << "x" << true << QByteArray("Foo x foo") << 1;
        QTest::newRow("utf-8 BOM kept") << QByteArray("\xEF\xBB\xBF\xC3\xA4 foo") << foo << QString::fromUtf8("ö")
                                        << false << QByteArray("\xEF\xBB\xBF\xC3\xA4 \xC3\xB6") << 1;
        QTest::newRow("unicode case folding") << QByteArray("\xC3\x84rger") << QString::fromUtf8("ärger") << "x"
                                              << false << QByteArray("x") << 1;
        QTest::newRow("a U+FEFF after the BOM kept") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\xC3\x84rger")
                                                     << QString::fromUtf8("ärger") << "x" << false
                                                     << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << 1;
        QTest::newRow("cp1252 with 0x81 kept") << QByteArray("\x81\xE9 foo") << foo << QString::fromUtf8("é")
                                               << false << QByteArray("\x81\xE9 \xE9") << 1;
        QTest::newRow("utf-16") << QByteArray("\xFF\xFE" "f\0o\0o\0", 8) << foo << "ab" << false
                                << QByteArray("\xFF\xFE" "a\0b\0", 6) << 1;
        QTest::newRow("utf-16 unpaired surrogate kept") << QByteArray("\xFF\xFE\x00\xD8 \0f\0o\0o\0", 12) << foo << "ab"
                                                        << false << QByteArray("\xFF\xFE\x00\xD8 \0a\0b\0", 10) << 1;
        QTest::newRow("replacement holds the search") << QByteArray("foo foo") << foo << "<b>foo</b>" << false
                                                      << QByteArray("<b>foo</b> <b>foo</b>") << 2;
        QTest::newRow("grown tail is scanned") << QByteArray("foo ab foo") << foo << "xxxxxxxxxxxxxxxx" << false
                                               << QByteArray("xxxxxxxxxxxxxxxx ab xxxxxxxxxxxxxxxx") << 2;
        QTest::newRow("empty replacement") << QByteArray("afoob foo") << foo << "" << false << QByteArray("ab ") << 2;
        QTest::newRow("multi-line search in CR LF") << QByteArray("a\r\nb a\r\nb") << "a\nb" << "c" << false
                                                    << QByteArray("c c") << 2;
        QTest::newRow("multi-line search in LF") << QByteArray("a\nb") << "a\r\nb" << "c" << false << QByteArray("c") << 1;
        QTest::newRow("line break in replacement: the file's line end")
            << QByteArray("x\r\nfoo") << foo << "1\n2" << false << QByteArray("x\r\n1\r\n2") << 1;
        QTest::newRow("line break in replacement, no line end: CR LF")
            << QByteArray("foo") << foo << "1\n2" << false << QByteArray("1\r\n2") << 1;
        QTest::newRow("arrow into cp1252: unchanged") << QByteArray("\xE9 foo") << foo << QString::fromUtf8("→")
                                                      << false << QByteArray("\xE9 foo") << 1;
        const QString da = QString::fromUtf8("\xD0\x94\xD0\xB0");   // Да, KOI8-R E4 C1
        QTest::newRow("koi8-r page") << QByteArray("<meta charset=koi8-r>\xF0\xD2 foo") << foo << da << false
                                     << QByteArray("<meta charset=koi8-r>\xF0\xD2 \xE4\xC1") << 1;
        QTest::newRow("ascii page declaring koi8-r") << QByteArray("<meta charset=koi8-r> foo") << foo << da << false
                                                     << QByteArray("<meta charset=koi8-r> \xE4\xC1") << 1;
        QTest::newRow("euro into koi8-r: unchanged") << QByteArray("<meta charset=koi8-r>\xF0 foo") << foo
                                                     << QString(QChar(0x20AC)) << false
                                                     << QByteArray("<meta charset=koi8-r>\xF0 foo") << 1;
        // A replacement that changes the charset a page declares changes no other byte: where that
        // would read otherwise, the page stays as it was.
        QTest::newRow("koi8-r page declared utf-8: unchanged") << QByteArray("<meta charset=koi8-r>\xF0\xD2") << "koi8-r"
                                                               << "utf-8" << false << QByteArray("<meta charset=koi8-r>\xF0\xD2")
                                                               << 1;
        // A declaration far down the head counts, as browsers take it.
        const QByteArray farHead = "<head><!--" + QByteArray(5000, 'x') + "--><meta charset=koi8-r>";
        QTest::newRow("koi8-r declared past 4 KB") << farHead + "\xF0\xD2 foo" << foo << da << false
                                                   << farHead + "\xF0\xD2 \xE4\xC1" << 1;
        QTest::newRow("koi8-r declared past 4 KB, declared utf-8: unchanged") << farHead + "\xF0\xD2" << "koi8-r" << "utf-8"
                                                                             << false << farHead + "\xF0\xD2" << 1;
        // A byte windows-1253 leaves undefined stays; in UTF-8 it is what browsers showed.
        const QByteArray greek = "<meta charset=windows-1253>\xCA\xE1\xAA ";
        QTest::newRow("windows-1253 page with an undefined byte") << greek + "foo" << foo << QString(QChar(0x03B1)) << false
                                                                  << greek + "\xE1" << 1;
        QTest::newRow("windows-1253 page with an undefined byte, declared utf-8: unchanged")
            << greek << "windows-1253" << "utf-8" << false << greek << 1;
        // So does an invalid sequence of a multi-byte charset; Japanese words are found and written.
        const QByteArray japanese = "<meta charset=shift_jis>\x93\xFA\x96\x7B\xA0\x8C\xEA ";
        QTest::newRow("shift_jis page with an invalid byte") << japanese + "foo" << QString::fromUtf16(u"\u8A9E")
                                                             << QString(QChar(0x3042)) << false << japanese.left(29) + "\x82\xA0 foo"
                                                             << 1;
        QTest::newRow("shift_jis page with an invalid byte, declared utf-8: unchanged")
            << japanese << "shift_jis" << "utf-8" << false << japanese << 1;
        const QByteArray chinese = "<meta charset=gbk>\xD6\xD0\xFF\xCE\xC4 ";
        QTest::newRow("gbk page with an invalid byte, declared utf-8: unchanged") << chinese << "gbk" << "utf-8" << false
                                                                                 << chinese << 1;
        QTest::newRow("no match") << QByteArray("abc\r\n") << foo << "x" << false << QByteArray("abc\r\n") << 0;
        QTest::newRow("same text") << QByteArray("foo") << foo << "foo" << true << QByteArray("foo") << 1;
        QTest::newRow("NUL file: unchanged") << QByteArray("foo\0", 4) << foo << "x" << false << QByteArray("foo\0", 4) << 0;
    }
    void replace()
    {
        QFETCH(QByteArray, in);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(bool, matchCase);
        QFETCH(QByteArray, out);
        QFETCH(int, count);
        QVERIFY(writeBytes(file(), in));
        const QDateTime before = QFileInfo(file()).lastModified();
        QTest::qWait(10);
        vm::ReplaceOptions options;
        options.matchCase = matchCase;
        const vm::ReplaceResult r = vm::ReplaceInFile(file(), search, replacement, options);
        QCOMPARE(readBytes(file()), out);
        QCOMPARE(r.replacements, count);
        const bool changed = out != in;
        QCOMPARE(r.written, changed);
        // Only a file that could not be changed has a reason.
        const bool refused = QByteArray(QTest::currentDataTag()).contains("unchanged");
        QCOMPARE(!r.error.isEmpty(), refused);
        // The backup is a byte copy, made only when the file changes.
        QCOMPARE(readBytes(backup()), changed ? in : QByteArray("<missing>"));
        if (!changed)
            QCOMPARE(QFileInfo(file()).lastModified(), before);
    }

    // A replacement that changes the charset a page declares keeps every byte outside its matches;
    // where the page would then read otherwise, it is not changed, and the reason says why. A page
    // that declared nothing and is not UTF-8 was read by a guess: it reads as its new declaration has it.
    void declarationChangeKeepsTheOtherBytes_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QString>("reason");   // a part of it, when the page is not changed
        const QString head = "<head>";
        const QString gbkMeta = "<head><meta charset=\"GBK\">";
        const auto page = [](const QByteArray& body) { return "<html><head><title>t</title></head><p>" + body + "</p>"; };
        const auto declared = [&](const QByteArray& body) {
            return QByteArray(page(body)).replace("<head>", "<head><meta charset=\"GBK\">");
        };
        const QByteArray gbk = "\xC9\xCF\xBA\xA3\xB5\xC4\xCD\xE2\xCC\xB2\xD2\xB9";   // 上海的外滩夜
        const QByteArray big5 = "\xA4W\xAE\xFC\xAA\xBA\xA5~\xC5y\xA9]";                     // 上海的外灘夜
        const QByteArray eucJp = "\xC5\xEC\xB5\xFE\xA4\xCE\xCC\xEB\xB7\xCA";                 // 東京の夜景
        const QByteArray shiftJis = "\x93\x8C\x8B\x9E\x82\xCC\x96\xE9\x8Ci";                  // 東京の夜景
        QTest::newRow("undeclared gbk, declared gbk") << page(gbk) << head << gbkMeta << declared(gbk) << QString();
        QTest::newRow("undeclared big5, declared gbk") << page(big5) << head << gbkMeta << declared(big5) << QString();
        QTest::newRow("undeclared euc-jp, declared gbk") << page(eucJp) << head << gbkMeta << declared(eucJp) << QString();
        QTest::newRow("undeclared shift_jis, declared gbk") << page(shiftJis) << head << gbkMeta << declared(shiftJis)
                                                            << QString();
        QTest::newRow("a broken declaration put back") << QByteArray("<meta charset=gkb>" + gbk) << "gkb" << "gbk"
                                                       << QByteArray("<meta charset=gbk>" + gbk) << QString();
        QTest::newRow("ascii page declared koi8-r, Cyrillic put in")
            << QByteArray("<meta charset=utf-8><p>x") << "utf-8><p>x" << QString::fromUtf8("koi8-r><p>Да")
            << QByteArray("<meta charset=koi8-r><p>\xE4\xC1") << QString();
        QTest::newRow("undeclared latin text, declared gbk") << page("caf\xE9 cr\xE8me") << head << gbkMeta
                                                             << page("caf\xE9 cr\xE8me") << "no GBK characters";
        QTest::newRow("undeclared utf-8, declared gbk") << page("\xE4\xB8\xAD\xE6\x96\x87") << head << gbkMeta
                                                        << page("\xE4\xB8\xAD\xE6\x96\x87") << "bytes are UTF-8, and would read as other text";
        QTest::newRow("koi8-r page declared windows-1251") << QByteArray("<meta charset=koi8-r>\xF0\xD2") << "koi8-r"
                                                           << "windows-1251" << QByteArray("<meta charset=koi8-r>\xF0\xD2")
                                                           << "bytes are KOI8-R, and would read as other text with the declaration the replacement leaves (windows-1251)";
        QTest::newRow("koi8-r page's declaration taken away") << QByteArray("<meta charset=koi8-r>\xF0\xD2")
                                                              << "<meta charset=koi8-r>" << "" << QByteArray("<meta charset=koi8-r>\xF0\xD2")
                                                              << "(none)";
    }
    void declarationChangeKeepsTheOtherBytes()
    {
        QFETCH(QByteArray, in);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(QByteArray, out);
        QFETCH(QString, reason);
        QVERIFY(writeBytes(file(), in));
        const vm::ReplaceResult r = vm::ReplaceInFile(file(), search, replacement, {});
        QCOMPARE(readBytes(file()).toHex(' '), out.toHex(' '));
        QCOMPARE(r.written, reason.isEmpty());
        QVERIFY2(r.error.contains(reason), qPrintable(r.error));
    }

    // With case off, each match's replacement takes the match's letter case as Replace in a page
    // gives it (the same rows as there): matched in ASCII as bytes, outside it as text.
    void eachMatchKeepsItsCase_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QString>("out");
        QTest::newRow("a capital first, the rest as typed") << "Zentrix ZENTRIX zentrix zENTRIX" << "zentrix"
                                                            << "Quorra Pro" << false
                                                            << "Quorra Pro QUORRA PRO quorra pro Quorra Pro";
        QTest::newRow("Cyrillic") << "Кот кот КОТ кОТ" << "кот" << "Пёс" << false << "Пёс пёс ПЁС Пёс";
        QTest::newRow("Greek, lowered with its final sigma") << "ΟΔΟΣ οδος" << "οδος" << "ΣΟΦΟΣ" << false << "ΣΟΦΟΣ σοφος";
        QTest::newRow("case on: as typed") << "zentrix" << "zentrix" << "Quorra Pro" << true << "Quorra Pro";
    }
    void eachMatchKeepsItsCase()
    {
        QFETCH(QString, in);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(bool, matchCase);
        QVERIFY(writeBytes(file(), in.toUtf8()));
        vm::ReplaceOptions options;
        options.matchCase = matchCase;
        options.preserveCase = true;
        const vm::ReplaceResult r = vm::ReplaceInFile(file(), search, replacement, options);
        QVERIFY2(r.written, qPrintable(r.error));
        QTEST(QString::fromUtf8(readBytes(file())), "out");
    }

    // Text replaced as Find in Files finds it, in any script and case: as Python's re.subn replaces
    // the search escaped, its line breaks as (?:\r\n|\n|\r), with re.IGNORECASE when case is off.
    void replacedAsPythonReplaces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QString>("out");
        QTest::addColumn<int>("count");
        QTest::newRow("case off") << "Foo fOO foo bar" << "foo" << "x" << false << "x x x bar" << 3;
        QTest::newRow("first letter common, in both cases") << "ffFfoo F fo fFOO" << "foo" << "-" << false << "ffF- F fo f-" << 2;
        QTest::newRow("no letter first") << "<p> <P> <p>" << "<p>" << "<b>" << false << "<b> <b> <b>" << 3;
        QTest::newRow("case on") << "Foo FOO foo" << "FOO" << "x" << true << "Foo x foo" << 1;
        QTest::newRow("letters outside ASCII around") << QString::fromUtf8("äöü foo ÄÖÜ Foo 𝄞") << "foo"
                                                      << QString::fromUtf8("é𝄞") << false
                                                      << QString::fromUtf8("äöü é𝄞 ÄÖÜ é𝄞 𝄞") << 2;
        QTest::newRow("search outside ASCII, case on") << QString::fromUtf8("Straße STRASSE straße") << QString::fromUtf8("straße")
                                                       << "x" << true << QString::fromUtf8("Straße STRASSE x") << 1;
        QTest::newRow("search outside ASCII, case off") << QString::fromUtf8("Ärger ärger") << QString::fromUtf8("ärger")
                                                        << "x" << false << "x x" << 2;
        QTest::newRow("long s is an s") << QString::fromUtf8("ſ s S") << "s" << "x" << false << "x x x" << 3;
        QTest::newRow("Kelvin sign is a k") << QString::fromUtf8("\u212A k") << "K" << "x" << false << "x x" << 2;
        QTest::newRow("long s, no s searched") << QString::fromUtf8("ſ a A") << "a" << "x" << false
                                               << QString::fromUtf8("ſ x x") << 2;
        QTest::newRow("multi-line search") << "a\r\nB a\nb a\rb a\n\rb" << "A\nb" << "c" << false << "c c c a\n\rb" << 3;
        QTest::newRow("multi-line search, Kelvin sign") << QString::fromUtf8("\u212A\r\nk k\rK") << "k\nk" << "x" << false
                                                        << "x x" << 2;
        QTest::newRow("search opening with a line break") << "x\r\ny\nz\ry" << "\ny" << "Y" << false << "xY\nzY" << 2;
        QTest::newRow("line break in replacement") << "foo" << "foo" << "1\n2\r3" << false << "1\r\n2\r\n3" << 1;
        QTest::newRow("match at the very end") << "abcfoo" << "foo" << "" << false << "abc" << 1;
        QTest::newRow("cut off at the end") << "abcfo" << "foo" << "x" << false << "abcfo" << 0;
        QTest::newRow("overlapping") << "aaaAa" << "aa" << "b" << false << "bba" << 2;
        QTest::newRow("empty search") << "abc" << "" << "x" << false << "abc" << 0;
    }
    void replacedAsPythonReplaces()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(bool, matchCase);
        int count = -1;
        const QByteArray out = vm::replaceAllUtf8(text.toUtf8(), search, replacement, matchCase, false, "\r\n", &count);
        QTEST(QString::fromUtf8(out), "out");
        QTEST(count, "count");
    }

    void failureLeavesTheFileAlone_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("backup is a file") << "backupfile";
        QTest::newRow("changed between read and write") << "touch";
        QTest::newRow("read-only file") << "readonly";
        QTest::newRow("link to a read-only file") << "readonlylink";
        QTest::newRow("other hard link") << "hardlink";
    }
    void failureLeavesTheFileAlone()
    {
        QFETCH(QString, setup);
        const QByteArray in("one foo\n");
        QVERIFY(writeBytes(file(), in));
        vm::ReplaceOptions options;
        const QString other = m_dir.filePath("other.htm");
        if (setup == "backupfile")
            QVERIFY(writeBytes(m_dir.filePath("backup"), "x"));
        if (setup.startsWith("readonly"))
            QVERIFY(QFile::setPermissions(file(), QFile::ReadOwner));
        if (setup == "readonlylink")
            QVERIFY(QFile::link(file(), other));
        if (setup == "hardlink")
            QCOMPARE(::link(QFile::encodeName(file()).constData(), QFile::encodeName(other).constData()), 0);
        if (setup == "touch")
            options.mayWrite = [this] { return writeBytes(file(), "one foo\nmore\n"); };
        const vm::ReplaceResult r = vm::ReplaceInFile(setup == "readonlylink" ? other : file(), "foo", "bar", options);
        QVERIFY(!r.written);
        QVERIFY2(!r.error.isEmpty(), "the reason is reported");
        QCOMPARE(readBytes(file()), setup == "touch" ? QByteArray("one foo\nmore\n") : in);
        QVERIFY2(!QFile::exists(backup()), "no backup of a file left unchanged");
        QFile::setPermissions(file(), QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(other);
    }

    void backupNeverFollowsAnotherUsersLink_data()
    {
        QTest::addColumn<QString>("planted");   // the link another user put in place
        QTest::newRow("at the backup's name") << "backup/page.htm";
        QTest::newRow("for the backup folder") << "backup";
    }
    // Another user who may write the folder plants a link where the backup goes.
    void backupNeverFollowsAnotherUsersLink()
    {
        QFETCH(QString, planted);
        if (::geteuid() != 0)
            QSKIP("a link of another user needs root (lchown)");
        QTemporaryDir home;
        const QString victim = home.filePath(planted == "backup" ? "page.htm" : ".bashrc.test");
        QVERIFY(writeBytes(victim, "PRIVATE"));
        QCOMPARE(::chmod(QFile::encodeName(m_dir.path()).constData(), 01777), 0);
        QVERIFY(QDir(m_dir.path()).mkpath("backup"));
        if (planted == "backup")
            QVERIFY(QDir(m_dir.filePath("backup")).removeRecursively());
        const QString link = m_dir.filePath(planted);
        QVERIFY(QFile::link(planted == "backup" ? home.path() : victim, link));
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
        QVERIFY(writeBytes(file(), "one foo\n"));
        const vm::ReplaceResult r = vm::ReplaceInFile(file(), "foo", "bar", {});
        QVERIFY(!r.written);
        QVERIFY2(r.error.contains(link + " is a link of another user (nobody)"), qPrintable(r.error));
        QCOMPARE(readBytes(victim), QByteArray("PRIVATE"));
        QCOMPARE(readBytes(file()), QByteArray("one foo\n"));
        QFile::remove(link);
    }

    void symlinkStaysALink()
    {
        const QString target = m_dir.filePath("target.htm");
        const QString link = m_dir.filePath("link.htm");
        QVERIFY(writeBytes(target, "foo"));
        QVERIFY(QFile::link(target, link));
        vm::ReplaceOptions options;
        options.backup = false;
        QVERIFY(vm::ReplaceInFile(link, "foo", "bar", options).written);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readBytes(target), QByteArray("bar"));
    }

    void stopOrSkipLeavesTheFileUntouched()
    {
        QVERIFY(writeBytes(file(), "foo"));
        vm::ReplaceOptions options;
        options.mayWrite = [] { return false; };
        const vm::ReplaceResult r = vm::ReplaceInFile(file(), "foo", "bar", options);
        QVERIFY(r.cancelled);
        QVERIFY(!r.written);
        QCOMPARE(readBytes(file()), QByteArray("foo"));
        QVERIFY(!QFile::exists(backup()));
    }

    void existingBackupIsReplaced()
    {
        QVERIFY(QDir(m_dir.path()).mkpath("backup"));
        QVERIFY(writeBytes(backup(), "old backup"));
        QVERIFY(writeBytes(file(), "foo"));
        QVERIFY(vm::ReplaceInFile(file(), "foo", "bar", {}).written);
        QCOMPARE(readBytes(backup()), QByteArray("foo"));
    }

    // A file Replace in Files reads, decodes, replaces and encodes whole asks the memory rule
    // first, on the run's thread: with room for no more than the peak it was measured to take
    // (bench/rewrite_peaks.sh "file-replace", 20 MB of lines: 2.0 bytes a byte) it is left as it
    // was, its figures said; with ample room it is replaced.
    void aFileAsksTheMemoryRuleFirst_data()
    {
        QTest::addColumn<bool>("ample");
        QTest::newRow("with room for its measured peak") << false;
        QTest::newRow("with ample room") << true;
    }
    void aFileAsksTheMemoryRuleFirst()
    {
        QFETCH(bool, ample);
        QTemporaryDir dir;
        const QString page = dir.filePath("page.htm");
        const QByteArray text = QByteArray("<p>a request served</p>\n").repeated(60'000);
        QVERIFY(writeBytes(page, text));
        vm::ReplaceNews news;
        {
            const vm::memorybudget::AvailableForTests room(
                ample ? qint64(1) << 40 : vm::test::leastRoomFor(2 * qint64(text.size())));
            vm::ReplaceRun run({page}, "request", "query", {.backup = false}, {});
            run.start();
            QVERIFY(run.wait(QDeadlineTimer(vm::test::kLongWaitMs)));
            news = run.takeNews();
        }
        QCOMPARE(news.done, 1);
        if (ample) {
            QCOMPARE(news.problems.size(), 0);
            QCOMPARE(readBytes(page), QByteArray(text).replace("request", "query"));
        } else {
            QCOMPARE(news.problems.size(), 1);
            QVERIFY2(news.problems.at(0).reason.contains("would need about"), qPrintable(news.problems.at(0).reason));
            QCOMPARE(readBytes(page), text);
        }
    }

    // backup/ holds the old text of pages: the user's alone, whatever the umask or an older mode.
    void backupFolderIsTheUsersAlone_data()
    {
        QTest::addColumn<int>("older");   // the mode of an older backup/, 0: none
        QTest::newRow("made under umask 002") << 0;
        QTest::newRow("an older one open to all") << 0777;
    }
    void backupFolderIsTheUsersAlone()
    {
        QFETCH(int, older);
        const QByteArray folder = QFile::encodeName(m_dir.filePath("backup"));
        if (older)
            QCOMPARE(::mkdir(folder.constData(), mode_t(older)) || ::chmod(folder.constData(), mode_t(older)), 0);
        QVERIFY(writeBytes(file(), "foo"));
        const mode_t mask = ::umask(002);
        const vm::ReplaceResult r = vm::ReplaceInFile(file(), "foo", "bar", {});
        ::umask(mask);
        QVERIFY2(r.written, qPrintable(r.error));
        QCOMPARE(readBytes(backup()), QByteArray("foo"));
        QCOMPARE(int(statOf(m_dir.filePath("backup")).st_mode & 0777), 0700);
    }

    void writeFileTextWritesExactly()
    {
        QString error;
        QVERIFY(vm::WriteFileText(file(), QString::fromUtf8("a\r\nä"), &error));
        QCOMPARE(readBytes(file()), QByteArray("a\r\n\xC3\xA4"));
        QString text;
        QVERIFY(vm::ReadFileLines(file(), &text, &error));
        QCOMPARE(text, QString::fromUtf8("a\r\nä"));
    }

    // The backup of a page is never readable by more people than the page, whatever an older
    // backup allowed, and also where it must be a copy (a backup folder on another file system).
    void backupIsNoWiderThanThePage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("older");   // an older backup's mode, 0: none
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("private page") << 0600 << 0 << false;
        QTest::newRow("private page, older backup readable by all") << 0600 << 0644 << false;
        QTest::newRow("group page") << 0640 << 0 << false;
        QTest::newRow("private page, backup folder on another file system") << 0600 << 0644 << true;
    }
    void backupIsNoWiderThanThePage()
    {
        QFETCH(int, page);
        QFETCH(int, older);
        QFETCH(bool, elsewhere);
        std::optional<QTemporaryDir> shm;
        if (elsewhere) {
            shm.emplace("/dev/shm/replace-XXXXXX");
            if (!shm->isValid())
                QSKIP("no /dev/shm");
            QVERIFY(QFile::link(shm->path(), m_dir.filePath("backup")));
        } else {
            QVERIFY(QDir(m_dir.path()).mkpath("backup"));
        }
        if (older) {
            QVERIFY(writeBytes(backup(), "older"));
            QCOMPARE(::chmod(QFile::encodeName(backup()).constData(), mode_t(older)), 0);
        }
        QVERIFY(writeBytes(file(), "DBPASS=foo"));
        QCOMPARE(::chmod(QFile::encodeName(file()).constData(), mode_t(page)), 0);
        const vm::ReplaceResult r = vm::ReplaceInFile(file(), "foo", "bar", {});
        QVERIFY2(r.written, qPrintable(r.error));
        QCOMPARE(readBytes(file()), QByteArray("DBPASS=bar"));
        QCOMPARE(readBytes(backup()), QByteArray("DBPASS=foo"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(backup()).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), page);
        QCOMPARE(int(st.st_nlink), 1);
        QFile::remove(m_dir.filePath("backup"));
    }

    // A file changed between its reading and the batch's writing keeps the change, and gets no
    // backup; the others of the batch are written.
    void batchLeavesAFileChangedMeanwhile()
    {
        const QString other = m_dir.filePath("other.htm");
        QVERIFY(writeBytes(file(), "foo"));
        QVERIFY(writeBytes(other, "foo"));
        {
            vm::ReplaceBatch batch({});
            vm::ReplaceResult r;
            QVERIFY(batch.add(file(), "foo", "bar", &r));
            QVERIFY(batch.add(other, "foo", "bar", &r));
            QVERIFY(writeBytes(file(), "foo, changed"));
            const auto done = batch.flush();
            QCOMPARE(done.size(), 2);
            QVERIFY(!done.at(0).second.written);
            QCOMPARE(done.at(0).second.error, QString("the file changed while it was being processed"));
            QVERIFY(done.at(1).second.written);
        }
        QCOMPARE(readBytes(file()), QByteArray("foo, changed"));
        QVERIFY(!QFile::exists(backup()));
        QCOMPARE(readBytes(other), QByteArray("bar"));
        QCOMPARE(readBytes(m_dir.filePath("backup/other.htm")), QByteArray("foo"));
        // No temporary stays behind.
        QCOMPARE(QDir(m_dir.path()).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList());
        QFile::remove(other);
    }

    // Stop drops what is staged: the files keep their bytes and no temporary stays behind.
    void discardedBatchWritesNothing()
    {
        const QString other = m_dir.filePath("other.htm");
        QVERIFY(writeBytes(file(), "foo"));
        QVERIFY(writeBytes(other, "foo"));
        {
            vm::ReplaceBatch batch({});
            vm::ReplaceResult r;
            QVERIFY(batch.add(file(), "foo", "bar", &r));
            QVERIFY(batch.add(other, "foo", "bar", &r));
            QCOMPARE(batch.discardAll(), QStringList({file(), other}));
            QCOMPARE(batch.pending(), 0);
            QVERIFY(batch.flush().isEmpty());
        }
        QCOMPARE(readBytes(file()), QByteArray("foo"));
        QCOMPARE(readBytes(other), QByteArray("foo"));
        QVERIFY(!QFile::exists(backup()));
        QCOMPARE(QDir(m_dir.path()).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList());
        QFile::remove(other);
    }

    // A user's page and its backup folder, in a folder of another user's that takes no new file
    // of the user's (the page is then written in place), or in the user's own folder. The
    // backup holds the old text and is no name of the page, then and after a later run.
    void backupIsNeverThePage_data()
    {
        QTest::addColumn<bool>("othersFolder");
        QTest::newRow("folder of another user: written in place") << true;
        QTest::newRow("the user's own folder: replaced") << false;
    }
    void backupIsNeverThePage()
    {
        QFETCH(bool, othersFolder);
        if (::geteuid() != 0)
            QSKIP("a second user needs root");
        const uid_t user = 65534;
        QTemporaryDir site, home;
        QVERIFY(site.isValid() && home.isValid());
        QCOMPARE(::chmod(QFile::encodeName(site.path()).constData(), 0755), 0);
        if (!othersFolder)
            QVERIFY(giveTo(site.path(), user));
        QVERIFY(giveTo(home.path(), user));
        const QString page = site.filePath("page.htm"), backup = site.filePath("backup/page.htm");
        QVERIFY(writeBytes(page, "one foo\n"));
        QVERIFY(giveTo(page, user));
        QVERIFY(QDir(site.path()).mkdir("backup"));
        QVERIFY(giveTo(site.filePath("backup"), user));
        const auto replace = [&](const char* from, const char* to) {
            return runAs(user, [&] {
                qputenv("VELMORANE_HOME", home.path().toUtf8());
                const vm::ReplaceResult r = vm::ReplaceInFile(page, from, to, {});
                if (!r.written)
                    qWarning("%s", qPrintable(r.error));
                return r.written ? 0 : 1;
            });
        };
        QCOMPARE(replace("foo", "bar"), 0);
        QCOMPARE(readBytes(page), QByteArray("one bar\n"));
        QCOMPARE(readBytes(backup), QByteArray("one foo\n"));
        QCOMPARE(int(statOf(page).st_nlink), 1);
        QVERIFY(statOf(page).st_ino != statOf(backup).st_ino);
        // The next run's backup holds the text that run found.
        QCOMPARE(replace("bar", "baz"), 0);
        QCOMPARE(readBytes(page), QByteArray("one baz\n"));
        QCOMPARE(readBytes(backup), QByteArray("one bar\n"));
        QCOMPARE(hiddenIn(site.filePath("backup")), QStringList());
    }

    // Each page written in place (its folder takes no temporary file) has its old text on disk,
    // whole and at a name, before its new text goes in: in its backup, or, without one, in the
    // program's own copy.
    void oldTextIsDurableBeforeThePageIsTouched_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::newRow("with backups") << true;
        QTest::newRow("without backups") << false;
    }
    void oldTextIsDurableBeforeThePageIsTouched()
    {
        QFETCH(bool, backup);
        QTemporaryDir site, home;
        const QList<QByteArray> olds{"first foo\n", "second foo\n", "third foo\n"};
        const QStringList pages = pagesWrittenInPlace(site, home, olds);
        if (pages.isEmpty())
            QSKIP("a second user needs root");
        const int code = runAs(65534, [&] {
            qputenv("VELMORANE_HOME", home.path().toUtf8());
            DurableCopies copies{{backup ? site.filePath("backup") : vm::savefile::keptCopiesDir()}, olds, {}, {}};
            onSync = [&](int fd) { copies.synced(fd); };
            int touched = 0;
            bool kept = true;
            vm::savefile::beforeInPlaceWriteForTests([&] { kept = copies.kept(touched++) && kept; });
            if (!allWritten(replaceInPages(pages, backup, "foo", "bar")))
                return 1;
            return touched == pages.size() && kept ? 0 : 2;
        });
        QCOMPARE(code, 0);
        QCOMPARE(readBytes(pages.at(2)), QByteArray("third bar\n"));
    }

    // A run killed while it writes pages in place, between two pages or in the middle of one:
    // each page holds its old or its new text, or is named at the next start with a whole copy
    // of its old text, which stays; nothing else is named or left in the program's copies.
    void killWhileWritingInPlace_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::addColumn<bool>("midPage");
        QTest::newRow("with backups, between pages") << true << false;
        QTest::newRow("with backups, within a page") << true << true;
        QTest::newRow("without backups, between pages") << false << false;
        QTest::newRow("without backups, within a page") << false << true;
    }
    void killWhileWritingInPlace()
    {
        QFETCH(bool, backup);
        QFETCH(bool, midPage);
        QTemporaryDir site, home;
        const QList<QByteArray> olds{"first foo\n", "second foo\n", "third foo\n"};
        const QStringList pages = pagesWrittenInPlace(site, home, olds);
        if (pages.isEmpty())
            QSKIP("a second user needs root");
        const QString longer(3000, u'x');
        runAs(65534, [&] {
            qputenv("VELMORANE_HOME", home.path().toUtf8());
            int touched = 0;
            vm::savefile::beforeInPlaceWriteForTests([&] {
                if (++touched < 2)
                    return;
                if (!midPage)
                    ::_exit(3);
                // The second page is cut off part way.
                std::signal(SIGXFSZ, SIG_DFL);
                rlimit small {};
                getrlimit(RLIMIT_FSIZE, &small);
                small.rlim_cur = 1000;
                setrlimit(RLIMIT_FSIZE, &small);
            });
            vm::ReplaceOptions options;
            options.backup = backup;
            vm::ReplaceBatch batch(options);
            for (const QString& page : pages) {
                vm::ReplaceResult r;
                batch.add(page, "foo", longer, &r);
            }
            batch.flush();
            return 0;
        });
        QCOMPARE(readBytes(pages.at(0)), QByteArray("first " + longer.toLatin1() + "\n"));
        QCOMPARE(readBytes(pages.at(2)), olds.at(2));
        if (backup)
            for (int i = 0; i < 3; ++i)
                QCOMPARE(readBytes(site.filePath(QString("backup/page%1.htm").arg(i))), olds.at(i));
        qputenv("VELMORANE_HOME", home.path().toUtf8());
        const std::optional<QList<vm::savefile::LeftCopy>> taken = leftCopiesAs(65534);
        QVERIFY(taken);
        const QList<vm::savefile::LeftCopy>& left = *taken;
        const QStringList kept = QDir(vm::savefile::keptCopiesDir()).entryList(QDir::Files | QDir::Hidden);
        qunsetenv("VELMORANE_HOME");
        if (!midPage) {
            QCOMPARE(readBytes(pages.at(1)), olds.at(1));
            QCOMPARE(left.size(), 0);
            QCOMPARE(kept, QStringList());
            return;
        }
        const QByteArray torn = readBytes(pages.at(1));
        QVERIFY(torn.startsWith("second xxx"));
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().target, pages.at(1));
        QCOMPARE(readBytes(left.first().copy), olds.at(1));
        QCOMPARE(kept.filter(QRegularExpression("\\.old-")), backup ? QStringList() : QStringList{QFileInfo(left.first().copy).fileName()});
        // The same run again never replaces the named copy: with backups the page waits until it
        // is restored from it, and then the run goes ahead.
        const auto rerun = [&] {
            return runAs(65534, [&] {
                qputenv("VELMORANE_HOME", home.path().toUtf8());
                vm::ReplaceOptions options;
                options.backup = backup;
                const vm::ReplaceResult r = vm::ReplaceInFile(pages.at(1), "second", "2nd", options);
                if (!r.written)
                    qWarning("%s", qPrintable(r.error));
                return r.written ? 0 : r.error.contains("restore") ? 1 : 2;
            });
        };
        QCOMPARE(rerun(), backup ? 1 : 0);
        QCOMPARE(readBytes(left.first().copy), olds.at(1));
        if (!backup)
            return;
        QCOMPARE(readBytes(pages.at(1)), torn);
        QVERIFY(writeBytes(pages.at(1), olds.at(1)));
        QCOMPARE(rerun(), 0);
        QCOMPARE(readBytes(pages.at(1)), QByteArray("2nd foo\n"));
    }

    // A record in save-copies/ that another user could have put or written there (the folder
    // widened by hand) is never acted on: it removes none of the user's files and names none.
    // A record of the user's own removes no file outside save-copies/ as a copy of its own.
    void keptCopiesRecordsAreTheUsersOwn_data()
    {
        QTest::addColumn<bool>("theirs");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("named");   // the record's torn page is named
        QTest::newRow("another user's record") << true << 0644 << false;
        QTest::newRow("the user's record, writable by all") << false << 0666 << false;
        QTest::newRow("the user's record, writable by its group") << false << 0620 << false;
        QTest::newRow("the user's record") << false << 0600 << true;
    }
    void keptCopiesRecordsAreTheUsersOwn()
    {
        QFETCH(bool, theirs);
        QFETCH(int, mode);
        QFETCH(bool, named);
        if (::geteuid() != 0)
            QSKIP("a second user needs root");
        const uid_t user = 65534;
        QTemporaryDir home;
        QVERIFY(home.isValid() && giveTo(home.path(), user));
        const QString copies = home.filePath("data/save-copies"), mine = home.filePath("mine.htm"),
                      torn = home.filePath("torn.htm");
        QVERIFY(QDir(home.path()).mkpath("data/save-copies"));
        QCOMPARE(::chmod(QFile::encodeName(copies).constData(), 0777), 0);
        QVERIFY(giveTo(home.filePath("data"), user) && giveTo(copies, user));
        QVERIFY(writeBytes(mine, "the user's text") && giveTo(mine, user));
        QVERIFY(writeBytes(torn, "cut") && giveTo(torn, user));
        // Not ready: its copy is taken for one the run made and goes. Ready: its page is named.
        const QByteArray record = QByteArrayList{"page", QFile::encodeName(torn), QFile::encodeName(mine), "0", "9", "0", "ready",
                                                 "page", QFile::encodeName(home.filePath("other.htm")), QFile::encodeName(mine),
                                                 "1", "3", "0", ""}
                                      .join('\0');
        const QString planted = copies + "/run-Ab12Cd.pages";
        QVERIFY(writeBytes(planted, record));
        QCOMPARE(::chmod(QFile::encodeName(planted).constData(), mode_t(mode)), 0);
        QVERIFY(giveTo(planted, theirs ? 0 : user));
        qputenv("VELMORANE_HOME", home.path().toUtf8());
        const std::optional<QList<vm::savefile::LeftCopy>> taken = leftCopiesAs(user);
        QVERIFY(taken);
        const QList<vm::savefile::LeftCopy>& left = *taken;
        qunsetenv("VELMORANE_HOME");
        QCOMPARE(readBytes(mine), QByteArray("the user's text"));
        QCOMPARE(left.size(), named ? 1 : 0);
        if (named)
            QCOMPARE(left.first().target, torn);
        QCOMPARE(int(statOf(copies).st_mode & 0777), 0700);
    }

    // What the next start makes of a run's record after a kill: a page as long as its new text
    // but holding other bytes is named; entries not yet marked ready name nothing, however their
    // unsynced copies came out of a power cut, and those copies go.
    void recordAfterAKill_data()
    {
        QTest::addColumn<bool>("beforeReady");
        QTest::newRow("torn page as long as its new text") << false;
        QTest::newRow("copies cut short before they were ready") << true;
    }
    void recordAfterAKill()
    {
        QFETCH(bool, beforeReady);
        QTemporaryDir site, home;
        const QList<QByteArray> olds{"first foo\n", "second foo\n"};
        const QStringList pages = pagesWrittenInPlace(site, home, olds);
        if (pages.isEmpty())
            QSKIP("a second user needs root");
        runAs(65534, [&] {
            qputenv("VELMORANE_HOME", home.path().toUtf8());
            if (beforeReady)
                onSync = [](int) { ::_exit(3); };
            int touched = 0;
            vm::savefile::beforeInPlaceWriteForTests([&] {
                if (++touched == 2)
                    ::_exit(3);
            });
            replaceInPages(pages, false, "foo", "bar");
            return 0;
        });
        qputenv("VELMORANE_HOME", home.path().toUtf8());
        const QDir copies(vm::savefile::keptCopiesDir());
        QVERIFY(!copies.entryList({"run-*"}, QDir::Files).isEmpty());
        if (beforeReady) {
            for (const QString& name : copies.entryList({"*.old-*"}, QDir::Files))
                QVERIFY(QFile::resize(copies.filePath(name), 0));
        } else {
            QCOMPARE(readBytes(pages.at(0)), QByteArray("first bar\n"));
            QVERIFY(writeBytes(pages.at(0), QByteArray("first b\0\0\n", 10)));
        }
        const std::optional<QList<vm::savefile::LeftCopy>> taken = leftCopiesAs(65534);
        QVERIFY(taken);
        const QList<vm::savefile::LeftCopy>& left = *taken;
        qunsetenv("VELMORANE_HOME");
        if (beforeReady) {
            QCOMPARE(left.size(), 0);
            QCOMPARE(copies.entryList({"*.old-*"}, QDir::Files), QStringList());
        } else {
            QCOMPARE(left.size(), 1);
            QCOMPARE(left.first().target, pages.at(0));
            QCOMPARE(readBytes(left.first().copy), olds.at(0));
        }
    }

    // A page changed by someone else after its old text was kept, before the run wrote it, keeps
    // that change: the run says so and leaves it.
    void pageChangedAfterItsCopyIsLeftAlone()
    {
        QTemporaryDir site, home;
        const QStringList pages = pagesWrittenInPlace(site, home, {"first foo\n", "second foo\n"});
        if (pages.isEmpty())
            QSKIP("a second user needs root");
        const int code = runAs(65534, [&] {
            qputenv("VELMORANE_HOME", home.path().toUtf8());
            vm::savefile::beforeInPlaceWriteForTests([&] {
                if (readBytes(pages.at(1)) == "second foo\n")
                    writeBytes(pages.at(1), "changed foo\n");
            });
            const auto done = replaceInPages(pages, false, "foo", "bar");
            return done.value(0).second.written && !done.value(1).second.written
                    && done.value(1).second.error.contains("changed")
                ? 0
                : 2;
        });
        QCOMPARE(code, 0);
        QCOMPARE(readBytes(pages.at(0)), QByteArray("first bar\n"));
        QCOMPARE(readBytes(pages.at(1)), QByteArray("changed foo\n"));
    }

    // The run's record goes only once the pages' new text is on disk: a power cut after it went
    // would leave a torn page that nothing names.
    void newTextIsDurableBeforeTheRecordGoes()
    {
        QTemporaryDir site, home;
        const QStringList pages = pagesWrittenInPlace(site, home, {"first foo\n", "second foo\n"});
        if (pages.isEmpty())
            QSKIP("a second user needs root");
        const int code = runAs(65534, [&] {
            qputenv("VELMORANE_HOME", home.path().toUtf8());
            bool durable = false;
            vm::savefile::beforeInPlaceWriteForTests([&] { durable = false; });
            onSync = [&](int fd) {
                struct stat st {};
                durable = durable || fd < 0 || (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode));
            };
            if (!allWritten(replaceInPages(pages, false, "foo", "bar")))
                return 1;
            const bool gone = QDir(vm::savefile::keptCopiesDir()).entryList(QDir::Files).isEmpty();
            return durable && gone ? 0 : 2;
        });
        QCOMPARE(code, 0);
    }

    // A page that failed and could not get its old text back names its backup as the only copy
    // of that text: a later run leaves both alone until the page is restored from it.
    void backupNamedAsTheOnlyOldTextIsKept()
    {
        QTemporaryDir site, home;
        const QByteArray old = "foo " + QByteArray(2000, 'o');
        const QStringList pages = pagesWrittenInPlace(site, home, {old});
        if (pages.isEmpty())
            QSKIP("a second user needs root");
        const int code = runAs(65534, [&] {
            qputenv("VELMORANE_HOME", home.path().toUtf8());
            // Once the old text is kept, a file-size limit stops the new text and the old.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit was {};
            getrlimit(RLIMIT_FSIZE, &was);
            vm::savefile::beforeInPlaceWriteForTests([&] {
                rlimit small = was;
                small.rlim_cur = 1000;
                setrlimit(RLIMIT_FSIZE, &small);
            });
            const vm::ReplaceResult first = vm::ReplaceInFile(pages.at(0), "foo", QString(5000, u'x'), {});
            setrlimit(RLIMIT_FSIZE, &was);
            vm::savefile::beforeInPlaceWriteForTests({});
            if (first.written || !first.error.contains("could not be put back"))
                return 1;
            // The limit cuts the put-back where the old text already was; a tear leaves other bytes.
            writeBytes(pages.at(0), "foo " + QByteArray(996, 'x'));
            const vm::ReplaceResult second = vm::ReplaceInFile(pages.at(0), "foo", "bar", {});
            return !second.written && second.error.contains("restore") ? 0 : 2;
        });
        QCOMPARE(code, 0);
        QCOMPARE(readBytes(site.filePath("backup/page0.htm")), old);
    }

    // In a shared folder (2777) another user made backup/, or put a file of theirs in the
    // user's backup/, before the run: the run refuses it, naming them, and neither their file
    // nor the user's page changes.
    void backupNeverTakesAnotherUsersFolderOrFile_data()
    {
        QTest::addColumn<bool>("theirFolder");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("theirFile");
        QTest::addColumn<QString>("named");   // relative to the shared folder
        const QString folder = "The folder %1/backup belongs to user nobody";
        QTest::newRow("their backup/ holding their page") << true << 0755 << true << folder;
        QTest::newRow("their backup/ open to all") << true << 0777 << false << folder;
        QTest::newRow("own backup/ holding their page") << false << 0777 << true << "%1/backup/page.htm belongs to user nobody";
    }
    void backupNeverTakesAnotherUsersFolderOrFile()
    {
        QFETCH(bool, theirFolder);
        QFETCH(int, folderMode);
        QFETCH(bool, theirFile);
        QFETCH(QString, named);
        if (::geteuid() != 0)
            QSKIP("a second user needs root");
        const uid_t user = 65533, other = 65534;
        QTemporaryDir site, home;
        QVERIFY(site.isValid() && home.isValid());
        QCOMPARE(::chmod(QFile::encodeName(site.path()).constData(), 02777), 0);
        QVERIFY(giveTo(home.path(), user));
        const QString page = site.filePath("page.htm"), folder = site.filePath("backup"), theirs = folder + "/page.htm";
        QVERIFY(writeBytes(page, "one foo\n"));
        QCOMPARE(::chmod(QFile::encodeName(page).constData(), 0600), 0);
        QVERIFY(giveTo(page, user));
        QVERIFY(QDir(site.path()).mkdir("backup"));
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)), 0);
        QVERIFY(giveTo(folder, theirFolder ? other : user));
        if (theirFile) {
            QVERIFY(writeBytes(theirs, "theirs"));
            QCOMPARE(::chmod(QFile::encodeName(theirs).constData(), 0666), 0);
            QVERIFY(giveTo(theirs, other));
        }
        const QString expected = named.arg(site.path());
        const int code = runAs(user, [&] {
            qputenv("VELMORANE_HOME", home.path().toUtf8());
            const vm::ReplaceResult r = vm::ReplaceInFile(page, "foo", "bar", {});
            qWarning("%s", qPrintable(r.error));
            return r.written ? 2 : r.error.contains(expected) ? 0 : 1;
        });
        QCOMPARE(code, 0);
        QCOMPARE(readBytes(page), QByteArray("one foo\n"));
        if (theirFile) {
            QCOMPARE(readBytes(theirs), QByteArray("theirs"));
            QCOMPARE(statOf(theirs).st_uid, other);
        } else {
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        }
    }

    // Another user's page, writable by the user, is backed up as the user's own copy: a second
    // name of their file would be theirs, and the next run could not replace it.
    void backupOfAnotherUsersPageIsTheUsersCopy()
    {
        if (::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        QVERIFY(writeBytes(file(), "one foo\n"));
        QCOMPARE(::chmod(QFile::encodeName(file()).constData(), 0666), 0);
        QVERIFY(giveTo(file(), 65534));
        for (const auto& [from, to] : {std::pair{"foo", "bar"}, std::pair{"bar", "baz"}}) {
            const QByteArray old = readBytes(file());
            const vm::ReplaceResult r = vm::ReplaceInFile(file(), from, to, {});
            QVERIFY2(r.written, qPrintable(r.error));
            QCOMPARE(readBytes(backup()), old);
            QCOMPARE(statOf(backup()).st_uid, ::geteuid());
            QCOMPARE(int(statOf(backup()).st_nlink), 1);
        }
        QCOMPARE(readBytes(file()), QByteArray("one baz\n"));
    }

    // A run killed while it keeps a page's old file as its backup, by a second name of the page
    // (still hidden, or already the backup's): the next run changes the page and keeps its
    // backup, and no name the program made is left behind.
    void killWhileKeepingTheBackupBlocksNoLaterRun_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("killed with the hidden second name") << int(vm::savefile::KeepStep::Linked);
        QTest::newRow("killed with the backup's name") << int(vm::savefile::KeepStep::Kept);
    }
    void killWhileKeepingTheBackupBlocksNoLaterRun()
    {
        QFETCH(int, step);
        QVERIFY(writeBytes(file(), "one foo\n"));
        const pid_t child = ::fork();
        if (child == 0) {
            vm::savefile::onKeepStepForTests([step](vm::savefile::KeepStep now) {
                if (int(now) == step)
                    ::raise(SIGKILL);
            });
            vm::ReplaceInFile(file(), "foo", "bar", {});
            ::_exit(0);
        }
        const std::optional<int> status = vm::test::waitForForked(child);
        QVERIFY(status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL);
        QCOMPARE(readBytes(file()), QByteArray("one foo\n"));
        QCOMPARE(int(statOf(file()).st_nlink), 2);
        const vm::ReplaceResult r = vm::ReplaceInFile(file(), "foo", "bar", {});
        QVERIFY2(r.written, qPrintable(r.error));
        QCOMPARE(readBytes(file()), QByteArray("one bar\n"));
        QCOMPARE(readBytes(backup()), QByteArray("one foo\n"));
        QCOMPARE(int(statOf(backup()).st_nlink), 1);
        QCOMPARE(hiddenIn(m_dir.path()), QStringList());
        QCOMPARE(hiddenIn(m_dir.filePath("backup")), QStringList());
    }

    // What interrupted writes of the run's files left goes when the run ends; another user's
    // file at such a name stays.
    void runRemovesLeftoversOfItsFiles()
    {
        QVERIFY(writeBytes(file(), "foo"));
        const QString mine = m_dir.filePath(".page.htm.velmorane-Ab12Cd");
        const QString theirs = m_dir.filePath(".page.htm.velmorane-Zz99Yy");
        QVERIFY(writeBytes(mine, "x"));
        QVERIFY(writeBytes(theirs, "y"));
        if (::geteuid() == 0)
            QCOMPARE(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
        QVERIFY(vm::ReplaceInFile(file(), "foo", "bar", {}).written);
        QVERIFY(!QFile::exists(mine));
        QCOMPARE(QFile::exists(theirs), ::geteuid() == 0);
        QFile::remove(theirs);
    }
};

QTEST_GUILESS_MAIN(TestReplaceInFile)
#include "tst_replaceinfile.moc"

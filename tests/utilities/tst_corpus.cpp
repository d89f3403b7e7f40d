// Find and replace over a copy of the installed documentation, checked against grep and perl.
#include "support/childprocess.h"
#include "utilities/folderreader.h"
#include "utilities/replaceinfile.h"
#include "utilities/searchfoldertree.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

#include <sys/stat.h>

namespace {

// Only read. The tests work on a copy of this tree, and replacing works on further copies of some
// of its folders.
const QString kDocs = QStringLiteral("/usr/share/doc");

// A file that cannot be opened reads as empty, and so counts as free of NUL bytes in nulFree.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A copy or a search of the whole tree takes long on a busy machine.
constexpr int kShellTimeoutMs = 5 * vm::test::kLongWaitMs;

// Returns as soon as the script is started, so several can run side by side; output() does the
// waiting. After "-c" and the script, the next word becomes $0, here "sh", so args begin at $1 and
// paths need no quoting inside the script text. The C locale makes the tools compare bytes and
// fold the case of ASCII letters only, whatever the language of the machine.
std::unique_ptr<QProcess> startShell(const QString& script, const QStringList& args = {})
{
    auto sh = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C");
    sh->setProcessEnvironment(env);
    sh->start("sh", QStringList{"-c", script, "sh"} + args);
    return sh;
}

// What the script wrote; empty when it did not end.
QByteArray output(QProcess& sh)
{
    return vm::test::waitForChild(sh, kShellTimeoutMs).isEmpty() ? sh.readAllStandardOutput() : QByteArray();
}

QByteArray shell(const QString& script, const QStringList& args = {})
{
    // The temporary process object lives until the end of the full expression, which is long
    // enough for output() to wait for it and read it.
    return output(*startShell(script, args));
}

// File names may contain line breaks, so the tools end each name with a NUL byte. The last one
// leaves an empty part behind: "a\0b\0" splits into "a", "b" and "", and the empty part is
// dropped.
QSet<QString> nulSeparated(const QByteArray& out)
{
    QSet<QString> set;
    for (const QByteArray& part : out.split('\0'))
        if (!part.isEmpty())
            set.insert(QFile::decodeName(part));
    return set;
}

// Keeps the hits in a set, because the order in which the search reports files need not be the
// order of grep.
struct Collect : vm::FindSink {
    QSet<QString> paths;
    void processing(const QString&) override {}
    void found(const QString& path) override { paths.insert(path); }
    void skipped(const QString&, const QString&, bool) override {}
};

bool nulFree(const QString& path) { return !readBytes(path).contains('\0'); }

// The files below `root` that hold the term, by grep: a command line for startShell.
QString grepScript(const QString& filter, bool matchCase)
{
    // "*.*" takes every name, also one without a dot.
    const QString name = filter == "*.*" ? QString() : QString("-iname '%1'").arg(filter);
    // -mindepth 1 keeps the root itself out of the dot-name test, and -prune stops find from
    // entering dot-folders. With -P and -type f, symbolic links are left out. grep takes the term
    // literally (-F), treats binary files as having no match (-I) and prints only file names, each
    // ended by NUL (-lZ). The -e lets a term begin with a dash.
    return QString("find -P \"$1\" -mindepth 1 -name '.*' -prune -o -type f %1 -print0 | xargs -0 grep -lIFZ %2 -e \"$2\"")
        .arg(name, matchCase ? "" : "-i");
}

}

class TestCorpus : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_tree;
    // The greps of the rows, begun with the rows so that they run side by side with our searches.
    std::map<QString, std::unique_ptr<QProcess>> m_greps;
    // Stays valid because the tree is not changed after initTestCase. Without it each row would
    // read its hits again, twice over for files that both sides found.
    QHash<QString, bool> m_nulFree; // the tree's files, read once
    bool treeFileNulFree(const QString& path)
    {
        const auto known = m_nulFree.constFind(path);
        return known != m_nulFree.constEnd() ? *known : *m_nulFree.insert(path, nulFree(path));
    }

private slots:
    void initTestCase()
    {
        if (!QFileInfo(kDocs).isDir())
            QSKIP("no installed documentation");
        m_tree = m_dir.filePath("doc");
        // cp -a keeps symbolic links as links, and also hard links among the copied files. The
        // replace test looks at the link count later.
        shell("cp -a \"$1\" \"$2\"", {kDocs, m_tree});
        QVERIFY(QFileInfo(m_tree).isDir());
    }

    // Qt Test runs the whole data function before the first row, so all twelve greps (2 filters, 3
    // terms, 2 case modes) are under way by then.
    void findAgreesWithGrep_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("term");
        QTest::addColumn<bool>("matchCase");
        for (const char* filter : {"*.*", "*.html"})
            for (const char* term : {"the", "Debian", "copyright"})
                for (bool matchCase : {false, true}) {
                    QTest::addRow("%s %s %s", filter, term, matchCase ? "case" : "nocase")
                        << filter << term << matchCase;
                    // Must be spelled exactly like the row's tag, since findAgreesWithGrep looks
                    // up its process by currentDataTag().
                    const QString row = QString::asprintf("%s %s %s", filter, term, matchCase ? "case" : "nocase");
                    m_greps[row] = startShell(grepScript(filter, matchCase), {m_tree, term});
                }
    }
    void findAgreesWithGrep()
    {
        QFETCH(QString, filter);
        QFETCH(QString, term);
        QFETCH(bool, matchCase);
        Collect sink;
        std::atomic<bool> stop{false};
        QVERIFY(vm::SearchFolderTree(m_tree, true, term, matchCase ? vm::CompareExact : vm::CompareIgnoreCase, filter,
                                     sink, stop));
        // Takes the process out of the map, so a row can use it once. If the row is run again the
        // handle is empty and grep is started afresh.
        const auto started = m_greps.extract(QString::fromUtf8(QTest::currentDataTag()));
        const QSet<QString> grep =
            nulSeparated(started ? output(*started.mapped()) : shell(grepScript(filter, matchCase), {m_tree, term}));
        // Files with NUL bytes are dropped from both sides, so the comparison does not depend on
        // how either search treats binary files.
        QSet<QString> ours;
        for (const QString& path : std::as_const(sink.paths))
            if (treeFileNulFree(path))
                ours.insert(path);
        QSet<QString> theirs;
        for (const QString& path : grep)
            if (treeFileNulFree(path))
                theirs.insert(path);
        // output() is empty when grep did not end in time. Without this check two empty sets would
        // agree and the row would pass.
        QVERIFY(!theirs.isEmpty());
        QCOMPARE(ours, theirs);
    }

    void replaceAgreesWithPerl_data()
    {
        QTest::addColumn<bool>("matchCase");
        QTest::newRow("case off") << false;
        QTest::newRow("case on") << true;
    }
    void replaceAgreesWithPerl()
    {
        QFETCH(bool, matchCase);
        // Three folders with several text files, copied afresh for each case mode.
        QStringList folders;
        const QString run = m_dir.filePath(matchCase ? "case" : "nocase");
        QDir().mkpath(run);
        QDirIterator it(m_tree, QDir::Dirs | QDir::NoDotAndDotDot);
        QStringList candidates;
        while (it.hasNext())
            candidates << it.next();
        // The iterator promises no order. Sorting makes both case modes pick the same three
        // folders.
        candidates.sort();
        for (const QString& folder : std::as_const(candidates)) {
            int texts = 0;
            // Only NUL-free files with a lower-case "the" count, as those have something to
            // replace in both case modes.
            for (const QString& name : vm::matchingFileNames(folder, "*"))
                texts += nulFree(folder + '/' + name) && readBytes(folder + '/' + name).contains("the") ? 1 : 0;
            if (texts >= 3) {
                const QString copy = run + '/' + QFileInfo(folder).fileName();
                shell("cp -a \"$1\" \"$2\"", {folder, copy});
                folders << copy;
            }
            if (folders.size() == 3)
                break;
        }
        QCOMPARE(folders.size(), 3);
        int changed = 0;
        for (const QString& folder : std::as_const(folders)) {
            for (const QString& name : vm::matchingFileNames(folder, "*")) {
                const QString path = folder + '/' + name;
                // The content, link count, time and expected results are all taken before
                // ReplaceInFile runs, since perl and grep have to see the unchanged file.
                const QByteArray before = readBytes(path);
                struct stat st {};
                ::stat(QFile::encodeName(path).constData(), &st);
                const QDateTime mtime = QFileInfo(path).lastModified();
                // -0777 reads the file as one piece and \Q...\E takes the term literally. With
                // case off, "The" also becomes "<b>the</b>", because the replacement is fixed
                // text.
                const QByteArray expected = shell(
                    QString("perl -0777 -pe 's{\\Qthe\\E}{<b>the</b>}g%1' \"$1\"").arg(matchCase ? "" : "i"), {path});
                // grep -o prints each match on its own line, so wc counts matches and not lines:
                // "the other then" gives 3.
                const int count = shell(QString("grep -oF %1 the \"$1\" | wc -l").arg(matchCase ? "" : "-i"), {path})
                                      .trimmed()
                                      .toInt();
                vm::ReplaceOptions options;
                options.matchCase = matchCase;
                const vm::ReplaceResult r = vm::ReplaceInFile(path, "the", "<b>the</b>", options);
                // Files with NUL bytes and files with more than one hard link are expected to be
                // left alone, byte for byte.
                if (before.contains('\0') || st.st_nlink > 1) {
                    QVERIFY(!r.written);
                    QCOMPARE(readBytes(path), before);
                    continue;
                }
                QVERIFY2(r.error.isEmpty(), qPrintable(path + ": " + r.error));
                QCOMPARE(readBytes(path), expected);
                QCOMPARE(r.replacements, count);
                if (r.written) {
                    ++changed;
                    QCOMPARE(readBytes(folder + "/backup/" + name), before);
                } else {
                    // With nothing to replace the file must not be rewritten, not even with equal
                    // content, which the modification time would show.
                    QCOMPARE(QFileInfo(path).lastModified(), mtime);
                    QVERIFY(!QFile::exists(folder + "/backup/" + name));
                }
            }
        }
        // Guards against a run in which every file was skipped or had no hit.
        QVERIFY(changed >= 3);
    }
};

QTEST_GUILESS_MAIN(TestCorpus)
#include "tst_corpus.moc"

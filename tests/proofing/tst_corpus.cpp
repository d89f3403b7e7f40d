// The installed pages and XML files, and a few of our own, through our Tidy engine and XML
// parse and through the command-line tools on the same bytes and settings: both must agree.
#include "platform/text/textfile.h"
#include "proofing/tidy/tidyengine.h"
#include "proofing/tidy/tidyoptions.h"
#include "proofing/tidy/tidyreport.h"
#include "proofing/xml/xmlparse.h"
#include "support/childprocess.h"
#include "support/testhome.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QtTest>

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

using namespace vm::proofing;

namespace {

// Every file below `root` matching the patterns, sorted, thinned evenly to at most `cap`.
QStringList sample(const QString& root, const QStringList& patterns, int cap)
{
    QStringList files;
    QDirIterator it(root, patterns, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    if (files.size() <= cap)
        return files;
    QStringList picked;
    for (int i = 0; i < cap; ++i)
        picked << files[int(qint64(i) * files.size() / cap)];
    return picked;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

using Stored = QHash<QString, QString>;

// Every switch of the options dialog on, with Use Default off.
Stored allSwitchesOn()
{
    Stored s{{"t21", "0"}};
    for (int i = 1; i <= 22; ++i)
        if (i != 14 && i != 15 && i != 16 && i != 17 && i != 18 && i != 21)
            s.insert(QStringLiteral("t%1").arg(i), QStringLiteral("1"));
    return s;
}

struct OptionSet {
    const char* name;
    TidyOptionList (*options)(TidyRun);
};

TidyOptionList withStored(TidyRun run, const Stored& stored)
{
    return tidyOptionsFor(run, [stored](const QString& n, const QString& d) { return stored.value(n, d); }, "LF").options;
}

const OptionSet kOptionSets[] = {
    {"report", [](TidyRun run) { return tidyReportOptions(run); }},
    {"fixed defaults", [](TidyRun run) { return withStored(run, {}); }},
    {"all switches on", [](TidyRun run) { return withStored(run, allSwitchesOn()); }},
};

const struct {
    const char* name;
    TidyRun run;
} kModes[] = {{"HTML", TidyRun::Html}, {"XHTML", TidyRun::Xhtml}, {"XML", TidyRun::Xml}};

// The line of xmllint's first error (warnings aside), 0 when it reported none.
int firstXmllintErrorLine(const QByteArray& err)
{
    static const QRegularExpression error(QStringLiteral(":(\\d+): (?!parser warning)[^:]*error : "));
    const QRegularExpressionMatch m = error.match(QString::fromUtf8(err));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Work begun on a pool of threads as its row is made, so that the rows of a test run side by
// side (each mostly waits on the programs it starts); a row then takes its own result.
template <typename Result>
class RowWork {
public:
    RowWork() { m_pool.setMaxThreadCount(qMax(2, QThread::idealThreadCount())); }
    ~RowWork() { m_pool.waitForDone(); }
    void start(const QString& row, std::function<Result()> work)
    {
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
        m_results[row] = task->get_future();
        m_pool.start([task] { (*task)(); });
    }
    std::optional<Result> take(const QString& row)
    {
        const auto found = m_results.find(row);
        if (found == m_results.end())
            return std::nullopt;
        Result result = found->second.get();
        m_results.erase(found);
        return result;
    }

private:
    QThreadPool m_pool;
    std::map<QString, std::future<Result>> m_results;
};

// Our Tidy engine and the tidy program on one file, each mode with each option set.
struct TidyComparison {
    bool notText = false; // the editor does not open it as text
    QStringList failures;
    QStringList mismatches;
};

// libtidy keeps state of its own between documents (the program runs it on one thread only):
// one engine run at a time.
std::mutex g_engine;

TidyResult engineRun(const QString& text, const TidyOptionList& options)
{
    const std::lock_guard<std::mutex> one(g_engine);
    return TidyEngine::run(text, options);
}

TidyComparison compareTidy(const QString& path, const QString& workDir)
{
    TidyComparison comparison;
    vm::textfile::Decoded decoded;
    if (!vm::textfile::decode(readAll(path), &decoded)) {
        comparison.notText = true;
        return comparison;
    }
    // The engine sees the editor's text; the program reads that text as UTF-8 bytes.
    const QString text = QString::fromUtf8(decoded.utf8);
    const QString input = QDir(workDir).filePath("input.html");
    if (!QDir().mkpath(workDir) || !writeAll(input, text.toUtf8())) {
        comparison.failures << "cannot write " + input;
        return comparison;
    }
    // The command-line runs of one file go side by side: each waits mostly on its start.
    struct Compared {
        QString where;
        TidyResult ours;
        std::unique_ptr<QProcess> theirs;
    };
    std::vector<Compared> runs;
    for (const auto& mode : kModes) {
        for (const OptionSet& set : kOptionSets) {
            Compared run{QStringLiteral("%1, %2: ").arg(mode.name, set.name), engineRun(text, set.options(mode.run)),
                         std::make_unique<QProcess>()};
            if (!run.ours.ok) {
                comparison.failures << run.where + run.ours.error;
                continue;
            }
            const QString config = QDir(workDir).filePath(QStringLiteral("config%1.txt").arg(runs.size()));
            if (!writeAll(config, run.ours.configuration.toUtf8())) {
                comparison.failures << run.where + "cannot write " + config;
                continue;
            }
            run.theirs->start("tidy", {"-config", config, input});
            runs.push_back(std::move(run));
        }
    }
    for (Compared& run : runs) {
        if (const QString failure = vm::test::waitForChild(*run.theirs); !failure.isEmpty()) {
            comparison.failures << run.where + failure;
            continue;
        }
        const QByteArray out = run.theirs->readAllStandardOutput();
        const QByteArray err = run.theirs->readAllStandardError();
        const int exitCode = run.theirs->exitCode();
        if (exitCode < 0 || exitCode > 2) {
            comparison.failures << run.where + QString::fromUtf8(err);
            continue;
        }
        if (run.ours.outputBytes != out)
            comparison.mismatches << run.where + "output differs";
        if (parseTidyReport(run.ours.report) != parseTidyReport(QString::fromUtf8(err)))
            comparison.mismatches << run.where + "report differs:\n" + run.ours.report + "\n---\n" + QString::fromUtf8(err);
    }
    return comparison;
}

// Our XML parse and xmllint on one file, or on its first half (written into `workDir`).
struct XmlComparison {
    QString failure;
    XmlParseOutcome ours;
    vm::test::ChildRun theirs;
};

XmlComparison compareXml(const QString& path, bool half, const QString& workDir)
{
    XmlComparison comparison;
    QByteArray bytes = readAll(path);
    QString checked = path;
    if (half) {
        bytes.truncate(bytes.size() / 2);
        checked = QDir(workDir).filePath(QFileInfo(path).fileName());
        if (!QDir().mkpath(workDir) || !writeAll(checked, bytes)) {
            comparison.failure = "cannot write " + checked;
            return comparison;
        }
    }
    comparison.ours = parseXml(bytes, checked, false);
    comparison.theirs = vm::test::runChild("xmllint", {"--noout", "--nonet", "--nocatalogs", checked});
    return comparison;
}

} // namespace

class CorpusTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable("tidy").isEmpty(), "the tidy package is needed");
        QVERIFY2(!QStandardPaths::findExecutable("xmllint").isEmpty(), "the libxml2-utils package is needed");
        QVERIFY(m_dir.isValid());
    }

    void tidyAgreesWithTheCommandLine_data()
    {
        QTest::addColumn<QString>("path");
        const QString fixtures = vm::test::fixture("proofing/corpus");
        const QStringList files = sample(fixtures, {"*.htm", "*.html"}, 100) + sample("/usr/share/doc", {"*.htm", "*.html"}, 24);
        for (const QString& path : files) {
            QTest::newRow(qPrintable(path)) << path;
            const QString workDir = m_dir.filePath(QStringLiteral("tidy%1").arg(++m_workDirs));
            m_tidy.start(path, [path, workDir] { return compareTidy(path, workDir); });
        }
    }
    void tidyAgreesWithTheCommandLine()
    {
        const std::optional<TidyComparison> compared = m_tidy.take(QString::fromUtf8(QTest::currentDataTag()));
        QVERIFY(compared);
        if (compared->notText)
            QSKIP("the editor does not open it as text");
        QVERIFY2(compared->failures.isEmpty(), qPrintable(compared->failures.join('\n')));
        QVERIFY2(compared->mismatches.isEmpty(), qPrintable(compared->mismatches.join('\n')));
    }

    void xmlVerdictsAgreeWithXmllint_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("half");
        const QStringList files = sample(vm::test::fixture("proofing/corpus"), {"*.xml"}, 100) + sample("/usr/share", {"*.xml"}, 60);
        for (const QString& path : files) {
            for (const bool half : {false, true}) {
                const QString row = half ? path + " (half)" : path;
                QTest::newRow(qPrintable(row)) << path << half;
                const QString workDir = m_dir.filePath(QStringLiteral("xml%1").arg(++m_workDirs));
                m_xml.start(row, [path, half, workDir] { return compareXml(path, half, workDir); });
            }
        }
    }
    void xmlVerdictsAgreeWithXmllint()
    {
        const std::optional<XmlComparison> compared = m_xml.take(QString::fromUtf8(QTest::currentDataTag()));
        QVERIFY(compared);
        QVERIFY2(compared->failure.isEmpty(), qPrintable(compared->failure));
        const XmlParseOutcome& ours = compared->ours;
        const vm::test::ChildRun& theirs = compared->theirs;
        QVERIFY2(theirs.ran(), qPrintable(theirs.failure));
        const int theirLine = firstXmllintErrorLine(theirs.err);
        QCOMPARE(ours.failed, theirLine != 0);
        if (ours.failed)
            QCOMPARE(ours.error.line, theirLine);
        QVERIFY2(ours.failed || theirs.exitCode == 0, theirs.err.constData());
    }

private:
    // First: the work below writes into it until it is done.
    QTemporaryDir m_dir;
    int m_workDirs = 0;
    RowWork<TidyComparison> m_tidy;
    RowWork<XmlComparison> m_xml;
};

QTEST_MAIN(CorpusTest)
#include "tst_corpus.moc"

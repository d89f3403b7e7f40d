// The installed pages and XML files, and a few of our own, through our Tidy engine and XML
// parse and through the command-line tools on the same bytes and settings: both must agree.
#include "platform/textfile.h"
#include "proofing/tidy/tidyengine.h"
#include "proofing/tidy/tidyoptions.h"
#include "proofing/tidy/tidyreport.h"
#include "proofing/xml/xmlparse.h"
#include "support/testhome.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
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

struct ToolRun {
    QByteArray out, err;
    int exitCode = -1;
};

ToolRun runTool(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    ToolRun run;
    if (!p.waitForFinished(30000))
        return run;
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    run.exitCode = p.exitCode();
    return run;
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
        for (const QString& path : sample(fixtures, {"*.htm", "*.html"}, 100) + sample("/usr/share/doc", {"*.htm", "*.html"}, 24))
            QTest::newRow(qPrintable(path)) << path;
    }
    void tidyAgreesWithTheCommandLine()
    {
        QFETCH(QString, path);
        vm::textfile::Decoded decoded;
        if (!vm::textfile::decode(readAll(path), &decoded))
            QSKIP("the editor does not open it as text");
        // The engine sees the editor's text; the program reads that text as UTF-8 bytes.
        const QString text = QString::fromUtf8(decoded.utf8);
        const QString input = m_dir.filePath("input.html");
        QVERIFY(writeAll(input, text.toUtf8()));
        // The command-line runs of one file go side by side: each waits mostly on its start.
        struct Compared {
            QString where;
            TidyResult ours;
            std::unique_ptr<QProcess> theirs;
        };
        std::vector<Compared> runs;
        for (const auto& mode : kModes) {
            for (const OptionSet& set : kOptionSets) {
                Compared run{QStringLiteral("%1, %2: ").arg(mode.name, set.name), TidyEngine::run(text, set.options(mode.run)),
                             std::make_unique<QProcess>()};
                QVERIFY2(run.ours.ok, qPrintable(run.where + run.ours.error));
                const QString config = m_dir.filePath(QStringLiteral("config%1.txt").arg(runs.size()));
                QVERIFY(writeAll(config, run.ours.configuration.toUtf8()));
                run.theirs->start("tidy", {"-config", config, input});
                runs.push_back(std::move(run));
            }
        }
        QStringList mismatches;
        for (Compared& run : runs) {
            QVERIFY2(run.theirs->waitForFinished(30000), qPrintable(run.where + "tidy did not end"));
            const QByteArray out = run.theirs->readAllStandardOutput();
            const QByteArray err = run.theirs->readAllStandardError();
            const int exitCode = run.theirs->exitCode();
            QVERIFY2(exitCode >= 0 && exitCode <= 2, qPrintable(run.where + err));
            if (run.ours.outputBytes != out)
                mismatches << run.where + "output differs";
            if (parseTidyReport(run.ours.report) != parseTidyReport(QString::fromUtf8(err)))
                mismatches << run.where + "report differs:\n" + run.ours.report + "\n---\n" + QString::fromUtf8(err);
        }
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join('\n')));
    }

    void xmlVerdictsAgreeWithXmllint_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("half");
        const QStringList files = sample(vm::test::fixture("proofing/corpus"), {"*.xml"}, 100) + sample("/usr/share", {"*.xml"}, 60);
        for (const QString& path : files) {
            QTest::newRow(qPrintable(path)) << path << false;
            QTest::newRow(qPrintable(path + " (half)")) << path << true;
        }
    }
    void xmlVerdictsAgreeWithXmllint()
    {
        QFETCH(QString, path);
        QFETCH(bool, half);
        QByteArray bytes = readAll(path);
        QString checked = path;
        if (half) {
            bytes.truncate(bytes.size() / 2);
            checked = m_dir.filePath(QFileInfo(path).fileName());
            QVERIFY(writeAll(checked, bytes));
        }
        const XmlParseOutcome ours = parseXml(bytes, checked, false);
        const ToolRun theirs = runTool("xmllint", {"--noout", "--nonet", "--nocatalogs", checked});
        const int theirLine = firstXmllintErrorLine(theirs.err);
        QCOMPARE(ours.failed, theirLine != 0);
        if (ours.failed)
            QCOMPARE(ours.error.line, theirLine);
        QVERIFY2(ours.failed || theirs.exitCode == 0, theirs.err.constData());
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(CorpusTest)
#include "tst_corpus.moc"

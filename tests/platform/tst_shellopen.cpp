/*
 * Checks how documents, addresses and programs are handed to a launcher, and how its refusals
 * become error numbers and messages. A shell script named by VELMORANE_OPENER plays the launcher:
 * the tests steer it through VM_OPENER_* variables, which it inherits when started, and it logs
 * its arguments to a file that launched() reads back. Launchers run on their own, so a refusal may
 * be returned by the call or arrive later as a message box; tests that wait for one spin the event
 * loop with QTRY macros.
 */
#include "platform/system/shellopen.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace vm;

namespace {
// The value does not fit a positive qint32, so the cast makes it negative: Base is -2147220456 and
// Base + 31 is -2147220425. Sums with small codes stay well inside the range.
constexpr qint32 Base = qint32(0x80040418u);

// A launcher that records its arguments (one per line), says VM_OPENER_SAY on its error output,
// waits until the file VM_OPENER_HOLD names is gone, if it names one, and exits with
// VM_OPENER_EXIT.
const char* const Launcher = R"(#!/bin/sh
for a in "$@"; do printf '%s\n' "$a" >> "$VM_OPENER_LOG"; done
[ -n "$VM_OPENER_SAY" ] && printf 'first line\n%s\n\n' "$VM_OPENER_SAY" >&2
[ -n "$VM_OPENER_HOLD" ] && while [ -e "$VM_OPENER_HOLD" ]; do sleep 0.05; done
exit "${VM_OPENER_EXIT:-0}"
)";

void writeFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions perms = {})
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    if (perms)
        QVERIFY(f.setPermissions(perms));
}
}

class TestShellOpen : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestHome> m_home;
    QString m_log;

    // Gives the logged arguments in order, one list entry per line. The scripts append, so several
    // launches within one test add up; a new home in init() starts the log afresh.
    QStringList launched() const
    {
        QFile f(m_log);
        // The log is first created by a script that runs with arguments, so no file means that
        // nothing was launched.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private slots:
    void init()
    {
        m_home = std::make_unique<test::TestHome>();
        const QDir home(m_home->path());
        m_log = home.filePath("launched.txt");
        writeFile(home.filePath("opener.sh"), Launcher, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        writeFile(home.filePath("page.htm"), "<p>");
        writeFile(home.filePath("-dash \"q\" ü.htm"), "<p>");
        // Logs its arguments as the launcher does but ignores the other variables, so a row can
        // tell a program run directly from a file passed to the launcher.
        writeFile(home.filePath("tool.sh"), "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$VM_OPENER_LOG\"; done\n",
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("VELMORANE_OPENER", home.filePath("opener.sh").toUtf8());
        qputenv("VM_OPENER_LOG", m_log.toUtf8());
        // Environment variables outlast a test. A hold or message left by an earlier one would
        // delay this launcher or add words to its error text.
        qunsetenv("VM_OPENER_HOLD");
        qunsetenv("VM_OPENER_SAY");
        // The rows use relative names such as "page.htm", which resolve only while the home is the
        // current folder.
        QDir::setCurrent(m_home->path());
    }
    void cleanup()
    {
        // Step out of the home before it is deleted, so that the process is not left in a folder
        // that no longer exists.
        QDir::setCurrent(QDir::tempPath());
        m_home.reset();
    }

    void open_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("launcherExit");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("launchedWith");   // "@" stands for the home folder
        QTest::addColumn<QString>("said");               // by the launcher on its error output
        QTest::newRow("opened") << "page.htm" << "" << "" << 0 << true << 0 << "" << QStringList{"@/page.htm"} << "";
        // The full path keeps the leading dash from reading as an option, and the blank and quotes
        // must not split the name: one argument arrives.
        QTest::newRow("odd name, one argument") << "-dash \"q\" ü.htm" << "" << "" << 0 << true << 0 << ""
                                                << QStringList{"@/-dash \"q\" ü.htm"} << "";
        // An address is neither checked as a file nor encoded; even its blank reaches the launcher
        // as it is.
        QTest::newRow("address unchanged") << "https://example.org/a b?x=1" << "" << "" << 0 << true << 0 << ""
                                           << QStringList{"https://example.org/a b?x=1"} << "";
        QTest::newRow("launcher: no such file") << "page.htm" << "" << "" << 2 << false << 53
                                                << "File not found\n@/opener.sh ended with status 2."
                                                << QStringList{"@/page.htm"} << "";
        // The launcher's status is not simply added to Base: 3 gives Base + 31, 2 gives the plain
        // number 53, while 4 in the next row gives Base + 4.
        QTest::newRow("launcher: no application")
            << "page.htm" << "" << "" << 3 << false << Base + 31
            << "No application is associated with this file type.\n@/opener.sh ended with status 3."
            << QStringList{"@/page.htm"} << "";
        QTest::newRow("launcher: other")
            << "page.htm" << "" << "" << 4 << false << Base + 4
            << "An error occurred occurred whilst trying to open or print the selected file.\n"
               "@/opener.sh ended with status 4."
            << QStringList{"@/page.htm"} << "";
        // The launcher writes "first line", these words and a blank line to its error output. The
        // message joins the lines with "; " and drops the blank one.
        QTest::newRow("launcher: other, with its words")
            << "page.htm" << "" << "" << 4 << false << Base + 4
            << "An error occurred occurred whilst trying to open or print the selected file.\n"
               "@/opener.sh ended with status 4: first line; Running as root is not supported."
            << QStringList{"@/page.htm"} << "Running as root is not supported.";
        // Refused before any launch: the launcher would exit with 0, yet the result is false and
        // the log stays empty.
        QTest::newRow("missing file") << "nope.htm" << "" << "" << 0 << false << 53 << "File not found" << QStringList{} << "";
        QTest::newRow("missing folder") << "nodir/page.htm" << "" << "" << 0 << false << 76 << "Path not found"
                                        << QStringList{} << "";
        QTest::newRow("missing working folder") << "page.htm" << "" << "/no/such/dir" << 0 << false << 76
                                                << "Path not found" << QStringList{} << "";
        // With parameters the file is itself the program to run, and page.htm has no execute bit,
        // so the launcher is not tried either.
        QTest::newRow("program not executable") << "page.htm" << "-x" << "" << 0 << false << Base + 11
                                                << "The executable file is invalid or corrupt" << QStringList{} << "";
        // The parameter string is split with quotes respected: -a "b c" d becomes three arguments,
        // the middle one being b c without its quotes.
        QTest::newRow("program with parameters") << "tool.sh" << "-a \"b c\" d" << "" << 0 << true << 0 << ""
                                                 << QStringList{"-a", "b c", "d"} << "";
    }
    void open()
    {
        QFETCH(QString, file);
        QFETCH(QString, parameters);
        QFETCH(QString, folder);
        QFETCH(int, launcherExit);
        QFETCH(bool, result);
        QFETCH(QStringList, launchedWith);
        QFETCH(QString, description);
        QFETCH(QString, said);
        // Set before the call, since the launcher gets its copy of the environment when it starts.
        qputenv("VM_OPENER_EXIT", QByteArray::number(launcherExit));
        qputenv("VM_OPENER_SAY", said.toUtf8());
        description.replace('@', m_home->path());
        test::ScriptedDialogs dlg;
        const bool handedOver = ShellExecuteWithErrors(file, 10, parameters, folder, "open", nullptr);
        // True means handed over, not opened. For status 3 the call gives false if the launcher
        // ends in time, otherwise true with the same description shown later; both outcomes pass.
        if (handedOver && !result && launcherExit != 0) {
            // The launcher refused after the moment it is given (a busy machine): the refusal
            // is told once it ends.
            dlg.expectMessage(MsgAnswer::OK, description);
            // The late message can only come while events are processed, which this wait does; the
            // expectation set after the call is therefore still in time.
            QTRY_COMPARE(dlg.pending(), 0);
        } else {
            QCOMPARE(handedOver, result);
        }
        // QTEST compares with the row's "number" column directly, hence no QFETCH for it. A
        // success must show 0 and no description, even in the last row, which follows a failing
        // one.
        QTEST(currentError().number, "number");
        QCOMPARE(currentError().description, description);
        if (!result)
            QCOMPARE(currentError().source, QString("tst_shellopen.GShell"));
        // The launcher is expected to get the path with symbolic links resolved, whereas the
        // description names the launcher by the path given in the environment.
        for (QString& a : launchedWith)
            a.replace('@', QDir(m_home->path()).canonicalPath());
        // A launcher or program started runs on its own, however slowly.
        if (launchedWith.isEmpty())
            QCOMPARE(launched(), launchedWith);
        else
            QTRY_COMPARE(launched(), launchedWith);
    }

    void lateRefusalIsReported()
    {
        test::ScriptedDialogs dlg;
        qputenv("VM_OPENER_EXIT", "3");
        // The launcher refuses only after the program has stopped waiting for it, however busy
        // the machine.
        const QString hold = m_home->path() + "/hold";
        // The file has to exist before the launch, or the launcher would find nothing to wait for
        // and refuse at once.
        writeFile(hold, "");
        qputenv("VM_OPENER_HOLD", hold.toUtf8());
        QWidget window;
        // True although the status will be 3: the launcher is still held, so there is no refusal
        // to report yet.
        QVERIFY(ShellOpenAndReport("page.htm", "Open", &window));
        dlg.expectMessage(MsgAnswer::OK, "No application is associated with this file type.\n");
        // Frees the launcher, which looks for the file every 0.05 s and then exits with 3. The
        // expected message is registered first so that the box finds its answer.
        QVERIFY(QFile::remove(hold));
        QTRY_COMPARE(dlg.pending(), 0);
        QVERIFY(dlg.requests().at(0).text.endsWith("opener.sh ended with status 3."));
        QCOMPARE(dlg.requests().at(0).icon, MsgIcon::Critical);
        // Under the operation's name, as a refusal told at once.
        QCOMPARE(dlg.requests().at(0).title, QString("Open"));
        // The window passed to the call must still be the box's parent when the refusal comes long
        // after the call returned.
        QCOMPARE(dlg.requests().at(0).parent.data(), &window);
    }

    // A launcher may outlive the program (the browser it started stays open): it is left
    // running, and what watches it is still held when the program ends, not lost.
    void launcherOutlivesTheProgram()
    {
        const QString hold = m_home->path() + "/hold-at-exit";
        writeFile(hold, "");
        qputenv("VM_OPENER_HOLD", hold.toUtf8());
        QVERIFY(ShellOpenAndReport("page.htm", "Open", nullptr));
        // A log entry proves that the script is running and has its own copy of the variables, so
        // clearing the hold below does not release it.
        QTRY_VERIFY(!launched().isEmpty());
        qunsetenv("VM_OPENER_HOLD");
    }

    void openAndReport()
    {
        test::ScriptedDialogs dlg;
        // A missing file is reported during the call itself, so the answer must be ready
        // beforehand. The text expected here is only part of the message, which begins with the
        // file name.
        dlg.expectMessage(MsgAnswer::OK, "File not found");
        QVERIFY(!ShellOpenAndReport("gone.chm", "Help", nullptr));
        QCOMPARE(dlg.requests().at(0).title, QString("Help"));
        QVERIFY(dlg.requests().at(0).text.startsWith("gone.chm"));
    }

    // Some codes have a number of their own, such as 26 giving 75; code 27 is added to Base
    // instead.
    void table_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        QTest::newRow("0") << 0 << 7 << "Out of memory";
        QTest::newRow("26") << 26 << 75 << "A sharing violation occurred.";
        QTest::newRow("27") << 27 << Base + 27 << "This file type does not have a valid file association.";
        QTest::newRow("28") << 28 << 286 << "The file could not be opened due to time out.  Please try again in a moment.";
        QTest::newRow("30") << 30 << 285
                            << "The file could not be opened because the target application is busy.  Please try again in a moment.";
        QTest::newRow("32") << 32 << 48 << "The specified dynamic-link library was not found.";
    }
    // Asks for the failure of a code directly, with no launcher involved, so codes that the script
    // rows do not produce are covered too.
    void table()
    {
        QFETCH(int, code);
        QTEST(shellFailure(code).number, "number");
        QTEST(shellFailure(code).description, "description");
    }
};

// The full QApplication is needed because lateRefusalIsReported() creates a QWidget.
QTEST_MAIN(TestShellOpen)
#include "tst_shellopen.moc"

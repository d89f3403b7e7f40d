// Every kind of edit with a screen reader's client listening to text changes over a private
// accessibility bus, through Qt's own bridge on a private X server: the program lives on, and
// the client hears where the text changed, never a whole large page at once.

#include "editor/editorcommands.h"
#include "editor/editorcontrol.h"
#include "editor/editorglobals.h"
#include "privatedesktop.h"
#include "support/childprocess.h"
#include "support/ownprocess.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {
using namespace vm::test;

// A session bus and an accessibility bus of the test's own, as a desktop session starts them,
// with the accessibility switched on as a screen reader switches it on. Stopped when it goes.
class PrivateAccessibilityBus {
public:
    PrivateAccessibilityBus()
    {
        if (!m_runtime.isValid()) {
            m_why = QStringLiteral("no folder for the buses");
            return;
        }
        m_previousBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        m_previousRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        m_session.setProcessChannelMode(QProcess::MergedChannels);
        m_session.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        QString failure;
        const auto address = waitForOutput(m_session, QRegularExpression(QStringLiteral("^(unix:\\S+)")), &failure);
        if (!address) {
            m_missing = m_session.error() == QProcess::FailedToStart;
            m_why = QStringLiteral("dbus-daemon: ") + (m_missing ? m_session.errorString() : failure);
            return;
        }
        qputenv("DBUS_SESSION_BUS_ADDRESS", address->captured(1).toLocal8Bit());
        m_launcher.setProcessChannelMode(QProcess::MergedChannels);
        m_launcher.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), {"--launch-immediately"});
        if (!m_launcher.waitForStarted(kLongWaitMs)) {
            m_missing = m_launcher.error() == QProcess::FailedToStart;
            m_why = QStringLiteral("at-spi-bus-launcher: ") + m_launcher.errorString();
            return;
        }
        const QStringList busCall{"--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus"};
        QElapsedTimer clock;
        clock.start();
        while (!runChild(QStringLiteral("dbus-send"), busCall + QStringList{"org.a11y.Bus.GetAddress"}).succeeded()) {
            if (clock.elapsed() > kLongWaitMs || m_launcher.state() != QProcess::Running) {
                m_why = QStringLiteral("the accessibility bus did not start: ") + QString::fromLocal8Bit(m_launcher.readAll());
                return;
            }
            QTest::qWait(100);
        }
        const ChildRun enable = runChild(QStringLiteral("dbus-send"),
                                         busCall + QStringList{"org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                                                               "string:ScreenReaderEnabled", "variant:boolean:true"});
        if (!enable.succeeded())
            m_why = QStringLiteral("the screen reader could not be switched on: ") + QString::fromLocal8Bit(enable.err);
    }
    ~PrivateAccessibilityBus()
    {
        for (QProcess* p : {&m_launcher, &m_session})
            stopChild(*p);
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_previousBus);
        qputenv("XDG_RUNTIME_DIR", m_previousRuntime);
    }
    QString why() const { return m_why; }
    bool missing() const { return m_missing; }

private:
    QTemporaryDir m_runtime;
    QProcess m_session;
    QProcess m_launcher;
    QByteArray m_previousBus;
    QByteArray m_previousRuntime;
    QString m_why;
    bool m_missing = false;
};

// The client's report of one text change.
struct Heard {
    QString type;
    int offset = -1;
    int carried = 0;
    QString text;
};

class Listener {
public:
    Listener()
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral(VM_LISTENER), QString::number(kChildWaitMs / 1000)});
    }
    ~Listener()
    {
        // The client ends when its input does.
        m_process.closeWriteChannel();
        waitForChild(m_process, 5000);
    }
    QString start()
    {
        QString failure;
        return waitForOutput(m_process, QRegularExpression(QStringLiteral("^ready")), &failure) ? QString() : failure;
    }
    // What the client heard until the deletion of `marker`, at most `ms`; the marker's own
    // reports are left out. Nothing when the marker was not heard.
    std::optional<QList<Heard>> until(const QString& marker, int ms)
    {
        QList<Heard> heard;
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).chopped(1);
                m_said += line + u'\n';
                const QStringList part = line.split(u' ');
                if (part.value(0) == QLatin1String("ERROR"))
                    m_errors += line + u'\n';
                if (part.value(0) != QLatin1String("EVENT") || part.size() < 5)
                    continue;
                const Heard one{part[1], part[2].toInt(), part[4].toInt(), part.mid(5).join(u' ')};
                // The marker comes in, then goes.
                if (one.text == marker && one.type.endsWith(QLatin1String(":delete")))
                    return heard;
                if (one.text != marker)
                    heard << one;
            }
            if (clock.elapsed() > ms || m_process.state() != QProcess::Running)
                return std::nullopt;
            QTest::qWait(20);
        }
    }
    QString said() const { return m_said; }
    QString errors() const { return m_errors; }

private:
    QProcess m_process;
    QString m_said;
    QString m_errors;
};

// Inserts `marker` into an editor of markers and deletes it again: the client hears both once
// the bridge sends what it listens to, in order with the other editor's changes.
void mark(EditorControl& markers, const QByteArray& marker)
{
    markers.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, marker.constData());
    markers.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, 0L, long(marker.size()));
}

QByteArray lines(int count, const QByteArray& line)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += line;
    return text;
}
}

class ScreenReaderEditsTest : public QObject {
    Q_OBJECT
private slots:
    void editIsHeard_data();
    void editIsHeard();
};

// The most a change may carry to the client: a page is never sent whole.
constexpr int kMostCarried = 1 << 16;

void ScreenReaderEditsTest::editIsHeard_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("edit");
    // What the client hears first: where the change begins and whether text came or went.
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("kind");

    const QByteArray page = "<p>one</p>\n<p>two</p>\n";
    QTest::newRow("undo of a typed letter") << page << 3 << "undo" << 3 << "delete";
    QTest::newRow("redo") << page << 3 << "redo" << 3 << "insert";
    QTest::newRow("replace all on 40 lines") << QByteArray("<html>\n") + lines(40, "<b>bold</b> and <i>more</i>\n") << 0
                                             << "replace all" << 7 << "delete";
    QTest::newRow("open over a page") << page << 0 << "open" << 0 << "delete";
    QTest::newRow("open a 3 MB page") << QByteArray() << 0 << "open large" << 0 << "insert";
    QTest::newRow("delete blank lines, caret after the last")
        << QByteArray("a\n\nb\n\n\n") << 7 << "delete blank lines" << 0 << "delete";
    QTest::newRow("play a macro") << page << 3 << "play macro" << 3 << "insert";
}

void ScreenReaderEditsTest::editIsHeard()
{
    if (!inOwnProcess()) {
        const vm::test::desktop::PrivateDesktop desktop(vm::test::desktop::WindowManager::None);
        if (desktop.missing())
            QSKIP(qPrintable("No X server: " + desktop.why()));
        QVERIFY2(desktop.why().isEmpty(), qPrintable(desktop.why()));
        const PrivateAccessibilityBus bus;
        if (bus.missing())
            QSKIP(qPrintable("No accessibility bus: " + bus.why()));
        QVERIFY2(bus.why().isEmpty(), qPrintable(bus.why()));
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        qputenv("QT_QPA_PLATFORM", "xcb");
        const QString failure = runInOwnProcess(3 * kLongWaitMs);
        qputenv("QT_QPA_PLATFORM", platform);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }
    QFETCH(QByteArray, text);
    QFETCH(int, caret);
    QFETCH(QString, edit);
    QFETCH(int, offset);
    QFETCH(QString, kind);

    Listener listener;
    const QString notListening = listener.start();
    QVERIFY2(notListening.isEmpty(), qPrintable(notListening));
    EditorControl editor;
    editor.resize(600, 400);
    editor.show();
    EditorControl markers;
    markers.setGeometry(0, 420, 300, 100);
    markers.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QVERIFY(QTest::qWaitForWindowExposed(&markers));
    editor.activateWindow();
    editor.setFocus();
    QTRY_VERIFY(QAccessible::isActive());
    // The bridge sends text changes once it has learnt that the client listens to them.
    QElapsedTimer clock;
    clock.start();
    for (bool heard = false; !heard;) {
        QVERIFY2(clock.elapsed() < kLongWaitMs, qPrintable("The client heard no change: " + listener.said()));
        mark(markers, "probe");
        heard = listener.until(QStringLiteral("probe"), 1000).has_value();
    }

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.html"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(edit == QLatin1String("open large") ? lines(60000, "<p>Some words of a long page, line on line.</p>\n")
                                                      : QByteArray("<html>\n<p>opened</p>\n"));
    }
    editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, text.constData());
    editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, long(caret));
    EditorGlobals::resetInstance();
    if (edit == QLatin1String("undo") || edit == QLatin1String("redo")) {
        editor.SendScintilla(QsciScintillaBase::SCI_REPLACESEL, "x");
        if (edit == QLatin1String("redo"))
            editor.Undo();
    } else if (edit == QLatin1String("play macro")) {
        QVERIFY(editor.ExecuteCmd(EditorCmdRecordMacro));
        editor.SendScintilla(QsciScintillaBase::SCI_REPLACESEL, "ab");
        QVERIFY(editor.ExecuteCmd(EditorCmdRecordMacro));
        QCOMPARE(EditorGlobals::instance().macroCount(), 1);
        editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, text.constData());
        editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, long(caret));
    }
    mark(markers, "before");
    QVERIFY2(listener.until(QStringLiteral("before"), kLongWaitMs), qPrintable(listener.said()));

    QString error;
    if (edit == QLatin1String("undo")) {
        editor.Undo();
    } else if (edit == QLatin1String("redo")) {
        editor.Redo();
    } else if (edit == QLatin1String("replace all")) {
        EditorGlobals::Search search;
        search.text = QStringLiteral("<b>");
        search.replacement = QStringLiteral("<strong>");
        QCOMPARE(editor.ReplaceAll(search), 40);
    } else if (edit.startsWith(QLatin1String("open"))) {
        QVERIFY2(editor.OpenFile(file, &error), qPrintable(error));
    } else if (edit == QLatin1String("delete blank lines")) {
        QVERIFY(editor.ExecuteCmd(EditorCmdDeleteBlankLines));
        QCOMPARE(editor.Text(), QStringLiteral("a\nb\n"));
    } else if (edit == QLatin1String("play macro")) {
        QVERIFY(editor.ExecuteCmd(EditorCmdPlayMacro1));
        QCOMPARE(editor.GetLine(0), QStringLiteral("<p>abone</p>"));
    }
    mark(markers, "after");
    const std::optional<QList<Heard>> heard = listener.until(QStringLiteral("after"), kLongWaitMs);
    QVERIFY2(heard, qPrintable("The marker after the edit was not heard: " + listener.said()));
    QVERIFY2(!heard->isEmpty(), qPrintable("The edit was not heard: " + listener.said()));
    QCOMPARE(heard->first().offset, offset);
    QCOMPARE(heard->first().type, QStringLiteral("object:text-changed:") + kind);
    for (const Heard& one : *heard)
        QVERIFY2(one.carried <= kMostCarried, qPrintable(QStringLiteral("%1 carried %2 characters").arg(one.type).arg(one.carried)));
    QVERIFY2(listener.errors().isEmpty(), qPrintable(listener.errors()));
}

QTEST_MAIN(ScreenReaderEditsTest)
#include "screenreader_edits.moc"

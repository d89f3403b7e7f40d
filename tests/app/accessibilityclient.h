#pragma once

// A screen reader's side of the program, for tests: a private accessibility bus, and a client
// on it (textchange_listener.py) that listens as a screen reader listens.

#include "editor/editorcontrol.h"
#include "support/childprocess.h"
#include "support/ownprocess.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <optional>

namespace vm::test {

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

// The client's report of one text change: where, the length it was told and the text it was
// given, with that text's characters.
struct Heard {
    QString type;
    int offset = -1;
    int length = -1;
    int carried = 0;
    QString text;
};

// The text as the client prints it, line ends and backslashes escaped.
inline QString unescaped(const QString& printed)
{
    QString text;
    for (qsizetype i = 0; i < printed.size(); ++i) {
        if (printed[i] != u'\\' || i + 1 == printed.size()) {
            text += printed[i];
            continue;
        }
        const QChar next = printed[++i];
        text += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next;
    }
    return text;
}

class Listener {
public:
    // `options`: what it hears besides text changes ("selections", "keys", "values").
    explicit Listener(const QStringList& options = {})
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        QStringList{QStringLiteral(VM_LISTENER), QString::number(kChildWaitMs / 1000)} + options);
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
                const Heard one{part[1], part[2].toInt(), part[3].toInt(), part[4].toInt(), unescaped(part.mid(5).join(u' '))};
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
    // The selections the client was last told of, "<count> <start>-<end> ...", once they are
    // `expected` or after `ms`; "none" when it was told of none that holds text.
    QString selectionsTold(const QString& expected, int ms)
    {
        QString told = QStringLiteral("none");
        QElapsedTimer clock;
        clock.start();
        while (told != expected && clock.elapsed() < ms && m_process.state() == QProcess::Running) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                m_said += line + u'\n';
                if (line.startsWith(QLatin1String("ERROR")))
                    m_errors += line + u'\n';
                if (line.startsWith(QLatin1String("SELECTIONS ")) && !line.startsWith(QLatin1String("SELECTIONS 0")))
                    told = line.mid(11);
            }
            QTest::qWait(20);
        }
        return told;
    }
    // The first line from now on that matches `pattern`, within `ms`; nothing when none came.
    std::optional<QRegularExpressionMatch> line(const QRegularExpression& pattern, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms && m_process.state() == QProcess::Running) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                m_said += line + u'\n';
                if (line.startsWith(QLatin1String("ERROR")))
                    m_errors += line + u'\n';
                if (QRegularExpressionMatch match = pattern.match(line); match.hasMatch())
                    return match;
            }
            QTest::qWait(20);
        }
        return std::nullopt;
    }
    QString said() const { return m_said; }
    QString errors() const { return m_errors; }

private:
    QProcess m_process;
    QString m_said;
    QString m_errors;
};

// Inserts `marker` into an editor of markers and deletes it again: the client hears both once
// the bridge sends what it listens to, in order with the other editor's changes. Each step is
// told before the next, as a key's is, so the two are not one change that changed nothing.
inline void mark(EditorControl& markers, const QByteArray& marker)
{
    const auto told = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); };
    told();
    markers.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, marker.constData());
    told();
    markers.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, 0L, long(marker.size()));
    told();
}

// Runs the current row in a process of its own on the test's X server and accessibility bus,
// from the test's own process: "" when it passed, else why not.
inline QString runRowInOwnProcess()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "xcb");
    const QString failure = runInOwnProcess(3 * kLongWaitMs);
    qputenv("QT_QPA_PLATFORM", platform);
    return failure;
}

// Shows the page (or the window that holds it) and the editor of markers, and waits until the
// client hears their changes: "" then, else why not.
inline QString showAndListen(Listener& listener, QWidget& editor, EditorControl& markers)
{
    const QString notListening = listener.start();
    if (!notListening.isEmpty())
        return notListening;
    editor.resize(600, 400);
    editor.show();
    markers.setGeometry(0, 420, 300, 100);
    markers.show();
    if (!QTest::qWaitForWindowExposed(&editor) || !QTest::qWaitForWindowExposed(&markers))
        return QStringLiteral("The editors were not shown");
    editor.activateWindow();
    editor.setFocus();
    if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, kLongWaitMs))
        return QStringLiteral("Accessibility did not come on");
    // The bridge sends text changes once it has learnt that the client listens to them.
    QElapsedTimer clock;
    clock.start();
    for (bool heard = false; !heard;) {
        if (clock.elapsed() > kLongWaitMs)
            return "The client heard no change: " + listener.said();
        mark(markers, "probe");
        heard = listener.until(QStringLiteral("probe"), 1000).has_value();
    }
    return QString();
}

} // namespace vm::test

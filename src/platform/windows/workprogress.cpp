#include "platform/windows/workprogress.h"

#include "platform/windows/plaintext.h"
#include "platform/windows/windowkeyboard.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QProgressBar>
#include <QProgressDialog>

#include <algorithm>

#include <utility>

namespace vm {

namespace {
// Esc and the close box cancel, like the button, only while the work can stop: a hidden window
// would let input reach the program mid-work.
class ProgressWindow final : public QProgressDialog {
public:
    using QProgressDialog::QProgressDialog;
    bool cancellable = true;

    void reject() override
    {
        if (cancellable)
            cancel();
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (cancellable)
            QProgressDialog::closeEvent(event);
        else
            event->ignore();
    }
};

// Events are let through this often: paints and the window manager's pings wait no longer.
constexpr qint64 kEventsEveryMs = 40;
// A screen reader asks several questions, one after the other, for each thing it speaks: while
// one listens they go through this often, else it spoke the progress window seconds late.
constexpr qint64 kEventsEveryMsHeard = 10;
// The bar moves at most this often (and once full). Each move is told to a screen reader, which
// asks about it in turn: told every piece, it fell ever further behind and never spoke the
// window while the work ran.
constexpr qint64 kValueEveryMs = 250;
constexpr int kSteps = 1000;

int g_shownAtOnce = 0;

qint64 eventsEveryMs()
{
    return QAccessible::isActive() ? kEventsEveryMsHeard : kEventsEveryMs;
}

// The window the progress opens over. A document still being made is no window on screen yet:
// its progress goes over the window the user sees, not where the hidden one would be.
QWidget* ownerOf(QWidget* over)
{
    // Work started from a modal dialog (Print Code's options) goes over that dialog: a window of
    // the page under it would open beneath it, where its Cancel cannot be reached.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    QWidget* window = over ? over->window() : nullptr;
    if (window && window->isVisible())
        return window;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->inherits("QMainWindow"))
            return top;
    return window;
}
}

WorkProgress::ShownAtOnceForTests::ShownAtOnceForTests() { ++g_shownAtOnce; }
WorkProgress::ShownAtOnceForTests::~ShownAtOnceForTests() { --g_shownAtOnce; }

WorkProgress::WorkProgress(QWidget* over, QString label, bool cancellable)
    : m_over(over), m_label(std::move(label)), m_cancellable(cancellable)
{
    m_clock.start();
}

WorkProgress::~WorkProgress()
{
    m_dialog.reset();
    // What waited is handed on once the window is gone; the guard ends after it.
    m_held.reset();
    m_guard.reset();
}

void WorkProgress::toFront()
{
    if (m_dialog && m_dialog->isVisible()) {
        m_dialog->raise();
        m_dialog->activateWindow();
    }
}

bool WorkProgress::shown() const
{
    return m_dialog && m_dialog->isVisible();
}

void WorkProgress::show()
{
    auto window = std::make_unique<ProgressWindow>(QString(), m_cancellable ? QObject::tr("Cancel") : QString(), 0,
                                                   kSteps, ownerOf(m_over));
    window->cancellable = m_cancellable;
    m_dialog = std::move(window);
    keepLabelsPlain(m_dialog.get());
    m_dialog->setLabelText(m_label);
    m_dialog->setWindowTitle(QApplication::applicationDisplayName());
    // A screen reader says what the work is as the window comes up, and names the bar by it when
    // it reads the bar's value; neither has the label as a buddy.
    m_dialog->setAccessibleDescription(m_label);
    if (auto* bar = m_dialog->findChild<QProgressBar*>())
        bar->setAccessibleName(m_label);
    // Not modal to Qt, which would drop the keys sent to the window under it: they wait instead.
    HeldInput::progressWindow(m_dialog.get(), m_cancellable);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(0);
    // The work may have been started from a window over the owner (Find over the main window).
    vm::keyboardGoesBackTo(m_dialog.get(), QApplication::activeWindow());
    m_dialog->show();
}

void WorkProgress::keepGoing()
{
    m_cancellable = false;
    if (m_dialog) {
        static_cast<ProgressWindow*>(m_dialog.get())->cancellable = false;
        m_dialog->setCancelButton(nullptr);
        HeldInput::progressWindow(m_dialog.get(), false);
    }
}

bool WorkProgress::step(qint64 done, qint64 total)
{
    if (m_cancelled) {
        // Work that winds down after Cancel (a worker finishing its piece) keeps the window
        // answering meanwhile.
        if (m_clock.elapsed() - m_lastEventsMs >= eventsEveryMs()) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            m_lastEventsMs = m_clock.elapsed();
        }
        return false;
    }
    const qint64 now = m_clock.elapsed();
    const bool atOnce = g_shownAtOnce > 0;
    if (now - m_lastEventsMs < eventsEveryMs() && !atOnce)
        return true;
    if (!m_guard) {
        m_guard.emplace(); // events run under the handler that does the work
        m_held.emplace();
    }
    if (!m_dialog && (now >= kShowAfterMs || atOnce))
        show();
    if (m_dialog) {
        // No total: the bar only shows that work goes on.
        if (total <= 0) {
            m_dialog->setRange(0, 0);
        } else if (const int value = int(std::min(done, total) * kSteps / total);
                   value == kSteps || m_lastValueMs < 0 || now - m_lastValueMs >= kValueEveryMs) {
            m_dialog->setValue(value);
            m_lastValueMs = now;
        }
        QCoreApplication::processEvents();
        m_cancelled = m_cancellable && m_dialog->wasCanceled();
    } else {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    m_lastEventsMs = m_clock.elapsed();
    return !m_cancelled;
}

}

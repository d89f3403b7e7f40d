#pragma once

#include "platform/windows/heldinput.h"
#include "platform/windows/nestedloop.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QProgressDialog;
class QWidget;

namespace vm {

// Work on a large document that stays on the interface thread (reading it, finding in it,
// saving it) calls step() between pieces of a few tens of milliseconds. The window is then
// painted and answers the window manager all along; from kShowAfter on a progress window shows
// over `over`, the only window whose input acts (Cancel, when the work can stop). What the user
// sends the program meanwhile waits and arrives, in order, once the work has ended (HeldInput).
class WorkProgress {
public:
    static constexpr int kShowAfterMs = 300;

    WorkProgress(QWidget* over, QString label, bool cancellable);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // `done` of `total` (0: not known); false once the user cancelled (the window still answers
    // while the work winds down).
    bool step(qint64 done, qint64 total);
    bool cancelled() const { return m_cancelled; }
    // From here on the work cannot stop: Cancel goes away.
    void keepGoing();
    // Whether the progress window has shown (a test's wait).
    bool shown() const;
    // Brings the progress window, once shown, back in front of a window the work has just shown.
    void toFront();

    // For tests, while it lives: the progress window shows at the first step, and every step lets
    // events through, so that short work shows it as long work does.
    class ShownAtOnceForTests {
    public:
        ShownAtOnceForTests();
        ~ShownAtOnceForTests();
        ShownAtOnceForTests(const ShownAtOnceForTests&) = delete;
        ShownAtOnceForTests& operator=(const ShownAtOnceForTests&) = delete;
    };

    // step() as a function for code that takes a callback.
    std::function<bool(qint64, qint64)> callback()
    {
        return [this](qint64 done, qint64 total) { return step(done, total); };
    }

private:
    void show();

    QPointer<QWidget> m_over;
    QString m_label;
    bool m_cancellable;
    bool m_cancelled = false;
    QElapsedTimer m_clock;
    qint64 m_lastEventsMs = 0;
    qint64 m_lastValueMs = -1;
    std::unique_ptr<QProgressDialog> m_dialog;
    std::optional<NestedLoopGuard> m_guard;
    std::optional<HeldInput> m_held;
};

}

#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace vm::test {

// While alive: the first progress window that shows with `label` in its text is cancelled, as
// the user's Cancel would, right after it shows. Works with WorkProgress::ShownAtOnceForTests.
class ProgressCanceller : public QObject {
public:
    explicit ProgressCanceller(QString label);
    ~ProgressCanceller() override;
    bool cancelled() const { return m_cancelled; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_label;
    bool m_cancelled = false;
};

// While alive: counts the turns of the event loop that work lets through, and notes whether a
// progress window showed; with `cancel`, each one shown is cancelled as the user's Cancel would.
// Works with WorkProgress::ShownAtOnceForTests.
class ProgressWatch {
public:
    explicit ProgressWatch(bool cancel = false);
    int turns() const { return m_turns; }
    bool shown() const { return m_shown; }

private:
    QTimer m_turn;
    int m_turns = 0;
    bool m_shown = false;
};

}

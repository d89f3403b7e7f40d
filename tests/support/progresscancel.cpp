/*
 * Looks for progress dialogs while the event loop runs, through an event filter on the application
 * or a timer that polls the top-level windows, and cancels them from code.
 */
#include "support/progresscancel.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QProgressDialog>

namespace vm::test {

ProgressCanceller::ProgressCanceller(QString label)
    : m_label(std::move(label))
{
    qApp->installEventFilter(this);
}

ProgressCanceller::~ProgressCanceller()
{
    qApp->removeEventFilter(this);
}

bool ProgressCanceller::eventFilter(QObject* watched, QEvent* event)
{
    auto* progress = qobject_cast<QProgressDialog*>(watched);
    if (!m_cancelled && progress && event->type() == QEvent::Show && progress->labelText().contains(m_label)) {
        // Set before the queued call runs, so a second show event in between starts no other
        // cancel.
        m_cancelled = true;
        // Queued, so that the show event is dealt with before the dialog is cancelled.
        QMetaObject::invokeMethod(progress, [shown = QPointer(progress)] {
            if (shown)
                shown->cancel();
        }, Qt::QueuedConnection);
    }
    return false;
}

ProgressWatch::ProgressWatch(bool cancel)
{
    QObject::connect(&m_turn, &QTimer::timeout, [this, cancel] {
        ++m_turns;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(top); progress && progress->isVisible()) {
                m_shown = true;
                if (cancel)
                    progress->cancel();
            }
    });
    // An interval of zero fires once each turn of the event loop, which makes m_turns a count of
    // turns.
    m_turn.start(0);
}

}

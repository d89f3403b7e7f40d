/*
 * Builds four labels in a status bar, sets their text and state, and turns a mouse release on one
 * of them into a signal. Callers count panels from 1 to 4 while the array counts from 0. label()
 * converts the number for the setter and the getters, and eventFilter() adds the 1 back before it
 * emits.
 */
#include "app/statusbar.h"
#include "platform/windows/plaintext.h"

#include <QMouseEvent>
#include <QStatusBar>

namespace vm::app {

StatusBarPanels::StatusBarPanels(QStatusBar* bar) : QObject(bar)
{
    static const int minimumWidths[] = {110, 70, 0, 140};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("SB1_%1").arg(i + 1));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setMinimumWidth(minimumWidths[i]);
        label->installEventFilter(this);
        vm::keepLabelsPlain(label);
        m_labels[i] = label;
        // The size panel takes the rest of the bar.
        bar->addPermanentWidget(label, i == 2 ? 1 : 0);
    }
    m_labels[3]->setToolTip(QStringLiteral("Click to change language"));
}

void StatusBarPanels::setPanel(int panel, const QString& text, bool enabled)
{
    if (QLabel* l = label(panel)) {
        l->setText(text);
        l->setAccessibleName(text);
        l->setEnabled(enabled);
    }
}

QString StatusBarPanels::text(int panel) const
{
    QLabel* l = label(panel);
    return l ? l->text() : QString();
}

bool StatusBarPanels::isEnabled(int panel) const
{
    QLabel* l = label(panel);
    return l && l->isEnabled();
}

// A number outside 1 to 4 gives null; setPanel() then does nothing, and the getters return empty
// text or false.
QLabel* StatusBarPanels::label(int panel) const
{
    return panel >= 1 && panel <= 4 ? m_labels[panel - 1] : nullptr;
}

bool StatusBarPanels::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 4; ++i) {
            // A release over a disabled panel sends no signal and goes on to the base class.
            if (watched == m_labels[i] && m_labels[i]->isEnabled()) {
                auto* mouse = static_cast<QMouseEvent*>(event);
                emit panelClicked(i + 1, mouse->globalPosition().toPoint());
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

}

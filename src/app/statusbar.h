/*
 * Keeps four status bar labels behind the panel numbers 1 to 4 and reports a click on an enabled
 * one through panelClicked.
 */
#pragma once

#include <QLabel>
#include <QWidget>

class QStatusBar;

namespace vm::app {

// The four clickable panels of SB1: 1 line, 2 column, 3 size, 4 syntax.
class StatusBarPanels : public QObject {
    Q_OBJECT
public:
    explicit StatusBarPanels(QStatusBar* bar);

    void setPanel(int panel, const QString& text, bool enabled);
    QString text(int panel) const;
    bool isEnabled(int panel) const;
    QLabel* label(int panel) const;

signals:
    void panelClicked(int panel, const QPoint& globalPosition);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Index 0 holds panel 1. The status bar is the labels' parent and deletes them.
    QLabel* m_labels[4] = {};
};

}

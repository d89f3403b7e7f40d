#include "platform/nestedloop.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

#include <vector>

namespace vm {

// Closing a window that deletes itself posts its deletion, which the nested loop would carry
// out. So while the loop runs such a window only hides; what was closed meanwhile is deleted
// afterwards, once control is back in the outer loop.
class NestedLoopGuard::Hold : public QObject {
public:
    explicit Hold(QWidget* asker)
    {
        for (QWidget* w = asker; w; w = w->parentWidget())
            hold(w);
        for (QWidget* w : QApplication::topLevelWidgets())
            hold(w);
    }

    ~Hold() override
    {
        for (const Held& h : m_held) {
            if (!h.widget)
                continue;
            h.widget->removeEventFilter(this);
            if (h.closed && !h.widget->isVisible())
                h.widget->deleteLater();
            else
                h.widget->setAttribute(Qt::WA_DeleteOnClose);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            for (Held& h : m_held)
                if (h.widget == watched)
                    h.closed = true;
        return false;
    }

private:
    struct Held {
        QPointer<QWidget> widget;
        bool closed = false;
    };

    // A window closed during an outer loop is already held there.
    void hold(QWidget* widget)
    {
        if (!widget->testAttribute(Qt::WA_DeleteOnClose))
            return;
        widget->setAttribute(Qt::WA_DeleteOnClose, false);
        m_held.push_back({widget, false});
        widget->installEventFilter(this);
    }

    std::vector<Held> m_held;
};

NestedLoopGuard::NestedLoopGuard(QWidget* asker) : m_hold(std::make_unique<Hold>(asker)) {}

NestedLoopGuard::~NestedLoopGuard() = default;

KeyboardReturn::KeyboardReturn() : m_window(QApplication::activeWindow()) {}

KeyboardReturn::~KeyboardReturn()
{
    if (!m_window || !m_window->isVisible() || m_window->isMinimized())
        return;
    m_window->raise();
    m_window->activateWindow();
}

int runModal(QDialog& dialog)
{
    const KeyboardReturn keyboard;
    const NestedLoopGuard guard(dialog.parentWidget());
    return dialog.exec();
}

}

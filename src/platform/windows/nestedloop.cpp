#include "platform/windows/nestedloop.h"

#include "platform/windows/windowkeyboard.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QThread>

#include <algorithm>
#include <utility>
#include <vector>

namespace vm {

namespace {

// Deletes what the guards kept from deletion. It goes by deleteLater itself, posted when the
// outermost guard ends, so it runs once control is back in the loop that ran the first handler.
class Reaper final : public QObject {
public:
    explicit Reaper(std::vector<QPointer<QObject>> objects) : m_objects(std::move(objects)) {}
    ~Reaper() override
    {
        for (const QPointer<QObject>& object : m_objects)
            delete object.data();
    }

private:
    std::vector<QPointer<QObject>> m_objects;
};

std::vector<QPointer<QObject>>& kept()
{
    static std::vector<QPointer<QObject>> objects;
    return objects;
}

void keep(QObject* object)
{
    auto& objects = kept();
    if (std::find(objects.cbegin(), objects.cend(), object) == objects.cend())
        objects.emplace_back(object);
}

bool inside(const QObject* object, const QObject* owner)
{
    for (; object; object = object->parent())
        if (object == owner)
            return true;
    return false;
}

}

// Sees every event of the program's thread while its loop runs (an application event filter):
// - a deletion posted for anything outside the loop's owner is kept back (only the innermost
//   guard decides, so what lies inside an inner dialog goes as usual);
// - a top-level window that deletes itself on close only hides meanwhile, so that showing it
//   again keeps it; it is deleted afterwards when it stayed closed.
class NestedLoopGuard::Hold final : public QObject {
public:
    explicit Hold(QObject* owner) : m_owner(owner), m_owned(owner != nullptr)
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // A window closed during an outer loop is already held there.
            if (!window->testAttribute(Qt::WA_DeleteOnClose))
                continue;
            window->setAttribute(Qt::WA_DeleteOnClose, false);
            m_windows.push_back({window, false});
        }
        active().push_back(this);
        QCoreApplication::instance()->installEventFilter(this);
    }

    ~Hold() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        auto& holds = active();
        holds.erase(std::remove(holds.begin(), holds.end(), this), holds.end());
        for (const Window& w : m_windows) {
            if (!w.widget)
                continue;
            if (w.closed && !w.widget->isVisible())
                keep(w.widget);
            else
                w.widget->setAttribute(Qt::WA_DeleteOnClose);
        }
        if (holds.empty() && !kept().empty())
            (new Reaper(std::exchange(kept(), {})))->deleteLater();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Close:
            for (Window& w : m_windows)
                if (w.widget == watched)
                    w.closed = true;
            return false;
        case QEvent::DeferredDelete:
            if (active().back() != this || watched->thread() != thread() || ownsLoop(watched))
                return false;
            // Deleting it would take it off the screen.
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isVisible())
                widget->hide();
            keep(watched);
            return true;
        default:
            return false;
        }
    }

private:
    // The guards whose loops run, innermost last.
    static std::vector<Hold*>& active()
    {
        static std::vector<Hold*> holds;
        return holds;
    }

    struct Window {
        QPointer<QWidget> widget;
        bool closed = false;
    };

    bool ownsLoop(const QObject* object) const { return m_owned && m_owner && inside(object, m_owner); }

    QPointer<QObject> m_owner;
    bool m_owned;
    std::vector<Window> m_windows;
};

NestedLoopGuard::NestedLoopGuard(QObject* loopOwner)
    // Deletions are posted and carried out per thread; the guard serves the program's thread.
    : m_hold(QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()
                 ? new Hold(loopOwner)
                 : nullptr)
{
}

NestedLoopGuard::~NestedLoopGuard() { delete m_hold; }

KeyboardReturn::KeyboardReturn()
    // A window shown and not mapped yet (asking before its first paint) is the one that asked:
    // the keyboard was on its way to it.
    : m_window(windowOwedTheKeyboard() ? windowOwedTheKeyboard() : QApplication::activeWindow())
{
}

KeyboardReturn::~KeyboardReturn()
{
    if (m_window && m_window->isVisible())
        keyboardReturnsTo(m_window);
}

int runModal(QDialog& dialog)
{
    const KeyboardReturn keyboard;
    const NestedLoopGuard guard(&dialog);
    return dialog.exec();
}

int runLoop(QEventLoop& loop)
{
    const NestedLoopGuard guard;
    return loop.exec();
}

}

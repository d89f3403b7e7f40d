#include "platform/windows/heldinput.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace vm {

namespace {

// How long what was held for a window waits for it to have the keyboard back, which the window
// manager gives once the progress window is gone: a shortcut acts only in the active window.
constexpr int kKeyboardBackMs = 1000;

// An event as the user sent it, made anew: not spontaneous, so that Qt takes a key through the
// window's shortcuts as it delivers it.
std::unique_ptr<QEvent> replayable(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* k = static_cast<const QKeyEvent*>(event);
        return std::make_unique<QKeyEvent>(k->type(), k->key(), k->modifiers(), k->nativeScanCode(),
                                           k->nativeVirtualKey(), k->nativeModifiers(), k->text(), k->isAutoRepeat(),
                                           k->count(), k->device());
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto* m = static_cast<const QMouseEvent*>(event);
        return std::make_unique<QMouseEvent>(m->type(), m->position(), m->scenePosition(), m->globalPosition(),
                                             m->button(), m->buttons(), m->modifiers(), m->pointingDevice());
    }
    case QEvent::Wheel: {
        const auto* w = static_cast<const QWheelEvent*>(event);
        return std::make_unique<QWheelEvent>(w->position(), w->globalPosition(), w->pixelDelta(), w->angleDelta(),
                                             w->buttons(), w->modifiers(), w->phase(), w->inverted(), w->source(),
                                             w->pointingDevice());
    }
    case QEvent::InputMethod: {
        const auto* i = static_cast<const QInputMethodEvent*>(event);
        auto made = std::make_unique<QInputMethodEvent>(i->preeditString(), i->attributes());
        made->setCommitString(i->commitString(), i->replacementStart(), i->replacementLength());
        return made;
    }
    case QEvent::Close:
        return std::make_unique<QCloseEvent>();
    default:
        return nullptr;
    }
}

// What the user sends; an input method's text and a drag come as the platform's own calls, not
// spontaneous.
bool fromUser(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::InputMethod:
    case QEvent::ShortcutOverride:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Close:
        return event->spontaneous();
    case QEvent::MouseMove:
        // A move with a button down drags; a plain one only hovers.
        return event->spontaneous() && static_cast<const QMouseEvent*>(event)->buttons() != Qt::NoButton;
    default:
        return false;
    }
}

bool isKey(const QEvent* event)
{
    const QEvent::Type type = event->type();
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}

// A key as the window system gives it to a window, or as a screen reader's bridge gives it back
// later: not spontaneous then, and after every application filter has had it once.
bool isWindowKey(const QObject* watched, const QEvent* event)
{
    const QEvent::Type type = event->type();
    return (type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWindowType();
}

QWindow* windowOf(QObject* object)
{
    if (auto* window = qobject_cast<QWindow*>(object))
        return window;
    if (object && object->isWidgetType())
        return static_cast<QWidget*>(object)->window()->windowHandle();
    return nullptr;
}

struct Held {
    // The window it goes to; for a key or an input method's text, the window meant to have the
    // keyboard (none: the one that has it).
    QPointer<QWindow> window;
    std::unique_ptr<QEvent> event;
};

struct Progress {
    QPointer<QWidget> window;
    bool escCancels;
};

class Holder final : public QObject {
public:
    static Holder& instance()
    {
        static Holder* holder = new Holder(qApp);
        return *holder;
    }

    void begin()
    {
        if (m_works++ == 0) {
            // What waits from earlier work keeps the windows it holds.
            std::erase_if(m_windows, [](const QPointer<QWindow>& w) { return !w; });
            for (QWindow* window : QGuiApplication::topLevelWindows())
                if (window->isVisible() && !heldWindow(window))
                    m_windows.emplace_back(window);
            if (m_held.empty())
                m_keyboard = QGuiApplication::focusWindow();
        }
        // First among the program's filters, each of which would act on what waits here.
        QCoreApplication::instance()->installEventFilter(this);
    }

    void end()
    {
        if (--m_works == 0)
            replaySoon();
    }

    void addProgress(QWidget* window, bool escCancels)
    {
        std::erase_if(m_progress, [window](const Progress& p) { return !p.window || p.window == window; });
        m_progress.push_back({window, escCancels});
    }

    bool holding() const { return m_works > 0 || !m_held.empty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // What is handed on now, and what it brings about, goes through.
        if (!watching())
            return false;
        // A question the work asked is answered before what waited is handed on.
        if (event->type() == QEvent::Hide && m_works == 0 && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow())
            replaySoon();
        if (isWindowKey(watched, event)) {
            // Qt's accessibility bridge, an application filter too, takes a key here and gives it
            // back later: a key waits at its window, behind every application filter, so that what
            // the bridge still holds from before the work keeps its place ahead of what comes now.
            auto* window = static_cast<QWindow*>(watched);
            window->installEventFilter(&m_windowKeys);
            if (std::find(m_keyWindows.cbegin(), m_keyWindows.cend(), window) == m_keyWindows.cend())
                m_keyWindows.emplace_back(window);
            return false;
        }
        if (!fromUser(event))
            return false;
        return hold(watched, event);
    }

private:
    // Every key a window has, whoever sends it (the window system, or the bridge handing it on).
    class WindowKeys final : public QObject {
    public:
        explicit WindowKeys(Holder& holder) : m_holder(holder) {}

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            return isWindowKey(watched, event) && m_holder.watching() && m_holder.hold(watched, event);
        }

    private:
        Holder& m_holder;
    };

    // Whether input is looked at now: work runs, or what it held is still to be handed on, and
    // what goes by is not what is being handed on.
    bool watching() const { return holding() && !(m_delivering > 0 && m_works == 0); }

    bool hold(QObject* watched, QEvent* event)
    {
        QWindow* window = windowOf(watched);
        const Progress* progress = progressOf(window);
        if (!window || (!progress && !heldWindow(window)))
            return false;
        if (progress && ownInput(*progress, event))
            return false;
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // The key waits, and its shortcut with it.
            event->accept();
            return true;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // The dragging program waits for an answer: refused.
            static_cast<QDropEvent*>(event)->ignore();
            return true;
        default:
            break;
        }
        const bool keyboard = isKey(event) || event->type() == QEvent::InputMethod;
        m_held.push_back({progress && keyboard ? m_keyboard : QPointer<QWindow>(window), replayable(event)});
        return true;
    }

    explicit Holder(QObject* parent) : QObject(parent), m_windowKeys(*this)
    {
        m_keyboardWait.setSingleShot(true);
        m_keyboardWait.setInterval(kKeyboardBackMs);
        connect(&m_keyboardWait, &QTimer::timeout, this, [this] {
            m_keyboardWaited = true;
            replaySoon();
        });
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] {
            if (m_works == 0 && !m_held.empty())
                replaySoon();
        });
    }

    const Progress* progressOf(const QWindow* window) const
    {
        for (const Progress& p : m_progress)
            if (p.window && window && p.window->windowHandle() == window)
                return &p;
        return nullptr;
    }

    // The windows up when the work began; one that opened since (a question it asks) is its own.
    bool heldWindow(const QWindow* window) const
    {
        return std::any_of(m_windows.cbegin(), m_windows.cend(), [window](const QPointer<QWindow>& w) { return w == window; });
    }

    static bool ownInput(const Progress& progress, const QEvent* event)
    {
        if (event->type() == QEvent::InputMethod)
            return false;
        if (!isKey(event))
            return true;   // its Cancel, its close box
        return progress.escCancels && static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape;
    }

    void replaySoon()
    {
        if (!std::exchange(m_replayPosted, true))
            QMetaObject::invokeMethod(this, &Holder::replay, Qt::QueuedConnection);
    }

    // Hands on what waited, one event a turn of the event loop: one that opens a dialog of its
    // own has the rest go on inside it, as they would.
    void replay()
    {
        m_replayPosted = false;
        if (m_works > 0)
            return;
        if (m_held.empty()) {
            settle();
            return;
        }
        if (QApplication::activeModalWidget() && !heldWindow(QApplication::activeModalWidget()->windowHandle()))
            return;   // again when it hides
        Held& next = m_held.front();
        QWindow* window = next.window ? next.window.data() : QGuiApplication::focusWindow();
        const bool keyboard = isKey(next.event.get()) || next.event->type() == QEvent::InputMethod;
        if (keyboard && window != QGuiApplication::focusWindow() && !m_keyboardWaited) {
            if (!m_keyboardWait.isActive())
                m_keyboardWait.start();
            return;   // again when the keyboard comes back
        }
        m_keyboardWait.stop();
        const std::unique_ptr<QEvent> event = std::move(next.event);
        m_held.pop_front();
        replaySoon();
        QObject* to = event->type() == QEvent::InputMethod && window ? window->focusObject() : window;
        if (!to)
            return;
        ++m_delivering;
        QCoreApplication::sendEvent(to, event.get());
        --m_delivering;
    }

    void settle()
    {
        m_keyboardWaited = false;
        m_keyboardWait.stop();
        m_windows.clear();
        for (const QPointer<QWindow>& window : std::exchange(m_keyWindows, {}))
            if (window)
                window->removeEventFilter(&m_windowKeys);
        QCoreApplication::instance()->removeEventFilter(this);
    }

    int m_works = 0;
    int m_delivering = 0;
    bool m_replayPosted = false;
    bool m_keyboardWaited = false;
    QTimer m_keyboardWait;
    std::vector<QPointer<QWindow>> m_windows;
    QPointer<QWindow> m_keyboard;
    std::vector<Progress> m_progress;
    std::deque<Held> m_held;
    WindowKeys m_windowKeys;
    std::vector<QPointer<QWindow>> m_keyWindows;
};

}

HeldInput::HeldInput()
{
    Holder::instance().begin();
}

HeldInput::~HeldInput()
{
    Holder::instance().end();
}

void HeldInput::progressWindow(QWidget* window, bool escCancels)
{
    Holder::instance().addProgress(window, escCancels);
}

bool HeldInput::holding()
{
    return qApp && Holder::instance().holding();
}

}

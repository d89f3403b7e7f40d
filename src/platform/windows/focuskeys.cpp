#include "platform/windows/focuskeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcut>
#include <QTextEdit>
#include <QToolBar>

#include <memory>

namespace vm {

namespace {

// focusNextPrevChild is protected; the box itself refuses it while it takes Tab as text, so
// the step starts at its parent, which hands it up to the window.
struct FocusStep : QWidget {
    static bool from(QWidget* widget, bool next)
    {
        QWidget* start = widget->parentWidget() ? widget->parentWidget() : widget;
        return (start->*(&FocusStep::focusNextPrevChild))(next);
    }
};

// In a document of the window's own area; a dialog a document owns is a window of its own.
bool insideDocumentArea(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const QMdiArea*>(w))
            return true;
        if (w->isWindow())
            return false;
    }
    return false;
}

bool isCtrlTab(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return mods == Qt::ControlModifier && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab);
}

class TextBoxFocusKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!isCtrlTab(key) || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!movesFocusOnCtrlTab(widget))
            return false;
        // Claimed before any shortcut of the window sees it; the press then moves the focus.
        event->accept();
        if (event->type() == QEvent::KeyPress) {
            const bool back = key->key() == Qt::Key_Backtab || key->modifiers().testFlag(Qt::ShiftModifier);
            FocusStep::from(widget, !back);
        }
        return true;
    }
};

bool usable(const QWidget* w, const QWidget* window)
{
    return w && w->window() == window && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

// A tool bar's first shown item, in the order the bar shows them (Qt makes its extension button
// first in the focus chain, though it shows last).
QWidget* firstShownItem(const QToolBar* bar, const QWidget* window)
{
    for (QAction* action : bar->actions())
        if (QWidget* item = bar->widgetForAction(action); usable(item, window))
            return item;
    return nullptr;
}

QWidget* paneEntry(QWidget* pane)
{
    QWidget* window = pane->window();
    // A tool bar is entered at its start, like a menu bar.
    if (auto* bar = qobject_cast<QToolBar*>(pane)) {
        if (QWidget* first = firstShownItem(bar, window))
            return first;
    } else if (QWidget* last = pane->focusWidget(); usable(last, window) && pane->isAncestorOf(last)) {
        return last;
    }
    QWidget* proxy = pane;
    while (proxy->focusProxy())
        proxy = proxy->focusProxy();
    if (proxy != pane && usable(proxy, window))
        return proxy;
    for (QWidget* w = pane->nextInFocusChain(); w && w != pane; w = w->nextInFocusChain()) {
        if (pane->isAncestorOf(w) && usable(w, window))
            return w;
    }
    return usable(pane, window) ? pane : nullptr;
}

// With nothing of the window focused (its last document closed) a key goes to the window itself,
// where the shortcuts, which follow the focus, do not see it: F6 still enters the panes.
class UnfocusedPaneKeys final : public QObject {
public:
    UnfocusedPaneKeys(QWidget* window, std::shared_ptr<std::function<QList<QWidget*>()>> panes)
        : QObject(window), m_window(window), m_panes(std::move(panes))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() != Qt::Key_F6 || (mods != Qt::NoModifier && mods != Qt::ShiftModifier))
            return false;
        cyclePaneFocus((*m_panes)(), mods == Qt::NoModifier);
        return true;
    }

private:
    QWidget* m_window;
    std::shared_ptr<std::function<QList<QWidget*>()>> m_panes;
};

}

bool movesFocusOnCtrlTab(const QWidget* widget)
{
    if (!widget || insideDocumentArea(widget))
        return false;
    return qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || widget->inherits("QsciScintillaBase");
}

void tabLeavesItemView(QWidget* widget)
{
    if (auto* view = qobject_cast<QAbstractItemView*>(widget))
        view->setTabKeyNavigation(false);
}

void installTextBoxFocusKeys()
{
    static QPointer<TextBoxFocusKeys> filter;
    if (filter || !qApp)
        return;
    filter = new TextBoxFocusKeys(qApp);
    qApp->installEventFilter(filter);
}

bool cyclePaneFocus(const QList<QWidget*>& panes, bool forward)
{
    QList<QWidget*> shown;
    for (QWidget* pane : panes) {
        if (pane && pane->isVisible() && paneEntry(pane))
            shown << pane;
    }
    if (shown.isEmpty())
        return false;
    const QWidget* focus = QApplication::focusWidget();
    qsizetype at = -1;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (focus && (shown[i] == focus || shown[i]->isAncestorOf(focus)))
            at = i;
    }
    const qsizetype n = shown.size();
    const qsizetype next = at < 0 ? (forward ? 0 : n - 1) : (at + (forward ? 1 : -1) + n) % n;
    if (next == at)
        return false;
    QWidget* entry = paneEntry(shown[next]);
    // Moved by a key, so drawn as Tab's focus is: Qt marks the window so only inside Tab's own
    // key event.
    entry->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    entry->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void installPaneCycle(QWidget* window, std::function<QList<QWidget*>()> panes)
{
    auto list = std::make_shared<std::function<QList<QWidget*>()>>(std::move(panes));
    for (const bool forward : {true, false}) {
        auto* shortcut = new QShortcut(QKeySequence(forward ? Qt::Key_F6 : (Qt::SHIFT | Qt::Key_F6)), window);
        shortcut->setObjectName(forward ? QStringLiteral("nextPane") : QStringLiteral("previousPane"));
        // Not from the window's tool windows, which Qt would count as part of it.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, window, [list, forward] { cyclePaneFocus((*list)(), forward); });
    }
    window->installEventFilter(new UnfocusedPaneKeys(window, std::move(list)));
}

}

/*
 * Lets the keyboard into tool bars and describes their extension button to screen readers. Setting
 * up a bar gives its present buttons Tab focus and leaves a filter on the bar for those made
 * later. The extension button has a filter of its own, which renews its focus policy and tab
 * position as it shows or hides. The filters' object names mark what is already set up, so
 * repeated calls add nothing. The accessible interface is separate: a factory serves it for the
 * whole application.
 */
#include "platform/windows/toolbarkeys.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QChildEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace vm {

namespace {

// Qt names the extension button of every tool bar so; nothing else reaches it.
const QLatin1String kExtensionName("qt_toolbar_ext_button");

// Translated at each call, so a change of language takes effect without any refresh.
QString moreName()
{
    return QCoreApplication::translate("ToolBarKeys", "More");
}

void takesTabFocus(QObject* object)
{
    auto* button = qobject_cast<QToolButton*>(object);
    // The extension follows its own showing (ExtensionFocus).
    if (button && button->objectName() != kExtensionName)
        button->setFocusPolicy(Qt::TabFocus);
}

// The bar sets its buttons to take no focus as it makes them; a button is polished after that.
class ToolBarButtonFocus final : public QObject {
public:
    explicit ToolBarButtonFocus(QToolBar* bar) : QObject(bar) { setObjectName(QLatin1String(kName)); }

    static constexpr char kName[] = "vmToolBarButtonFocus";

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ChildPolished)
            takesTabFocus(static_cast<QChildEvent*>(event)->child());
        return false;
    }
};

// Qt makes the extension first of the bar's children, so first in its focus chain, and lets a
// hidden one keep the focus policy it was given: F6 and Shift+Tab landed on it, hidden or before
// the items it shows after.
class ExtensionFocus final : public QObject {
public:
    // Owned by the extension, so the filter goes when the button does. The first follow() settles
    // the state the button is in now, before any show or hide event.
    ExtensionFocus(QToolBar* bar, QToolButton* extension) : QObject(extension), m_bar(bar), m_extension(extension)
    {
        setObjectName(QLatin1String(kName));
        extension->installEventFilter(this);
        follow();
    }

    static constexpr char kName[] = "vmExtensionFocus";

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            follow();
        // The events are only watched; the button still has to handle them itself.
        return false;
    }

private:
    void follow()
    {
        // Looked up anew each time, since the bar's items may have changed since the last show.
        QWidget* last = lastFocusableItem(m_bar);
        const bool reached = last && !m_extension->isHidden();
        m_extension->setFocusPolicy(reached ? Qt::TabFocus : Qt::NoFocus);
        if (reached)
            QWidget::setTabOrder(last, m_extension);
    }

    QToolBar* m_bar;
    QToolButton* m_extension;
};

class ExtensionAccessible final : public QAccessibleWidget {
public:
    explicit ExtensionAccessible(QToolButton* button) : QAccessibleWidget(button, QAccessible::PushButton) {}

    // Decided when asked, as the button may gain or lose its menu during its life.
    QAccessible::Role role() const override { return button()->menu() ? QAccessible::ButtonMenu : QAccessible::PushButton; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return button()->isVisible() ? moreName() : QString();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // A main window's bar expands in place while the button is down.
        if (button()->isCheckable()) {
            state.expandable = true;
            state.expanded = button()->isChecked();
        }
        state.hasPopup = button()->menu() != nullptr;
        return state;
    }

    QStringList actionNames() const override
    {
        // Offers the one action that fits the button's present form, after those of Qt's widget
        // interface; doAction below accepts the same names.
        return QAccessibleWidget::actionNames() << (button()->menu() ? showMenuAction() : pressAction());
    }

    void doAction(const QString& action) override
    {
        if (!button()->isEnabled())
            return;
        if (action == pressAction())
            button()->click();
        else if (action == showMenuAction())
            button()->showMenu();
        else
            QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QToolButton* button() const { return static_cast<QToolButton*>(object()); }
};

QAccessibleInterface* extensionFactory(const QString& className, QObject* object)
{
    // Matched by name because the class is internal to Qt; the code then works with it as a
    // QToolButton.
    if (className == QLatin1String("QToolBarExtension"))
        if (auto* button = qobject_cast<QToolButton*>(object))
            return new ExtensionAccessible(button);
    return nullptr;
}

}

QToolButton* toolBarExtension(const QToolBar* bar)
{
    return bar ? bar->findChild<QToolButton*>(kExtensionName, Qt::FindDirectChildrenOnly) : nullptr;
}

QWidget* lastFocusableItem(const QToolBar* bar)
{
    QWidget* last = nullptr;
    // Actions without a widget are skipped. The test is on the Tab bit, so a widget with strong
    // focus counts as well as one with Tab focus alone.
    for (QAction* action : bar->actions())
        if (QWidget* widget = bar->widgetForAction(action); widget && (widget->focusPolicy() & Qt::TabFocus))
            last = widget;
    return last;
}

void reachExtensionWhileShown(QToolBar* bar)
{
    QToolButton* extension = toolBarExtension(bar);
    // The filter is found by its name among the extension's children, so a second call makes no
    // second one. A null bar has no extension and does nothing.
    if (extension && !extension->findChild<QObject*>(QLatin1String(ExtensionFocus::kName), Qt::FindDirectChildrenOnly))
        new ExtensionFocus(bar, extension);
}

void letKeysIntoToolBar(QToolBar* bar)
{
    if (!bar || bar->findChild<QObject*>(QLatin1String(ToolBarButtonFocus::kName), Qt::FindDirectChildrenOnly))
        return;
    bar->installEventFilter(new ToolBarButtonFocus(bar));
    for (QToolButton* button : bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        takesTabFocus(button);
    // Has to follow the loop above: it looks for the last item that takes Tab, and in a bar of
    // plain buttons there would be none yet, leaving the extension without focus.
    reachExtensionWhileShown(bar);
}

void installToolBarExtensionNames()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(extensionFactory);
}

bool opensButtonMenu(QObject* watched, const QEvent* event)
{
    // The cast is unchecked, so callers must pass a key event.
    const auto* key = static_cast<const QKeyEvent*>(event);
    // The keypad flag is ignored, so the keypad's arrow works too. Any further modifier, such as
    // Shift, makes it a different shortcut.
    if (key->key() != Qt::Key_Down || (key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return false;
    auto* button = qobject_cast<QToolButton*>(watched);
    if (!button || !button->menu() || !button->isEnabled())
        return false;
    // Returns only once the menu has closed, so the caller's handling of the key waits until then.
    button->showMenu();
    return true;
}

}

#include "platform/windows/toolbarkeys.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QToolBar>
#include <QToolButton>

namespace vm {

namespace {

void takesTabFocus(QObject* object)
{
    auto* button = qobject_cast<QToolButton*>(object);
    if (!button)
        return;
    button->setFocusPolicy(Qt::TabFocus);
    // The » button of a bar too narrow for its buttons, which has no caption of its own.
    if (button->objectName() == QLatin1String("qt_toolbar_ext_button"))
        button->setAccessibleName(QStringLiteral("More"));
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

}

void letKeysIntoToolBar(QToolBar* bar)
{
    if (!bar || bar->findChild<QObject*>(QLatin1String(ToolBarButtonFocus::kName), Qt::FindDirectChildrenOnly))
        return;
    bar->installEventFilter(new ToolBarButtonFocus(bar));
    for (QToolButton* button : bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        takesTabFocus(button);
}

bool opensButtonMenu(QObject* watched, const QEvent* event)
{
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() != Qt::Key_Down || (key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return false;
    auto* button = qobject_cast<QToolButton*>(watched);
    if (!button || !button->menu() || !button->isEnabled())
        return false;
    button->showMenu();
    return true;
}

}

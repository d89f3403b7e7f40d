#include "platform/windows/toolbaroverflow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>

namespace vm {

namespace {
// Qt names the extension button of every tool bar so; nothing else reaches it.
const QLatin1String kExtensionName("qt_toolbar_ext_button");

QToolButton* extensionOf(const QToolBar* bar)
{
    return bar->findChild<QToolButton*>(kExtensionName, Qt::FindDirectChildrenOnly);
}

void addButton(QMenu* menu, QAbstractButton* button)
{
    QAction* entry = menu->addAction(button->icon(), button->text());
    entry->setEnabled(button->isEnabled());
    entry->setCheckable(button->isCheckable());
    entry->setChecked(button->isChecked());
    if (!button->toolTip().isEmpty())
        entry->setToolTip(button->toolTip());
    QObject::connect(entry, &QAction::triggered, button, &QAbstractButton::click);
}

void addComboBox(QMenu* menu, QComboBox* combo)
{
    const QString caption = combo->accessibleName().isEmpty() ? combo->currentText() : combo->accessibleName();
    QMenu* sub = menu->addMenu(caption);
    sub->setEnabled(combo->isEnabled() && combo->count() > 0);
    for (int i = 0; i < combo->count(); ++i) {
        QAction* entry = sub->addAction(combo->itemIcon(i), combo->itemText(i));
        entry->setCheckable(true);
        entry->setChecked(i == combo->currentIndex());
        QObject::connect(entry, &QAction::triggered, combo, [combo, i] {
            combo->setCurrentIndex(i);
            emit combo->activated(i);
        });
    }
}

void addItem(QMenu* menu, QAction* action, QWidget* widget)
{
    if (auto* tool = qobject_cast<QToolButton*>(widget); tool && tool->defaultAction())
        menu->addAction(tool->defaultAction());
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        addButton(menu, button);
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
        addComboBox(menu, combo);
    else
        menu->addAction(action);
}

// The items the bar hides for want of room, in their order, groups kept apart by one separator.
void fillOverflowMenu(QMenu* menu, const QToolBar* bar)
{
    menu->clear();
    bool groupEnds = false;
    for (QAction* action : bar->actions()) {
        if (!action->isVisible())
            continue;
        QWidget* widget = bar->widgetForAction(action);
        if (!widget || !widget->isHidden())
            continue;
        if (action->isSeparator()) {
            groupEnds = true;
            continue;
        }
        if (groupEnds && !menu->isEmpty())
            menu->addSeparator();
        groupEnds = false;
        addItem(menu, action, widget);
    }
}

bool hasFoldedItems(const QToolBar* bar)
{
    for (QAction* action : bar->actions())
        if (QWidget* widget = bar->widgetForAction(action);
            widget && action->isVisible() && !action->isSeparator() && widget->isHidden())
            return true;
    return false;
}

// Qt disables the extension when only widget items are folded (its own menu would be empty);
// once the bar is laid out, an extension that has items to offer is enabled again.
class ExtensionEnabler : public QObject {
public:
    ExtensionEnabler(QToolBar* bar, QToolButton* extension)
        : QObject(extension)
        , m_bar(bar)
        , m_extension(extension)
    {
        extension->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_extension && event->type() == QEvent::EnabledChange && !m_extension->isEnabled())
            QTimer::singleShot(0, m_extension, [bar = m_bar, extension = m_extension] {
                if (!extension->isEnabled() && hasFoldedItems(bar))
                    extension->setEnabled(true);
            });
        return false;
    }

private:
    QToolBar* m_bar;
    QToolButton* m_extension;
};

QWidget* lastFocusableItem(const QToolBar* bar)
{
    QWidget* last = nullptr;
    for (QAction* action : bar->actions())
        if (QWidget* widget = bar->widgetForAction(action); widget && (widget->focusPolicy() & Qt::TabFocus))
            last = widget;
    return last;
}
}

void keepToolBarItemsReachable(QToolBar* bar)
{
    QToolButton* extension = extensionOf(bar);
    QMenu* menu = extension ? extension->menu() : nullptr;
    if (!menu)
        return; // in a main window the bar expands in place instead
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, bar] { fillOverflowMenu(menu, bar); });
    new ExtensionEnabler(bar, extension);
    extension->setAccessibleName(QStringLiteral("More"));
    if (QWidget* last = lastFocusableItem(bar)) {
        extension->setFocusPolicy(Qt::TabFocus);
        QWidget::setTabOrder(last, extension);
    }
}

}

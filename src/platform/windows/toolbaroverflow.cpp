#include "platform/windows/toolbaroverflow.h"

#include "platform/windows/toolbarkeys.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>

#include <utility>

namespace vm {

namespace {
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

// Qt takes a hidden button's own letter (Alt+C for "&Close") out of play: while a button is
// folded, a shortcut of its window clicks it instead. Only then, so the two never clash.
class FoldedLetters : public QObject {
public:
    explicit FoldedLetters(QToolBar* bar)
        : QObject(bar)
        , m_bar(bar)
    {
        for (QAction* action : bar->actions()) {
            auto* button = qobject_cast<QAbstractButton*>(bar->widgetForAction(action));
            const QKeySequence letter = button ? QKeySequence::mnemonic(button->text()) : QKeySequence();
            if (letter.isEmpty() || qobject_cast<QToolButton*>(button))
                continue;
            auto* shortcut = new QShortcut(letter, bar->window());
            shortcut->setEnabled(false);
            QObject::connect(shortcut, &QShortcut::activated, button, [button] {
                if (button->isEnabled())
                    button->click();
            });
            m_letters.append({button, shortcut});
            button->installEventFilter(this);
        }
        bar->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::Hide)
            sync();
        // The bar folds its items as it lays them out, after its own resize.
        if (watched == m_bar && (type == QEvent::Resize || type == QEvent::LayoutRequest))
            QTimer::singleShot(0, this, [this] { sync(); });
        return false;
    }

private:
    void sync()
    {
        for (const auto& [button, shortcut] : m_letters)
            shortcut->setEnabled(button->isHidden());
    }

    QToolBar* m_bar;
    QList<std::pair<QAbstractButton*, QShortcut*>> m_letters;
};
}

void keepToolBarItemsReachable(QToolBar* bar)
{
    QToolButton* extension = toolBarExtension(bar);
    QMenu* menu = extension ? extension->menu() : nullptr;
    if (!menu)
        return; // in a main window the bar expands in place instead
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, bar] { fillOverflowMenu(menu, bar); });
    new ExtensionEnabler(bar, extension);
    new FoldedLetters(bar);
    reachExtensionWhileShown(bar);
}

}

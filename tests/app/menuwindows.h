#pragma once

// Every window the menus reach: each menu item of the main window (and of the menu bars of the
// windows it opens) is run, and each window that comes up is handed over, a modal one from
// inside its own loop.

#include "app/frmmain.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "openedwindows.h"
#include "support/pagetext.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace vm::test {

inline void collectMenuItems(const QMenu* menu, QList<QPointer<QAction>>& items)
{
    for (QAction* action : menu->actions()) {
        if (action->menu())
            collectMenuItems(action->menu(), items);
        else if (!action->isSeparator() && !action->objectName().isEmpty())
            items << action;
    }
}

inline void collectMenuBar(const QMenuBar* bar, QList<QPointer<QAction>>& items)
{
    for (const QAction* top : bar->actions())
        if (top->menu())
            collectMenuItems(top->menu(), items);
}

// The buttons of the window's tool bars and the items of their drop-downs.
inline void collectToolBars(const QWidget* window, QList<QPointer<QAction>>& items)
{
    for (const QToolBar* bar : window->findChildren<QToolBar*>())
        for (QAction* action : bar->actions()) {
            if (!action->isSeparator() && !action->objectName().isEmpty())
                items << action;
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)); button && button->menu())
                collectMenuItems(button->menu(), items);
        }
}

enum class MainWindowItems { Menus, ToolBars };

// Runs the items of the main window's menus or tool bars (and of the menu bars of the windows they
// open), but those named in `leftOut`, on a page with a selection; `look` gets each window once (by
// title) while it is up, with the window whose item opened it, then it is closed. The number of
// windows looked at.
inline int forEveryWindowTheMenusOpen(frmMain& frame, const QStringList& leftOut,
                                      const std::function<void(QWidget* window, QWidget* opener)>& look,
                                      MainWindowItems reach = MainWindowItems::Menus)
{
    QList<QPointer<QAction>> items;
    QList<QPointer<QWidget>> openers;   // the window of each item
    const auto gather = [&](QWidget* opener, const auto& collect) {
        collect(items);
        openers.resize(items.size(), opener);
    };
    if (reach == MainWindowItems::Menus)
        gather(&frame, [&](auto& to) { collectMenuBar(frame.menuBar(), to); });
    else
        gather(&frame, [&](auto& to) { collectToolBars(&frame, to); });
    QPointer<QWidget> opener;
    QSet<QString> seen;
    const auto visit = [&](QWidget* opened) {
        // A look that waits may see the window go.
        const QPointer<QWidget> window(opened);
        if (!seen.contains(window->windowTitle())) {
            seen.insert(window->windowTitle());
            look(window, opener);
            if (!window)
                return;
            if (auto* bar = window->findChild<QMenuBar*>(); bar && window != &frame)
                gather(window, [&](auto& to) { collectMenuBar(bar, to); });
        }
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        window->close();
        window->hide();
    };
    QTimer modal;
    modal.setInterval(20);
    QObject::connect(&modal, &QTimer::timeout, [&] {
        if (QWidget* window = QApplication::activeModalWidget())
            visit(window);
    });
    modal.start();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QPointer<QAction> item = items.at(i);
        if (!item || leftOut.contains(item->objectName()))
            continue;
        if (!ActiveDocument())
            frame.runHandler(QStringLiteral("mnuFile_New"));
        if (DocumentWindow* doc = ActiveDocument(); doc && vm::test::pageText(*doc->cdm1).isEmpty()) {
            doc->cdm1->SetText(QStringLiteral("<html><body><p>one two</p></body></html>"));
            doc->cdm1->SetSel({0, 15, 0, 18});
        }
        frame.refreshEnableStates();
        if (!item->isEnabled())
            continue;
        const QWidgetList before = QApplication::topLevelWidgets();
        opener = openers.at(i);
        item->trigger();
        QCoreApplication::processEvents();
        for (QWidget* window : shownSince(before))
            if (window != &frame)
                visit(window);
    }
    return int(seen.size());
}

} // namespace vm::test

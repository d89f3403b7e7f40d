#pragma once

// Every window the menus reach: each menu item of the main window (and of the menu bars of the
// windows it opens) is run, and each window that comes up is handed over, a modal one from
// inside its own loop.

#include "app/frmmain.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "openedwindows.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTimer>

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

// Runs the items, but those named in `leftOut`, on a page with a selection; `look` gets each window
// once (by title) while it is up, which is then closed. The number of windows looked at.
inline int forEveryWindowTheMenusOpen(frmMain& frame, const QStringList& leftOut,
                                      const std::function<void(QWidget*)>& look)
{
    QList<QPointer<QAction>> items;
    collectMenuBar(frame.menuBar(), items);
    QSet<QString> seen;
    const auto visit = [&](QWidget* opened) {
        // A look that waits may see the window go.
        const QPointer<QWidget> window(opened);
        if (!seen.contains(window->windowTitle())) {
            seen.insert(window->windowTitle());
            look(window);
            if (!window)
                return;
            if (auto* bar = window->findChild<QMenuBar*>(); bar && window != &frame)
                collectMenuBar(bar, items);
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
        if (DocumentWindow* doc = ActiveDocument(); doc && doc->cdm1->Text().isEmpty()) {
            doc->cdm1->SetText(QStringLiteral("<html><body><p>one two</p></body></html>"));
            doc->cdm1->SetSel({0, 15, 0, 18});
        }
        frame.refreshEnableStates();
        if (!item->isEnabled())
            continue;
        const QWidgetList before = QApplication::topLevelWidgets();
        item->trigger();
        QCoreApplication::processEvents();
        for (QWidget* window : shownSince(before))
            if (window != &frame)
                visit(window);
    }
    return int(seen.size());
}

} // namespace vm::test

// Tab walks every window the menus open that holds a table, list or tree, from control to
// control and round to where it began, and Shift+Tab walks it back: no view keeps the keyboard
// walking its cells. Each page of a window with tabs is walked.
#include "app/ftpinstall.h"
#include "editor/editorcontrol.h"
#include "loadedmainwindow.h"
#include "openedwindows.h"
#include "platform/windows/focuskeys.h"
#include "wizards/menu/frmmenunaslov.h"
#include "wizards/menu/frmmenuwizard.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

using vm::menu::frmMenuWizard;
using vm::test::shownSince;

// Items that leave the program, close the documents the rest work on or hand the page to
// another program (whose answer would come in a later test).
const QStringList kLeftOut = {
    "mnuExit", "mnuFile_Close", "mnuW1", "mnuFile_Mail", "mnuFile_DV", "mnuHelp1", "mnuHelp3",
};

void collect(const QMenu* menu, QList<QAction*>& out)
{
    for (QAction* action : menu->actions()) {
        if (action->menu())
            collect(action->menu(), out);
        else if (!action->isSeparator() && !action->objectName().isEmpty())
            out << action;
    }
}

QList<QAbstractItemView*> shownViews(const QWidget* window)
{
    QList<QAbstractItemView*> views;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
        if (view->window() == window && view->isVisible() && view->isEnabled() && (view->focusPolicy() & Qt::TabFocus))
            views << view;
    return views;
}

QString nameOf(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    const QString name = !widget->accessibleName().isEmpty() ? widget->accessibleName() : widget->objectName();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(widget->metaObject()->className()), name);
}

// One step on from the focus: Tab, or Ctrl+Tab out of a box that takes Tab as a character.
void step(bool forward)
{
    QWidget* focus = QApplication::focusWidget();
    Qt::KeyboardModifiers mods = forward ? Qt::NoModifier : Qt::ShiftModifier;
    if (vm::movesFocusOnCtrlTab(focus))
        mods |= Qt::ControlModifier;
    QTest::keyClick(focus, forward ? Qt::Key_Tab : Qt::Key_Backtab, mods);
}

// Walks `window` one way round from its focus: what went wrong, or nothing.
QString walk(QWidget* window, bool forward)
{
    const QList<QAbstractItemView*> views = shownViews(window);
    QWidget* start = QApplication::focusWidget();
    if (!start || start->window() != window)
        return QStringLiteral("no control has the keyboard");
    QList<QWidget*> seen{start};
    for (int i = 0; i < 400; ++i) {
        step(forward);
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != window)
            return QStringLiteral("the keyboard left the window after ") + nameOf(seen.last());
        if (focus == start)
            break;
        if (focus == seen.last())
            return QStringLiteral("the keyboard stays on ") + nameOf(focus);
        seen << focus;
    }
    if (QApplication::focusWidget() != start)
        return QStringLiteral("the walk never came back to ") + nameOf(start);
    for (QAbstractItemView* view : views)
        if (seen.count(view) != 1)
            return QStringLiteral("%1 reached %2 times").arg(nameOf(view)).arg(seen.count(view));
    return QString();
}

// Walks every page of `window` both ways; the failures, named.
QStringList walkAllPages(QWidget* window, const QString& name)
{
    QStringList failures;
    auto walkPage = [&](const QString& page) {
        if (shownViews(window).isEmpty())
            return;
        for (const bool forward : {true, false})
            if (const QString why = walk(window, forward); !why.isEmpty())
                failures << QStringLiteral("%1%2, %3: %4").arg(name, page, forward ? "Tab" : "Shift+Tab", why);
    };
    const QList<QTabWidget*> tabs = window->findChildren<QTabWidget*>();
    if (tabs.isEmpty()) {
        walkPage(QString());
        return failures;
    }
    for (QTabWidget* pages : tabs) {
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            pages->tabBar()->setFocus(Qt::TabFocusReason);
            walkPage(QStringLiteral(" (page %1)").arg(pages->tabText(i).remove(u'&')));
        }
    }
    return failures;
}

QString describe(const QAction* action, const QWidget* window)
{
    return QStringLiteral("%1 (%2)").arg(action->text().remove(u'&'), window->windowTitle());
}

} // namespace

class TabWalksTest : public QObject {
    Q_OBJECT
private slots:
    void everyWindowWithAViewTheMenusOpen()
    {
        vm::test::LoadedMainWindow main;
        // Whatever a command asks (a file, a question) is answered as by the Cancel button.
        main.dialogs().setMismatchHandler([](const QString&) {});
        QVERIFY(vm::app::installFtpFrom(main.frame(), {QStringLiteral(VM_FTP_MODULE)}));
        QList<QAction*> actions;
        for (const QMenu* menu : main.frame().menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
            collect(menu, actions);
        QStringList failures;
        QStringList walked;
        const auto tryWindow = [&](QAction* action, QWidget* window) {
            window->activateWindow();
            if (!QTest::qWaitForWindowActive(window, vm::test::kLongWaitMs)) {
                failures << describe(action, window) + QStringLiteral(": never active");
                return;
            }
            if (shownViews(window).isEmpty() && window->findChildren<QTabWidget*>().isEmpty())
                return;
            walked << describe(action, window);
            failures << walkAllPages(window, describe(action, window));
        };
        for (QAction* action : actions) {
            if (kLeftOut.contains(action->objectName()))
                continue;
            if (!ActiveDocument())
                main.frame().runHandler(QStringLiteral("mnuFile_New"));
            if (DocumentWindow* doc = ActiveDocument())
                doc->cdm1->SetText(QStringLiteral("<html><body><p>one</p></body></html>"));
            main.frame().refreshEnableStates();
            if (!action->isEnabled())
                continue;
            // A modal window runs its own loop under the command: it is walked from inside it.
            QList<QPointer<QWidget>> modal;
            QTimer watch;
            watch.setInterval(20);
            connect(&watch, &QTimer::timeout, this, [&] {
                QWidget* up = QApplication::activeModalWidget();
                if (!up || modal.contains(up))
                    return;
                modal << up;
                watch.stop();
                tryWindow(action, up);
                up->close();
                if (auto* dialog = qobject_cast<QDialog*>(up))
                    dialog->reject();
                watch.start();
            });
            watch.start();
            const QWidgetList before = QApplication::topLevelWidgets();
            action->trigger();
            watch.stop();
            for (QWidget* opened : shownSince(before)) {
                if (opened == &main.frame() || !opened->isWindow())
                    continue;
                QPointer<QWidget> window(opened);
                tryWindow(action, window);
                if (window && window->isVisible())
                    window->close();
            }
        }
        qInfo() << "walked:" << walked.join(QStringLiteral("; "));
        QVERIFY(walked.size() > 5);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("\n"))));
    }

    // A dialog a window opens: the menu wizard's grid of items.
    void menuWizardItemGrid()
    {
        vm::test::LoadedMainWindow main;
        main.frame().action(QStringLiteral("mnuToolsmnuWiz2"))->trigger();
        QPointer<frmMenuWizard> wizard = frmMenuWizard::current();
        QVERIFY(wizard);
        wizard->Command1->click();
        QWidget* dialog = wizard->addMenusDialog();
        QVERIFY(dialog && QTest::qWaitForWindowActive(dialog, vm::test::kLongWaitMs));
        QVERIFY(!shownViews(dialog).isEmpty());
        const QStringList failures = walkAllPages(dialog, dialog->windowTitle());
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("\n"))));
        main.dialogs().setMismatchHandler([](const QString&) {});
        delete wizard.data();
    }
};

QTEST_MAIN(TabWalksTest)
#include "tab_walks.moc"

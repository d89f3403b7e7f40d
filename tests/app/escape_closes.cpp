// Esc closes every dialog and tool window the menus open, once it has the keyboard: each menu
// item is run, and whatever window it opens (modal or not) is sent Esc where its focus is.
#include "app/ftpinstall.h"
#include "editor/editorcontrol.h"
#include "loadedmainwindow.h"
#include "openedwindows.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

using vm::test::shownSince;

void collect(const QMenu* menu, QList<QAction*>& out)
{
    for (QAction* action : menu->actions()) {
        if (action->menu())
            collect(action->menu(), out);
        else if (!action->isSeparator() && !action->objectName().isEmpty())
            out << action;
    }
}

// Esc where the window's keyboard is; whether the window went. (Which window has the keyboard
// once one opens is the window manager's to settle, and tested under one elsewhere.)
bool escapeCloses(QWidget* window)
{
    QPointer<QWidget> guard(window);
    window->activateWindow();
    QCoreApplication::processEvents();
    if (!guard)
        return true;
    QWidget* keys = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(keys, Qt::Key_Escape);
    return QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }, vm::test::kLongWaitMs);
}

// Names the menu item and the window it opened.
QString describe(const QAction* action, const QWidget* window)
{
    return QStringLiteral("%1 (%2, %3)").arg(action->text().remove(u'&'), window->windowTitle(),
                                            QString::fromLatin1(window->metaObject()->className()));
}

} // namespace

class EscapeClosesTest : public QObject {
    Q_OBJECT
private slots:
    void everyWindowTheMenusOpen()
    {
        vm::test::LoadedMainWindow main;
        // Whatever a command asks (a file, a question) is answered as by the Cancel button.
        main.dialogs().setMismatchHandler([](const QString&) {});
        QVERIFY(vm::app::installFtpFrom(main.frame(), {QStringLiteral(VM_FTP_MODULE)}));
        QList<QAction*> actions;
        for (const QMenu* menu : main.frame().menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
            collect(menu, actions);
        QStringList ignored;
        int windows = 0;
        for (QAction* action : actions) {
            const QString name = action->objectName();
            // The commands that end the program or drop the documents the rest work on.
            if (name.contains(QLatin1String("Exit")) || name.contains(QLatin1String("Close")))
                continue;
            if (!ActiveDocument())
                main.frame().runHandler(QStringLiteral("mnuFile_New"));
            if (DocumentWindow* doc = ActiveDocument())
                doc->cdm1->SetText(QStringLiteral("<html><body><p>one</p></body></html>"));
            main.frame().refreshEnableStates();
            if (!action->isEnabled())
                continue;
            // A modal window runs its own loop under the command: it is tried from inside it.
            QList<QPointer<QWidget>> modal;
            QTimer watch;
            watch.setInterval(20);
            connect(&watch, &QTimer::timeout, this, [&] {
                QWidget* up = QApplication::activeModalWidget();
                if (!up || modal.contains(up))
                    return;
                modal << up;
                ++windows;
                if (!escapeCloses(up)) {
                    ignored << describe(action, up);
                    up->close();
                    if (auto* dialog = qobject_cast<QDialog*>(up))
                        dialog->reject();
                }
            });
            watch.start();
            const QWidgetList before = QApplication::topLevelWidgets();
            action->trigger();
            watch.stop();
            for (QWidget* opened : shownSince(before)) {
                if (opened == &main.frame() || !opened->isWindow())
                    continue;
                ++windows;
                QPointer<QWidget> window(opened);
                if (!escapeCloses(window))
                    ignored << describe(action, window);
                if (window && window->isVisible())
                    window->close();
            }
        }
        qInfo() << windows << "windows tried from" << actions.size() << "menu items";
        QVERIFY(windows > 20);
        QVERIFY2(ignored.isEmpty(), qPrintable(QStringLiteral("Esc leaves open: ") + ignored.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(EscapeClosesTest)
#include "escape_closes.moc"

// Choosing a tool window's row again brings the window back when it was minimised, as it was
// before (a maximised one maximised), and makes no second window.
#include "app/ftpinstall.h"
#include "loadedmainwindow.h"

#include <QAction>
#include <QApplication>
#include <QTest>

class ToolWindowRestoreTest : public QObject {
    Q_OBJECT
private slots:
    void aMinimisedToolWindowComesBack_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("maximised");
        QTest::newRow("FTP") << "mnuTools1" << false;
        QTest::newRow("FTP, maximised") << "mnuTools1" << true;
        QTest::newRow("Multiple Find & Replace") << "mnuFind3" << false;
        QTest::newRow("List Directory") << "mnuTools8" << false;
        QTest::newRow("Image Mapper") << "mnuHtm7" << false;
        QTest::newRow("DHTML Menu, maximised") << "mnuToolsmnuWiz2" << true;
        QTest::newRow("Script library") << "mnuSc6" << false;
        QTest::newRow("Style Sheet") << "mnuWiz1" << false;
        QTest::newRow("Insert character") << "mnuInsert24" << false;
    }
    void aMinimisedToolWindowComesBack()
    {
        QFETCH(QString, item);
        QFETCH(bool, maximised);
        vm::test::LoadedMainWindow main;
        vm::app::installFtpFrom(main.frame(), {VM_FTP_MODULE});
        QAction* action = main.frame().action(item);
        QVERIFY(action && action->isEnabled());
        // The application also has top-level widgets of its own, some of them hidden, so the tool
        // window is recognised as the visible one that was not in this list before the trigger.
        const QWidgetList before = QApplication::topLevelWidgets();
        action->trigger();
        QWidgetList opened;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (!before.contains(window) && window->isVisible())
                opened << window;
        QCOMPARE(opened.size(), 1);
        QWidget* tool = opened.first();
        if (maximised)
            tool->showMaximized();
        // showMinimized() adds the minimised state and keeps the maximised one, so the window
        // still knows what it has to come back to.
        tool->showMinimized();
        QVERIFY(tool->isMinimized());

        action->trigger();
        QVERIFY(!tool->isMinimized());
        QVERIFY(tool->isVisible());
        // Checked in both directions: a window that was not maximised must not come back maximised
        // either.
        QCOMPARE(tool->isMaximized(), maximised);
        int visible = 0;
        // Counted afresh against the same earlier list. A minimised window still counts as
        // visible, so a second one would make this 2 even if it were not on screen.
        for (QWidget* window : QApplication::topLevelWidgets())
            visible += !before.contains(window) && window->isVisible();
        QCOMPARE(visible, 1);
    }
};

QTEST_MAIN(ToolWindowRestoreTest)
#include "toolwindow_restore.moc"

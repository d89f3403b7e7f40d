// The rules every window of the loaded program follows: what opens comes up above a floating
// dialog, Esc closes the tool window that has the keyboard.
#include "app/ftpinstall.h"
#include "editor/editorcontrol.h"
#include "loadedmainwindow.h"
#include "openedwindows.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWindow>

namespace {

using vm::test::shownSince;

// Runs a menu item; the one window it opened.
QWidget* openFrom(frmMain& frame, const QString& item)
{
    QAction* action = frame.action(item);
    if (!action || !action->isEnabled())
        return nullptr;
    const QWidgetList before = QApplication::topLevelWidgets();
    action->trigger();
    const QWidgetList opened = shownSince(before);
    return opened.size() == 1 ? opened.first() : nullptr;
}

bool onTopHint(const QWidget* window)
{
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
           && window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

} // namespace

class WindowRulesTest : public QObject {
    Q_OBJECT
private slots:
    void opensAboveInsertTable_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("Word Count") << "mnuTools7";
        QTest::newRow("List Directory") << "mnuTools8";
        QTest::newRow("New Document") << "mnuFile_New";
        QTest::newRow("Options, Spelling") << "mnuOpt1";
        QTest::newRow("Options, Tidy") << "mnuOpt2";
        QTest::newRow("Format Font") << "mnuFormat1";
        QTest::newRow("Find and Replace") << "mnuFind2";
        QTest::newRow("Image Mapper") << "mnuHtm7";
    }
    void opensAboveInsertTable()
    {
        QFETCH(QString, item);
        vm::test::LoadedMainWindow main;
        ActiveDocument()->cdm1->SetText(QStringLiteral("<p>one two</p>"));
        QPointer<QWidget> table = openFrom(main.frame(), QStringLiteral("mnuInsert9"));
        QVERIFY(table && onTopHint(table));
        QPointer<QWidget> opened = openFrom(main.frame(), item);
        QVERIFY(opened);
        QVERIFY(onTopHint(opened));
        delete opened.data();
        delete table.data();
    }

    void escapeClosesToolWindows_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("takesKeyboard");
        QTest::newRow("Tidy warnings") << "mnuHtm2" << "<p>unclosed" << true;
        QTest::newRow("XML tree view") << "mnuXml3" << "<a><b/></a>" << false;
        QTest::newRow("navigation menu wizard") << "mnuToolsmnuWiz2" << "" << false;
        QTest::newRow("Image Mapper") << "mnuHtm7" << "" << false;
        QTest::newRow("FTP") << "mnuTools1" << "" << false;
    }
    void escapeClosesToolWindows()
    {
        QFETCH(QString, item);
        QFETCH(QString, page);
        QFETCH(bool, takesKeyboard);
        vm::test::LoadedMainWindow main;
        ActiveDocument()->cdm1->SetText(page);
        if (item == "mnuXml3")   // the tree view offers to save the page first
            main.dialogs().expectMessage(vm::MsgAnswer::Cancel);
        if (item == "mnuTools1")
            QVERIFY(vm::app::installFtpFrom(main.frame(), {QStringLiteral(VM_FTP_MODULE)}));
        QPointer<QWidget> tool = openFrom(main.frame(), item);
        QVERIFY(tool);
        if (takesKeyboard) {   // the command again, typed in the page with the window still up
            main.frame().activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), &main.frame());
            main.frame().action(item)->trigger();
            QTRY_COMPARE(QApplication::activeWindow(), tool.data());
        }
        QWidget* keys = tool->focusWidget() ? tool->focusWidget() : tool.data();
        QTest::keyClick(keys, Qt::Key_Escape);
        QVERIFY(!tool || !tool->isVisible());
        delete tool.data();
    }
};

QTEST_MAIN(WindowRulesTest)
#include "window_rules.moc"

// The tool bars by the keyboard alone: F6 enters them, Tab walks their buttons, Alt+Down opens a
// button's drop-down. Only key events drive the tests.
#include "document/documents.h"
#include "document/recentfiles.h"
#include "editor/editorcontrol.h"
#include "loadedmainwindow.h"
#include "support/pagetext.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// Where the keyboard is: the focus, or the window itself when nothing in it has the focus.
void press(QKeyCombination key)
{
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QVERIFY(focus);
    QTest::keyClick(focus, key.key(), key.keyboardModifiers());
}

// Presses `keys` in the drop-down of the focused button once the next key opens it; true once
// pressed. Any other menu that comes up instead is closed untouched.
std::shared_ptr<bool> pressInDropDown(QList<Qt::Key> keys)
{
    auto pressed = std::make_shared<bool>(false);
    auto* button = qobject_cast<QToolButton*>(QApplication::focusWidget());
    if (!button)
        return pressed;
    auto* timer = new QTimer(button);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, button, keys, pressed] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        if (menu != button->menu()) {
            menu->close();
            return;
        }
        timer->deleteLater();
        *pressed = true;
        for (Qt::Key key : keys)
            QTest::keyClick(menu, key);
    });
    timer->start();
    return pressed;
}

} // namespace

class ToolBarKeysTest : public QObject {
    Q_OBJECT
private slots:
    // With three pages open in a window too narrow for its bars, F6 from the page reaches the
    // Standard bar's first button, never its » button; the next Tab walks the bar and types
    // nothing into the page.
    void f6FromThePageReachesTheStandardBar()
    {
        vm::test::LoadedMainWindow main;
        QVERIFY(QTest::qWaitForWindowActive(&main.frame()));
        while (main.frame().documentHost()->documentWindows().size() < 3)
            QVERIFY(NewDocumentWindow());
        main.frame().resize(420, 500);
        QToolBar* standard = main.frame().findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        QTRY_VERIFY(standard->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))->isVisible());
        DocumentWindow* page = ActiveDocument();
        page->cdm1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), page->cdm1);
        const QString before = vm::test::pageText(*page->cdm1);
        press(Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), standard->widgetForAction(standard->actions().first()));
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->parentWidget(), standard);
        QCOMPARE(vm::test::pageText(*page->cdm1), before);
    }
    void recentFileReopenedByKeys_data()
    {
        QTest::addColumn<bool>("documentOpen");
        QTest::newRow("from the page") << true;
        QTest::newRow("no document open") << false;
    }
    void recentFileReopenedByKeys()
    {
        QFETCH(bool, documentOpen);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("recent page.html"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<p>written before</p>");
        }
        vm::test::LoadedMainWindow main;
        AddRecentFile(path);
        QVERIFY(QTest::qWaitForWindowActive(&main.frame()));
        DocumentWindow* page = ActiveDocument();
        QVERIFY(page);
        if (documentOpen) {
            page->cdm1->setFocus();
        } else {
            main.frame().action(QStringLiteral("mnuFile_Close"))->trigger();
            QTRY_VERIFY(!ActiveDocument());
            page = nullptr;
            if (QWidget* focus = QApplication::focusWidget())
                focus->clearFocus();
        }
        press(Qt::Key_F6);   // the Standard tool bar: New
        press(Qt::Key_Tab);  // Open
        const std::shared_ptr<bool> picked = pressInDropDown({Qt::Key_Down, Qt::Key_Return});
        press(Qt::ALT | Qt::Key_Down);
        QVERIFY(*picked);   // a drop-down runs its own loop: it has come and gone by now
        QTRY_VERIFY(ActiveDocument() && ActiveDocument() != page);
        QCOMPARE(ActiveDocument()->Caption(), path);
        QCOMPARE(vm::test::pageText(*ActiveDocument()->cdm1), QStringLiteral("<p>written before</p>"));
    }
};

QTEST_MAIN(ToolBarKeysTest)
#include "toolbar_keys.moc"

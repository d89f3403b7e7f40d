// F6 and Shift+F6 go round a window's panes in both directions: with three panes, going back
// is not going on. A tool bar is entered at its first shown button, never at Qt's extension
// button (»), which is reached, and named, only while it shows.
#include "platform/windows/focuskeys.h"
#include "platform/windows/toolbarkeys.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A main window with a bar of six buttons over a page, F6 going round the two; as wide as the
// bar, or too narrow for it.
struct BarOverPage {
    // Declared first because the initialiser of `bar` calls `window.addToolBar`, and members are
    // built in the order they are declared.
    QMainWindow window;
    QToolBar* bar = window.addToolBar("Standard");
    QLineEdit* page = new QLineEdit;

    explicit BarOverPage(bool folded)
    {
        for (const char* name : {"One", "Two", "Three", "Four", "Five", "Six"})
            bar->addAction(name);
        vm::letKeysIntoToolBar(bar);
        window.setCentralWidget(page);
        // The lambda keeps `this`, so it reads `bar` and `page` from this object when it is
        // called. The order of the list is the order F6 follows: bar, then page.
        vm::installPaneCycle(&window, [this] { return QList<QWidget*>{bar, page}; });
        // 150 is meant to be too narrow for six buttons, which makes Qt show the extension, and
        // 600 wide enough for them. The tests compare the extension's visibility with `folded`
        // before relying on this.
        window.resize(folded ? 150 : 600, 200);
        window.show();
        window.activateWindow();
    }
    // `index` counts the actions in the order they were added, so 0 is "One" and 5 is "Six". The
    // button belongs to the bar.
    QWidget* item(int index) const { return bar->widgetForAction(bar->actions().at(index)); }
    QToolButton* extension() const { return vm::toolBarExtension(bar); }
};

void press(const QString& keys)
{
    // Keys are separated by a single space. The focus widget is asked for again before each key,
    // since the key before may have moved the focus; some widget must have it, or there is nothing
    // to send to.
    for (const QString& key : keys.split(' ')) {
        // A one-key sequence holds its key and modifiers in entry 0: "Shift+F6" gives Key_F6 with
        // ShiftModifier.
        const QKeyCombination combination = QKeySequence(key)[0];
        QTest::keyClick(QApplication::focusWidget(), combination.key(), combination.keyboardModifiers());
    }
}
}

class FocusKeysTest : public QObject {
    Q_OBJECT
private slots:
    // Panes a, b and c, each with two boxes; the focus starts in the second box of `from`
    // ("-" a box outside every pane).
    void paneKeysGoRound_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("hidden");
        QTest::addColumn<QString>("to");
        QTest::newRow("F6 on") << "a" << "F6" << "" << "b1";
        QTest::newRow("F6 from the last to the first") << "c" << "F6" << "" << "a1";
        // Three panes tell the directions apart: from b, back is a and on is c. With two panes
        // both would land in the same place.
        QTest::newRow("Shift+F6 back") << "b" << "Shift+F6" << "" << "a1";
        QTest::newRow("Shift+F6 from the first to the last") << "a" << "Shift+F6" << "" << "c1";
        // Going back from c, the next pane would be b; as it is hidden, the step goes on to a.
        QTest::newRow("Shift+F6 back over a hidden pane") << "c" << "Shift+F6" << "b" << "a1";
        QTest::newRow("F6 on over a hidden pane") << "a" << "F6" << "b" << "c1";
        QTest::newRow("F6 from outside to the first") << "-" << "F6" << "" << "a1";
        QTest::newRow("Shift+F6 from outside to the last") << "-" << "Shift+F6" << "" << "c1";
        // The focus goes from b2 to c1 and back to b2. A pane entered for the first time gives its
        // first box instead, so b1 here would mean that the place was forgotten.
        QTest::newRow("back into a pane where its focus was") << "b" << "F6 Shift+F6" << "" << "b2";
    }
    void paneKeysGoRound()
    {
        QFETCH(QString, from);
        QFETCH(QString, keys);
        QFETCH(QString, hidden);
        QFETCH(QString, to);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QHash<QString, QWidget*> panes;
        QHash<QString, QLineEdit*> boxes;
        for (const QString& name : {"a", "b", "c"}) {
            auto* pane = new QWidget(&window);
            auto* inside = new QVBoxLayout(pane);
            // Boxes are filed under pane name and number, "a1" to "c2", which is how the rows name
            // where the focus should land.
            for (const QString& n : {"1", "2"})
                inside->addWidget(boxes[name + n] = new QLineEdit(name + n, pane));
            layout->addWidget(panes[name] = pane);
        }
        // Filed as "-2" so that the row value "-" plus "2" finds it just as "a" finds "a2".
        layout->addWidget(boxes["-2"] = new QLineEdit("outside", &window));
        // The list still contains a hidden pane, so passing over it is left to the cycle. The
        // order of the list sets which pane is next and which is last.
        vm::installPaneCycle(&window, [&panes] { return QList<QWidget*>{panes["a"], panes["b"], panes["c"]}; });
        if (!hidden.isEmpty())
            panes[hidden]->hide();
        window.show();
        window.activateWindow();
        // QApplication::focusWidget() gives a widget of the active window, so the focus can't be
        // set and checked before the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Starting in the second box tells a return to the remembered box (b2) from an entry at
        // the first one (b1).
        boxes[from + "2"]->setFocus();
        QCOMPARE(QApplication::focusWidget(), boxes[from + "2"]);
        for (const QString& key : keys.split(' ')) {
            const QKeyCombination combination = QKeySequence(key)[0];
            QTest::keyClick(QApplication::focusWidget(), combination.key(), combination.keyboardModifiers());
        }
        QCOMPARE(QApplication::focusWidget(), boxes[to]);
    }

    void toolBarEnteredAtItsFirstShownButton_data()
    {
        QTest::addColumn<bool>("folded");
        QTest::addColumn<QString>("keys");   // from the page
        QTest::newRow("a whole bar") << false << "F6";
        QTest::newRow("a folded bar") << true << "F6";
        // From the page: F6 to One, Tab to Two, Tab to Three, F6 to the page, F6 to One. Unlike an
        // ordinary pane, the bar doesn't go back to the button that had the focus.
        QTest::newRow("again after leaving it from its third button") << false << "F6 Tab Tab F6 F6";
    }
    void toolBarEnteredAtItsFirstShownButton()
    {
        QFETCH(bool, folded);
        QFETCH(QString, keys);
        BarOverPage window(folded);
        QVERIFY(QTest::qWaitForWindowActive(&window.window));
        // Makes sure the width gave the bar the shape this row is about; otherwise the folded row
        // could pass on a whole bar.
        QCOMPARE(window.extension()->isVisible(), folded);
        window.page->setFocus();
        press(keys);
        QCOMPARE(QApplication::focusWidget(), window.item(0));
        // Entered as by Tab, so the style draws the focus.
        QVERIFY(window.window.testAttribute(Qt::WA_KeyboardFocusChange));
    }

    void extensionReachedAndNamedOnlyWhileShown_data()
    {
        QTest::addColumn<bool>("folded");
        QTest::newRow("shown") << true;
        QTest::newRow("hidden") << false;
    }
    void extensionReachedAndNamedOnlyWhileShown()
    {
        QFETCH(bool, folded);
        // Called before the extension's interface is first asked for, because Qt keeps the
        // interface it has made for an object.
        vm::installToolBarExtensionNames();
        BarOverPage window(folded);
        QVERIFY(QTest::qWaitForWindowActive(&window.window));
        QToolButton* extension = window.extension();
        QCOMPARE(extension->isVisible(), folded);
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(extension);
        QVERIFY(told);
        // The extension exists in both rows, so the hidden one can be queried too: it must have an
        // empty name and not be focusable.
        QCOMPARE(told->text(QAccessible::Name), folded ? QStringLiteral("More") : QString());
        QCOMPARE(told->state().focusable, folded);
        // What follows moves the focus to the extension and presses it, which needs it shown.
        if (!folded)
            return;
        QCOMPARE(told->role(), QAccessible::PushButton);
        QVERIFY(told->state().expandable && !told->state().checkable);
        // After the bar's shown buttons, and only after them.
        window.item(0)->setFocus(Qt::TabFocusReason);
        // Going back from the first button must leave the buttons without landing on the
        // extension.
        press("Shift+Tab");
        QVERIFY(QApplication::focusWidget() != extension);
        // How many buttons fit depends on style and font, so the last shown one is searched for:
        // the highest index still visible wins.
        QWidget* lastShown = nullptr;
        for (int i = 0; i < 6; ++i)
            if (window.item(i)->isVisible())
                lastShown = window.item(i);
        lastShown->setFocus(Qt::TabFocusReason);
        press("Tab");
        QCOMPARE(QApplication::focusWidget(), extension);
        // Pressed through the accessibility interface, as a screen reader would do it, and the
        // opened state is read back from the same interface.
        told->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(told->state().expanded);
    }
};

QTEST_MAIN(FocusKeysTest)
#include "tst_focuskeys.moc"

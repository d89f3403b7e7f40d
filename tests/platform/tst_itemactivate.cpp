// Opening a view's entry by Enter does what a double click does, and only that: the window's
// default button stays unpressed.
#include "platform/windows/itemactivate.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

class ItemActivateTest : public QObject {
    Q_OBJECT
private slots:
    void enterOpensTheCurrentEntry_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<int>("defaultPresses");
        QTest::newRow("Return on a row") << int(Qt::Key_Return) << 1 << QStringList{"b"} << 0;
        // Return and the keypad's Enter are different key codes in Qt, so each needs its own row.
        QTest::newRow("keypad Enter on a row") << int(Qt::Key_Enter) << 2 << QStringList{"c"} << 0;
        // Row -1 leaves the list without a current entry. The key then passes from the list to the
        // dialog, which clicks its default button once.
        QTest::newRow("Return with no current row goes to the window") << int(Qt::Key_Return) << -1 << QStringList{} << 1;
    }
    void enterOpensTheCurrentEntry()
    {
        QFETCH(int, key);
        QFETCH(int, row);
        QFETCH(QStringList, opened);
        QFETCH(int, defaultPresses);
        QDialog window;
        auto* list = new QListWidget(&window);
        list->addItems({"a", "b", "c"});
        auto* ok = new QPushButton("OK", &window);
        // The default button shows whether a key got past the list: a dialog clicks it on a Return
        // that no child took.
        ok->setDefault(true);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        layout->addWidget(ok);
        QStringList seen;
        vm::onItemActivated(list, &window, [&seen](const QModelIndex& index) { seen << index.data().toString(); });
        QSignalSpy pressed(ok, &QPushButton::clicked);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Set once the window is active, because a view that gains the focus may make an entry
        // current by itself, which would undo the -1 row.
        list->setCurrentRow(row);
        list->setFocus();
        QTest::keyClick(list, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(seen, opened);
        QCOMPARE(pressed.count(), defaultPresses);
    }

    void doubleClickOpensOnce()
    {
        QTableWidget table(2, 2);
        // Without this a double click would open a cell editor, and the later Return could end up
        // there.
        table.setEditTriggers(QAbstractItemView::NoEditTriggers);
        table.setItem(1, 1, new QTableWidgetItem("x"));
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        int runs = 0;
        vm::onItemActivated(&table, &table, [&runs](const QModelIndex&) { ++runs; });
        // The weights 1 and 10 show which handler ran how often: 11 is once each, 12 the first one
        // twice, 21 the second one twice.
        vm::onItemActivated(&table, &table, [&runs](const QModelIndex&) { runs += 10; });
        // The item's rectangle is in viewport coordinates, so the mouse events go to the viewport,
        // not to the table.
        const QPoint at = table.visualItemRect(table.item(1, 1)).center();
        // The count is compared after both clicks, so 11 also proves that the single click opened
        // nothing.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(runs, 11);
        // Return opens the current entry, so one is set explicitly. Both handlers run once more:
        // 11 + 11 = 22.
        table.setCurrentCell(1, 1);
        QTest::keyClick(&table, Qt::Key_Return);
        QCOMPARE(runs, 22);
    }
};

QTEST_MAIN(ItemActivateTest)
#include "tst_itemactivate.moc"

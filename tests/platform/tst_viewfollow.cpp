// What follows a view's rows sees every change of what its commands act on, once it is made,
// and stops with the view: a model that outlives it (shared by the window, say) changes on
// without reaching the view that is gone, and a view's own model, deleted with it, reaches
// nothing on the way out.
#include "platform/windows/viewfollow.h"

#include <QListView>
#include <QListWidget>
#include <QStringListModel>
#include <QTest>

#include <memory>

namespace {

QString describe(const QAbstractItemView* view)
{
    QStringList selected;
    for (const QModelIndex& index : view->selectionModel()->selectedRows())
        selected << index.data().toString();
    selected.sort();
    return QStringLiteral("current %1, selected %2, rows %3")
        .arg(view->currentIndex().data().toString(), selected.join(' '))
        .arg(view->model()->rowCount());
}

}

class ViewFollowTest : public QObject {
    Q_OBJECT
private slots:
    // Each row is a change that reaches the view by one way only: the current row, the
    // selection alone, or the rows themselves.
    void seesEachChangeOnceMade_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("arrow") << "Down";
        QTest::newRow("Ctrl+arrow moves the current row alone") << "Ctrl+Down";
        QTest::newRow("Ctrl+Space chooses the current row alone") << "Ctrl+Space";
        QTest::newRow("Ctrl+A") << "Ctrl+A";
        QTest::newRow("rows emptied and filled again") << "reset";
        QTest::newRow("row inserted") << "insert";
        QTest::newRow("chosen row removed") << "remove";
        QTest::newRow("rows sorted") << "sort";
    }
    void seesEachChangeOnceMade()
    {
        QFETCH(QString, change);
        QStringListModel names({"d", "b", "c", "a"});
        QListView view;
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.setModel(&names);
        view.setCurrentIndex(names.index(1));   // b, chosen
        view.selectionModel()->select(names.index(3), QItemSelectionModel::Select);   // a, chosen too
        QString seen;
        vm::followSelection(&view, &view, [&] { seen = describe(&view); });
        if (change == "reset")
            names.setStringList({"x", "y"});
        else if (change == "insert")
            names.insertRows(4, 1);
        else if (change == "remove")
            names.removeRows(3, 1);
        else if (change == "sort")
            names.sort(0);
        else {
            const QKeyCombination key = QKeySequence(change)[0];
            QTest::keyClick(&view, key.key(), key.keyboardModifiers());
        }
        QCOMPARE(seen, describe(&view));
    }

    void modelOutlivesTheView()
    {
        QStringListModel names({"a", "b"});
        QObject context;
        int runs = 0;
        auto* view = new QListView;
        view->setModel(&names);
        vm::followSelection(view, &context, [&runs] { ++runs; });
        names.setStringList({"c"});
        QCOMPARE(runs, 1);
        delete view;
        names.setStringList({"d", "e"});
        names.insertRows(0, 1);
        names.removeRows(0, 1);
        QCOMPARE(runs, 1);
    }

    // A view's own model goes with it and signals on the way out, when the view, and maybe
    // the window around it, is half gone.
    void nothingRunsOnTheWayOut_data()
    {
        QTest::addColumn<QString>("deleted");
        QTest::newRow("the view") << "view";
        QTest::newRow("the window around the view") << "window";
        QTest::newRow("the context, then the rows change") << "context";
    }
    void nothingRunsOnTheWayOut()
    {
        QFETCH(QString, deleted);
        auto window = std::make_unique<QWidget>();
        auto context = std::make_unique<QObject>();
        auto* list = new QListWidget(window.get());
        list->addItems({"a", "b"});
        int runs = 0;
        vm::followSelection(list, context.get(), [&runs] { ++runs; });
        vm::followCurrentItem(list, context.get(), [&runs] { ++runs; });
        list->setCurrentRow(1);
        QVERIFY(runs > 0);
        runs = 0;
        if (deleted == "view") {
            delete list;
        } else if (deleted == "window") {
            window.reset();
        } else {
            context.reset();
            list->setCurrentRow(0);
            list->clear();
        }
        QCOMPARE(runs, 0);
    }
};

QTEST_MAIN(ViewFollowTest)
#include "tst_viewfollow.moc"

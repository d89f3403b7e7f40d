// What follows a view's rows stops with the view: a model that outlives it (shared by the
// window, say) changes on without reaching the view that is gone.
#include "platform/windows/viewfollow.h"

#include <QListView>
#include <QStringListModel>
#include <QTest>

class ViewFollowTest : public QObject {
    Q_OBJECT
private slots:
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
};

QTEST_MAIN(ViewFollowTest)
#include "tst_viewfollow.moc"

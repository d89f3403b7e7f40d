// F6 and Shift+F6 go round a window's panes in both directions: with three panes, going back
// is not going on.
#include "platform/windows/focuskeys.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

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
        QTest::newRow("Shift+F6 back") << "b" << "Shift+F6" << "" << "a1";
        QTest::newRow("Shift+F6 from the first to the last") << "a" << "Shift+F6" << "" << "c1";
        QTest::newRow("Shift+F6 back over a hidden pane") << "c" << "Shift+F6" << "b" << "a1";
        QTest::newRow("F6 on over a hidden pane") << "a" << "F6" << "b" << "c1";
        QTest::newRow("F6 from outside to the first") << "-" << "F6" << "" << "a1";
        QTest::newRow("Shift+F6 from outside to the last") << "-" << "Shift+F6" << "" << "c1";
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
            for (const QString& n : {"1", "2"})
                inside->addWidget(boxes[name + n] = new QLineEdit(name + n, pane));
            layout->addWidget(panes[name] = pane);
        }
        layout->addWidget(boxes["-2"] = new QLineEdit("outside", &window));
        vm::installPaneCycle(&window, [&panes] { return QList<QWidget*>{panes["a"], panes["b"], panes["c"]}; });
        if (!hidden.isEmpty())
            panes[hidden]->hide();
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        boxes[from + "2"]->setFocus();
        QCOMPARE(QApplication::focusWidget(), boxes[from + "2"]);
        for (const QString& key : keys.split(' ')) {
            const QKeyCombination combination = QKeySequence(key)[0];
            QTest::keyClick(QApplication::focusWidget(), combination.key(), combination.keyboardModifiers());
        }
        QCOMPARE(QApplication::focusWidget(), boxes[to]);
    }
};

QTEST_MAIN(FocusKeysTest)
#include "tst_focuskeys.moc"

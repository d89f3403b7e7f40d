#include "platform/windowontop.h"
#include "support/scripteddialogs.h"

#include <QDialog>
#include <QTest>

using namespace vm;

class TestWindowOnTop : public QObject {
    Q_OBJECT

private slots:
    void onTopAndBack_data()
    {
        QTest::addColumn<bool>("shownFirst");
        QTest::newRow("before the first show") << false;
        QTest::newRow("visible dialog") << true;
    }
    void onTopAndBack()
    {
        QFETCH(bool, shownFirst);
        QDialog dialog;
        dialog.move(120, 80);
        if (shownFirst) {
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        }
        const QPoint pos = dialog.pos();
        SetFormOnTop(&dialog);
        QVERIFY(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(dialog.isVisible(), shownFirst);
        QCOMPARE(dialog.pos(), pos);
        SetFormOnTop(&dialog);   // again: nothing changes
        QVERIFY(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        SetFormNotOnTop(&dialog);
        QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(dialog.isVisible(), shownFirst);
        QCOMPARE(dialog.pos(), pos);
    }

    void missingWindowIsReported()
    {
        test::ScriptedDialogs dlg;
        dlg.expectMessage(MsgAnswer::OK);
        SetFormOnTop(nullptr);
        QCOMPARE(dlg.pending(), 0);
        QCOMPARE(dlg.requests().at(0).title, QString("Error"));
        QCOMPARE(dlg.requests().at(0).icon, MsgIcon::Exclamation);
    }
};

QTEST_MAIN(TestWindowOnTop)
#include "tst_windowontop.moc"

// Enter on the Connect dialog's transfer type connects once, as OK does: a refused value is
// told once, not again by the default button.
#include "ftp/forms/frmconnect.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

class ConnectKeysTest : public QObject {
    Q_OBJECT
private slots:
    void enterOnTheTypeRunsOkOnce()
    {
        vm::test::TestHome home;
        vm::test::ScriptedDialogs dialogs;
        vm::ftp::frmConnect d;
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.txtTimeout->setText("0");
        d.lstTransferType->setFocus();
        dialogs.expectMessage(vm::MsgAnswer::OK, "Enter a value between 1 and 9999");
        QTest::keyClick(d.lstTransferType, Qt::Key_Return);
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(dialogs.messageTexts().size(), 1);
        QVERIFY(d.isVisible());
    }
};

QTEST_MAIN(ConnectKeysTest)
#include "tst_connectkeys.moc"

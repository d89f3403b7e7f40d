/*
 * Opens dialogs by form name through openElementDialog and checks whether a modal one gets the
 * stay-on-top flag. Each row may open a floating window first, and may close it again, before the
 * modal dialog is opened and its flag compared with the row's answer. The window rules are
 * installed once, while TestHome and the open windows are renewed for each row, so that one row's
 * floating window cannot decide the next.
 */
#include "dialogs/openers.h"
#include "platform/windows/windowrules.h"
#include "support/testhome.h"

#include <QApplication>
#include <QDialog>
#include <QtTest>

using vm::elementdialogs::openElementDialog;

class OpenersTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { vm::installWindowRules(); }   // as the program does at start-up
    void init() { m_home = std::make_unique<vm::test::TestHome>(); }
    void cleanup()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->close();
        // A close may leave a deferred deletion posted, and no event loop runs here to deliver it;
        // sending it now lets those windows go while m_home still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_home.reset();
    }

    // A modal dialog opened while a floating dialog stays on top opens above it; with
    // nothing on top it stays an ordinary window.
    void modalOpensAboveFloating_data()
    {
        QTest::addColumn<QString>("floating");
        QTest::addColumn<bool>("closedFirst");
        QTest::addColumn<QString>("modal");
        QTest::addColumn<bool>("onTop");
        QTest::newRow("table open, bullets") << "frmHW5" << false << "frmBullet" << true;
        QTest::newRow("characters open, numbers") << "frmCharSpec" << false << "frmNumber" << true;
        QTest::newRow("table closed, bullets") << "frmHW5" << true << "frmBullet" << false;
        QTest::newRow("nothing floating, numbers") << "" << false << "frmNumber" << false;
    }
    void modalOpensAboveFloating()
    {
        QFETCH(QString, floating);
        QFETCH(bool, closedFirst);
        QFETCH(QString, modal);
        QFETCH(bool, onTop);
        if (!floating.isEmpty()) {
            QWidget* first = openElementDialog(floating);
            QVERIFY(first && first->isVisible());
            QVERIFY(first->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            // A floating window opened and closed again must count as absent: frmBullet is
            // expected on top without this close and ordinary after it.
            if (closedFirst)
                first->close();
        }
        auto* dialog = qobject_cast<QDialog*>(openElementDialog(modal));
        QVERIFY(dialog && dialog->isVisible() && dialog->isModal());
        QCOMPARE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
    }

private:
    std::unique_ptr<vm::test::TestHome> m_home;
};

QTEST_MAIN(OpenersTest)
#include "tst_openers.moc"

// Every element dialog opens with the keyboard in its first field, so what is typed straight
// after it opens lands there; a dialog shown again starts there again.
#include "dialogs/openers.h"
#include "platform/windows/firstfield.h"
#include "platform/windows/windowrules.h"
#include "support/focusname.h"
#include "support/testhome.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QtTest>

using vm::elementdialogs::openElementDialog;
using vm::test::focusName;

class FirstFieldTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        vm::installWindowRules();   // as the program does at start-up
        vm::installFirstFieldFocus();
    }
    void init() { m_home = std::make_unique<vm::test::TestHome>(); }
    void cleanup()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_home.reset();
    }

    void opensOnItsFirstField_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("field");
        // The colour dialog has no box to type in: it stays on its picker button.
        const struct {
            const char* dialog;
            const char* field;
        } rows[] = {
            {"frmHW0", "txttbg0"},        {"frmHW1", "txtSourceImg"}, {"frmHW2", "txtFlash"},
            {"frmHW3", "txtActuallink"},  {"frmHW4", "txtAcc"},       {"frmHW5", "txtRows"},
            {"frmHW6", "Check14"},        {"frmHW7", "Text16"},       {"frmHW8", "Text7"},
            {"frmHW9", "txttbg"},         {"frmTagColor", "cmName"},  {"frmFontGen", "txtFont1"},
            {"frmBullet", "Combo1"},      {"frmNumber", "Combo1"},    {"frmCharSpec", "MSF1"},
            {"frmKolor", "Command4"},      {"frmKalendar", "qt_calendar_calendarview"},
            {"frmcontentlist", "List1"},
        };
        QStringList listed;
        for (const auto& row : rows) {
            QTest::newRow(row.dialog) << QString::fromLatin1(row.dialog) << QString::fromLatin1(row.field);
            listed << QString::fromLatin1(row.dialog);
        }
        // A dialog added later is added here too.
        QCOMPARE(listed, vm::elementdialogs::elementDialogNames());
    }
    void opensOnItsFirstField()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, field);
        QWidget* window = openElementDialog(dialog);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(focusName(), field);
    }

    // The Hyperlink dialog is kept between showings: it starts at the link again, its text
    // selected so that typing replaces it.
    void shownAgainStartsAtTheLink()
    {
        QWidget* window = openElementDialog("frmHW3");
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClicks(QApplication::focusWidget(), "first.htm");
        window->findChild<QLineEdit*>("txtTitle")->setFocus();
        window->close();
        QCOMPARE(openElementDialog("frmHW3"), window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(focusName(), QString("txtActuallink"));
        QTest::keyClicks(QApplication::focusWidget(), "second.htm");
        QCOMPARE(window->findChild<QComboBox*>("txtActuallink")->currentText(), QString("second.htm"));
    }

private:
    std::unique_ptr<vm::test::TestHome> m_home;
};

QTEST_MAIN(FirstFieldTest)
#include "tst_firstfield.moc"

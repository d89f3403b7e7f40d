// The wizards from the keyboard: each opens with the keyboard in its first field, and the
// style-sheet wizard's font lists close by keys as a popup list does.
#include "document/documents.h"
#include "document/documentwindow.h"
#include "platform/windows/firstfield.h"
#include "support/scripteddialogs.h"
#include "support/focusname.h"
#include "support/testhome.h"
#include "wizards/csswizard/frmcss2.h"
#include "wizards/csswizard/frmcssperc.h"
#include "wizards/framesets/frmframes.h"
#include "wizards/imagemap/frmpicurl.h"
#include "wizards/menu/frmmenunaslov.h"
#include "wizards/newdocument/frmother.h"
#include "wizards/scriptlibrary/frmjavascadd.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <functional>

using vm::test::focusName;

namespace {

using Opener = std::function<QWidget*(QWidget* owner)>;

}

// Test columns travel through QVariant, so the function type is declared as a metatype for
// addColumn and QFETCH. The macro specialises a Qt template and so has to stand outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Opener)

class WizardFocusTest : public QObject {
    Q_OBJECT

    std::unique_ptr<vm::test::TestHome> m_home;
    // Declared after the home, so it is also destroyed first if the object goes away without
    // cleanup.
    std::unique_ptr<QWidget> m_owner;

private slots:
    void initTestCase() { vm::installFirstFieldFocus(); }   // as the program does at start-up
    // Runs before each data row, not once a test, so no row sees a window or home left by the one
    // before.
    void init()
    {
        m_home = std::make_unique<vm::test::TestHome>();
        m_owner = std::make_unique<QWidget>();
        auto* area = new QMdiArea(m_owner.get());
        new DocumentHost(area, m_owner.get());
        m_owner->resize(800, 600);
        m_owner->show();
    }
    void cleanup()
    {
        // A dialog may be the child of another in this list. deleteLater lets the loop finish
        // before any of them goes, where a direct delete could leave a later entry dangling.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w))
                w->deleteLater();
        // Deferred deletes normally wait for the event loop. Sending them now destroys the dialogs
        // while their owner still exists, and before the next row asks for an instance.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The widgets go before the home, so their destructors still run with it in place.
        m_owner.reset();
        m_home.reset();
    }

    void opensOnItsFirstField_data()
    {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<QString>("field");
        // The explicit Opener is needed because the row's stream operator takes the type it is
        // given: a bare lambda would not match the column's type.
        QTest::newRow("new document") << Opener([](QWidget* o) -> QWidget* { return frmOther::instance(o); })
                                      << "QTreeWidget";
        QTest::newRow("frames") << Opener([](QWidget* o) -> QWidget* { return frmFrames::instance(o); })
                                << "QListWidget";
        QTest::newRow("script library") << Opener([](QWidget* o) -> QWidget* { return frmJavaSCadd::instance(o); })
                                        << "QListWidget";
        QTest::newRow("style sheet") << Opener([](QWidget* o) -> QWidget* { return frmCSS2::instance(o); }) << "TR1";
        QTest::newRow("percent") << Opener([](QWidget* o) -> QWidget* { return frmCssPerc::showFor(o, "px"); })
                                 << "ValueSpinner";
        QTest::newRow("create hyperlink: the link, not its type")
            << Opener([](QWidget* o) -> QWidget* { return new vm::imagemap::frmPicUrl(o); }) << "Text1";
        QTest::newRow("menu item")
            << Opener([](QWidget* o) -> QWidget* { return new vm::menu::frmMenuNaslov(o, {}); }) << "txtNaslov";
    }
    void opensOnItsFirstField()
    {
        QFETCH(Opener, open);
        QFETCH(QString, field);
        QWidget* w = open(m_owner.get());
        QVERIFY(w);
        w->show();
        w->activateWindow();
        // Keyboard focus settles only once the window is active, so reading it without this wait
        // could give the widget of another window, or none.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(focusName(), field);
    }

    // The family list opens with the keyboard in it; Enter or Space takes the family, Esc
    // puts it away, both back in the name box; neither reaches the wizard's own buttons.
    void fontFamilyListKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("name");
        QTest::newRow("Enter") << int(Qt::Key_Return) << "\"Courier New\", Courier, monospace";
        QTest::newRow("Space") << int(Qt::Key_Space) << "\"Courier New\", Courier, monospace";
        QTest::newRow("Esc") << int(Qt::Key_Escape) << "";
    }
    void fontFamilyListKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, name);
        // The pointer is guarded so that a key which closes and deletes the wizard leaves it null,
        // and the check after the key fails instead of touching freed memory.
        QPointer<frmCSS2> wizard = frmCSS2::instance(m_owner.get());
        wizard->show();
        wizard->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(wizard));
        // The font controls used below need this page to be the one the wizard opens on.
        QCOMPARE(wizard->category(), QString("Fonts"));
        auto* list = wizard->findChild<QListWidget*>("fntList1");
        auto* nameBox = wizard->findChild<QLineEdit*>("txtFont");
        wizard->findChild<QToolButton*>("Command5")->click();
        QVERIFY(list->isVisible());
        QCOMPARE(QApplication::focusWidget(), list);
        // A row is current for Esc too, so the empty name expected there shows that Esc takes
        // nothing.
        list->setCurrentRow(0);
        QTest::keyClick(list, Qt::Key(key));
        QVERIFY(wizard && wizard->isVisible());
        QVERIFY(!list->isVisible());
        QCOMPARE(nameBox->text(), name);
        QCOMPARE(QApplication::focusWidget(), nameBox);
    }

    // The font chooser beside it: Enter takes the fonts ticked, Esc puts it away.
    void fontChooserKeys()
    {
        QPointer<frmCSS2> wizard = frmCSS2::instance(m_owner.get());
        wizard->show();
        wizard->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(wizard));
        QCOMPARE(wizard->category(), QString("Fonts"));
        auto* chooser = wizard->findChild<QListWidget*>("txtFont1");
        auto* nameBox = wizard->findChild<QLineEdit*>("txtFont");
        auto* open = wizard->findChild<QToolButton*>("Command2");
        open->click();
        QCOMPARE(QApplication::focusWidget(), chooser);
        // Esc comes first because it needs no entries, so it is tested even where the row is
        // skipped for lack of fonts.
        QTest::keyClick(chooser, Qt::Key_Escape);
        QVERIFY(wizard->isVisible());
        QVERIFY(!chooser->isVisible());
        QCOMPARE(QApplication::focusWidget(), nameBox);
        if (chooser->count() == 0)
            QSKIP("no fonts installed");
        open->click();
        // NoUpdate moves the current item without selecting it, which leaves the ticking to the
        // Space key below.
        chooser->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        QTest::keyClick(chooser, Qt::Key_Space);
        QTest::keyClick(chooser, Qt::Key_Return);
        QVERIFY(wizard->isVisible());
        QVERIFY(!chooser->isVisible());
        // Containment is enough here, so quotes or further names around the font do not matter.
        QVERIFY(nameBox->text().contains(chooser->item(0)->text()));
    }
};

QTEST_MAIN(WizardFocusTest)
#include "tst_wizardfocus.moc"

#include "platform/windows/windowontop.h"
#include "platform/windows/windowrules.h"
#include "support/scripteddialogs.h"

#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>

using namespace vm;

namespace {

bool onTopHint(const QWidget* window)
{
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
           && window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

// The windows the program opens, as their kinds are made.
std::unique_ptr<QWidget> makeWindow(const QString& kind, QWidget* owner)
{
    if (kind == "dialog")
        return std::make_unique<QDialog>(owner);
    if (kind == "message box")
        return std::make_unique<QMessageBox>(QMessageBox::Information, "Velmorane", "Done.", QMessageBox::Ok, owner);
    if (kind == "ownerless dialog")
        return std::make_unique<QDialog>();
    if (kind == "tool window")
        return std::make_unique<QWidget>(owner, Qt::Tool);
    if (kind == "owned window")
        return std::make_unique<QWidget>(owner, Qt::Window);
    if (kind == "owned main window") {
        auto window = std::make_unique<QMainWindow>(owner);
        window->setWindowFlag(Qt::Window);
        return window;
    }
    if (kind == "main window")
        return std::make_unique<QMainWindow>();
    return std::make_unique<QMenu>(owner);
}

} // namespace

class TestWindowOnTop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installWindowRules(); }

    // With a floating (stay-on-top) window up, whatever else the program opens comes up above it.
    void opensAboveFloatingWindows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("floating");
        QTest::addColumn<bool>("onTop");
        for (const char* kind : {"dialog", "message box", "ownerless dialog", "tool window", "owned window", "owned main window"}) {
            QTest::addRow("%s over a floating window", kind) << kind << true << true;
            QTest::addRow("%s, nothing floating", kind) << kind << false << false;
        }
        QTest::newRow("the main window") << "main window" << true << false;
        QTest::newRow("a menu") << "menu" << true << false;
    }
    void opensAboveFloatingWindows()
    {
        QFETCH(QString, kind);
        QFETCH(bool, floating);
        QFETCH(bool, onTop);
        QWidget main;
        main.show();
        QDialog table(&main);
        table.setWindowFlag(Qt::Tool);
        SetFormOnTop(&table);
        table.setVisible(floating);
        std::unique_ptr<QWidget> window = makeWindow(kind, &main);
        window->show();
        QVERIFY(window->windowHandle());
        QCOMPARE(onTopHint(window.get()), onTop);
        QVERIFY(window->isVisible());
    }

    // Kept up only to stay above a floating window, a window goes back among the others when
    // it shows again with none up; one the program put on top stays there.
    void keptAboveOnlyWhileSomethingFloats()
    {
        QWidget main;
        main.show();
        auto table = std::make_unique<QDialog>(&main);
        SetFormOnTop(table.get());
        table->show();
        QDialog kept(&main);
        QDialog own(&main);
        SetFormOnTop(&own);
        for (QDialog* d : {&kept, &own}) {
            d->show();
            QVERIFY(onTopHint(d));
            d->hide();
        }
        table.reset();
        for (QDialog* d : {&kept, &own})
            d->show();
        QVERIFY(!onTopHint(&kept));
        QVERIFY(onTopHint(&own));
    }

    // Kept up only to stay above a floating window, a window goes back among the others as
    // soon as no window floats any more, while it stays up: it must not cover other programs
    // for the rest of its life. One the program put on top stays there.
    void keptAboveGoBackOnceNothingFloats_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("floating window closed") << false;
        QTest::newRow("floating window deleted") << true;
    }
    void keptAboveGoBackOnceNothingFloats()
    {
        QFETCH(bool, deleted);
        QWidget main;
        main.show();
        auto table = std::make_unique<QDialog>(&main);
        SetFormOnTop(table.get());
        table->show();
        QDialog ftp(&main);
        ftp.show();
        QDialog connect(&ftp);   // opened from the kept window: both are up only for the table
        connect.show();
        QDialog own(&main);
        SetFormOnTop(&own);
        own.hide();
        for (QDialog* d : {&ftp, &connect})
            QVERIFY(onTopHint(d));
        if (deleted)
            table.reset();
        else
            table->close();
        QTRY_VERIFY(!onTopHint(&ftp));
        QVERIFY(!onTopHint(&connect));
        QVERIFY(ftp.isVisible() && connect.isVisible());
        own.show();
        QVERIFY(onTopHint(&own));
    }

    // A floating window without an owner is a window of its own, not a transient of the whole
    // program: the window manager keeps such a transient above every window of the program,
    // modal dialogs included, which would then open hidden under it.
    void ownerlessWindowIsAWindowOfItsOwn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<int>("type");
        QTest::newRow("floating ownerless dialog") << "ownerless dialog" << false << int(Qt::Window);
        QTest::newRow("ownerless modal dialog") << "ownerless dialog" << true << int(Qt::Dialog);
        QTest::newRow("owned dialog") << "dialog" << false << int(Qt::Dialog);
        QTest::newRow("owned tool window") << "tool window" << false << int(Qt::Tool);
    }
    void ownerlessWindowIsAWindowOfItsOwn()
    {
        QFETCH(QString, kind);
        QFETCH(bool, modal);
        QFETCH(int, type);
        QWidget main;
        main.show();
        std::unique_ptr<QWidget> window = makeWindow(kind, &main);
        SetFormOnTop(window.get());
        window->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
        window->show();
        QCOMPARE(int(window->windowHandle()->type()), type);
        QCOMPARE(int(window->windowType()), type);
        QVERIFY(onTopHint(window.get()));
    }

    // Esc that no control took closes a tool window, as it closes a dialog, an owned main window
    // (the FTP window) too; the program's main window, and a control that uses Esc, keep it.
    void escapeClosesToolWindows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("inBox");       // Esc pressed in a text box of the window
        QTest::addColumn<bool>("closes");
        QTest::newRow("tool window") << "tool window" << false << true;
        QTest::newRow("tool window, in a text box") << "tool window" << true << true;
        QTest::newRow("owned window, in a text box") << "owned window" << true << true;
        QTest::newRow("owned main window") << "owned main window" << true << true;
        QTest::newRow("main window") << "main window" << true << false;
    }
    void escapeClosesToolWindows()
    {
        QFETCH(QString, kind);
        QFETCH(bool, inBox);
        QFETCH(bool, closes);
        QWidget main;
        main.show();
        std::unique_ptr<QWidget> window = makeWindow(kind, &main);
        auto* mainWindow = qobject_cast<QMainWindow*>(window.get());
        auto* box = new QLineEdit;
        if (mainWindow)
            mainWindow->setCentralWidget(box);
        else
            box->setParent(window.get());
        window->show();
        QWidget* target = inBox ? static_cast<QWidget*>(box) : window.get();
        QTest::keyClick(target, Qt::Key_Escape);
        QCOMPARE(window->isVisible(), !closes);
    }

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

// Every window opens inside the available area of a 1600x1000 screen, whatever position it
// was given or the platform would give it.
#include "platform/windows/dialogservice.h"
#include "platform/windows/windowrules.h"
#include "platform/windows/workprogress.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <memory>

// Tests come in pairs: a _data slot builds rows and the slot of the same name runs once for each.
// Each window is measured only after it is exposed, because its frame and final position are not
// settled before then. The rules are installed once and act on windows shown later, so no test
// calls them directly.
class TestWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The rows below are written for exactly this screen. If the platform configuration from
        // main did not take effect, their positions would prove nothing, and a failure here stops
        // Qt Test from running the other tests.
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1600, 1000));
        vm::installWindowRules();
    }

    void opensInsideTheScreen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("asked");   // a null position: none given
        // A null top left means no move. The owner's centre is near 1440,890, so a 620x520 window
        // centred on it would reach about 1750,1150, beyond both edges.
        QTest::newRow("tool window centred on an owner at the bottom right") << "tool" << QRect(0, 0, 620, 520);
        // Horizontally this just fits, 980 + 620 = 1600, but 495 + 520 = 1015 runs past the bottom
        // even before any frame is added.
        QTest::newRow("tool window restored off the bottom right") << "tool" << QRect(980, 495, 620, 520);
        QTest::newRow("owned main window restored off the right") << "main" << QRect(1500, 300, 760, 560);
        QTest::newRow("window restored above and left") << "tool" << QRect(-300, -200, 620, 520);
        QTest::newRow("dialog restored off the bottom") << "dialog" << QRect(400, 900, 400, 300);
        // Moving cannot help here, the window has to shrink. The size comparison at the end of the
        // test is therefore skipped for this row.
        QTest::newRow("window larger than the screen") << "tool" << QRect(100, 100, 2000, 1400);
    }
    void opensInsideTheScreen()
    {
        QFETCH(QString, kind);
        QFETCH(QRect, asked);
        QWidget owner;
        owner.resize(300, 200);
        owner.move(1290, 790);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner, vm::test::kLongWaitMs));
        // Declared after the owner and so destroyed first. The window then leaves the owner's list
        // of children before the owner deletes what remains there.
        std::unique_ptr<QWidget> window;
        if (kind == "dialog")
            window = std::make_unique<QDialog>(&owner);
        else if (kind == "main")
            window = std::make_unique<QMainWindow>(&owner, Qt::Window);
        else
            window = std::make_unique<QWidget>(&owner, Qt::Tool);
        // A minimum far below the screen's size leaves room to shrink the 2000x1400 window.
        window->setMinimumSize(200, 150);
        window->resize(asked.size());
        // An explicit move tells Qt that the window has a position of its own. Leaving it out for
        // a null point keeps the default placement under test.
        if (!asked.topLeft().isNull())
            window->move(asked.topLeft());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), vm::test::kLongWaitMs));
        const QRect available = window->screen()->availableGeometry();
        // The frame is compared, not the client area, since a title bar pushed off the screen
        // would leave the window hard to move.
        QVERIFY2(available.contains(window->frameGeometry()),
                     qPrintable(QStringLiteral("%1,%2 %3x%4").arg(window->frameGeometry().x()).arg(window->frameGeometry().y())
                                    .arg(window->frameGeometry().width()).arg(window->frameGeometry().height())));
        // Only what had to change: a window that fits keeps its size.
        if (asked.width() <= 1600 && asked.height() <= 1000)
            QCOMPARE(window->size(), asked.size());
    }

    // A dialog given no place opens where Qt puts it, centred over its owner, and is then kept
    // inside the screen.
    void dialogOpensOverItsOwner_data()
    {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QSize>("dialog");
        QTest::newRow("owner in the middle") << QRect(500, 300, 600, 400) << QSize(300, 200);
        QTest::newRow("owner off the middle") << QRect(200, 500, 700, 400) << QSize(400, 150);
        QTest::newRow("owner at the bottom right") << QRect(1290, 790, 300, 200) << QSize(400, 300);
    }
    void dialogOpensOverItsOwner()
    {
        QFETCH(QRect, owner);
        QFETCH(QSize, dialog);
        QWidget opener;
        opener.setGeometry(owner);
        opener.show();
        QVERIFY(QTest::qWaitForWindowExposed(&opener, vm::test::kLongWaitMs));
        // One dialog serves both passes, so anything the first showing leaves behind in it can
        // affect the second.
        QDialog window(&opener);
        window.resize(dialog);
        // Shown again once the owner moved: Qt centres it again, a place kept inside being no
        // place of its own.
        for (int shown = 0; shown < 2; ++shown) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window, vm::test::kLongWaitMs));
            const QRect available = window.screen()->availableGeometry();
            // Only the position is predicted; the size is taken from the real frame. For the owner
            // at the bottom right, leaving frames aside, centring 400x300 on 1439,889 gives
            // 1240,740, which the clamps bring back to 1200,700.
            QRect expected = window.frameGeometry();
            expected.moveCenter(opener.frameGeometry().center());
            // QRect::right() is left + width - 1, hence the + 1: 1599 + 1 - 400 = 1200. std::clamp
            // needs its upper bound not below the lower one, so the dialogs in the rows must be
            // smaller than the screen.
            expected.moveLeft(std::clamp(expected.left(), available.left(), available.right() + 1 - expected.width()));
            expected.moveTop(std::clamp(expected.top(), available.top(), available.bottom() + 1 - expected.height()));
            const QPoint away = window.frameGeometry().topLeft() - expected.topLeft();
            // Two pixels in total are allowed for the rounding when odd sizes are halved.
            QVERIFY2(away.manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2 away from %3,%4")
                                                                  .arg(away.x()).arg(away.y())
                                                                  .arg(expected.x()).arg(expected.y())));
            window.hide();
            // The bottom right owner goes to 990,590, where the dialog fits centred at 940,540.
            // Had it kept its earlier 1200,700, it would be 420 pixels away and fail.
            opener.move(opener.pos() - QPoint(300, 200));
        }
    }

    // Work on a document not yet on screen (a file opened as its window is made) shows its
    // progress over the window the user sees, not where the hidden one would be.
    void progressOfAHiddenDocumentOpensOverTheWindowShown()
    {
        QMainWindow main;
        main.setGeometry(700, 400, 600, 400);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main, vm::test::kLongWaitMs));
        // Never shown. Its centre is near 249,149 and that of the main window near 999,599, so a
        // progress window placed over the wrong one misses by far more than the tolerance.
        QWidget document;
        document.setGeometry(0, 0, 500, 300);
        QLabel editor(&document);
        vm::WorkProgress progress(&editor, QStringLiteral("Opening..."), true);
        QElapsedTimer clock;
        clock.start();
        // The progress window need not appear on the first step, so the same step is repeated
        // until it does or the time runs out. A step that returns false ends the test at once.
        while (!progress.shown() && clock.elapsed() < vm::test::kLongWaitMs) {
            QVERIFY(progress.step(1, 2));
            QThread::msleep(5);
        }
        QVERIFY(progress.shown());
        QProgressDialog* window = nullptr;
        // The progress window is looked up among the application's top-level widgets. The
        // visibility check passes over a dialog that exists but has not been shown.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<QProgressDialog*>(top); shown && shown->isVisible())
                window = shown;
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window, vm::test::kLongWaitMs));
        const QPoint away = window->frameGeometry().center() - main.frameGeometry().center();
        QVERIFY2(away.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2 away").arg(away.x()).arg(away.y())));
    }

    // A message box is as large as its text: a long one wraps in a box of a readable width, and
    // only one taller than the screen scrolls, in a box of the screen's height.
    void messageBoxFitsItsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("a word") << QStringLiteral("Saved.") << false;
        QTest::newRow("a refusal with its figures")
            << QStringLiteral("There is not enough memory to insert this file's text: the text holds 52.4 MB and would "
                              "need about 913.7 MB of memory, and 402.3 MB is free. Nothing was changed. Closing the "
                              "XML Tree View, a report or other pages, or copying something short in place of a large "
                              "clipboard, makes room.")
            << false;
        QStringList lines;
        // With 120 lines the text outgrows the 1000 pixel screen as soon as a line takes more than
        // about 8 pixels.
        for (int i = 1; i <= 120; ++i)
            lines << QStringLiteral("line %1 of a report longer than the screen").arg(i);
        QTest::newRow("a report taller than the screen") << lines.join(u'\n') << true;
    }
    void messageBoxFitsItsText()
    {
        QFETCH(QString, text);
        QFETCH(bool, scrolls);
        QWidget owner;
        owner.resize(600, 400);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner, vm::test::kLongWaitMs));
        // Filled in by the timer while the box is open and checked after it has closed, so plain
        // values are copied out and no pointer to the box is kept.
        QRect box;
        QRect label;
        int wholeHeight = 0;
        bool scrolled = false;
        QTimer look;
        look.setInterval(10);
        connect(&look, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // The timer can fire before the box is up. Returning without stopping it means another
            // look 10 ms later.
            if (!modal || !modal->isVisible())
                return;
            look.stop();
            box = modal->frameGeometry();
            // The label is recognised by its exact text, which passes over other labels in the
            // box, such as one holding an icon.
            for (QLabel* shown : modal->findChildren<QLabel*>())
                if (shown->text() == text) {
                    label = shown->geometry();
                    // The height the wrapped text needs at the width the label was really given,
                    // for comparison with its actual height.
                    wholeHeight = shown->heightForWidth(shown->width());
                    scrolled = modal->findChild<QScrollArea*>() != nullptr;
                }
            // Ends the modal loop, which lets message() return to the test.
            modal->close();
        });
        // Has to run before message(), which blocks until the box is closed.
        look.start();
        vm::dialogs().message(&owner, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QString(), text);
        const QRect available = owner.screen()->availableGeometry();
        QVERIFY2(available.contains(box), qPrintable(QStringLiteral("%1x%2").arg(box.width()).arg(box.height())));
        QCOMPARE(scrolled, scrolls);
        // Without a matching label both heights would stay 0 and the comparison below would pass
        // without having checked anything.
        QVERIFY(!label.isEmpty());
        if (scrolls) {
            QVERIFY(box.height() > available.height() * 3 / 4);
        } else {
            QVERIFY2(label.height() >= wholeHeight, qPrintable(QStringLiteral("%1 of %2").arg(label.height()).arg(wholeHeight)));
            // Half the screen is 800 pixels, so a long text left on a single line would fail here.
            QVERIFY(box.width() < available.width() / 2);
        }
    }

    // A window whose content does not fit the screen scrolls it: the window fits, and the
    // control at the far end comes into view when it takes the keyboard.
    void largerContentScrolls_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("content");
        QTest::addColumn<bool>("byTab");   // else straight to it, as a mnemonic goes
        QTest::newRow("dialog laid out taller than the screen") << "laid out" << QSize(400, 1300) << true;
        QTest::newRow("dialog laid out wider than the screen") << "laid out" << QSize(1900, 300) << true;
        QTest::newRow("fixed dialog with placed controls") << "placed" << QSize(500, 1200) << true;
        QTest::newRow("main window") << "main" << QSize(600, 1250) << true;
        QTest::newRow("dialog, by mnemonic") << "laid out" << QSize(400, 1300) << false;
    }
    void largerContentScrolls()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, content);
        QFETCH(bool, byTab);
        QWidget owner;
        owner.resize(300, 200);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner, vm::test::kLongWaitMs));
        std::unique_ptr<QWidget> window;
        QLineEdit* first = nullptr;
        QPushButton* last = nullptr;
        if (kind == "main") {
            auto* main = new QMainWindow(&owner, Qt::Window);
            auto* central = new QWidget;
            auto* layout = new QVBoxLayout(central);
            layout->addWidget(first = new QLineEdit);
            auto* filler = new QLabel(QStringLiteral("filler"));
            // The minimum is set on the content and not on the window: the layout cannot squeeze
            // the filler, so only scrolling brings the rest into view.
            filler->setMinimumSize(content);
            layout->addWidget(filler);
            // Aligned left, the button keeps its natural width. Stretched over content 1900 pixels
            // wide, it could never lie wholly inside the window as required below.
            layout->addWidget(last = new QPushButton(QStringLiteral("Last")), 0, Qt::AlignLeft);
            main->setCentralWidget(central);
            window.reset(main);
        } else {
            window = std::make_unique<QDialog>(&owner);
            if (kind == "placed") {
                first = new QLineEdit(window.get());
                first->setGeometry(10, 10, 200, 24);
                last = new QPushButton(QStringLiteral("Last"), window.get());
                // For content 1200 high the button starts at 1160, below the screen's last row,
                // and there is no layout that could move it.
                last->setGeometry(10, content.height() - 40, 100, 30);
                window->setFixedSize(content);
            } else {
                auto* layout = new QVBoxLayout(window.get());
                layout->addWidget(first = new QLineEdit);
                auto* filler = new QLabel(QStringLiteral("filler"));
                filler->setMinimumSize(content);
                layout->addWidget(filler);
                layout->addWidget(last = new QPushButton(QStringLiteral("Last")), 0, Qt::AlignLeft);
            }
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), vm::test::kLongWaitMs));
        const QRect available = window->screen()->availableGeometry();
        QVERIFY(available.contains(window->frameGeometry()));
        window->activateWindow();
        // Qt gives keyboard focus only to widgets of the active window, so the focus steps below
        // have to wait for this.
        QVERIFY(QTest::qWaitForWindowActive(window.get(), vm::test::kLongWaitMs));
        first->setFocus(Qt::TabFocusReason);
        if (byTab)   // the controls' own order, the scroll area no stop of its own
            QTest::keyClick(first, Qt::Key_Tab);
        else
            last->setFocus(Qt::ShortcutFocusReason);
        QCOMPARE(window->focusWidget(), last);
        // Retried because the scrolling may come after the focus change. The button's corner is
        // mapped into window coordinates, and the whole button must lie inside, not just a part.
        QTRY_VERIFY(window->rect().contains(QRect(last->mapTo(window.get(), QPoint(0, 0)), last->size())));
        // Round past the last control and back, never stopping on the scroll area itself.
        QTest::keyClick(last, Qt::Key_Tab);
        QCOMPARE(window->focusWidget(), first);
        QTest::keyClick(first, Qt::Key_Backtab);
        QCOMPARE(window->focusWidget(), last);
    }
};

// The offscreen platform with one screen of the size the windows are checked against.
int main(int argc, char** argv)
{
    // Declared before the application so that the file still exists while the platform plugin
    // reads it; it is deleted when main returns.
    QTemporaryFile screens;
    if (!screens.open())
        return 1;
    // Equal logical and base DPI with a ratio of 1 keep scaling out, so screen pixels and widget
    // coordinates are the same numbers.
    screens.write(R"({"screens": [{"name": "main", "x": 0, "y": 0, "width": 1600, "height": 1000,
                      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    // The plugin opens the file by name, so the buffered bytes must have reached it by then.
    screens.flush();
    // Read while QApplication is constructed; setting it afterwards would have no effect.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TestWindowPlacement test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowplacement.moc"

// Where the keyboard is after a dialog opened by a dialog closes, and when a window opens: as a
// real window manager hands it out, on a private X server under openbox.
#include "app/ftpinstall.h"
#include "editor/editorcontrol.h"
#include "editor/editorglobals.h"
#include "platform/windows/workprogress.h"
#include "loadedmainwindow.h"
#include "privatedesktop.h"
#include "wizards/imagemap/frmpichotspot.h"
#include "wizards/imagemap/frmpicurl.h"
#include "wizards/imagemap/imagemapcanvas.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

using namespace vm::test::desktop;

// The button of `window` a reader calls `name`, or of that object name (its action's, on a tool bar).
QAbstractButton* buttonNamed(const QWidget* window, const QString& name)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const auto* tool = qobject_cast<QToolButton*>(button);
        const bool actionNamed = tool && tool->defaultAction() && tool->defaultAction()->objectName() == name;
        if ((button->accessibleName() == name || button->objectName() == name || actionNamed) && button->isVisible())
            return button;
    }
    return nullptr;
}

// Picks `file` in the real file dialog the next step opens, as a user would, once it is up;
// what it returns turns true then.
std::shared_ptr<bool> pickInFileDialog(const QString& file)
{
    auto picked = std::make_shared<bool>(false);
    auto* timer = new QTimer;
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, file, picked] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !listed(dialog))
            return;
        *picked = true;
        timer->deleteLater();
        dialog->setDirectory(QFileInfo(file).absolutePath());
        dialog->selectFile(QFileInfo(file).fileName());
        QMetaObject::invokeMethod(dialog, "done", Qt::QueuedConnection, Q_ARG(int, QDialog::Accepted));
    });
    timer->start();
    return picked;
}

// Answers the next dialog that opens over `below` as a user does, once it has the keyboard: types
// `typed`, then presses `key`; what it returns turns true then.
std::shared_ptr<bool> answerByKeys(QWidget* below, const QString& typed, const QString& key)
{
    auto answered = std::make_shared<bool>(false);
    auto* timer = new QTimer;
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget* over = QApplication::activeModalWidget();
        QWidget* focus = QApplication::focusWidget();
        if (!over || over == below || !focus || focus->window() != over || activeWindow() != xid(over))
            return;
        // Once only: a dialog that refuses the answer must fail the test, not be typed into again.
        timer->stop();
        timer->deleteLater();
        if (!typed.isEmpty())
            typeText(typed);
        pressKeys({key});
        *answered = true;
    });
    timer->start();
    return answered;
}

// Shows the page of a dialog with a tree of pages.
bool showPage(QWidget* dialog, const QString& page)
{
    auto* pages = dialog->findChild<QTreeWidget*>(QStringLiteral("TR1"));
    const QList<QTreeWidgetItem*> found =
        pages ? pages->findItems(page, Qt::MatchExactly | Qt::MatchRecursive) : QList<QTreeWidgetItem*>();
    if (found.isEmpty())
        return false;
    pages->setCurrentItem(found.first());
    return true;
}

void mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Whether `window` is what the window manager and the program say has the keyboard, with a
// control of it focused, once the window manager is done.
bool hasTheKeyboard(QWidget* window)
{
    return QTest::qWaitFor([&] {
        QWidget* focus = QApplication::focusWidget();
        return activeWindow() == xid(window) && QApplication::activeWindow() == window && focus
               && focus->window() == window;
    }, kSettleMs);
}

// Whether `window` gets the keyboard and keeps it for a while: a window that pulls it back does
// so within milliseconds.
bool keepsTheKeyboard(QWidget* window)
{
    if (!hasTheKeyboard(window))
        return false;
    QElapsedTimer held;
    held.start();
    while (held.elapsed() < 2500) {
        QTest::qWait(50);
        if (QApplication::activeWindow() != window || activeWindow() != xid(window))
            return false;
    }
    return true;
}

// Alt+Tab through the window manager until `target` has had the keyboard, even for a moment. A
// window manager busy with other clients may let a switch go by; one that reached the target and
// was pulled back counts as reached, so keepsTheKeyboard() still sees the pull.
bool altTabReaches(QWidget* target)
{
    bool reached = false;
    const QMetaObject::Connection watch = QObject::connect(
        qApp, &QGuiApplication::focusWindowChanged, qApp,
        [&](QWindow* window) { reached = reached || (window && window == target->windowHandle()); });
    for (int tries = 0; tries < 3 && !reached; ++tries) {
        if (!pressKeys({"alt+Tab"}))
            break;
        (void)QTest::qWaitFor([&] { return reached; }, 10000);
    }
    QObject::disconnect(watch);
    return reached;
}

// The progress window that is up, if any.
QProgressDialog* shownProgress()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<QProgressDialog*>(top); progress && progress->isVisible())
            return progress;
    return nullptr;
}

QString keyboardText(QWidget* expected)
{
    QWidget* focus = QApplication::focusWidget();
    return QStringLiteral("expected %1 (%2); X active %3, Qt active %4, focus %5")
        .arg(expected->windowTitle(), QString::number(xid(expected), 16), QString::number(activeWindow(), 16),
             QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle() : QStringLiteral("none"),
             focus ? QString::fromLatin1(focus->metaObject()->className()) + u' ' + focus->objectName() : QStringLiteral("none"));
}

} // namespace

// ctest runs these functions in parts side by side (tests/app/CMakeLists.txt): a new one joins a part.
class DialogFocusTest : public QObject {
    Q_OBJECT
private slots:
    // A file dialog a dialog opened hands the keyboard back to it.
    void browseGivesTheKeyboardBack_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("browse");
        QTest::newRow("style sheet wizard") << "mnuWiz1" << "Color/Images" << "Browse";
        QTest::newRow("hyperlink") << "mnuInsert15" << "" << "Toolbar2";
    }
    void browseGivesTheKeyboardBack()
    {
        VM_ON_PRIVATE_DESKTOP();
        QFETCH(QString, item);
        QFETCH(QString, page);
        QFETCH(QString, browse);
        vm::test::LoadedMainWindow main;
        QVERIFY(QTest::qWaitForWindowExposed(&main.frame(), kWaitMs));
        QPointer<QWidget> opened = openFrom(main.frame(), item);
        QVERIFY(opened);
        QVERIFY2(hasTheKeyboard(opened), qPrintable(keyboardText(opened)));
        if (!page.isEmpty()) {
            auto* pages = opened->findChild<QTreeWidget*>(QStringLiteral("TR1"));
            QVERIFY(pages);
            const QList<QTreeWidgetItem*> found = pages->findItems(page, Qt::MatchExactly | Qt::MatchRecursive);
            QVERIFY(!found.isEmpty());
            pages->setCurrentItem(found.first());
        }
        QAbstractButton* button = buttonNamed(opened, browse);
        QVERIFY(button && button->isVisible());
        vm::setDialogs(nullptr);
        const std::shared_ptr<bool> picked = pickInFileDialog(vm::test::fixture(QStringLiteral("imagemap/map.gif")));
        button->click();
        // A Browse that opened no file dialog would leave nothing to check.
        QTRY_VERIFY(*picked);
        QVERIFY(opened);
        QVERIFY2(hasTheKeyboard(opened), qPrintable(keyboardText(opened)));
        delete opened.data();
    }

    // A dialog opened over a dialog and answered by keys in its real window, all through the X
    // server: the dialog below has the keyboard again, on the control that opened the other.
    void nestedDialogByKeysGivesTheKeyboardBack_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");
        // Where the keyboard lands: the control, unless the window moves it on (to the field
        // the command fills, by this object name).
        QTest::addColumn<QString>("field");
        const QString picture = vm::test::fixture(QStringLiteral("imagemap/map.gif"));
        QTest::newRow("style sheet wizard, file typed") << "mnuWiz1" << "Color/Images" << "Browse" << picture << "Return" << "";
        QTest::newRow("style sheet wizard, file cancelled") << "mnuWiz1" << "Color/Images" << "Browse" << "" << "Escape" << "";
        QTest::newRow("style sheet wizard, colour") << "mnuWiz1" << "Color/Images" << "lblcol0" << "" << "Return" << "";
        QTest::newRow("hyperlink, file typed") << "mnuInsert15" << "" << "Toolbar2" << picture << "Return" << "";
        QTest::newRow("multiple find, folder") << "mnuFind3" << "" << "Browse for Folder" << "" << "Return" << "";
        // Over a tool window, which the window manager passes over when it picks a window itself.
        QTest::newRow("image mapper, file cancelled") << "mnuHtm7" << "" << "Toolbar1_2" << "" << "Escape" << "picZ";
    }
    void nestedDialogByKeysGivesTheKeyboardBack()
    {
        VM_ON_PRIVATE_DESKTOP();
        QFETCH(QString, item);
        QFETCH(QString, page);
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, key);
        QFETCH(QString, field);
        vm::test::LoadedMainWindow main;
        QVERIFY(QTest::qWaitForWindowExposed(&main.frame(), kWaitMs));
        QPointer<QWidget> opened = openFrom(main.frame(), item);
        QVERIFY(opened);
        QVERIFY2(hasTheKeyboard(opened), qPrintable(keyboardText(opened)));
        if (!page.isEmpty())
            QVERIFY(showPage(opened, page));
        QAbstractButton* button = buttonNamed(opened, control);
        QVERIFY(button && button->isVisible());
        button->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), button);
        vm::setDialogs(nullptr);
        const std::shared_ptr<bool> answered = answerByKeys(opened, typed, key);
        QVERIFY(pressKeys({"space"}));
        QTRY_VERIFY(*answered);
        QTRY_VERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == opened);
        QVERIFY2(hasTheKeyboard(opened), qPrintable(keyboardText(opened)));
        QWidget* expected = field.isEmpty() ? button : opened->findChild<QWidget*>(field);
        QVERIFY(expected);
        QCOMPARE(QApplication::focusWidget(), expected);
        delete opened.data();
    }

    // The link dialog of the Image Mapper hands the keyboard back to the mapper.
    void linkDialogGivesTheKeyboardBack()
    {
        VM_ON_PRIVATE_DESKTOP();
        vm::test::LoadedMainWindow main;
        QVERIFY(QTest::qWaitForWindowExposed(&main.frame(), kWaitMs));
        QPointer<QWidget> opened = openFrom(main.frame(), QStringLiteral("mnuHtm7"));
        auto* mapper = qobject_cast<vm::imagemap::frmPicHotspot*>(opened.data());
        QVERIFY(mapper);
        QVERIFY2(hasTheKeyboard(mapper), qPrintable(keyboardText(mapper)));
        main.dialogs().expectOpenFile({vm::test::fixture(QStringLiteral("imagemap/map.gif"))});
        mapper->toolAction(2)->trigger();
        mapper->toolAction(7)->trigger();
        QWidget* picture = mapper->canvas()->viewport();
        mouse(picture, QEvent::MouseMove, {10, 20}, Qt::NoButton);
        mouse(picture, QEvent::MouseButtonPress, {10, 20}, Qt::LeftButton);
        mouse(picture, QEvent::MouseMove, {110, 70}, Qt::LeftButton);
        mouse(picture, QEvent::MouseButtonRelease, {110, 70}, Qt::NoButton);
        mapper->toolAction(13)->trigger();
        vm::imagemap::frmPicUrl* link = mapper->linkDialog();
        QVERIFY(link && link->isVisible());
        QVERIFY2(hasTheKeyboard(link), qPrintable(keyboardText(link)));
        link->Text1->setCurrentText(QStringLiteral("page.html"));
        link->Command2->click();
        QVERIFY2(hasTheKeyboard(mapper), qPrintable(keyboardText(mapper)));
        delete opened.data();
    }

    // Alt+Tab, through the window manager, goes back and forth between the document and a tool
    // window that stays open, and the keyboard stays where it went.
    void altTabKeepsTheUsersChoice_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("FTP") << "mnuTools1";
        QTest::newRow("Find") << "mnuFind1";
        QTest::newRow("Image Mapper") << "mnuHtm7";
        QTest::newRow("Color Picker") << "mnuHtm6";
    }
    void altTabKeepsTheUsersChoice()
    {
        VM_ON_PRIVATE_DESKTOP();
        QFETCH(QString, item);
        vm::test::LoadedMainWindow main;
        QVERIFY(QTest::qWaitForWindowExposed(&main.frame(), kWaitMs));
        QVERIFY(vm::app::installFtpFrom(main.frame(), {VM_FTP_MODULE}));
        QPointer<QWidget> tool = openFrom(main.frame(), item);
        QVERIFY(tool);
        // Held a moment first: an Alt+Tab sent before the window manager has put the new window
        // first in its own order would cycle to that window rather than away from it.
        QVERIFY2(keepsTheKeyboard(tool), qPrintable(keyboardText(tool)));
        QWidget* document = &main.frame();
        for (QWidget* target : {document, tool.data(), document}) {
            QVERIFY2(altTabReaches(target), qPrintable(keyboardText(target)));
            QVERIFY2(keepsTheKeyboard(target), qPrintable(keyboardText(target)));
        }
        delete tool.data();
    }

    // A progress window gives the keyboard back to the window that had it when it opened, not to
    // its owner (the main window, over whose editor the work runs).
    void progressGivesTheKeyboardBack_data()
    {
        QTest::addColumn<QString>("item");   // the window the work starts from; none: the main window
        QTest::addColumn<QString>("keys");
        QTest::newRow("Find Next from Find") << "mnuFind1" << "Return";
        QTest::newRow("Replace All from Replace") << "mnuFind2" << "alt+a";
        QTest::newRow("Save from the main window") << "" << "ctrl+s";
    }
    void progressGivesTheKeyboardBack()
    {
        VM_ON_PRIVATE_DESKTOP();
        QFETCH(QString, item);
        QFETCH(QString, keys);
        const vm::WorkProgress::ShownAtOnceForTests atOnce;
        vm::test::LoadedMainWindow main;
        QVERIFY(QTest::qWaitForWindowExposed(&main.frame(), kWaitMs));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("page.html"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("<p></p>\n") > 0);
        file.close();
        QVERIFY(OpenOrActivateDocument(path));
        EditorControl* editor = ActiveDocument()->cdm1;
        // More than one piece of a search, the word near the end.
        editor->SetText(QStringLiteral("<p>a line of the page</p>\n").repeated(250'000) + QStringLiteral("<p>needle</p>\n"));
        editor->SetSel({0, 0, 0, 0});
        EditorGlobals::Search& search = EditorGlobals::instance().lastSearch();
        search.text = QStringLiteral("needle");
        search.replacement = QStringLiteral("thread");
        QWidget* from = &main.frame();
        if (!item.isEmpty())
            from = openFrom(main.frame(), item);
        QVERIFY(from);
        QVERIFY2(hasTheKeyboard(from), qPrintable(keyboardText(from)));
        // Long work is held until its progress window has the keyboard, as the user sees it.
        bool held = false;
        QTimer hold;
        hold.setInterval(10);
        QObject::connect(&hold, &QTimer::timeout, [&] {
            QProgressDialog* progress = shownProgress();
            if (!progress)
                return;
            hold.stop();
            held = QTest::qWaitFor([&] {
                return QApplication::activeWindow() == progress && activeWindow() == xid(progress);
            }, kSettleMs);
        });
        hold.start();
        QVERIFY(pressKeys({keys}));
        QTRY_VERIFY_WITH_TIMEOUT(held, kSettleMs);
        QTRY_VERIFY(!shownProgress());
        QVERIFY2(keepsTheKeyboard(from), qPrintable(keyboardText(from)));
        if (from != &main.frame())
            delete from;
    }

    // A tool window that closes while another program has the keyboard leaves it there.
    void closingLeavesAnotherProgramsKeyboard()
    {
        VM_ON_PRIVATE_DESKTOP();
        vm::test::LoadedMainWindow main;
        QVERIFY(QTest::qWaitForWindowExposed(&main.frame(), kWaitMs));
        QPointer<QWidget> tool = openFrom(main.frame(), QStringLiteral("mnuFind1"));
        QVERIFY(tool);
        QVERIFY2(hasTheKeyboard(tool), qPrintable(keyboardText(tool)));
        QProcess other;
        other.start(QStringLiteral("xmessage"), {"-title", "another program", "another program"});
        QVERIFY(other.waitForStarted(kWaitMs));
        // Picked as from a window list, through the window manager.
        QVERIFY(output(QStringLiteral("xdotool"), {"search", "--sync", "--name", "^another program$", "windowactivate", "--sync"}));
        const WId theirs = activeWindow();
        QTRY_VERIFY(!QApplication::activeWindow());
        tool->close();
        QElapsedTimer held;
        held.start();
        while (held.elapsed() < 2500) {
            QTest::qWait(50);
            QCOMPARE(activeWindow(), theirs);
        }
        other.kill();
        other.waitForFinished();
    }

    // A window opened over a floating one has the keyboard from the first time.
    void newWindowHasTheKeyboard_data()
    {
        QTest::addColumn<QString>("floating");
        QTest::addColumn<QString>("item");
        QTest::newRow("Word Count over Find") << "mnuFind1" << "mnuTools7";
        QTest::newRow("Word Count over the style sheet wizard") << "mnuWiz1" << "mnuTools7";
    }
    void newWindowHasTheKeyboard()
    {
        VM_ON_PRIVATE_DESKTOP();
        QFETCH(QString, floating);
        QFETCH(QString, item);
        vm::test::LoadedMainWindow main;
        QVERIFY(QTest::qWaitForWindowExposed(&main.frame(), kWaitMs));
        ActiveDocument()->cdm1->SetText(QStringLiteral("<p>one two</p>"));
        QPointer<QWidget> below = openFrom(main.frame(), floating);
        QVERIFY(below);
        QVERIFY2(hasTheKeyboard(below), qPrintable(keyboardText(below)));
        QPointer<QWidget> opened = openFrom(main.frame(), item);
        QVERIFY(opened);
        QVERIFY2(hasTheKeyboard(opened), qPrintable(keyboardText(opened)));
        // Esc reaches it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!opened || !opened->isVisible(), kSettleMs);
        delete opened.data();
        delete below.data();
    }
};

QTEST_MAIN(DialogFocusTest)
#include "dialog_focus.moc"

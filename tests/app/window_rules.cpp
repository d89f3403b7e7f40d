// The rules every window of the loaded program follows: what opens comes up above a floating
// dialog, Esc closes the tool window that has the keyboard, every window fits a small screen.
#include "app/ftpinstall.h"
#include "platform/windows/windowrules.h"
#include "editor/editorcontrol.h"
#include "loadedmainwindow.h"
#include "menuwindows.h"
#include "openedwindows.h"
#include "privatedesktop.h"
#include "support/ownprocess.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace {

using vm::test::shownSince;

// Runs a menu item; the one window it opened.
QWidget* openFrom(frmMain& frame, const QString& item)
{
    QAction* action = frame.action(item);
    if (!action || !action->isEnabled())
        return nullptr;
    const QWidgetList before = QApplication::topLevelWidgets();
    action->trigger();
    const QWidgetList opened = shownSince(before);
    return opened.size() == 1 ? opened.first() : nullptr;
}

// Items that leave the program, close the documents or hand the page to another program.
const QStringList kLeftOut = {
    "mnuExit", "mnuFile_Close", "mnuW1", "mnuFile_Mail", "mnuFile_DV", "mnuHelp1", "mnuHelp3", "mnuFile_Revert",
};

// Sets an environment variable for as long as it lives.
class EnvironmentSetting {
public:
    EnvironmentSetting(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_previous(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentSetting()
    {
        if (m_had)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_previous;
};

QString placeOf(const QWindow* window)
{
    const QRect frame = window->frameGeometry();
    return QStringLiteral("%1 at %2,%3 %4x%5")
        .arg(window->title())
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height());
}

// The window's frame in the X server's pixels, which Qt rounds to whole units at a fractional
// scale: its inside as the server has it, grown by the frame the window manager says it gave.
QRect framePixels(const QWindow* window)
{
    const QString id = QString::number(window->winId());
    const QString inside = vm::test::desktop::output(QStringLiteral("xwininfo"), {"-id", id}).value_or(QString());
    const QString frame =
        vm::test::desktop::output(QStringLiteral("xprop"), {"-id", id, "_NET_FRAME_EXTENTS"}).value_or(QString());
    const auto field = [&](const char* name) {
        const QRegularExpression line(QString::fromLatin1(name) + QStringLiteral(":\\s*(-?\\d+)"));
        return line.match(inside).captured(1).toInt();
    };
    static const QRegularExpression sides(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
    const QRegularExpressionMatch side = sides.match(frame);   // left, right, top, bottom
    return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"))
        .adjusted(-side.captured(1).toInt(), -side.captured(3).toInt(), side.captured(2).toInt(), side.captured(4).toInt());
}

QString placeInPixels(const QWindow* window)
{
    const QRect frame = framePixels(window);
    return QStringLiteral("%1 at %2,%3 %4x%5 pixels")
        .arg(window->title())
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height());
}

// The window that owns `window`: its parent's, else the one its handle is transient for.
const QWidget* ownerOf(const QWidget* window)
{
    if (window->parentWidget())
        return window->parentWidget()->window();
    const QWindow* transient = window->windowHandle() ? window->windowHandle()->transientParent() : nullptr;
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (transient && top->windowHandle() == transient)
            return top;
    return nullptr;
}

bool ownedBy(const QWidget* window, const QWidget* opener)
{
    for (const QWidget* owner = ownerOf(window); owner; owner = ownerOf(owner))
        if (owner == opener)
            return true;
    return false;
}

bool onTopHint(const QWidget* window)
{
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
           && window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

} // namespace

class WindowRulesTest : public QObject {
    Q_OBJECT
private slots:
    void opensAboveInsertTable_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("Word Count") << "mnuTools7";
        QTest::newRow("List Directory") << "mnuTools8";
        QTest::newRow("New Document") << "mnuFile_New";
        QTest::newRow("Options, Spelling") << "mnuOpt1";
        QTest::newRow("Options, Tidy") << "mnuOpt2";
        QTest::newRow("Format Font") << "mnuFormat1";
        QTest::newRow("Find and Replace") << "mnuFind2";
        QTest::newRow("Image Mapper") << "mnuHtm7";
    }
    void opensAboveInsertTable()
    {
        QFETCH(QString, item);
        vm::test::LoadedMainWindow main;
        ActiveDocument()->cdm1->SetText(QStringLiteral("<p>one two</p>"));
        QPointer<QWidget> table = openFrom(main.frame(), QStringLiteral("mnuInsert9"));
        QVERIFY(table && onTopHint(table));
        QPointer<QWidget> opened = openFrom(main.frame(), item);
        QVERIFY(opened);
        QVERIFY(onTopHint(opened));
        delete opened.data();
        delete table.data();
    }

    void escapeClosesToolWindows_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("takesKeyboard");
        QTest::newRow("Tidy warnings") << "mnuHtm2" << "<p>unclosed" << true;
        QTest::newRow("XML tree view") << "mnuXml3" << "<a><b/></a>" << false;
        QTest::newRow("navigation menu wizard") << "mnuToolsmnuWiz2" << "" << false;
        QTest::newRow("Image Mapper") << "mnuHtm7" << "" << false;
        QTest::newRow("FTP") << "mnuTools1" << "" << false;
    }
    void escapeClosesToolWindows()
    {
        QFETCH(QString, item);
        QFETCH(QString, page);
        QFETCH(bool, takesKeyboard);
        vm::test::LoadedMainWindow main;
        ActiveDocument()->cdm1->SetText(page);
        if (item == "mnuXml3")   // the tree view offers to save the page first
            main.dialogs().expectMessage(vm::MsgAnswer::Cancel);
        if (item == "mnuTools1")
            QVERIFY(vm::app::installFtpFrom(main.frame(), {QStringLiteral(VM_FTP_MODULE)}));
        QPointer<QWidget> tool = openFrom(main.frame(), item);
        QVERIFY(tool);
        if (takesKeyboard) {   // the command again, typed in the page with the window still up
            main.frame().activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), &main.frame());
            main.frame().action(item)->trigger();
            QTRY_COMPARE(QApplication::activeWindow(), tool.data());
        }
        QWidget* keys = tool->focusWidget() ? tool->focusWidget() : tool.data();
        QTest::keyClick(keys, Qt::Key_Escape);
        QVERIFY(!tool || !tool->isVisible());
        delete tool.data();
    }

    // Under a window manager, which frames a window only as it maps it: the frame fits too.
    void framedWindowsFitTheScreen_data()
    {
        QTest::addColumn<QRect>("asked");   // where the program puts a tool window
        QTest::addColumn<bool>("ownerMaximised");
        QTest::newRow("at the top edge") << QRect(200, 0, 500, 400) << false;
        QTest::newRow("above and left") << QRect(-300, -200, 500, 400) << false;
        QTest::newRow("off the bottom right") << QRect(1100, 900, 500, 400) << false;
        QTest::newRow("taller than the screen") << QRect(100, 100, 500, 1200) << false;
        // openbox frames a maximised window without sides or bottom; a new one still gets them.
        QTest::newRow("taller than the screen, owner maximised") << QRect(100, 100, 500, 1200) << true;
    }
    void framedWindowsFitTheScreen()
    {
        VM_ON_PRIVATE_DESKTOP();
        QFETCH(QRect, asked);
        QFETCH(bool, ownerMaximised);
        vm::installWindowRules();   // as the program does at start-up
        QWidget owner;
        owner.resize(600, 400);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner, vm::test::desktop::kWaitMs));
        if (ownerMaximised) {
            QTRY_VERIFY_WITH_TIMEOUT(owner.windowHandle()->frameMargins().left() > 0, vm::test::desktop::kWaitMs);
            owner.showMaximized();
            QTRY_VERIFY_WITH_TIMEOUT(owner.windowHandle()->frameMargins().left() == 0, vm::test::desktop::kWaitMs);
        }
        QWidget tool(&owner, Qt::Tool);
        tool.setMinimumSize(200, 150);
        tool.resize(asked.size());
        tool.move(asked.topLeft());
        tool.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tool, vm::test::desktop::kWaitMs));
        // Framed once the frame is known; the place is the window manager's by then.
        const QWindow* handle = tool.windowHandle();
        QTRY_VERIFY_WITH_TIMEOUT(handle->frameMargins().top() > 0, vm::test::desktop::kWaitMs);
        const QRect available = tool.screen()->availableGeometry();
        QTRY_VERIFY2(available.contains(handle->frameGeometry()),
                     qPrintable(QStringLiteral("%1,%2 %3x%4").arg(handle->frameGeometry().x()).arg(handle->frameGeometry().y())
                                    .arg(handle->frameGeometry().width()).arg(handle->frameGeometry().height())));
    }

    // A window manager started just after the program frames the main window only once it is
    // up: the frame fits too.
    void framedByALateWindowManager()
    {
        const EnvironmentSetting factor("QT_SCALE_FACTOR", "1.5");
        const QSize screen(1024, 600);
        VM_ON_X_SERVER_WITH(vm::test::desktop::WindowManager::None, screen);
        vm::test::LoadedMainWindow main;
        const QWindow* handle = main.frame().windowHandle();
        QVERIFY(QTest::qWaitForWindowExposed(&main.frame(), vm::test::desktop::kWaitMs));
        QProcess manager;
        manager.start(QStringLiteral("openbox"), {"--sm-disable"});
        QVERIFY2(manager.waitForStarted(vm::test::desktop::kWaitMs), qPrintable(manager.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(handle->frameMargins().top() > 0, vm::test::desktop::kWaitMs);
        QTRY_VERIFY2_WITH_TIMEOUT(QRect(QPoint(), screen).contains(framePixels(handle)), qPrintable(placeInPixels(handle)),
                                  vm::test::desktop::kWaitMs);
        manager.terminate();
        manager.waitForFinished(vm::test::desktop::kWaitMs);
    }

    // Under a window manager, at every scale: the main window lies inside the screen, and a
    // dialog it opens is centred over it (kept inside the screen).
    void dialogsOpenOverTheMainWindow_data()
    {
        QTest::addColumn<QByteArray>("scale");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("cornered");   // the main window small, in the top left corner
        QTest::addColumn<bool>("maximised");
        const QSize large(1280, 1024);
        const QSize small(1024, 600);
        QTest::newRow("New Document") << QByteArray("1") << large << "mnuFile_New" << false << false;
        QTest::newRow("New Document at scale 1.5") << QByteArray("1.5") << large << "mnuFile_New" << false << false;
        QTest::newRow("New Document at scale 2") << QByteArray("2") << large << "mnuFile_New" << false << false;
        QTest::newRow("Format Font at scale 1.5") << QByteArray("1.5") << large << "mnuFormat1" << false << false;
        QTest::newRow("Color Picker, main window in a corner") << QByteArray("1") << large << "mnuHtm6" << true << false;
        QTest::newRow("New Document, 1024x600 at scale 1.5") << QByteArray("1.5") << small << "mnuFile_New" << false << false;
        // openbox frames a maximised window without sides, and Qt then guesses the frame.
        QTest::newRow("New Document, maximised, 1024x600") << QByteArray("1") << small << "mnuFile_New" << false << true;
        QTest::newRow("New Document, maximised, 1024x600 at scale 1.5")
            << QByteArray("1.5") << small << "mnuFile_New" << false << true;
        QTest::newRow("New Document, maximised, 1024x600 at scale 2")
            << QByteArray("2") << small << "mnuFile_New" << false << true;
    }
    void dialogsOpenOverTheMainWindow()
    {
        QFETCH(QByteArray, scale);
        QFETCH(QSize, screen);
        QFETCH(QString, item);
        QFETCH(bool, cornered);
        QFETCH(bool, maximised);
        const EnvironmentSetting factor("QT_SCALE_FACTOR", scale);
        VM_ON_PRIVATE_DESKTOP_OF(screen);
        vm::test::LoadedMainWindow main;
        const QWindow* mainHandle = main.frame().windowHandle();
        QTRY_VERIFY_WITH_TIMEOUT(mainHandle && mainHandle->frameMargins().top() > 0, vm::test::desktop::kWaitMs);
        if (cornered) {
            main.frame().setGeometry(40, 60, 700, 500);
            QTRY_VERIFY_WITH_TIMEOUT(mainHandle->frameGeometry().center().x() < 500, vm::test::desktop::kWaitMs);
        }
        const QRect available = main.frame().screen()->availableGeometry();
        if (maximised) {
            // Mapped again maximised, as after minimising: the frame Qt then finds has no sides.
            main.frame().hide();
            // Let go by the window manager first, which would otherwise keep it as it was.
            QTRY_VERIFY_WITH_TIMEOUT(!vm::test::desktop::listed(&main.frame()), vm::test::desktop::kWaitMs);
            main.frame().showMaximized();
            QTRY_VERIFY_WITH_TIMEOUT(mainHandle->frameMargins().left() == 0 && mainHandle->isExposed()
                                         && std::abs(mainHandle->frameGeometry().width() - available.width()) <= 1
                                         && main.frame().geometry() == mainHandle->geometry(),
                                     vm::test::desktop::kWaitMs);
        } else {
            QTRY_VERIFY2_WITH_TIMEOUT(available.contains(mainHandle->frameGeometry())
                                          && QRect(QPoint(), screen).contains(framePixels(mainHandle)),
                                      qPrintable(placeInPixels(mainHandle)), vm::test::desktop::kWaitMs);
        }
        QPointer<QWidget> dialog = vm::test::desktop::openFrom(main.frame(), item);
        QVERIFY(dialog);
        const QWindow* handle = dialog->windowHandle();
        QTRY_VERIFY_WITH_TIMEOUT(handle->frameMargins().top() > 0, vm::test::desktop::kWaitMs);
        // Qt centres the inside by the frame it expects, off by no more than the frame.
        const QMargins frame = handle->frameMargins();
        const auto near = [&] {
            QRect expected = handle->frameGeometry();
            expected.moveCenter(mainHandle->frameGeometry().center());
            expected.moveLeft(std::clamp(expected.left(), available.left(), available.right() + 1 - expected.width()));
            expected.moveTop(std::clamp(expected.top(), available.top(), available.bottom() + 1 - expected.height()));
            const QPoint away = handle->frameGeometry().topLeft() - expected.topLeft();
            return std::abs(away.x()) <= frame.left() + frame.right() + 1
                   && std::abs(away.y()) <= frame.top() + frame.bottom() + 1;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(near() && available.contains(handle->frameGeometry()),
                                  qPrintable(placeOf(handle) + QStringLiteral(" over ") + placeOf(mainHandle)),
                                  vm::test::desktop::kWaitMs);
        delete dialog.data();
    }

    void everyWindowHasItsOwner_data()
    {
        QTest::addColumn<bool>("toolBars");
        QTest::newRow("menus, and the menus of the windows they open") << false;
        QTest::newRow("tool bars") << true;
    }
    // Owned by the window it was opened from, each opens over that one and not at the screen's centre.
    void everyWindowHasItsOwner()
    {
        QFETCH(bool, toolBars);
        vm::test::LoadedMainWindow main;
        main.dialogs().setMismatchHandler([](const QString&) {});
        QVERIFY(vm::app::installFtpFrom(main.frame(), {QStringLiteral(VM_FTP_MODULE)}));
        QStringList ownerless;
        const int windows = vm::test::forEveryWindowTheMenusOpen(
            main.frame(), kLeftOut + QStringList{"tb_Pismo", "tb_PreviewB"},
            [&](QWidget* window, QWidget* opener) {
                if (!ownedBy(window, opener ? opener : &main.frame()))
                    ownerless << QStringLiteral("%1 (opened from %2)")
                                     .arg(window->windowTitle(), opener ? opener->windowTitle() : QStringLiteral("?"));
            },
            toolBars ? vm::test::MainWindowItems::ToolBars : vm::test::MainWindowItems::Menus);
        qInfo() << windows << "windows," << ownerless.size() << "without their owner";
        QVERIFY(windows > 10);
        QVERIFY2(ownerless.isEmpty(), qPrintable(ownerless.join(QStringLiteral("; "))));
    }

    void everyWindowFitsTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("scale");
        QTest::newRow("1024x600") << QSize(1024, 600) << 1;
        QTest::newRow("1600x1000 at scale 2") << QSize(1600, 1000) << 2;
    }
    void everyWindowFitsTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(int, scale);
        if (!vm::test::inOwnProcess()) {
            // The offscreen platform with one screen of that size, in a run of its own.
            QTemporaryFile screens;
            QVERIFY(screens.open());
            screens.write(QStringLiteral(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": %1, "height": %2,
                                             "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                              .arg(screen.width())
                              .arg(screen.height())
                              .toUtf8());
            screens.flush();
            const EnvironmentSetting platform("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
            const EnvironmentSetting factor("QT_SCALE_FACTOR", QByteArray::number(scale));
            const QString failure = vm::test::runInOwnProcess(4 * vm::test::kLongWaitMs);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            return;
        }
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(available.size(), screen / scale);
        vm::test::LoadedMainWindow main;
        main.dialogs().setMismatchHandler([](const QString&) {});
        QVERIFY(vm::app::installFtpFrom(main.frame(), {QStringLiteral(VM_FTP_MODULE)}));
        const auto place = [](const QWidget* window) {
            const QRect frame = window->frameGeometry();
            return QStringLiteral("%1 (%2) at %3,%4 %5x%6")
                .arg(window->windowTitle(), QString::fromLatin1(window->metaObject()->className()))
                .arg(frame.x())
                .arg(frame.y())
                .arg(frame.width())
                .arg(frame.height());
        };
        // The main window is fitted again once its frame is known.
        QTRY_VERIFY2(available.contains(main.frame().frameGeometry()), qPrintable(place(&main.frame())));
        QStringList outside;
        const int windows = 1 + vm::test::forEveryWindowTheMenusOpen(main.frame(), kLeftOut, [&](QWidget* window, QWidget*) {
            if (!available.contains(window->frameGeometry()))
                outside << place(window);
        });
        qInfo() << windows << "windows," << outside.size() << "not inside" << available;
        QVERIFY(windows > 30);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral("; "))));
        // A window that grows while it is up stays inside too: the style sheet wizard's preview.
        QPointer<QWidget> wizard = openFrom(main.frame(), QStringLiteral("mnuWiz1"));
        QVERIFY(wizard);
        QToolButton* preview = nullptr;
        for (QToolButton* button : wizard->findChildren<QToolButton*>())
            if (button->accessibleName() == QLatin1String("Toggle Preview"))
                preview = button;
        QVERIFY(preview);
        preview->click();
        QVERIFY2(available.contains(wizard->frameGeometry()), qPrintable(place(wizard)));
        delete wizard.data();
    }
};

QTEST_MAIN(WindowRulesTest)
#include "window_rules.moc"

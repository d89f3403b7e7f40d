// What opens comes up above the program's floating windows and takes the keyboard, as a real
// window manager stacks and focuses it: the program runs on a private X server under openbox,
// and the order is read from the window manager's own list.
#include "app/ftpinstall.h"
#include "editor/editorcontrol.h"
#include "loadedmainwindow.h"
#include "openedwindows.h"
#include "privatedesktop.h"
#include "proofing/xml/frmxmlgrana.h"
#include "platform/windows/dialogservice.h"
#include "support/ownprocess.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QTest>
#include <QWindow>

#include <optional>

namespace {

using vm::test::shownSince;
using namespace vm::test::desktop;

QString orderText(const QList<QWidget*>& windows)
{
    QStringList names;
    const QList<WId> order = stackingOrder();
    for (WId id : order) {
        QString name = QString::number(id, 16);
        for (const QWidget* w : windows)
            if (w && xid(w) == id)
                name = w->windowTitle();
        names << name;
    }
    return names.join(QStringLiteral(", "));
}

// Whether `upper` is stacked above `lower`, once the window manager is done placing it.
bool stackedAbove(const QWidget* upper, const QWidget* lower)
{
    return QTest::qWaitFor([&] {
        const QList<WId> order = stackingOrder();
        return order.indexOf(xid(upper)) > order.indexOf(xid(lower)) && order.indexOf(xid(lower)) >= 0;
    }, kSettleMs);
}

// Whether `window` comes up above `below` with the keyboard, as the window manager and the program
// both say, and stays so for a while: a window pulled back behind does so within milliseconds.
bool staysInFrontWithTheKeyboard(const QWidget* window, const QWidget* below)
{
    const auto inFront = [&] {
        const QList<WId> order = stackingOrder();
        return order.indexOf(xid(window)) > order.indexOf(xid(below)) && activeWindow() == xid(window)
               && QApplication::activeWindow() == window;
    };
    if (!QTest::qWaitFor(inFront, kSettleMs))
        return false;
    QElapsedTimer held;
    held.start();
    while (held.elapsed() < 2500) {
        QTest::qWait(50);
        if (!inFront())
            return false;
    }
    return true;
}

} // namespace

class WindowStackingTest : public QObject {
    Q_OBJECT
private slots:
    void firstWindowAboveFloatingOne_data()
    {
        QTest::addColumn<QString>("floating");
        QTest::addColumn<QString>("item");
        QTest::newRow("Word Count over Color Picker") << "mnuHtm6" << "mnuTools7";
        QTest::newRow("Options over Color Picker") << "mnuHtm6" << "mnuOpt2";
        QTest::newRow("List Directory over Color Picker") << "mnuHtm6" << "mnuTools8";
        QTest::newRow("Image Mapper over Color Picker") << "mnuHtm6" << "mnuHtm7";
        QTest::newRow("Word Count over Find") << "mnuFind1" << "mnuTools7";
        QTest::newRow("Word Count over the FTP window") << "mnuTools1" << "mnuTools7";
    }
    void firstWindowAboveFloatingOne()
    {
        VM_ON_PRIVATE_DESKTOP();
        QFETCH(QString, floating);
        QFETCH(QString, item);
        vm::test::LoadedMainWindow main;
        QVERIFY(QTest::qWaitForWindowExposed(&main.frame(), kWaitMs));
        QVERIFY(vm::app::installFtpFrom(main.frame(), {VM_FTP_MODULE}));
        ActiveDocument()->cdm1->SetText(QStringLiteral("<p>one two</p>"));
        QPointer<QWidget> below = openFrom(main.frame(), floating);
        QVERIFY(below);
        QVERIFY(stackedAbove(below, &main.frame()));
        // As a user finds it: up, and with the keyboard.
        QVERIFY(QTest::qWaitFor([&] { return activeWindow() == xid(below); }, kWaitMs));
        QTRY_COMPARE(QApplication::activeWindow(), below.data());
        QPointer<QWidget> opened = openFrom(main.frame(), item);
        QVERIFY(opened);
        QVERIFY2(stackedAbove(opened, below), qPrintable(orderText({&main.frame(), below, opened})));
        QVERIFY2(QTest::qWaitFor([&] { return activeWindow() == xid(opened); }, kSettleMs),
                 qPrintable(QString::number(activeWindow(), 16) + " active; " + orderText({&main.frame(), below, opened})));
        QTRY_COMPARE(QApplication::activeWindow(), opened.data());
        delete opened.data();
        delete below.data();
    }

    // A window that asks a question before it is first mapped (the XML Tree View of a page
    // never saved) comes up in front with the keyboard once the question is answered by keys.
    void askingWindowInFrontAfterItsQuestion()
    {
        VM_ON_PRIVATE_DESKTOP();
        vm::test::LoadedMainWindow main;
        QVERIFY(QTest::qWaitForWindowExposed(&main.frame(), kWaitMs));
        QVERIFY(QTest::qWaitFor([&] { return activeWindow() == xid(&main.frame()); }, kWaitMs));
        ActiveDocument()->cdm1->SetText(QStringLiteral("<a><b>x</b></a>"));
        vm::setDialogs(nullptr);
        bool answered = false;
        QTimer answer;
        answer.setInterval(50);
        connect(&answer, &QTimer::timeout, this, [&] {
            QWidget* question = QApplication::activeModalWidget();
            if (!question || activeWindow() != xid(question))
                return;
            answer.stop();
            answered = pressKeys({QStringLiteral("Escape")});   // Cancel: the tree is read unsaved
        });
        answer.start();
        main.frame().action(QStringLiteral("mnuXml3"))->trigger();
        QVERIFY(answered);
        QPointer<QWidget> tree = vm::proofing::frmXmlGrana::instance();
        QVERIFY(tree && tree->isVisible());
        QVERIFY2(staysInFrontWithTheKeyboard(tree, &main.frame()),
                 qPrintable(QString::number(activeWindow(), 16) + " active; " + orderText({&main.frame(), tree})));
        delete tree.data();
    }
};

QTEST_MAIN(WindowStackingTest)
#include "window_stacking.moc"

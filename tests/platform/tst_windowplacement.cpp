// Every window opens inside the available area of a 1600x1000 screen, whatever position it
// was given or the platform would give it.
#include "platform/windows/windowrules.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>
#include <QWindow>

#include <memory>

class TestWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1600, 1000));
        vm::installWindowRules();
    }

    void opensInsideTheScreen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("asked");   // a null position: none given
        QTest::newRow("tool window centred on an owner at the bottom right") << "tool" << QRect(0, 0, 620, 520);
        QTest::newRow("tool window restored off the bottom right") << "tool" << QRect(980, 495, 620, 520);
        QTest::newRow("owned main window restored off the right") << "main" << QRect(1500, 300, 760, 560);
        QTest::newRow("window restored above and left") << "tool" << QRect(-300, -200, 620, 520);
        QTest::newRow("dialog restored off the bottom") << "dialog" << QRect(400, 900, 400, 300);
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
        std::unique_ptr<QWidget> window;
        if (kind == "dialog")
            window = std::make_unique<QDialog>(&owner);
        else if (kind == "main")
            window = std::make_unique<QMainWindow>(&owner, Qt::Window);
        else
            window = std::make_unique<QWidget>(&owner, Qt::Tool);
        window->setMinimumSize(200, 150);
        window->resize(asked.size());
        if (!asked.topLeft().isNull())
            window->move(asked.topLeft());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), vm::test::kLongWaitMs));
        const QRect available = window->screen()->availableGeometry();
        QVERIFY2(available.contains(window->frameGeometry()),
                     qPrintable(QStringLiteral("%1,%2 %3x%4").arg(window->frameGeometry().x()).arg(window->frameGeometry().y())
                                    .arg(window->frameGeometry().width()).arg(window->frameGeometry().height())));
        // Only what had to change: a window that fits keeps its size.
        if (asked.width() <= 1600 && asked.height() <= 1000)
            QCOMPARE(window->size(), asked.size());
    }
};

// The offscreen platform with one screen of the size the windows are checked against.
int main(int argc, char** argv)
{
    QTemporaryFile screens;
    if (!screens.open())
        return 1;
    screens.write(R"({"screens": [{"name": "main", "x": 0, "y": 0, "width": 1600, "height": 1000,
                      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TestWindowPlacement test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowplacement.moc"

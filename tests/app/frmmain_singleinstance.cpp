// One running program per user: the lock, the hand-over of a second start's file.
#include "app/frmmain.h"
#include "app/startup.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "platform/registrystore.h"
#include "platform/singleinstance.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QDir>
#include <QHostInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void handOver_data();
    void handOver();
    void staleLockFromDeadProcess();
    void oneOfTwoStartsWins();
    void secondStartWithFileOpensIt();
    void secondStartWithoutFileExitsWithOne();

private:
    static QString uniqueKey() { return "vm-test-" + QString::number(QCoreApplication::applicationPid()) + "-" + QString::number(++s_count); }
    static int s_count;
    int runProgram(const QStringList& arguments, const QProcessEnvironment& env);
};

int SingleInstanceTest::s_count = 0;

void SingleInstanceTest::handOver_data()
{
    QTest::addColumn<bool>("primaryTakes");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("primary takes the file") << true << true;
    QTest::newRow("busy primary refuses") << false << false;
}

void SingleInstanceTest::handOver()
{
    QFETCH(bool, primaryTakes);
    const QString key = uniqueKey();
    SingleInstance primary(key);
    QVERIFY(primary.tryBecomePrimary());
    QString received;
    primary.openRequested = [&](const QString& path) {
        received = path;
        return primaryTakes;
    };
    SingleInstance secondary(key);
    QVERIFY(!secondary.tryBecomePrimary());
    // The primary answers from the event loop: run the secondary's blocking call on a thread.
    bool result = !primaryTakes;
    const QString path = "/tmp/with blank/\"quoted\"\nline.html";
    QThread* thread = QThread::create([&] {
        SingleInstance client(key);
        result = client.handOver(path, 3000);
    });
    thread->start();
    QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 5000);
    delete thread;
    QCOMPARE(received, path);
    QTEST(result, "accepted");
}

void SingleInstanceTest::staleLockFromDeadProcess()
{
    const QString key = uniqueKey();
    QFile lock(QDir(QDir::tempPath()).filePath(key + ".lock"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // A process id no process has, on this host.
    lock.write("2147483000\nvelmorane\n" + QHostInfo::localHostName().toUtf8() + "\n");
    lock.close();
    SingleInstance primary(key);
    QVERIFY(primary.tryBecomePrimary());
    // Nobody listens for a secondary that finds no primary: it gives up in time.
    QFile::remove(lock.fileName());
}

void SingleInstanceTest::oneOfTwoStartsWins()
{
    const QString key = uniqueKey();
    SingleInstance a(key), b(key);
    const bool first = a.tryBecomePrimary();
    const bool second = b.tryBecomePrimary();
    QVERIFY(first != second);
    SingleInstance c(uniqueKey());
    QVERIFY(c.tryBecomePrimary());
    SingleInstance lonely(uniqueKey());
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!lonely.handOver("/x", 300));
    QVERIFY(timer.elapsed() < 2000);
}

int SingleInstanceTest::runProgram(const QStringList& arguments, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(VM_PROGRAM, arguments);
    if (!process.waitForStarted(10000))
        return -100;
    QDeadlineTimer deadline(20000);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(20);
    if (process.state() != QProcess::NotRunning)
        return -300;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -200;
}

void SingleInstanceTest::secondStartWithFileOpensIt()
{
    vm::test::TestHome home;
    vm::RegistryStore::setInstance(nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath("handed over.html");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<p>handed</p>\n");
    f.close();

    frmMain frame;
    vm::app::loadMainWindow(frame, QString());
    SingleInstance primary;
    QVERIFY(primary.tryBecomePrimary());
    primary.openRequested = [&frame](const QString& p) { return frame.openHandedOverFile(p); };

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELMORANE_HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QCOMPARE(runProgram({path}, env), 0);
    bool found = false;
    for (DocumentWindow* doc : frame.documentHost()->documentWindows())
        found = found || doc->Caption() == path;
    QVERIFY(found);
}

void SingleInstanceTest::secondStartWithoutFileExitsWithOne()
{
    vm::test::TestHome home;
    QTemporaryDir dir;
    SingleInstance primary;
    QVERIFY(primary.tryBecomePrimary());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELMORANE_HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VELMORANE_DIALOG_LOG", dir.filePath("dialogs.log"));
    QCOMPARE(runProgram({}, env), 1);
    QFile log(dir.filePath("dialogs.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll(), QByteArray("velmorane is already running.\n"));
}

QTEST_MAIN(SingleInstanceTest)
#include "frmmain_singleinstance.moc"

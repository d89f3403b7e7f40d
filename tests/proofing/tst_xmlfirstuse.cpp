// libxml2 met for the first time by several threads at once, as a program's first use of it.
// Each try is a fresh run of this program that does only that. The race shows in the checked
// build: a thread fails to read its document, or the leak checker ends the run with its own exit
// code (libxml2's global locks made twice, some lost), in about one run in seven.
#include "proofing/xml/xmlparse.h"
#include "support/childprocess.h"

#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace vm::proofing;

namespace {
const char* const kTryVariable = "VM_XML_FIRST_USE_TRY";

// The run's exit code: 0 when every thread read its document.
int manyThreadsParseFirst()
{
    constexpr int kThreads = 32;
    std::atomic<int> waiting = kThreads;
    std::atomic<int> wellFormed = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&] {
            for (--waiting; waiting > 0;)
                std::this_thread::yield();
            if (!parseXml("<a><b/></a>", QStringLiteral("first.xml"), false).failed)
                ++wellFormed;
        });
    for (std::thread& t : threads)
        t.join();
    return wellFormed == kThreads ? 0 : 1;
}
}

class XmlFirstUseTest : public QObject {
    Q_OBJECT
private slots:
    void manyThreadsMeetItFirst()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kTryVariable, "1");
        for (int run = 0; run < 40; ++run) {
            const vm::test::ChildRun child =
                vm::test::runChild(QCoreApplication::applicationFilePath(), {}, vm::test::kLongWaitMs, environment);
            QVERIFY2(child.ran(), qPrintable(child.failure));
            QVERIFY2(child.exitCode != 1, "a thread could not read its document");
            QVERIFY2(child.exitCode == 0, qPrintable(QString::fromLocal8Bit(child.err.right(2000))));
        }
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kTryVariable))
        return manyThreadsParseFirst();
    QCoreApplication app(argc, argv);
    XmlFirstUseTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_xmlfirstuse.moc"

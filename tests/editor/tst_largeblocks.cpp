// The program's large blocks (the editor's buffers of a large page) ask for huge pages.
#include "support/childprocess.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class LargeBlocksTest : public QObject {
    Q_OBJECT
private slots:
    void editorBuffersAskForHugePages();
};

namespace {
// Whether a mapping of the process is advised to take huge pages (VmFlags "hg").
bool hasHugePageAdvice(qint64 pid)
{
    QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!smaps.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : smaps.readAll().split('\n'))
        if (line.startsWith("VmFlags:") && line.split(' ').contains("hg"))
            return true;
    return false;
}
}

void LargeBlocksTest::editorBuffersAskForHugePages()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the checked build's allocator is the sanitizer's");
#endif
    if (!QFile::exists("/sys/kernel/mm/transparent_hugepage/enabled"))
        QSKIP("this kernel has no huge pages");
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // 4 MB of short lines: each of the editor's buffers is larger than a huge page.
    QFile page(home.filePath("page.html"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    const QByteArray line = "<p>line of a page large enough for huge pages</p>\n";
    for (int i = 0; i < (4 << 20) / line.size(); ++i)
        page.write(line);
    page.close();

    QProcess program;
    program.setProcessEnvironment(vm::test::programAloneIn(home.path()));
    program.start(QStringLiteral(VM_PROGRAM), {page.fileName()});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(hasHugePageAdvice(program.processId()), vm::test::kLongWaitMs);
    program.kill();
    program.waitForFinished();
}

QTEST_GUILESS_MAIN(LargeBlocksTest)
#include "tst_largeblocks.moc"

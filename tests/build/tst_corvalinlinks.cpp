#include "support/childprocess.h"

#include <QRegularExpression>
#include <QTest>

// The control library must load into any Qt program: it may need only Qt and the C/C++ runtime.
class TestCorvalinLinks : public QObject {
    Q_OBJECT

private slots:
    void needsOnlyQtAndTheRuntime()
    {
        const vm::test::ChildRun readelf = vm::test::runChild("readelf", {"-d", CORVALIN_FILE});
        QVERIFY2(readelf.ran(), qPrintable(readelf.failure));
        QCOMPARE(readelf.exitCode, 0);
        static const QRegularExpression needed(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
        static const QRegularExpression allowed(
            R"(^(libQt6(Core|Gui|Widgets)\.so\.6|libstdc\+\+\.so\.6|libgcc_s\.so\.1|libc\.so\.6|libm\.so\.6|ld-linux.*)$)");
        // A checked build links the sanitizer runtime into everything it builds.
        static const QRegularExpression sanitizerRuntime(R"(^lib(asan|ubsan|lsan|tsan)\.so\.\d+$)");
        QStringList libraries;
        for (auto it = needed.globalMatch(QString::fromUtf8(readelf.out)); it.hasNext();)
            libraries << it.next().captured(1);
        QVERIFY(libraries.contains("libQt6Core.so.6"));
        for (const QString& lib : libraries)
            QVERIFY2(allowed.match(lib).hasMatch() || (SANITIZED_BUILD && sanitizerRuntime.match(lib).hasMatch()),
                     qPrintable("unexpected dependency " + lib));
    }
};

QTEST_MAIN(TestCorvalinLinks)
#include "tst_corvalinlinks.moc"

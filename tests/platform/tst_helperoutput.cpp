#include "platform/system/helperoutput.h"
#include "support/testhome.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

class HelperOutputTest : public QObject {
    Q_OBJECT
private slots:
    // A helper started after the first home was removed writes its errors elsewhere and
    // builds nothing again where that home was.
    void nothingLeftWhereAHomeWas()
    {
        QString firstHome;
        {
            vm::test::TestHome home;
            firstHome = home.path();
            QProcess process;
            QVERIFY(vm::detachHelperOutput(process));
        }
        QVERIFY(!QFileInfo::exists(firstHome));
        vm::test::TestHome home;
        QProcess process;
        const auto errors = vm::detachHelperOutput(process);
        QVERIFY(errors);
        QVERIFY(!QFileInfo::exists(firstHome));
        QVERIFY2(errors->fileName().startsWith(QDir::tempPath()), qPrintable(errors->fileName()));
    }
};

QTEST_GUILESS_MAIN(HelperOutputTest)
#include "tst_helperoutput.moc"

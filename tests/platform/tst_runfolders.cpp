#include "platform/files/paths.h"
#include "platform/files/runfolders.h"
#include "support/testhome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestRunFolders : public QObject {
    Q_OBJECT
private slots:
    // The cache holds this run's folder, one of another live run, one a killed run left, and a
    // link in the folders' pattern: only the killed run's folder goes.
    void onlyFoldersOfDeadRunsGo()
    {
        vm::test::TestHome home;
        const QDir cache(vm::paths::cacheDir());
        const QString own = vm::paths::tempDir();
        QVERIFY(own.startsWith(cache.path()));
        QVERIFY(cache.mkpath("run-dead01/sub"));
        QFile left(cache.filePath("run-dead01/sub/Emailtmp.html"));
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.close();
        QVERIFY(cache.mkdir("run-live01"));
        QVERIFY(vm::runfolders::hold(cache.filePath("run-live01")));
        QTemporaryDir outside;
        QFile kept(outside.filePath("kept"));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.close();
        QVERIFY(QFile::link(outside.path(), cache.filePath("run-link01")));

        QCOMPARE(vm::runfolders::removeDead(cache.path()), 1);
        QVERIFY(!cache.exists("run-dead01"));
        QVERIFY(QFileInfo(own).isDir());
        QVERIFY(cache.exists("run-live01"));
        QVERIFY(QFileInfo(cache.filePath("run-link01")).isSymLink());
        QVERIFY(QFile::exists(outside.filePath("kept")));
    }
};

QTEST_GUILESS_MAIN(TestRunFolders)
#include "tst_runfolders.moc"

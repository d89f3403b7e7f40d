/*
 * Checks which title, start folder and root vm::BrowseForFolder hands to the folder dialog, and
 * how the dialog itself treats them. The request rows put ScriptedDialogs in the dialog's place,
 * so what they compare is the recorded request and the answer passed back. The later tests open
 * the real vm::FolderDialog, first directly and then through vm::dialogs(). The tests share one
 * small folder tree, built once in a temporary home by initTestCase, so a test that alters it has
 * to put it back.
 */
#include "platform/windows/folderdialog.h"
#include "support/scripteddialogs.h"
#include "utilities/browseforfolder.h"

#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using vm::test::ScriptedDialogs;

class TestBrowseForFolder : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QString home() const { return m_home.path(); }
    QString at(const QString& relative) const { return QDir(home()).filePath(relative); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Set before a test asks for a standard folder, so that the home and desktop rows end up
        // below the temporary folder and not in the account running the tests.
        qputenv("HOME", home().toUtf8());
        qputenv("XDG_CONFIG_HOME", at(".config").toUtf8());
        // Below web there is one visible folder, site, and one dot-folder. The real dialog test
        // relies on that when it waits for exactly one row.
        for (const char* dir : {"Documents", "Desktop", "web/site/css", "web/.git"})
            QVERIFY(QDir(home()).mkpath(dir));
        QFile file(at("web/site/index.htm"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    // What the dialog is asked for: start (the selected folder) and root (the top of the tree).
    void request_data()
    {
        QTest::addColumn<QVariant>("start");
        QTest::addColumn<QVariant>("root");
        QTest::addColumn<QString>("wantStart");
        // Both expected folders are written relative to the home, except that a wantRoot of "/"
        // means the file system root and is compared as it stands.
        QTest::addColumn<QString>("wantRoot");
        const QVariant none;
        QTest::newRow("nothing: desktop in the whole tree") << none << none << "Desktop" << "/";
        QTest::newRow("empty texts count as 0") << QVariant("") << QVariant("") << "Desktop" << "/";
        QTest::newRow("numeric text is a number") << QVariant("5") << none << "Documents" << "/";
        QTest::newRow("number") << QVariant(5) << QVariant(0) << "Documents" << "/";
        QTest::newRow("home by number") << QVariant(40) << none << "" << "/";
        QTest::newRow("unknown number is the desktop") << QVariant(77) << none << "Desktop" << "/";
        QTest::newRow("path as start and root") << QVariant(at("web/site")) << QVariant(at("web/site")) << "web/site"
                                                << "web/site";
        QTest::newRow("start below the root") << QVariant(at("web/site/css")) << QVariant(at("web")) << "web/site/css"
                                              << "web";
        // Neither gone nor deeper exists, so the start climbs two levels until it reaches
        // web/site.
        QTest::newRow("missing start: nearest ancestor") << QVariant(at("web/site/gone/deeper")) << none << "web/site"
                                                         << "/";
        QTest::newRow("file as start: its folder") << QVariant(at("web/site/index.htm")) << none << "web/site" << "/";
        QTest::newRow("start outside the root: the root") << QVariant(at("Documents")) << QVariant(at("web")) << "web"
                                                          << "web";
        QTest::newRow("missing root counts as 0") << QVariant(at("web")) << QVariant(at("nowhere")) << "web" << "/";
        QTest::newRow("file as root counts as 0") << QVariant(at("web")) << QVariant(at("web/site/index.htm")) << "web"
                                                  << "/";
        QTest::newRow("trailing slash") << QVariant(at("web/site/")) << none << "web/site" << "/";
    }
    void request()
    {
        QFETCH(QVariant, start);
        QFETCH(QVariant, root);
        QFETCH(QString, wantStart);
        QFETCH(QString, wantRoot);
        ScriptedDialogs dialogs;
        // The answer is web in each row, whatever was asked for, so the return value shows only
        // that the choice is passed on. How start and root were worked out is read from the
        // recorded request.
        dialogs.expectFolder(at("web"));
        QCOMPARE(vm::BrowseForFolder(nullptr, "Select folder", start, root), at("web"));
        QCOMPARE(dialogs.pending(), 0);
        const ScriptedDialogs::Request& r = dialogs.requests().at(0);
        QCOMPARE(r.title, QString("Select folder"));
        QCOMPARE(r.directory, QDir::cleanPath(at(wantStart)));
        QCOMPARE(r.root, wantRoot == "/" ? wantRoot : at(wantRoot));
    }

    void desktopFallsBackToHome()
    {
        QVERIFY(QDir(at("Desktop")).removeRecursively());
        ScriptedDialogs dialogs;
        // An empty folder is the scripted form of Cancel, and the function returns it as an empty
        // string.
        dialogs.expectFolder(QString());
        QCOMPARE(vm::BrowseForFolder(nullptr, "Select folder", 16), QString());
        QCOMPARE(dialogs.requests().at(0).directory, home());
        QVERIFY(QDir(home()).mkpath("Desktop"));
    }

    // The real dialog: the root is the top of the tree, the start is selected, dot-folders hidden.
    void realDialogShowsRootAndStart()
    {
        vm::FolderDialog dialog(nullptr, "Please locate the folder\nThe current directory is: x", at("web/site/css"),
                                at("web"));
        dialog.show();
        QCOMPARE(dialog.rootFolder(), at("web"));
        QCOMPARE(dialog.selectedFolder(), at("web/site/css"));
        auto* model = qobject_cast<QFileSystemModel*>(dialog.tree()->model());
        QVERIFY(model);
        const QModelIndex top = dialog.tree()->rootIndex();
        // QFileSystemModel loads folders in the background, so the row may not be there yet. The
        // retry runs the event loop until it arrives, and only then can row 0 be read.
        QTRY_COMPARE(model->rowCount(top), 1);
        QCOMPARE(model->fileName(model->index(0, 0, top)), QString("site"));
        QTRY_VERIFY(dialog.tree()->isExpanded(model->index(at("web/site"))));
    }

    void realServiceReturnsTheChoiceOrNothing_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void realServiceReturnsTheChoiceOrNothing()
    {
        QFETCH(bool, accept);
        // Has to be armed before the call, because folder() does not return until the dialog
        // closes. The timer then fires inside the dialog's own event loop, where the dialog is the
        // active modal widget.
        QTimer::singleShot(0, [accept] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            accept ? dialog->accept() : dialog->reject();
        });
        const QString got = vm::dialogs().folder(nullptr, "Select folder", at("web/site"), at("web"));
        QCOMPARE(got, accept ? at("web/site") : QString());
    }
};

QTEST_MAIN(TestBrowseForFolder)
#include "tst_browseforfolder.moc"

// The FTP window opens from the Tools menu and the HTML tool bar, one window for both, out of
// the FTP module; a module that will not load costs that window only.
#include "app/frmmain.h"
#include "app/ftpinstall.h"
#include "app/ftpmoduleloader.h"
#include "app/startup.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorglobals.h"
#include "loadedmainwindow.h"
#include "platform/store/registrystore.h"
#include "support/damagedlibrary.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"
#include "utilities/frmmultifind.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace vm::app;

namespace {
// Finds the FTP windows by class name at run time. inherits() compares the name with the object's
// class and its bases, so this test needs no header of a class that lives in the module.
// findChildren searches the whole tree under the frame, at any depth.
QList<QWidget*> ftpWindows(const frmMain& frame)
{
    QList<QWidget*> windows;
    for (QWidget* child : frame.findChildren<QWidget*>())
        if (child->inherits("vm::ftp::frmFTP2"))
            windows << child;
    return windows;
}
}

// Each test loads a main window first, then passes installFtpFrom the module path to use, and
// reaches the FTP window through the frame's own actions. The first two tests use the built
// module, the last one a path that cannot serve.
class FtpMainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void bothEntriesShowTheOneWindow()
    {
        vm::test::TestHome home;
        vm::RegistryStore::setInstance(nullptr);
        EditorGlobals::resetInstance();
        vm::test::ScriptedDialogs dialogs;
        // Declared after home and dialogs, so the frame is destroyed before them.
        auto frame = std::make_unique<frmMain>();
        frame->show();
        loadMainWindow(*frame, QString());
        installFtpFrom(*frame, {VM_FTP_MODULE});
        QVERIFY(frame->ActiveForm());
        QAction* item = frame->action("mnuTools1");
        QAction* button = frame->toolAction("FTP");
        QVERIFY(item && button);
        QVERIFY(item->isEnabled());
        QVERIFY(button->isEnabled());
        item->trigger();
        // Keeps the pointer from before the close, to compare with what the tool bar button brings
        // up.
        const auto windows = ftpWindows(*frame);
        QCOMPARE(windows.size(), 1);
        QVERIFY(windows.first()->isVisible());
        windows.first()->close();
        button->trigger();
        // Still one window, and the earlier pointer is visible again: close() only hid it and the
        // button showed the same object. The check relies on the window outliving close().
        QCOMPARE(ftpWindows(*frame).size(), 1);
        QVERIFY(windows.first()->isVisible());
        for (DocumentWindow* doc : frame->documentHost()->documentWindows())
            doc->setCloseConfirmed(true);
    }

    // The module's window opens files in the program's editor, and brings forward the one already open.
    void editFileOpensItInTheEditorOnce()
    {
        vm::test::LoadedMainWindow main;
        frmMain& frame = main.frame();
        // Written before the FTP window opens, because the test looks for its row in the local
        // list without any refresh.
        const QString path = QDir::home().filePath("page one.html");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<p>from the server</p>\n");
        file.close();
        installFtpFrom(frame, {VM_FTP_MODULE});
        frame.action("mnuTools1")->trigger();
        QCOMPARE(ftpWindows(frame).size(), 1);
        QWidget* ftp = ftpWindows(frame).first();
        auto* local = ftp->findChild<QTreeWidget*>("lvwLocal");
        auto* edit = ftp->findChild<QAction*>("mnuEdit");
        QVERIFY(local && edit);
        const auto rows = local->findItems("page one.html", Qt::MatchExactly);
        QCOMPARE(rows.size(), 1);
        local->setFocus();
        // Item views take mouse events on their viewport, and visualItemRect() is in viewport
        // coordinates. The click selects the row as a user would, before mnuEdit is checked.
        QTest::mouseClick(local->viewport(), Qt::LeftButton, {}, local->visualItemRect(rows.first()).center());
        QVERIFY(edit->isEnabled());
        // Counts editor windows by file, not by caption text, so another spelling of the same path
        // still matches. Each comparison adds 0 or 1: "Untitled" adds 0, the page adds 1.
        auto windowsOnFile = [&] {
            int n = 0;
            for (DocumentWindow* doc : frame.documentHost()->documentWindows())
                n += QFileInfo(doc->Caption()) == QFileInfo(path);
            return n;
        };
        edit->trigger();
        QCOMPARE(windowsOnFile(), 1);
        // A second window on the file would make the count 2.
        edit->trigger();
        QCOMPARE(windowsOnFile(), 1);
    }

    // The module column holds either a path used as it stands or a keyword that the test turns
    // into a file in its temporary folder. The reason is a part of the message expected for that
    // row.
    void aModuleThatWillNotLoadIsReported_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "/nonexistent folder/" + FtpModuleLoader::moduleFile()
                                 << FtpModuleLoader::moduleFile() + " is not in /nonexistent folder";
        QTest::newRow("not a library") << "text" << "Cannot load library";
        // A real library, so the system loader has no cause to refuse its format; it is just not
        // the FTP module.
        QTest::newRow("another library") << VM_CORVALIN << "is damaged or from another build: install it again";
        // A partial copy: the loader would map its segments past the end of the file.
        QTest::newRow("truncated") << "truncated" << "is truncated";
        // Of the right length: loaded, it would end the program in the loader or at its first call.
        QTest::newRow("zeroed dynamic section") << "zeroed dynamic" << "is damaged or from another build: install it again";
        QTest::newRow("zeroed page") << "zeroed page" << "is damaged or from another build: install it again";
        QTest::newRow("empty") << "empty" << "Cannot load library";
    }
    void aModuleThatWillNotLoadIsReported()
    {
        QFETCH(QString, module);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // Paths such as those of "missing" and "another library" match no branch and go through
        // unchanged.
        if (module == "text") {
            module = dir.filePath(FtpModuleLoader::moduleFile());
            QFile file(module);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a library\n");
        } else if (module.startsWith("zeroed")) {
            // Serves both zeroed rows; the keyword picks the kind of damage.
            const QString copy = dir.filePath(FtpModuleLoader::moduleFile());
            QVERIFY(vm::test::copyDamaged(VM_FTP_MODULE, copy, module == "zeroed page" ? vm::test::Damage::ZeroedPage
                                                                                        : vm::test::Damage::ZeroedDynamicSection));
            module = copy;
        } else if (module == "empty") {
            module = dir.filePath(FtpModuleLoader::moduleFile());
            // Opening for writing creates the file, and the temporary QFile closes it at the end
            // of the statement, leaving 0 bytes.
            QVERIFY(QFile(module).open(QIODevice::WriteOnly));
        } else if (module == "truncated") {
            module = dir.filePath(FtpModuleLoader::moduleFile());
            QVERIFY(QFile::copy(VM_FTP_MODULE, module));
            QFile file(module);
            // Keeps the first two thirds: 900 bytes would become 600.
            QVERIFY(file.resize(file.size() * 2 / 3));
        }
        // Declared after dir, so the window goes before the folder holding the module file is
        // removed.
        vm::test::LoadedMainWindow main;
        frmMain& frame = main.frame();
        installFtpFrom(frame, {module});
        // The part of the message shared by every row. It has the module's usual file name even
        // when the path given is that of another library.
        const QString named = "The FTP module " + FtpModuleLoader::moduleFile() + " could not be loaded";
        // Reported each time it is asked for; it stays on offer.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Queued before the trigger, since the message is answered while the action runs. A
            // pending count of 0 afterwards shows that it did appear.
            main.dialogs().expectMessage(vm::MsgAnswer::OK, named);
            frame.action("mnuTools1")->trigger();
            QCOMPARE(main.dialogs().pending(), 0);
            QVERIFY2(main.dialogs().messageTexts().last().contains(reason),
                     qPrintable(main.dialogs().messageTexts().last()));
            QVERIFY(ftpWindows(frame).isEmpty());
            QVERIFY(frame.action("mnuTools1")->isEnabled());
        }
        // The rest of the program goes on.
        frame.action("mnuFind3")->trigger();
        // Found by type, unlike the FTP window, as this class's header is included here.
        auto* find = frame.findChild<frmMultiFind*>();
        QVERIFY(find && find->isVisible());
        QVERIFY(frame.ActiveForm());
    }
};

// Runs all the tests in one process, one after the other, so process-wide state can pass from one
// to the next unless it is reset.
QTEST_MAIN(FtpMainWindowTest)
#include "ftp_mainwindow.moc"

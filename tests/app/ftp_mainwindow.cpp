// The FTP window opens from the Tools menu and the HTML tool bar, one window for both.
#include "app/frmmain.h"
#include "app/startup.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorglobals.h"
#include "ftp/forms/frmftp2.h"
#include "platform/registrystore.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QAction>
#include <QTest>

using namespace vm::app;

class FtpMainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void bothEntriesShowTheOneWindow()
    {
        vm::test::TestHome home;
        vm::RegistryStore::setInstance(nullptr);
        EditorGlobals::resetInstance();
        vm::test::ScriptedDialogs dialogs;
        auto frame = std::make_unique<frmMain>();
        frame->show();
        loadMainWindow(*frame, QString());
        QVERIFY(frame->ActiveForm());
        QAction* item = frame->action("mnuTools1");
        QAction* button = frame->toolAction("FTP");
        QVERIFY(item && button);
        QVERIFY(item->isEnabled());
        QVERIFY(button->isEnabled());
        item->trigger();
        const auto windows = frame->findChildren<vm::ftp::frmFTP2*>();
        QCOMPARE(windows.size(), 1);
        QVERIFY(windows.first()->isVisible());
        windows.first()->close();
        button->trigger();
        QCOMPARE(frame->findChildren<vm::ftp::frmFTP2*>().size(), 1);
        QVERIFY(windows.first()->isVisible());
        for (DocumentWindow* doc : frame->documentHost()->documentWindows())
            doc->setCloseConfirmed(true);
    }
};

QTEST_MAIN(FtpMainWindowTest)
#include "ftp_mainwindow.moc"

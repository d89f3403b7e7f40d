// The load of the main window: stored visibility settings, window 1, the command-line file.
#include "app/frmmain.h"
#include "app/startup.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/recentfiles.h"
#include "platform/files/savefile.h"
#include "platform/store/registrystore.h"
#include "settings/registrylayout.h"
#include "settings/regsettings.h"
#include "support/childprocess.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QSignalSpy>
#include <QStatusBar>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

class FrmMainStartupTest : public QObject {
    Q_OBJECT
private slots:
    void storedSettings_data();
    void storedSettings();
    void commandLineFile();
    void phpListsReadOnFirstUse();
    void temporaryOfAKilledSaveGoes();
};

void FrmMainStartupTest::storedSettings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored"); // "" for nothing stored
    QTest::addColumn<bool>("visible");
    QTest::newRow("status bar default") << "statusbar" << "" << true;
    QTest::newRow("status bar off") << "statusbar" << "False" << false;
    QTest::newRow("HTML bar off") << "bartool" << "False" << false;
    QTest::newRow("HTML bar garbage keeps it") << "bartool" << "maybe" << true;
    QTest::newRow("format bar off") << "barformat" << "False" << false;
    QTest::newRow("tag panel default") << "Qvik" << "" << false;
    QTest::newRow("tag panel on") << "Qvik" << "True" << true;
    QTest::newRow("tag panel garbage") << "Qvik" << "yes please" << false;
}

void FrmMainStartupTest::storedSettings()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    vm::test::TestHome home;
    vm::RegistryStore::setInstance(nullptr);
    if (!stored.isEmpty())
        QVERIFY(vm::SaveRegSetting(vm::reg::App, vm::reg::SectionData, name, stored));
    frmMain frame;
    frame.show();
    const QList<vm::app::StartupStep> steps = vm::app::loadMainWindow(frame, QString());
    QVERIFY(!steps.isEmpty());
    auto* formatBar = frame.findChild<QToolBar*>("Toolbar4");
    QVERIFY(formatBar);
    QWidget* widget = name == "statusbar"   ? static_cast<QWidget*>(frame.statusBar())
                    : name == "bartool"     ? static_cast<QWidget*>(frame.Toolbar2)
                    : name == "barformat"   ? static_cast<QWidget*>(formatBar)
                                            : frame.picBar;
    QTEST(widget->isVisible(), "visible");
    // The format bar keeps a row of its own.
    QVERIFY(frame.toolBarBreak(formatBar));
    if (name == "Qvik") {
        QTEST(frame.toolAction("BrziB")->isChecked(), "visible");
        // Read, never written back: an unusable value stays as stored, a missing one missing.
        QCOMPARE(vm::GetRegSetting(vm::reg::App, vm::reg::SectionData, name, "(none)").toString(),
                 stored.isEmpty() ? QString("(none)") : stored);
    }

    // Window 1 is "Untitled", clean, in slot 1.
    DocumentWindow* first = frame.ActiveForm();
    QVERIFY(first);
    QCOMPARE(first->Caption(), QString("Untitled"));
    QCOMPARE(first->slot(), 1);
    QVERIFY(!first->state().Dirty);
}

void FrmMainStartupTest::commandLineFile()
{
    vm::test::TestHome home;
    vm::RegistryStore::setInstance(nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath("start page.html");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<p>\n");
    f.close();
    frmMain frame;
    vm::app::loadMainWindow(frame, path);
    const QList<DocumentWindow*> docs = frame.documentHost()->documentWindows();
    QCOMPARE(docs.size(), 2);
    QCOMPARE(docs.at(0)->Caption(), QString("Untitled"));
    QCOMPARE(docs.at(1)->Caption(), path);
    QCOMPARE(frame.ActiveForm(), docs.at(1));
    // The command line leaves the recent list alone.
    QVERIFY(LoadRecentFiles().isEmpty());

    // A missing command-line file: a message, and window 1 alone.
    vm::test::ScriptedDialogs dialogs;
    dialogs.expectMessage(vm::MsgAnswer::OK, "File not found: " + dir.filePath("missing.html"));
    frmMain second;
    vm::app::loadMainWindow(second, dir.filePath("missing.html"));
    QCOMPARE(second.documentHost()->documentWindows().size(), 1);
    QCOMPARE(dialogs.pending(), 0);
}

// Start-up does not read the PHP lists: the tag panel or a completion list reads them when it
// first needs them, once.
void FrmMainStartupTest::phpListsReadOnFirstUse()
{
    vm::test::TestHome home;
    vm::RegistryStore::setInstance(nullptr);
    frmMain frame;
    QList<QSignalSpy*> reads;
    for (QStringListModel* model : frame.findChildren<QStringListModel*>(Qt::FindDirectChildrenOnly))
        reads << new QSignalSpy(model, &QAbstractItemModel::modelReset);
    QCOMPARE(reads.size(), 2);
    vm::app::loadMainWindow(frame, QString());
    for (QSignalSpy* spy : reads)
        QCOMPARE(spy->count(), 0);
    QVERIFY(frame.phpFunctions() && frame.phpSignatures());
    frame.phpFunctions();
    for (QSignalSpy* spy : reads)
        QCOMPARE(spy->count(), 1);
    qDeleteAll(reads);
}

// A run killed while it wrote a page's new text beside it left a hidden temporary there: the
// next start removes it, and the page keeps its old text.
void FrmMainStartupTest::temporaryOfAKilledSaveGoes()
{
    vm::test::TestHome home;
    vm::RegistryStore::setInstance(nullptr);
    QTemporaryDir dir;
    const QString page = dir.filePath("page.html");
    QVERIFY(vm::savefile::write(page, "old", std::nullopt, nullptr));
    // Killed part way into the new text.
    const QByteArray text(1 << 20, 'n');
    QVERIFY(vm::test::cutOffByFileSize([&] { vm::savefile::write(page, text, std::nullopt, nullptr); }, 4096));
    const auto hidden = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".page.html.velmorane-"); };
    QCOMPARE(hidden().size(), 1);
    frmMain frame;
    vm::app::loadMainWindow(frame, QString());
    QCOMPARE(hidden(), QStringList());
    QFile file(page);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old"));
}

QTEST_MAIN(FrmMainStartupTest)
#include "frmmain_startup.moc"

// Preview in browsers and the programs list they come from.
#include "app/frmaddbrows.h"
#include "app/frmaeditb.h"
#include "app/menuskin.h"
#include "app/preview.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/recentfiles.h"
#include "editor/editorcontrol.h"
#include "platform/files/paths.h"
#include "platform/store/registrystore.h"
#include "settings/programslist.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace vm::app;
using Answers = QList<vm::MsgAnswer>;

// Runs the preview command, the Preview In menu and the programs list dialogs against real
// document windows, with scripted dialog answers in place of a user. Slots ending in _data supply
// the rows that QFETCH reads in the slot of the same base name. Around each row or test, init()
// builds a fresh home, MDI area and document host, and cleanup() takes them down; m_dir and
// m_runHome outlast them. Launches are seen through a recorder script that appends its arguments
// to a log, which recorded() reads back.
class PreviewTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void preview_data();
    void preview();
    void programThatCannotStart_data();
    void programThatCannotStart();
    void previewInMenu_data();
    void previewInMenu();
    void editMovesEntryToTheEnd();
    void removingTheLastEntryLeavesNoKey();
    void ampersandsAreWarnedAndStripped();
    void nameAndLocationRequired();
    void failedStoreIsShownAndReloaded();

private:
    // A launcher that writes each argument on its own line to `log`.
    QString makeRecorder(const QString& name, const QString& log);
    // Lines of the log so far; a log that does not exist yet counts as no launch.
    QStringList recorded(const QString& log) const;
    // Runs `fill` on the modal Add Program dialog once it shows, then presses OK.
    void onAddDialog(std::function<void(frmAddBrows*)> fill);

    // Holds the program's temporary folder, which is made once per run: made inside a
    // per-test home, the preview copy would make it again after that home is gone, and
    // nothing would remove it.
    std::unique_ptr<vm::test::TestHome> m_runHome;
    // Replaced before each test, so a stored programs list does not carry over to the next one.
    std::unique_ptr<vm::test::TestHome> m_home;
    std::unique_ptr<QMdiArea> m_area;
    // Built on the raw pointer of m_area and declared after it, so it is also destroyed before it.
    std::unique_ptr<DocumentHost> m_host;
    // Lives as long as the test object, so files written by one row are still there in the next.
    QTemporaryDir m_dir;
};

// Returns the script's path, or an empty string when it cannot be written. The log path goes
// between single quotes in the shell text, so it must not contain an apostrophe itself.
QString PreviewTest::makeRecorder(const QString& name, const QString& log)
{
    const QString path = m_dir.filePath(name);
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    // Quoting "$@" keeps a path with spaces as one argument and thus one log line. The >> appends,
    // so a second launch would show up as an extra line instead of replacing the first.
    script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '%1'\n").arg(log).toUtf8());
    // Closing writes out the buffered text before the script can be run.
    script.close();
    // A newly created file has no execute bit, and the script is started directly as a program.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

QStringList PreviewTest::recorded(const QString& log) const
{
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The final line end would otherwise give an empty last entry and break the comparison with a
    // one-element list.
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void PreviewTest::initTestCase()
{
    m_runHome = std::make_unique<vm::test::TestHome>();
    QVERIFY(!vm::paths::tempDir().isEmpty());
}

void PreviewTest::cleanupTestCase()
{
    m_runHome.reset();
}

// Runs before each data row too, so every row of preview() starts without documents left by the
// row before.
void PreviewTest::init()
{
    m_home = std::make_unique<vm::test::TestHome>();
    vm::RegistryStore::setInstance(nullptr);
    m_area = std::make_unique<QMdiArea>();
    m_host = std::make_unique<DocumentHost>(m_area.get(), m_area.get());
    QVERIFY(m_dir.isValid());
}

void PreviewTest::cleanup()
{
    // The environment belongs to the whole process, so the recorder set by preview() would stay in
    // force for later tests.
    qunsetenv("VELMORANE_OPENER");
    // The host holds pointers to the area and has to go first; the home goes after both.
    m_host.reset();
    m_area.reset();
    m_home.reset();
    // One test puts a failing writer on the store instance, which must not reach the tests that
    // follow.
    vm::RegistryStore::setInstance(nullptr);
}

// Each row fixes the document's state, the user's answers and the menu item, then what is launched
// and what the file holds afterwards.
void PreviewTest::preview_data()
{
    QTest::addColumn<QString>("document");  // untitled, dirty, clean
    QTest::addColumn<Answers>("answers");    // to the save questions, in order
    QTest::addColumn<QString>("saveAs");     // the Save As answer ("" cancels, "-" not asked)
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("launched");   // "file", "copy", "nothing"
    QTest::addColumn<QString>("onDisk");     // the saved file's text afterwards

    using A = vm::MsgAnswer;
    QTest::newRow("untitled, Cancel") << "untitled" << Answers{A::Cancel} << "-" << 0 << "nothing" << "";
    // The space, quotes and accented letter check that the path reaches the program unchanged as a
    // single argument.
    QTest::newRow("untitled, saved, program")
        << "untitled" << Answers{A::OK} << "a b \"q\" é.html" << 1 << "file" << "new text";
    // Save is accepted but Save As is cancelled, so a second question follows. Declining that one
    // still previews, from a copy of the text.
    QTest::newRow("untitled, Save As cancelled, browser")
        << "untitled" << Answers{A::OK, A::Cancel} << "" << 0 << "copy" << "";
    // Accepting the second question opens Save As again; cancelling it once more also ends in a
    // copy.
    QTest::newRow("untitled, Save As cancelled, program")
        << "untitled" << Answers{A::OK, A::OK} << "" << 1 << "copy" << "";
    // Declining to save a file that already exists on disk previews it as it stands there, with
    // the old text.
    QTest::newRow("dirty, not saved, browser") << "dirty" << Answers{A::Cancel} << "-" << 0 << "file" << "old text";
    QTest::newRow("dirty, saved, program") << "dirty" << Answers{A::OK} << "-" << 1 << "file" << "new text";
    QTest::newRow("clean, browser") << "clean" << Answers{} << "-" << 0 << "file" << "old text";
    // Any launch would be recorded, since a working program is passed here as well; item 2 must
    // start nothing.
    QTest::newRow("clean, other item") << "clean" << Answers{} << "-" << 2 << "nothing" << "old text";
}

void PreviewTest::preview()
{
    QFETCH(QString, document);
    QFETCH(Answers, answers);
    QFETCH(QString, saveAs);
    QFETCH(int, item);
    QFETCH(QString, launched);
    QFETCH(QString, onDisk);

    const QString log = m_dir.filePath(QStringLiteral("launches.log"));
    // The log sits in the shared folder and is only ever appended to, so lines from an earlier row
    // would be counted as launches of this one.
    QFile::remove(log);
    const QString recorder = makeRecorder(QStringLiteral("recorder"), log);
    // The same recorder serves as the opener and, further down, as the chosen program, so both
    // routes end in one log.
    qputenv("VELMORANE_OPENER", recorder.toUtf8());

    // Rows that never get a name from Save As use "page 1.html"; the others use the name given
    // there.
    QString file = m_dir.filePath(saveAs == u"-" || saveAs.isEmpty() ? QStringLiteral("page 1.html") : saveAs);
    DocumentWindow* doc = nullptr;
    if (document == u"untitled") {
        doc = NewDocumentWindow();
        doc->cdm1->SetText(QStringLiteral("new text"));
    } else {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old text");
        f.close();
        doc = OpenFileInNewDocument(file);
        QVERIFY(doc);
        // Replacing the text after opening leaves "old text" on disk and "new text" in the editor,
        // which lets the checks tell the two apart.
        if (document == u"dirty")
            doc->cdm1->SetText(QStringLiteral("new text"));
    }
    QVERIFY(doc);

    vm::test::ScriptedDialogs dialogs;
    // Queues the dialogs in the order they must appear. For an untitled page with answers OK, OK
    // and an empty saveAs, that is "save current document", a cancelled Save As, "save changes",
    // and another cancelled Save As.
    for (int i = 0; i < answers.size(); ++i) {
        const bool first = i == 0 && document == u"untitled";
        dialogs.expectMessage(answers[i], first ? QStringLiteral("save current document") : QStringLiteral("save changes"));
        if (first && answers[i] == vm::MsgAnswer::OK)
            dialogs.expectSaveFile(saveAs.isEmpty() ? QString() : file);
        if (!first && answers[i] == vm::MsgAnswer::OK && document == u"untitled")
            dialogs.expectSaveFile(QString());
    }
    mnuPBrows(item, recorder, nullptr);
    // Nothing may be left over: a question that was expected but not asked fails here.
    QCOMPARE(dialogs.pending(), 0);
    for (const auto& request : dialogs.requests())
        if (request.kind == vm::test::ScriptedDialogs::Kind::Message)
            QCOMPARE(request.title, QStringLiteral("Preview in Browser"));

    // The path the recorder should have received; an empty one means that no launch is expected.
    const QString expected = launched == u"file" ? file : launched == u"copy" ? previewCopyPath(doc->slot()) : QString();
    if (expected.isEmpty()) {
        // The recorder is a separate process, and a launch that must not happen cannot be polled
        // for, so it gets a moment to show itself.
        QTest::qWait(100);
        QCOMPARE(recorded(log), QStringList());
    } else {
        // Polls, because the recorder may still be writing when the command returns. The
        // one-element list also rules out a second launch.
        QTRY_COMPARE(recorded(log), QStringList{expected});
    }
    // The copy must hold the editor's unsaved text.
    if (launched == u"copy") {
        QFile copy(expected);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("new text"));
    }
    if (!onDisk.isEmpty()) {
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(saved.readAll()), onDisk);
    }
}

// Each row names a program that fails for a different reason, and a part of the message that must
// say so.
void PreviewTest::programThatCannotStart_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "/nonexistent/browser" << "was not found";
    QTest::newRow("not on the search path") << "no-such-browser-here" << "not found on the search path";
    QTest::newRow("not executable") << "<plain file>" << "is not a program";
}

void PreviewTest::programThatCannotStart()
{
    QFETCH(QString, program);
    QFETCH(QString, reason);
    // The marker stands for a file that can only be made at run time: it exists, but has no
    // execute permission.
    if (program == u"<plain file>") {
        program = m_dir.filePath(QStringLiteral("plain"));
        QFile f(program);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // An unchanged page that is already on disk raises no save question, so the failure message is
    // the first dialog.
    const QString page = m_dir.filePath(QStringLiteral("page.html"));
    QFile f(page);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(OpenFileInNewDocument(page));
    vm::test::ScriptedDialogs dialogs;
    dialogs.expectMessage(vm::MsgAnswer::OK, reason);
    mnuPBrows(1, program, nullptr);
    QCOMPARE(dialogs.pending(), 0);
    QCOMPARE(dialogs.requests().at(0).icon, vm::MsgIcon::Critical);
    QCOMPARE(dialogs.requests().at(0).title, QStringLiteral("Preview in Browser"));
}

void PreviewTest::previewInMenu_data()
{
    QTest::addColumn<int>("programs");
    QTest::newRow("none") << 0;
    QTest::newRow("two") << 2;
}

// Builds the menu from a stored list and triggers its entries, with callbacks that only record
// what they are given.
void PreviewTest::previewInMenu()
{
    QFETCH(int, programs);
    QStringList names, paths;
    for (int i = 0; i < programs; ++i) {
        names << QStringLiteral("Browser %1").arg(i + 1);
        paths << QStringLiteral("/opt/browser%1/run").arg(i + 1);
    }
    QVERIFY(vm::SaveProgramsList(names, paths));

    QList<std::pair<int, QString>> previews;
    int edits = 0;
    PreviewInActions actions;
    actions.editList = [&] { ++edits; };
    actions.preview = [&](int item, const QString& path) { previews.append({item, path}); };
    QMenu menu;
    buildPreviewInMenu(&menu, actions);
    const QList<QAction*> items = menu.actions();
    QCOMPARE(items.size(), 3 + programs);
    QStringList keys;
    for (QAction* a : items)
        keys << a->objectName();
    // The separator has no object name, hence the empty string. With two programs the keys go on
    // with progProgs0 and progProgs1.
    QStringList expectedKeys{"progList", "", "progDefault"};
    for (int k = 0; k < programs; ++k)
        expectedKeys << QStringLiteral("progProgs%1").arg(k);
    QCOMPARE(keys, expectedKeys);
    QCOMPARE(items[0]->text(), QStringLiteral("&Edit Programs List..."));
    QVERIFY(items[1]->isSeparator());
    QCOMPARE(items[2]->text(), QStringLiteral("&Default Browser...\tF12"));
    QVERIFY(!items[2]->icon().isNull());
    items[0]->trigger();
    items[2]->trigger();
    QCOMPARE(edits, 1);
    if (programs == 2) {
        // Three fixed entries come first, so index 4 is the second program.
        QCOMPARE(items[4]->text(), QStringLiteral("Browser 2"));
        QVERIFY(items[4]->icon().isNull());
        items[4]->trigger();
    }
    // The default browser reports item 0 and no path, while "Browser 2" reports 1 and its stored
    // path.
    QCOMPARE(previews.first(), std::make_pair(0, QString()));
    if (programs == 2)
        QCOMPARE(previews.last(), std::make_pair(1, QStringLiteral("/opt/browser2/run")));
}

// Call this before the click that opens the dialog. That click blocks in the modal event loop, and
// the zero timer fires inside that loop.
void PreviewTest::onAddDialog(std::function<void(frmAddBrows*)> fill)
{
    QTimer::singleShot(0, this, [fill] {
        auto* dialog = qobject_cast<frmAddBrows*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        fill(dialog);
        // The callback may have closed the dialog itself, as nameAndLocationRequired() does with
        // Cancel; then OK must not be pressed.
        if (dialog->isVisible())
            dialog->cmdOK->click();
    });
}

// Editing the middle one of A, B, C stores A, C, B, and both the names and the locations shown
// must follow that order.
void PreviewTest::editMovesEntryToTheEnd()
{
    QVERIFY(vm::SaveProgramsList({"A", "B", "C"}, {"/a", "/b", "/c"}));
    frmAEditB list;
    QCOMPARE(list.List1->count(), 3);
    QVERIFY(list.cmdEd->isEnabled());
    list.List1->setCurrentRow(1);
    onAddDialog([](frmAddBrows* d) {
        QCOMPARE(d->txtName->text(), QStringLiteral("B"));
        QCOMPARE(d->txtLoc->text(), QStringLiteral("/b"));
        // The blanks around the path have to be gone from what is stored.
        d->txtLoc->setText(QStringLiteral("  /usr/bin/b2  "));
    });
    list.cmdEd->click();
    const QList<ProgramEntry> stored = LoadProgramsList();
    QCOMPARE(stored, (QList<ProgramEntry>{{"A", "/a"}, {"C", "/c"}, {"B", "/usr/bin/b2"}}));
    QCOMPARE(list.List1->count(), 3);
    QCOMPARE(list.List1->item(2)->text(), QStringLiteral("B"));
    QCOMPARE(list.List2(), (QStringList{"/a", "/c", "/usr/bin/b2"}));
}

// The test selects no row. A click on a disabled button does nothing, so this also needs Remove to
// be enabled as soon as a filled list opens.
void PreviewTest::removingTheLastEntryLeavesNoKey()
{
    QVERIFY(vm::SaveProgramsList({"A"}, {"/a"}));
    frmAEditB list;
    list.cmdRm->click();
    QCOMPARE(list.List1->count(), 0);
    QVERIFY(!list.cmdRm->isEnabled());
    QVERIFY(!list.cmdEd->isEnabled());
    // Removing the last entry has to delete the key itself, not leave an empty one behind.
    QVERIFY(!vm::RegistryStore::instance().keyExists(vm::HKEY_CURRENT_USER, QStringLiteral("Software\\Tessaro\\Progs")));
}

void PreviewTest::ampersandsAreWarnedAndStripped()
{
    frmAEditB list;
    vm::test::ScriptedDialogs dialogs;
    // One warning for each of the two ampersands in "a&b&".
    dialogs.expectMessage(vm::MsgAnswer::OK, QStringLiteral("The & is an invalid character."));
    dialogs.expectMessage(vm::MsgAnswer::OK, QStringLiteral("The & is an invalid character."));
    onAddDialog([](frmAddBrows* d) {
        // Typed key by key, so each ampersand is handled as it arrives; "ab" is what remains.
        QTest::keyClicks(d->txtName, QStringLiteral("a&b&"));
        d->txtLoc->setText(QStringLiteral("/usr/bin/ab"));
    });
    list.cmdAdd->click();
    QCOMPARE(dialogs.pending(), 0);
    QCOMPARE(LoadProgramsList(), (QList<ProgramEntry>{{"ab", "/usr/bin/ab"}}));
    // The first entry: Edit and Remove wait for a click on it.
    QCOMPARE(list.List1->count(), 1);
    QVERIFY(!list.cmdEd->isEnabled());
    QVERIFY(!list.cmdRm->isEnabled());
    // The mouse click needs a shown, laid-out list, because its position comes from the item's
    // visual rectangle in the viewport.
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QTest::mouseClick(list.List1->viewport(), Qt::LeftButton, {},
                      list.List1->visualItemRect(list.List1->item(0)).center());
    QVERIFY(list.cmdEd->isEnabled());
    QVERIFY(list.cmdRm->isEnabled());
}

// Two refused attempts in one dialog, each of which must leave it open, and then Cancel, after
// which nothing may be stored.
void PreviewTest::nameAndLocationRequired()
{
    frmAEditB list;
    vm::test::ScriptedDialogs dialogs;
    dialogs.expectMessage(vm::MsgAnswer::OK, QStringLiteral("Program name required."));
    dialogs.expectMessage(vm::MsgAnswer::OK, QStringLiteral("Program location required."));
    onAddDialog([](frmAddBrows* d) {
        d->txtLoc->setText(QStringLiteral("/usr/bin/x"));
        d->cmdOK->click();
        QVERIFY(d->isVisible());
        d->txtName->setText(QStringLiteral("X"));
        // A location of blanks only counts as missing.
        d->txtLoc->setText(QStringLiteral("   "));
        d->cmdOK->click();
        QVERIFY(d->isVisible());
        d->cmdCancel->click();
    });
    list.cmdAdd->click();
    QCOMPARE(dialogs.pending(), 0);
    QCOMPARE(LoadProgramsList(), QList<ProgramEntry>());
}

void PreviewTest::failedStoreIsShownAndReloaded()
{
    QVERIFY(vm::SaveProgramsList({"A", "B"}, {"/a", "/b"}));
    frmAEditB list;
    // Installed after the two entries are saved, so only the removal below meets the failure. The
    // text put in *error is what the user must see.
    vm::RegistryStore::instance().setWriter([](const QString&, const QByteArray&, QString* error) {
        *error = QStringLiteral("No space left on device");
        return false;
    });
    vm::test::ScriptedDialogs dialogs;
    dialogs.expectMessage(vm::MsgAnswer::OK, QStringLiteral("No space left on device"));
    list.List1->setCurrentRow(0);
    list.cmdRm->click();
    QCOMPARE(dialogs.pending(), 0);
    QCOMPARE(dialogs.requests().size(), 1);
    QStringList shown;
    for (int i = 0; i < list.List1->count(); ++i)
        shown << list.List1->item(i)->text();
    QStringList stored;
    // Reads the list back through the store, so the test requires the dialog to agree with what is
    // stored after the failed removal.
    for (const ProgramEntry& e : LoadProgramsList())
        stored << e.name;
    QCOMPARE(shown, stored);
}

// Supplies main() with a QApplication, which the widgets need. The .moc include belongs to it,
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(PreviewTest)
#include "mainwindow_preview.moc"

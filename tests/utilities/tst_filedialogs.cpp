/*
 * Drives the multi-file find and replace window, its filter dialog, the directory listing window
 * and the replace run, then checks the files, lists, messages and stored settings they leave
 * behind. Answers for dialogs are queued before the click or call that raises them, and a pending
 * count of zero at the end shows they were all used. Searches and replacements go on after the
 * starting call returns, so the tests poll until the form reports that it is idle. The test
 * functions share one temporary folder and keep apart by working in differently named subfolders.
 * The file tool hooks are global, so they are reset before and after a test.
 */
#include "platform/store/registrystore.h"
#include "settings/registrylayout.h"
#include "settings/regsettings.h"
#include "support/ownprocess.h"
#include "support/childprocess.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"
#include "support/threadlimit.h"
#include "utilities/filetoolhooks.h"
#include "utilities/fileruns.h"
#include "utilities/frmlistdir.h"
#include "utilities/frmmultifind.h"
#include "utilities/frmsetfilt.h"
#include "utilities/replacefilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <unistd.h>

using vm::test::ScriptedDialogs;

namespace {

// Creates missing parent folders and replaces what the file held. True means the open worked and
// the whole array was accepted; a failed mkpath needs no check of its own, since the open then
// fails too.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A missing or unreadable file gives the same empty array as an empty one, so comparing with
// non-empty bytes also proves that the file is there.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Texts from top to bottom, so a comparison checks order and count as well as content.
QStringList rows(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The same for a model, from its first column. Rows there must have an item set, since item()
// gives null for one that has none.
QStringList rows(const QStandardItemModel* model)
{
    QStringList texts;
    for (int i = 0; i < model->rowCount(); ++i)
        texts << model->item(i)->text();
    return texts;
}

}

class TestFileDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<vm::test::TestHome> m_home;
    // Lives as long as the test object and is not emptied between tests or data rows: a file
    // written by one row is still there for the next.
    QTemporaryDir m_dir;
    // Paths received through the openFile hook since the last init(), in the order they came.
    QStringList m_opened;

    QString at(const QString& relative) const { return m_dir.filePath(relative); }

private slots:
    // Qt Test runs this before a test function and again before each of its data rows, so a
    // setting or hook from one row does not have to be undone by the next.
    void init()
    {
        m_home = std::make_unique<vm::test::TestHome>();
        m_opened.clear();
        // Assigning an empty value drops the hooks as a whole; a test then sets just the ones it
        // needs on top of openFile.
        vm::fileToolHooks() = {};
        vm::fileToolHooks().openFile = [this](const QString& path) { m_opened << path; };
    }
    void cleanup()
    {
        // Hooks set by a test may capture its local variables by reference, such as reloaded or
        // document. Those are gone by now, so the hooks must not outlive the test.
        vm::fileToolHooks() = {};
        m_home.reset();
    }

    void findStatusHistoryAndReopen()
    {
        QVERIFY(writeBytes(at("find/web/a.htm"), "the Needle"));
        QVERIFY(writeBytes(at("find/b.htm"), "nothing"));
        QVERIFY(writeBytes(at("find/c.htm"), "needle too"));
        QVERIFY(writeBytes(at("other/c.htm"), "x"));
        ScriptedDialogs dialogs;
        frmMultiFind form;
        form.show();
        // click() runs the connected slot before it returns, so the folder answer has to be queued
        // first.
        dialogs.expectFolder(at("find"));
        form.cmBrowse->click();
        QCOMPARE(form.txLoc->text(), at("find"));
        // The list shows the chosen folder's own files; web/a.htm is missing from it even though
        // the search below finds it.
        QCOMPARE(rows(form.Fil), (QStringList{"b.htm", "c.htm"}));

        // With no search text the form answers in the status bar and starts nothing.
        form.find();
        QCOMPARE(form.SB->currentMessage(), QString("Enter Search String"));
        form.chSub->setChecked(true);
        form.txFindFiles->setCurrentText("needle");
        QTest::keyClick(form.txFindFiles->lineEdit(), Qt::Key_Return);
        // QTRY macros keep the event loop turning while they wait. A plain check here would come
        // before the search had a chance to finish.
        QTRY_VERIFY(!form.searchRunning());
        QTRY_COMPARE(form.SB->currentMessage(), QString("Finished: 2 matches found."));
        // "the Needle" counts although the text typed is "needle", so case is ignored by default.
        // The subfolder's file comes before the folder's own.
        QCOMPARE(rows(form.results), (QStringList{"web/a.htm", "c.htm"}));
        QVERIFY(form.elapsed->text().contains(QRegularExpression("^\\d\\d:\\d\\d$")));

        // Searching needle, other, needle leaves two history entries: the repeat adds no third one
        // and does not move needle to the top, so index 0 is still "other".
        form.txFindFiles->setCurrentText("other");
        form.find();
        QTRY_VERIFY(!form.searchRunning());
        form.txFindFiles->setCurrentText("needle");
        form.find();
        QTRY_VERIFY(!form.searchRunning());
        QCOMPARE(form.txFindFiles->count(), 2);
        QCOMPARE(form.txFindFiles->itemText(0), QString("other"));

        // Opening a row (a double click, Enter) after Browse opens the file that was found, not
        // one below the new folder.
        dialogs.expectFolder(at("other"));
        form.cmBrowse->click();
        // Row 1 is c.htm, and both folders hold a file of that name. Resolving the row against the
        // new folder would therefore open other/c.htm without any error, which is what the
        // comparison rules out.
        emit form.lvFiles->activated(form.results->index(1, 0));
        QCOMPARE(m_opened, QStringList{at("find/c.htm")});

        // Close keeps the folder, the filter, the options and the history.
        form.txPattern->setCurrentText("*.*");
        // Closing hides the form and clears the results and the search text. The same object is
        // shown again below, so what it keeps is checked on live widgets.
        form.cmNo->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(form.results->rowCount(), 0);
        QCOMPARE(form.txFindFiles->currentText(), QString());
        form.show();
        QCOMPARE(form.txLoc->text(), at("other"));
        QCOMPARE(form.txPattern->currentText(), QString("*.*"));
        QVERIFY(form.chSub->isChecked());
        QCOMPARE(form.txFindFiles->count(), 2);
        QCOMPARE(dialogs.pending(), 0);
    }

    void defaultFilterFindsLongerExtensions()
    {
        QVERIFY(writeBytes(at("ext/a.html"), "needle"));
        QVERIFY(writeBytes(at("ext/b.htm"), "needle"));
        QVERIFY(writeBytes(at("ext/c.js"), "needle"));
        ScriptedDialogs dialogs;
        frmMultiFind form;
        form.show();
        dialogs.expectFolder(at("ext"));
        form.cmBrowse->click();
        QCOMPARE(form.txPattern->currentText(), QString("*.htm"));
        // The pattern *.htm takes a.html as well, because a three-letter extension also matches
        // longer ones that begin with it; c.js stays out.
        QCOMPARE(rows(form.Fil), (QStringList{"a.html", "b.htm"}));
        form.txFindFiles->setCurrentText("needle");
        form.find();
        QTRY_VERIFY(!form.searchRunning());
        // Results come in the opposite order to the list above, since the search goes through a
        // folder's files from last to first.
        QCOMPARE(rows(form.results), (QStringList{"b.htm", "a.html"}));
        // One line per result, with a small file-type icon.
        QCOMPARE(form.lvFiles->iconSize(), QSize(16, 16));
        QVERIFY(form.lvFiles->visualRect(form.results->index(0, 0)).height() < 24);
    }

    void readOnlyFieldsLookReadOnly()
    {
        frmMultiFind form;
        frmListDir listing;
        // The dialog is on the stack, so deleting it on close would free memory that was never
        // allocated on the heap.
        listing.setAttribute(Qt::WA_DeleteOnClose, false);
        auto* filter = new frmsetfilt(&form, [] {});
        // The base colour of an ordinary line edit, taken from a temporary one, serves as the
        // reference for an editable field.
        const QColor editable = QLineEdit().palette().color(QPalette::Base);
        for (QLineEdit* field : {form.txLoc, form.Text3, listing.lblPath, filter->Text1}) {
            QVERIFY(field->isReadOnly());
            // Two checks are needed: in a theme whose window and base colours are equal, the first
            // would pass for an editable field too, and the second then fails.
            QCOMPARE(field->palette().color(QPalette::Base), field->palette().color(QPalette::Window));
            QVERIFY2(field->palette().color(QPalette::Base) != editable, qPrintable(field->accessibleName()));
        }
        QCOMPARE(listing.Label1->text(), QString("Directory (i.e. /usr/share/velmorane)"));
    }

    void skippedFilesAreCountedAndListed()
    {
        // The length is given because the constructor would otherwise stop at the NUL. These seven
        // bytes hold the searched word, yet the NUL makes the file binary, so it does not count as
        // a match.
        QVERIFY(writeBytes(at("skip/a.htm"), QByteArray("needle\0", 7)));
        QVERIFY(writeBytes(at("skip/b.htm"), "needle"));
        QVERIFY(QFile::link(at("skip/nowhere"), at("skip/sub")) || true);
        QVERIFY(QDir().mkpath(at("skip/locked")));
        // No permissions at all, so an ordinary user cannot list the folder.
        QVERIFY(QFile::setPermissions(at("skip/locked"), QFileDevice::Permissions()));
        ScriptedDialogs dialogs;
        frmMultiFind form;
        dialogs.expectFolder(at("skip"));
        form.cmBrowse->click();
        form.chSub->setChecked(true);
        form.txFindFiles->setCurrentText("needle");
        form.find();
        QTRY_VERIFY(!form.searchRunning());
        // Just the start of the message is compared, because what follows depends on whether the
        // user running the test can read the locked folder.
        QTRY_VERIFY(form.SB->currentMessage().startsWith("Finished: 1 matches found"));
        // The binary file is only listed; root reads the locked folder, others cannot.
        QVERIFY(form.searchProblems().join('\n').contains("a.htm"));
        // Gives the owner access again, so that removing the temporary folder can enter this one.
        QFile::setPermissions(at("skip/locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void stopAndEscDuringASearch()
    {
        // A large sparse file keeps the search busy long enough to stop it.
        QVERIFY(writeBytes(at("big/big.htm"), QByteArray(100, 'x')));
        // Grows the file from 100 bytes to 240 MiB without writing the rest; the added range reads
        // as zero bytes. encodeName supplies the path bytes the system call expects.
        QCOMPARE(::truncate(QFile::encodeName(at("big/big.htm")).constData(), 240LL << 20), 0);
        QFile tail(at("big/big.htm"));
        QVERIFY(tail.open(QIODevice::Append));
        ScriptedDialogs dialogs;
        frmMultiFind form;
        form.show();
        dialogs.expectFolder(at("big"));
        form.cmBrowse->click();
        form.txFindFiles->setCurrentText("needle");
        form.find();
        // Checked straight after find() returns, with no event loop in between, so the form must
        // count as searching from the call itself.
        QVERIFY(form.searchRunning());
        QVERIFY(!form.cmSearchPath->isEnabled());
        form.find();   // Enter while running: ignored
        QTest::keyClick(&form, Qt::Key_Escape);
        // Compared without waiting: the key press sets the message at once, while the search
        // itself may take a moment longer to end, hence the QTRY on the next line.
        QCOMPARE(form.SB->currentMessage(), QString("Stopped searching."));
        QTRY_VERIFY(!form.searchRunning());
        QVERIFY(form.isVisible());   // Esc stopped the search; it did not close
        // With no search running the same key closes the form, so Esc pressed twice first stops
        // and then closes.
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }

    // One file for each way a replacement can go: a.htm is changed, b.htm is read-only, c.htm
    // holds no match, d.htm has unsaved changes, e.txt is outside the filter and l.htm is a link.
    // Three of them must be reported with a reason, while c.htm and e.txt are no failures.
    void replaceRunReportsEveryUnchangedFile()
    {
        QVERIFY(writeBytes(at("rep/a.htm"), "foo\r\n"));
        QVERIFY(writeBytes(at("rep/b.htm"), "foo"));
        QVERIFY(writeBytes(at("rep/c.htm"), "none"));
        QVERIFY(writeBytes(at("rep/d.htm"), "foo"));
        QVERIFY(writeBytes(at("rep/e.txt"), "foo"));
        QVERIFY(QFile::setPermissions(at("rep/b.htm"), QFileDevice::ReadOwner));
        QVERIFY(QFile::link(at("rep/c.htm"), at("rep/l.htm")));
        // Stands in for the editor: d.htm counts as open with changes that were not saved, so
        // writing it would clash with them.
        vm::fileToolHooks().openWithChanges = [this](const QString& path) { return path == at("rep/d.htm"); };
        QStringList reloaded;
        vm::fileToolHooks().reloadChanged = [&](const QStringList& paths) { reloaded = paths; };
        ScriptedDialogs dialogs;
        frmMultiFind form;
        dialogs.expectFolder(at("rep"));
        form.Command7->click();
        // The link and the text file are already left out of the list here, before a run starts.
        QCOMPARE(rows(form.File1), (QStringList{"a.htm", "b.htm", "c.htm", "d.htm"}));
        form.Text1->setPlainText("FOO");
        form.text2->setPlainText("bar");
        form.replace();
        QTRY_VERIFY(!form.replaceRunning());
        // The form was not shown in this test, so isVisible() would be false for any child widget.
        // isHidden() tells whether the button itself is hidden.
        QTRY_VERIFY(!form.Command5->isHidden());
        // FOO finds foo because case is ignored, the lower-case match gives bar, and the CRLF
        // after it is kept.
        QCOMPARE(readBytes(at("rep/a.htm")), QByteArray("bar\r\n"));
        QCOMPARE(readBytes(at("rep/backup/a.htm")), QByteArray("foo\r\n"));
        QCOMPARE(readBytes(at("rep/d.htm")), QByteArray("foo"));
        QVERIFY2(!QFile::exists(at("rep/backup/b.htm")), "no backup of a file left unchanged");
        // The link is reported first although its name sorts last; the two files refused during
        // the run follow in list order.
        const QStringList failures = rows(form.failures);
        QCOMPARE(failures.size(), 3);
        QCOMPARE(failures.at(0), QString("l.htm: a symbolic link; links are left alone"));
        QCOMPARE(failures.at(1), QString("b.htm: the file is read-only"));
        QCOMPARE(failures.at(2), QString("d.htm: open with unsaved changes"));
        // Just the file that was really written is handed over for reloading.
        QCOMPARE(reloaded, QStringList{at("rep/a.htm")});
        QCOMPARE(dialogs.pending(), 0);
        QFile::setPermissions(at("rep/b.htm"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void replaceQuestions()
    {
        ScriptedDialogs dialogs;
        frmMultiFind form;
        // Text1 is still empty, so this message comes in place of a run.
        dialogs.expectMessage(vm::MsgAnswer::OK, "Search string is missing.");
        form.replace();
        form.Text1->setPlainText("x");
        form.Check3->setChecked(false);
        // With Check3 off a question comes before the run, and answering No means that nothing
        // starts.
        dialogs.expectMessage(vm::MsgAnswer::No, "For advanced users only.");
        form.replace();
        QVERIFY(!form.replaceRunning());
        // Index 1 is the second dialog raised; index 0 was the message about the missing search
        // string.
        QCOMPARE(dialogs.requests().at(1).title, QString("Warning!"));
        QCOMPARE(dialogs.pending(), 0);
    }

    void skipAndStop()
    {
        QVERIFY(writeBytes(at("run/a.htm"), "foo"));
        QVERIFY(writeBytes(at("run/b.htm"), "foo"));
        {
            // The inner scope ends this run before the second one is made over the same a.htm. The
            // last argument lists files to refuse as open with unsaved changes, none here.
            vm::ReplaceRun run({at("run/a.htm"), at("run/b.htm")}, "foo", "bar", {.backup = false}, {});
            // Asked for before start(), so the skip surely meets the first file. Asking during the
            // run would leave it to timing which file is hit.
            run.skip();   // the first file is under way
            run.start();
            QVERIFY(run.wait(QDeadlineTimer(vm::test::kLongWaitMs)));
            const vm::ReplaceNews news = run.takeNews();
            // A skipped file counts as done, so two of two are reported although one was changed.
            QCOMPARE(news.done, 2);
            QCOMPARE(news.problems.size(), 1);
            QCOMPARE(news.problems.at(0).reason, QString("File skipped."));
            QCOMPARE(readBytes(at("run/a.htm")), QByteArray("foo"));
            QCOMPARE(readBytes(at("run/b.htm")), QByteArray("bar"));
        }
        vm::ReplaceRun run({at("run/a.htm")}, "foo", "bar", {.backup = false}, {});
        // A stop asked for before start() still holds once the run begins: no file is counted and
        // a.htm keeps its foo.
        run.stop();
        run.start();
        QVERIFY(run.wait(QDeadlineTimer(vm::test::kLongWaitMs)));
        QCOMPARE(run.takeNews().done, 0);
        QCOMPARE(readBytes(at("run/a.htm")), QByteArray("foo"));
    }

    // Stop leaves the files of the batch under way unwritten, those already staged included.
    void stopLeavesStagedFilesAlone()
    {
        QVERIFY(writeBytes(at("staged/a.htm"), "foo"));
        QVERIFY(writeBytes(at("staged/open.htm"), "foo"));
        QVERIFY(writeBytes(at("staged/z.htm"), "foo"));
        // Read over and over, a large file keeps the run on its way while Stop comes.
        QVERIFY(writeBytes(at("staged/large.htm"), QByteArray(32 << 20, 'x')));
        // The order carries the test: a.htm gets staged, open.htm is refused and gives the signal
        // to stop, the large file fills the time, and z.htm should not be reached.
        QStringList paths{at("staged/a.htm"), at("staged/open.htm")};
        for (int i = 0; i < 16; ++i)
            paths << at("staged/large.htm");
        paths << at("staged/z.htm");
        vm::ReplaceRun run(paths, "foo", "bar", {.backup = false}, {at("staged/open.htm")});
        QStringList written;
        // Takes the news gathered so far and adds the written paths to the list, because the news
        // is collected in several calls. The returned count serves as the wait condition.
        const auto told = [&] {
            const vm::ReplaceNews news = run.takeNews();
            written += news.written;
            return news.done;
        };
        run.start();
        // The open file is told refused once the one before it is staged.
        QVERIFY(QTest::qWaitFor([&] { return told() > 0; }, vm::test::kLongWaitMs));
        run.stop();
        QVERIFY(run.wait(QDeadlineTimer(vm::test::kLongWaitMs)));
        // Collects what came between the last poll and the end of the run; without it a late write
        // would be missed by the next check.
        told();
        QCOMPARE(written, QStringList());
        QCOMPARE(readBytes(at("staged/a.htm")), QByteArray("foo"));
        QCOMPARE(readBytes(at("staged/z.htm")), QByteArray("foo"));
    }

    // Replace in Files carries each match's case over by the option Replace in a page follows.
    void replaceCarriesCaseByTheEditorsOption_data()
    {
        QTest::addColumn<QString>("stored");   // "Preserve case when replacing"; none: its default
        QTest::addColumn<QByteArray>("out");
        // The page holds the word as Zentrix, zentrix and ZENTRIX, so the three results show
        // initial capitals, all lower case and all upper case carried over to "Quorra Pro".
        QTest::newRow("by default") << QString() << QByteArray("Quorra Pro quorra pro QUORRA PRO");
        // With the option off, the replacement goes in as typed in all three places; the search
        // still ignores case.
        QTest::newRow("turned off") << "False" << QByteArray("Quorra Pro Quorra Pro Quorra Pro");
    }
    void replaceCarriesCaseByTheEditorsOption()
    {
        QFETCH(QString, stored);
        // A null string, as opposed to an empty one, marks the row that stores nothing and so runs
        // on the default. The setting is saved before the form is built.
        if (!stored.isNull())
            QVERIFY(vm::SaveRegSetting(vm::reg::App, vm::reg::SectionOptions, "replprcase", stored));
        QVERIFY(writeBytes(at("case/a.htm"), "Zentrix zentrix ZENTRIX"));
        ScriptedDialogs dialogs;
        frmMultiFind form;
        dialogs.expectFolder(at("case"));
        form.Command7->click();
        form.Text1->setPlainText("zentrix");
        form.text2->setPlainText("Quorra Pro");
        form.replace();
        QTRY_VERIFY(!form.replaceRunning());
        QTEST(readBytes(at("case/a.htm")), "out");
        QCOMPARE(dialogs.pending(), 0);
    }

    // A character of the range the editor keeps bytes in, pasted into either field, would be
    // written as the byte it stands for: refused as the open refuses it, by the form before a run
    // and by the run itself, the files left as they are.
    void heldCharactersAreRefusedInEitherField_data()
    {
        QTest::addColumn<bool>("inSearch");
        QTest::addColumn<bool>("byTheForm");
        QTest::newRow("search, by the form") << true << true;
        QTest::newRow("replacement, by the form") << false << true;
        QTest::newRow("search, by the run") << true << false;
        QTest::newRow("replacement, by the run") << false << false;
    }
    void heldCharactersAreRefusedInEitherField()
    {
        QFETCH(bool, inSearch);
        QFETCH(bool, byTheForm);
        // What the page's byte FF, which GBK gives no character, is held as.
        const char32_t held = 0x1000FF;
        // The code point lies above U+FFFF, so it takes two UTF-16 units; fromUcs4 makes the
        // surrogate pair that a single QChar could not hold.
        const QString box = QString::fromUcs4(&held, 1);
        const QString search = inSearch ? "foo" + box : "foo";
        const QString replacement = inSearch ? "bar" : "bar" + box;
        // The first foo is followed by the raw byte FF and the second is not. Taken as that byte,
        // the character would match the first in the search rows, or put a further FF into the
        // page in the replacement rows.
        const QByteArray page = "<meta charset=\"gbk\">foo\xFF foo";
        QVERIFY(writeBytes(at("held/a.htm"), page));
        const QString refused = "The text holds characters from U+100000 to U+100FFF";
        if (byTheForm) {
            ScriptedDialogs dialogs;
            frmMultiFind form;
            dialogs.expectFolder(at("held"));
            form.Command7->click();
            form.Text1->setPlainText(search);
            form.text2->setPlainText(replacement);
            // The form refuses before any run exists, so replaceRunning() can be checked without
            // waiting.
            dialogs.expectMessage(vm::MsgAnswer::OK, refused);
            form.replace();
            QVERIFY(!form.replaceRunning());
            QCOMPARE(dialogs.pending(), 0);
        } else {
            // Goes past the form's check and hands the texts straight to the run, which must
            // refuse by itself and report it as the file's one problem.
            vm::ReplaceRun run({at("held/a.htm")}, search, replacement, {.matchCase = true, .backup = false}, {});
            run.start();
            QVERIFY(run.wait(QDeadlineTimer(vm::test::kLongWaitMs)));
            const vm::ReplaceNews news = run.takeNews();
            QCOMPARE(news.problems.size(), 1);
            QVERIFY2(news.problems.at(0).reason.startsWith(refused), qPrintable(news.problems.at(0).reason));
        }
        // Holds for both branches: the page is still the same, byte for byte.
        QCOMPARE(readBytes(at("held/a.htm")), page);
    }

    void tabClickStopsAReplaceRun()
    {
        // Four hundred files give the run enough work to be still under way when the tab click
        // follows.
        for (int i = 0; i < 400; ++i)
            QVERIFY(writeBytes(at(QString("many/%1.htm").arg(i)), "foo"));
        ScriptedDialogs dialogs;
        frmMultiFind form;
        dialogs.expectFolder(at("many"));
        form.Command7->click();
        form.Text1->setPlainText("foo");
        form.text2->setPlainText("bar");
        form.replace();
        // The signal is emitted directly, so no mouse position is needed; it comes right after
        // replace() returns, with no event loop in between.
        emit form.TabStrip1->tabBarClicked(0);
        QTRY_VERIFY(!form.replaceRunning());
        QCOMPARE(form.SB2->currentMessage(), QString("Action canceled."));
        QVERIFY(form.ProgressBar1->isHidden());
    }

    void replaceFilter()
    {
        QVERIFY(writeBytes(at("flt/a.htm"), ""));
        QVERIFY(writeBytes(at("flt/b.js"), ""));
        QVERIFY(writeBytes(at("flt/c.txt"), ""));
        QVERIFY(writeBytes(at("flt/d.ini"), ""));
        ScriptedDialogs dialogs;
        frmMultiFind form;
        QCOMPARE(form.ReplaceFilter, QString("*.htm;*.html;*.js"));
        dialogs.expectFolder(at("flt"));
        form.Command7->click();
        QCOMPARE(rows(form.File1), (QStringList{"a.htm", "b.js"}));

        // Reset then Cancel stores nothing.
        {
            // The callback makes the form load the stored filter again; the dialog itself just
            // gets the form and this function.
            auto* filter = new frmsetfilt(&form, [&form] { form.bonovo(); });
            QCOMPARE(filter->Text1->text(), QString("*.htm;*.html;*.js"));
            dialogs.expectMessage(vm::MsgAnswer::Yes, "Reset filter to default values?");
            filter->Command4->click();
            // Reset changes just the text in the dialog. Nothing is stored until OK, so Cancel can
            // drop it.
            QCOMPARE(filter->Text1->text(), vm::kResetReplaceFilter);
            filter->Command3->click();
            QCOMPARE(vm::GetRegSetting(vm::reg::App, vm::reg::SectionFilter, vm::reg::FilterType, "<none>").toString(),
                     QString("<none>"));
        }
        // A failing store: the store tells why, the dialog stays, the page keeps its filter.
        vm::RegistryStore::instance().setWriter([](const QString&, const QByteArray&, QString* error) {
            *error = "disk full";
            return false;
        });
        auto* filter = new frmsetfilt(&form, [&form] { form.bonovo(); });
        filter->show();
        dialogs.expectInput(QString("*.txt"), "Set filter for Replacing in multiple text-based files.");
        filter->Command1->click();
        dialogs.expectMessage(vm::MsgAnswer::OK);
        filter->Command2->click();
        QVERIFY(filter->isVisible());
        // The dialog now holds *.txt. Had the failed save reached the page, c.txt would be listed
        // in place of these two.
        QCOMPARE(rows(form.File1), (QStringList{"a.htm", "b.js"}));
        vm::RegistryStore::instance().setWriter({});
        // Reset then OK stores the ten patterns and the page lists them.
        dialogs.expectMessage(vm::MsgAnswer::Yes);
        // The same dialog is used again after the failure, which shows that it is still in working
        // order.
        filter->Command4->click();
        filter->Command2->click();
        QCOMPARE(vm::GetRegSetting(vm::reg::App, vm::reg::SectionFilter, vm::reg::FilterType, "").toString(),
                 vm::kResetReplaceFilter);
        QCOMPARE(rows(form.File1), (QStringList{"a.htm", "b.js", "c.txt", "d.ini"}));

        // A stored empty filter: the message and the default.
        QVERIFY(vm::SaveRegSetting(vm::reg::App, vm::reg::SectionFilter, vm::reg::FilterType, ""));
        dialogs.expectMessage(vm::MsgAnswer::OK, "Check filter settings. Default filter restored.");
        // bonovo() reads the stored filter. An empty one would match no file, so it is replaced by
        // the default after the message.
        form.bonovo();
        QCOMPARE(form.ReplaceFilter, QString("*.htm;*.html;*.js"));
        QCOMPARE(dialogs.pending(), 0);
    }

    // The row's text both chooses the branch and forms part of the expected message.
    void commandsSayTheyCannotStart_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("find") << "Find in Files";
        QTest::newRow("replace") << "Replace in Files";
        QTest::newRow("list") << "List Directory";
    }

    // With no room left for a thread's stack (`ulimit -v`), a command that works on a thread says
    // it cannot start, with the reason, and its window is ready for the next try. In a process of
    // its own: the limit stays.
    void commandsSayTheyCannotStart()
    {
        QFETCH(QString, command);
        VM_LIMITED_IN_OWN_PROCESS(30000);
        QVERIFY(writeBytes(at("t/a.htm"), "foo"));
        ScriptedDialogs dialogs;
        frmMultiFind form;
        // Forms, lists and files are all prepared before the limit is set, so that just the start
        // of the command meets it.
        form.txLoc->setText(at("t"));
        form.txFindFiles->setCurrentText("foo");
        dialogs.expectFolder(at("t"));
        form.Command7->click();
        form.Text1->setPlainText("foo");
        form.text2->setPlainText("bar");
        frmListDir listing;
        listing.setAttribute(Qt::WA_DeleteOnClose, false);
        listing.setCurrentFolder(at("t"));

        QVERIFY2(vm::test::leaveNoRoomForThreads(), "the limit leaves room for a thread");
        // The reason is the system's text for EAGAIN, the error given when a thread cannot be
        // created for lack of resources.
        const QString message = "Cannot start " + command + ": Resource temporarily unavailable";
        dialogs.expectMessage(vm::MsgAnswer::OK, message);
        if (command == "Find in Files") {
            form.find();
            QVERIFY(!form.searchRunning());
            // A failed start must undo what starting had disabled, or the window would stay locked
            // with nothing running.
            QVERIFY(form.cmSearchPath->isEnabled());
            QCOMPARE(form.SB->currentMessage(), message);
        } else if (command == "Replace in Files") {
            form.replace();
            QVERIFY(!form.replaceRunning());
            QVERIFY(!form.Command5->isHidden());
            QVERIFY(form.File1->isEnabled());
            QCOMPARE(readBytes(at("t/a.htm")), QByteArray("foo"));
        } else {
            QVERIFY(!listing.BuildDirListing());
        }
        QCOMPARE(dialogs.pending(), 0);
    }

    void listingFileAndCancel()
    {
        QVERIFY(writeBytes(at("list/a.htm"), "12345"));
        frmListDir dialog;
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        dialog.setCurrentFolder(at("list"));
        QCOMPARE(dialog.windowTitle(), at("list"));
        QVERIFY(dialog.cmdFile->isDefault());
        // Builds the listing that WriteDirListing below puts into the file.
        QVERIFY(dialog.BuildDirListing());
        // The output lies beside the listed folder, not in it, so writing it cannot add a line to
        // a later listing.
        dialog.txtFileName->setText(at("listing.txt"));
        QVERIFY(dialog.WriteDirListing("f"));
        const QByteArray text = readBytes(at("listing.txt"));
        QVERIFY(text.startsWith("\r\nDir:  " + QFile::encodeName(at("list")) + "\r\n"));
        // The 5 is the last digit of the size column, as a.htm holds five bytes; fourteen blanks
        // separate it from the name.
        QVERIFY(text.contains("5" + QByteArray(14, ' ') + "a.htm\r\n"));
        QString document;
        vm::fileToolHooks().newDocument = [&](const QString& t) { document = t; };
        // The button sends the listing to a new document, whose text must equal the bytes written
        // to the file.
        dialog.cmdFile->click();
        QCOMPARE(document.toUtf8(), text);
    }

    void missingDriveGoesBack()
    {
        ScriptedDialogs dialogs;
        frmListDir dialog;
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        dialog.Drive1->addItem(at("no-such-volume"));
        const QString before = dialog.currentFolder();
        dialogs.expectMessage(vm::MsgAnswer::OK, "Drive not available.");
        dialog.Drive1->setCurrentIndex(dialog.Drive1->count() - 1);
        // setCurrentIndex() does not emit activated, which stands for a choice by the user, so the
        // signal is sent by hand.
        emit dialog.Drive1->activated(dialog.Drive1->count() - 1);
        QCOMPARE(dialogs.requests().at(0).title, QString("DirInfo Error"));
        QCOMPARE(dialog.currentFolder(), before);
        // The combo must go back as well; otherwise it would show a place that the dialog is not
        // in.
        QCOMPARE(dialog.Drive1->currentIndex(), 1);
    }
};

// The widgets need a full QApplication, which this macro creates. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"

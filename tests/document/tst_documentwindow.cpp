/*
 * Runs document windows through opening, editing, saving, reverting, inserting and copying, and
 * compares the bytes on disk with what the editor held. Before a row, init builds a frame with one
 * untitled window. A test queues answers with the scripted dialogs before the call that raises the
 * question, and cleanup fails the row if an answer is left over. Text goes in through small
 * helpers that type or paste it, and results come back through the page text, the window state and
 * the raw file. The temporary folder lasts for the whole run, so a file of an earlier row can
 * still be there.
 */
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/filetools.h"
#include "document/hotkeyfile.h"
#include "document/import.h"
#include "document/insertchardialog.h"
#include "document/insertion.h"
#include "document/printing.h"
#include "document/recentfiles.h"
#include "editor/editorcontrol.h"
#include "editor/editorglobals.h"
#include "platform/files/writtenfiles.h"
#include "platform/store/registrystore.h"
#include "platform/text/charsets.h"
#include "platform/text/memorybudget.h"
#include "platform/text/pagedocument.h"
#include "platform/text/textfile.h"
#include "platform/windows/workprogress.h"
#include "settings/registrylayout.h"
#include "settings/regsettings.h"
#include "support/ownprocess.h"
#include "support/pagetext.h"
#include "support/progresscancel.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QComboBox>
#include <QDialog>
#include <QMdiArea>
#include <QRadioButton>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QTimer>
#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>

using vm::MsgAnswer;
using vm::test::ScriptedDialogs;

namespace {
// A question answered as Enter answers it, by its default button.
constexpr int kEnter = -2;
// A file that cannot be opened yields a marker text, not an empty array, so a comparison can tell
// a missing file from an empty one. closeQuestion depends on this: when Save As is cancelled, its
// target does not exist, and the marker differs from the text a save would have written.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// QVERIFY returns from this helper only: the failure is recorded, but the calling test runs on.
// The file object is closed on return, so the bytes are on disk before the caller opens or stats
// the path. Truncating matters because rows reuse names, and a longer old file would otherwise
// keep its tail.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A new file with these bytes, open in a document window.
DocumentWindow* openWritten(const QString& path, const QByteArray& bytes)
{
    writeBytes(path, bytes);
    return OpenFileInNewDocument(path);
}

// Bytes this process has read from files so far.
qint64 bytesReadSoFar()
{
    // The kernel's rchar counter grows with the bytes passed to read calls, even those served from
    // the page cache. The six characters cut off are the label with its colon, so "rchar: 4292"
    // gives 4292. Reading the counter adds a little to it, so callers compare differences with
    // some slack. Where the file is not there, the marker text has no such line and the result is
    // -1.
    for (const QByteArray& line : readBytes("/proc/self/io").split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// A frame with an MDI area, as the main window provides it.
struct Frame {
    // The area is a child of the widget and is deleted with it, which is why it is held as a plain
    // pointer. The widget itself is a direct member, so resetting the frame destroys the window
    // with its area.
    QWidget widget;
    QMdiArea* area;
    DocumentHost* host;
    Frame()
    {
        // closeQuestion expects this same text as the title of the question about unsaved changes.
        widget.setWindowTitle("Velmorane");
        area = new QMdiArea(&widget);
        area->resize(900, 600);
        host = new DocumentHost(area, &widget);
        widget.resize(900, 600);
        widget.show();
    }
    int count() const { return int(area->subWindowList().size()); }
    // Closes the window that is current in the area, so a test with several windows activates the
    // one it means first. The result is false when no window is current and also when the window
    // refuses to close, as it does after Cancel or a failed save.
    bool closeActive() { return area->currentSubWindow() ? area->currentSubWindow()->close() : false; }
};

// Counts the paints of a widget while it lives.
struct PaintCounter : QObject {
    // The caller's integer is written through the pointer for as long as the counter lives, so it
    // has to be declared before the counter. Qt drops an event filter when the filter object is
    // destroyed, so no removal is needed.
    PaintCounter(QWidget* widget, int* count) : m_count(count) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++*m_count;
        // False lets the event go on to the widget, so counting does not suppress the drawing it
        // counts.
        return false;
    }
    int* m_count;
};

// Types as the keyboard would, any characters.
void type(QWidget* widget, const QString& text)
{
    // The events carry the text with key code 0, so letters with no key of their own, such as
    // Cyrillic ones, can be typed. The loop goes by UTF-16 units: a character above U+FFFF would
    // arrive as two halves in separate events, and tests with emoji paste them instead.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// The caret is set first because opening a file or an earlier edit may have left it anywhere. For
// a page with a byte order mark, position 0,0 is after the mark, as the "typed" rows of
// fileRoundTrip show.
void typeAtStart(DocumentWindow* doc, const QString& text)
{
    doc->cdm1->SetCaretPos(0, 0);
    type(doc->cdm1, text);
}

// Puts text in at the start in one edit, as a paste does: for bulk that is not about typing.
void insertAtStart(DocumentWindow* doc, const QString& text)
{
    doc->cdm1->SetCaretPos(0, 0);
    doc->cdm1->SetSelText(text);
}
}

// QtTest runs the private slots in the order they are declared here, with init before and cleanup
// after each data row. A slot ending in _data supplies the rows for the slot of the same name
// without that ending, so the two must be renamed together. A test that is defined but not
// declared as a private slot is not run.
class DocumentWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fileRoundTrip_data();
    void fileRoundTrip();
    void newDocumentSavesUtf8Lf();
    void saveFailures_data();
    void saveFailures();
    void declinedUtf8KeepsDirty();
    void closeQuestion_data();
    void closeQuestion();
    void slotReuse();
    void emptyUntitledWindowIsReused();
    void openAlreadyOpen();
    void refusedOpens_data();
    void refusedOpens();
    void tooLargeFilesAreRefusedUnread_data();
    void tooLargeFilesAreRefusedUnread();
    void importShowsTheFileNameAsItStands();
    void firstEditAfterLoadIsDirty();
    void templateRoundTrip();
    void revert();
    void saveAsKeepsOrChangesTheLanguage_data();
    void rewritesAnswerUnderTheirProgress_data();
    void rewritesAnswerUnderTheirProgress();
    void saveAsKeepsOrChangesTheLanguage();
    void insertion_data();
    void insertion();
    void insertionUndoAndNoDocument();
    void insertFromFloatingDialogActivatesEditor_data();
    void insertFromFloatingDialogActivatesEditor();
    void blockAndNearEnd();
    void insertFontColor();
    void recentListOnlyAfterSuccess();
    void snippetRoundTrip();
    void insertedFileStaysSelected_data();
    void insertedFileStaysSelected();
    void transformsOnDocument();
    void sortKeepsTheBytesOfItsLines();
    void insertToSelection();
    void hotKeyFile();
    void programsList();
    void openAsHtml();
    void encodedSize_data();
    void encodedSize();
    void sizePanelFollowsTheActiveWindow();
    void caretTracking_data();
    void caretTracking();
    void declaredCharsetOnSave_data();
    void declaredCharsetOnSave();
    void namedCharsetOnSave_data();
    void namedCharsetOnSave();
    void koi8PageKeepsItsText();
    void loadedFileKeepsItsEncoding();
    void savedPageReadsAsShown_data();
    void savedPageReadsAsShown();
    void changedDeclarationDecides_data();
    void changedDeclarationDecides();
    void copiesAskNothingAndAgreeWithTheirDeclaration();
    void bytesOtherThanDeclaredAreSaidOnce_data();
    void bytesOtherThanDeclaredAreSaidOnce();
    void asciiFileFollowsDeclaration_data();
    void asciiFileFollowsDeclaration();
    void saveOverChangedFile_data();
    void saveOverChangedFile();
    void writtenFileReachesItsDocument_data();
    void writtenFileReachesItsDocument();
    void copiesOfAPrivatePage_data();
    void copiesOfAPrivatePage();
    void undefinedByteThroughYes_data();
    void undefinedByteThroughYes();
    // Both tests about undefined bytes use one table. This one fetches the label, the body and the
    // text browsers show; the columns about held letters and the question serve only the other
    // test.
    void undefinedByteThroughMetaEdit_data() { undefinedByteThroughYes_data(); }
    void undefinedByteThroughMetaEdit();
    void multiByteOpensAsDeclared_data();
    void multiByteOpensAsDeclared();
    void keptByteLeavesItsPageAsShown_data();
    void keptByteLeavesItsPageAsShown();
    void strayBytesOfAUtf8Page_data();
    void strayBytesOfAUtf8Page();
    void defaultAnswersKeepTheFilesBytes_data();
    void defaultAnswersKeepTheFilesBytes();

private:
    DocumentWindow* openCopy(const QString& fixtureName);
    vm::test::TestHome m_home;
    // One folder for all tests, removed when the test object goes. Files stay between rows, so a
    // test that depends on a target being absent has to delete it first.
    QTemporaryDir m_dir;
    std::unique_ptr<Frame> m_frame;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

void DocumentWindowTest::initTestCase()
{
    vm::RegistryStore::setInstance(nullptr);
    // Writing beyond RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. With the
    // signal ignored the write call fails with an error instead, and the "fsize" rows of
    // saveFailures need that error to reach the save.
    std::signal(SIGXFSZ, SIG_IGN);
}

void DocumentWindowTest::init()
{
    // Several tests require the recent list to be empty or to hold exactly the files they opened,
    // so entries from the test before are cleared.
    vm::DeleteRegSetting(vm::reg::App, vm::reg::SectionRecentFiles, QString());
    m_frame = std::make_unique<Frame>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    // The call is given no frame, so the frame and its host have to exist by now. The window it
    // makes is the one tests get from ActiveDocument, with the caption "Untitled".
    CreateFirstDocumentWindow();
}

// Windows are marked as confirmed first, so that edits left in them raise no question while the
// frame is torn down. A leftover in the queue means a question the test expected was not asked,
// and that fails the row here. The scripted dialogs are released before the frame.
void DocumentWindowTest::cleanup()
{
    for (DocumentWindow* doc : m_frame->host->documentWindows())
        doc->setCloseConfirmed(true);
    QCOMPARE(m_dialogs->pending(), 0);
    m_dialogs.reset();
    m_frame.reset();
}

// Works on a copy, so saves do not alter the fixture. The old copy is removed first because
// QFile::copy does not overwrite. Null comes back when the copy fails, and callers check the
// window before they use it.
DocumentWindow* DocumentWindowTest::openCopy(const QString& fixtureName)
{
    const QString path = m_dir.filePath(QFileInfo(fixtureName).fileName());
    QFile::remove(path);
    if (!QFile::copy(vm::test::fixture("document/" + fixtureName), path))
        return nullptr;
    // QFile::copy carries the permissions over, so a read-only fixture would give a copy that
    // cannot be saved. Owner write access is set before the window opens the file.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return OpenFileInNewDocument(path);
}

// Three fixtures by five operations make 15 rows. They cover a one-byte charset with CRLF, a byte
// order mark with LF, and a file that mixes its line ends, where a save that settled on one kind
// of line end would change bytes.
void DocumentWindowTest::fileRoundTrip_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("operation");
    for (const char* f : {"cp1252-crlf.html", "utf8-bom-lf.html", "mixed-eol.txt"}) {
        for (const char* op : {"save", "save as", "revert", "template", "typed"})
            QTest::newRow(qPrintable(QString("%1 %2").arg(f, op))) << QString(f) << QString(op);
    }
}

// The expected bytes are the fixture itself in four of the five operations; only "typed" changes
// them. The target is the opened file unless the operation writes elsewhere, so the single
// comparison at the end serves all of them.
void DocumentWindowTest::fileRoundTrip()
{
    QFETCH(QString, fixture);
    QFETCH(QString, operation);
    const QByteArray original = readBytes(vm::test::fixture("document/" + fixture));
    DocumentWindow* doc = openCopy(fixture);
    QVERIFY(doc);
    const QString path = doc->Caption();
    QCOMPARE(QFileInfo(path).fileName(), fixture);
    QVERIFY(!doc->state().Dirty);

    QString target = path;
    QByteArray expected = original;
    if (operation == "save") {
        // Typing and undoing leaves the text equal to the file but the window modified, so the
        // save really has something to write and must still give back the same bytes.
        typeAtStart(doc, "X");
        doc->cdm1->Undo();
        QVERIFY(doc->mnuFileSave());
    } else if (operation == "save as") {
        target = m_dir.filePath("copy-" + fixture);
        m_dialogs->expectSaveFile(target);
        QVERIFY(doc->mnuFileSaveAs());
        QCOMPARE(doc->Caption(), target);
    } else if (operation == "revert") {
        typeAtStart(doc, "junk");
        m_dialogs->expectMessage(MsgAnswer::OK, "Revert to last saved version?");
        doc->FRevert();
        QVERIFY(!doc->state().Dirty);
        QVERIFY(doc->mnuFileSave());
    } else if (operation == "template") {
        // A template is a copy on the side: the file is written under the new name, yet the window
        // keeps its caption and goes on belonging to the opened path. Save As, above, moves the
        // window to its target.
        target = m_dir.filePath("t-" + fixture + ".vmt");
        m_dialogs->expectSaveFile(target);
        doc->mnuFileTemplate();
        QCOMPARE(doc->Caption(), path);
    } else if (operation == "typed") {
        typeAtStart(doc, "X");
        QVERIFY(doc->state().Dirty);
        QVERIFY(doc->mnuFileSave());
        // The BOM stays in front; the typed byte follows it.
        const int bom = original.startsWith("\xef\xbb\xbf") ? 3 : 0;
        expected = original.left(bom) + "X" + original.mid(bom);
    }
    QCOMPARE(readBytes(target), expected);
}

// An untitled window has no path, so its first Save asks for one as Save As does. The é goes out
// as the two bytes C3 A9 and Return as a single LF, with no byte order mark. After success the
// window takes the new path, is no longer modified, and the file heads the recent list.
void DocumentWindowTest::newDocumentSavesUtf8Lf()
{
    DocumentWindow* doc = NewDocumentWindow();
    type(doc->cdm1, QString::fromUtf8("\xc3\xa9"));
    QTest::keyClick(doc->cdm1, Qt::Key_Return);
    QTest::keyClicks(doc->cdm1, "b");
    const QString target = m_dir.filePath("new.html");
    m_dialogs->expectSaveFile(target);
    QVERIFY(doc->mnuFileSave());
    QCOMPARE(readBytes(target), QByteArray("\xc3\xa9\nb"));
    QCOMPARE(doc->Caption(), target);
    QVERIFY(!doc->state().Dirty);
    QCOMPARE(LoadRecentFiles().value(0), target);
}

// A save that fails (written on a thread of its own, converted on another first in a charset)
// says why and leaves the file as it was.
void DocumentWindowTest::saveFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fixture");
    // The first text names the row and the second drives the branches of the test. With two
    // fixtures this gives eight rows, so each failure is met both by a page stored as UTF-8 and by
    // one in a one-byte charset.
    const std::pair<const char*, const char*> kinds[] = {
        {"file where a folder is expected", "notafolder"}, {"file size limit", "fsize"}, {"target is a folder", "folder"},
        {"read-only target", "readonly"}};
    for (const char* fixture : {"utf8-bom-lf.html", "cp1252-crlf.html"})
        for (const auto& [name, kind] : kinds)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(name, fixture))) << QString(kind) << QString(fixture);
}

// Checks that a failed save changes nothing: the opened file, the caption, the modified state and
// the recent list stay as they were, and the call returns false. Rows whose target is the opened
// file go through Save; the two with another target go through Save As.
void DocumentWindowTest::saveFailures()
{
    QFETCH(QString, kind);
    QFETCH(QString, fixture);
    DocumentWindow* doc = openCopy(fixture);
    QVERIFY(doc);
    const QString path = doc->Caption();
    const QByteArray original = readBytes(path);
    // 4000 characters make the page far larger than the limit of 1000 bytes set for the "fsize"
    // rows, so that the write is bound to hit it.
    insertAtStart(doc, QString(4000, 'x'));
    QVERIFY(doc->state().Dirty);
    const QStringList recentBefore = LoadRecentFiles();

    QString target = path;
    // "plain" is an ordinary file, so a path that goes through it as if it were a folder cannot be
    // created.
    if (kind == "notafolder") {
        writeBytes(m_dir.filePath("plain"), "p");
        target = m_dir.filePath("plain/inside.html");
    } else if (kind == "folder") {
        target = m_dir.filePath("afolder");
        QVERIFY(QDir(m_dir.path()).mkpath("afolder"));
    } else if (kind == "readonly") {
        QFile::setPermissions(path, QFile::ReadOwner);
    }

    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards without special rights.
    rlimit old{};
    if (kind == "fsize") {
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 1000;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    if (target != path)
        m_dialogs->expectSaveFile(target);
    m_dialogs->expectMessage(MsgAnswer::OK, "Cannot save");
    const bool saved = target == path ? doc->mnuFileSave() : doc->mnuFileSaveAs();
    // The limit holds for the whole process, so it is lifted right after the save and before the
    // first check. A failed check leaves the function at once, and later tests would otherwise run
    // under the limit. The permissions are restored here for the same reason.
    if (kind == "fsize")
        setrlimit(RLIMIT_FSIZE, &old);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    QVERIFY(!saved);
    QCOMPARE(readBytes(path), original);
    QCOMPARE(doc->Caption(), path);
    QVERIFY(doc->state().Dirty);
    QCOMPARE(LoadRecentFiles(), recentBefore);
    // The reason follows the path.
    QVERIFY(m_dialogs->messageTexts().last().size() > QString("Cannot save : ").size() + target.size());
}

// The typed character U+65E5 does not exist in Windows-1252, so the save has to ask. No returns
// false and touches neither file nor modified state. Yes converts the whole page: the one-byte é
// and euro sign of the file become C3 A9 and E2 82 AC, while the CRLF line ends remain.
void DocumentWindowTest::declinedUtf8KeepsDirty()
{
    DocumentWindow* doc = openCopy("cp1252-crlf.html");
    QVERIFY(doc);
    const QByteArray original = readBytes(doc->Caption());
    typeAtStart(doc, QString::fromUtf8("\xe6\x97\xa5"));
    m_dialogs->expectMessage(MsgAnswer::No, "save it as UTF-8?");
    QVERIFY(!doc->mnuFileSave());
    QVERIFY(doc->state().Dirty);
    QCOMPARE(readBytes(doc->Caption()), original);

    m_dialogs->expectMessage(MsgAnswer::Yes, "save it as UTF-8?");
    QVERIFY(doc->mnuFileSave());
    QVERIFY(readBytes(doc->Caption()).startsWith("\xe6\x97\xa5<html>\r\n<p>Caf\xc3\xa9 costs \xe2\x82\xac"));
}

void DocumentWindowTest::closeQuestion_data()
{
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<bool>("titled");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("saveOutcome"); // "", "ok", "cancel", "fail"
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("fileChanged");
    // The answer 0 is a filler: a question is only queued for modified windows, so an unexpected
    // one in this row would find no answer prepared.
    QTest::newRow("clean") << false << true << 0 << "" << true << false;
    QTest::newRow("dirty, No") << true << true << int(MsgAnswer::No) << "" << true << false;
    QTest::newRow("dirty, Cancel") << true << true << int(MsgAnswer::Cancel) << "" << false << false;
    QTest::newRow("dirty, Yes, saved") << true << true << int(MsgAnswer::Yes) << "ok" << true << true;
    QTest::newRow("dirty, Yes, save fails") << true << true << int(MsgAnswer::Yes) << "fail" << false << false;
    QTest::newRow("untitled, Yes, Save As cancelled") << true << false << int(MsgAnswer::Yes) << "cancel" << false << false;
    QTest::newRow("untitled, Yes, Save As") << true << false << int(MsgAnswer::Yes) << "ok" << true << true;
}

// The result of closing, the number of windows and the bytes on disk are checked together. A
// window may go only after No, after a save that worked, or when there was nothing to save.
void DocumentWindowTest::closeQuestion()
{
    QFETCH(bool, dirty);
    QFETCH(bool, titled);
    QFETCH(int, answer);
    QFETCH(QString, saveOutcome);
    QFETCH(bool, closed);
    QFETCH(bool, fileChanged);

    QDir(m_dir.path()).mkpath("close");
    const QString path = m_dir.filePath("close/page.html");
    writeBytes(path, "<p>\n");
    DocumentWindow* doc = titled ? OpenFileInNewDocument(path) : NewDocumentWindow();
    QVERIFY(doc);
    if (dirty)
        typeAtStart(doc, "Z");
    const int before = m_frame->count();
    const QString saveAsTarget = m_dir.filePath("close/saved-as.html");
    // The row where Save As is cancelled expects no file at this path, so one left from an earlier
    // run of the row must not be there.
    QFile::remove(saveAsTarget);

    if (dirty)
        m_dialogs->expectMessage(MsgAnswer(answer), "] has changed.\r\nDo you want to save the changes?");
    if (saveOutcome == "fail") {
        // The folder of the file is gone and a plain file took its name.
        QVERIFY(QDir(m_dir.filePath("close")).removeRecursively());
        writeBytes(m_dir.filePath("close"), "x");
        m_dialogs->expectMessage(MsgAnswer::OK, "Cannot save");
    }
    if (!titled && saveOutcome == "cancel")
        m_dialogs->expectSaveFile(QString());
    if (!titled && saveOutcome == "ok")
        m_dialogs->expectSaveFile(saveAsTarget);

    const bool result = m_frame->closeActive();
    QCOMPARE(result, closed);
    QCOMPARE(m_frame->count(), closed ? before - 1 : before);
    // In the failing row the folder was replaced by a plain file, so there is no page to read.
    // Otherwise the file is compared with the text after the edit, "Z" in front of the old content
    // or "Z" alone for an untitled window, and the comparison must come out as the row says.
    if (saveOutcome != "fail") {
        const QString written = titled ? path : saveAsTarget;
        QCOMPARE(readBytes(written) == QByteArray(titled ? "Z<p>\n" : "Z"), fileChanged);
    }
    if (saveOutcome == "fail") {
        QFile::remove(m_dir.filePath("close"));
    }
    if (m_dialogs->requests().size() > 0 && dirty)
        QCOMPARE(m_dialogs->requests().first().title, QString("Velmorane"));
}

// The window from init holds the first place, so the next two are numbered 2 and 3. Closing number
// 2 frees its number and the next new window takes it, the lowest one free; with 2 and 3 both in
// use again, the one after that gets 4. A reused slot starts unmodified, with nothing left of the
// text dropped with No.
void DocumentWindowTest::slotReuse()
{
    DocumentWindow* two = NewDocumentWindow();
    DocumentWindow* three = NewDocumentWindow();
    QCOMPARE(two->Caption(), QString("Untitled:2"));
    QCOMPARE(three->Caption(), QString("Untitled:3"));
    // closeActive acts on the current window, and the one created last is current. Without this
    // step number 3 would be closed.
    m_frame->host->activate(two);
    typeAtStart(two, "lost");
    m_dialogs->expectMessage(MsgAnswer::No, "Untitled:2");
    QVERIFY(m_frame->closeActive());
    DocumentWindow* again = NewDocumentWindow();
    QCOMPARE(again->Caption(), QString("Untitled:2"));
    QCOMPARE(again->slot(), 2);
    QVERIFY(!again->state().Dirty);
    QCOMPARE(NewDocumentWindow()->Caption(), QString("Untitled:4"));
}

// Opening a file from the user's side fills an untitled window that holds no text rather than
// adding a second one. The number of windows stays 1 and the pointer taken before the opening
// remains the right one.
void DocumentWindowTest::emptyUntitledWindowIsReused()
{
    DocumentWindow* first = ActiveDocument();
    QCOMPARE(first->Caption(), QString("Untitled"));
    typeAtStart(first, "a");
    first->cdm1->Undo();
    // Undoing the only edit empties the page but does not clear the modified state. The window is
    // reused even so, which shows that the empty text decides and not this flag.
    QVERIFY(first->state().Dirty);
    const QString path = m_dir.filePath("reuse.txt");
    writeBytes(path, "text\n");
    QVERIFY(OpenDocumentFromUser(path, true));
    QCOMPARE(m_frame->count(), 1);
    QCOMPARE(first->Caption(), path);
    QVERIFY(!first->state().Dirty);
    QCOMPARE(LoadRecentFiles(), QStringList{path});
    // The caret stayed at the start, yet the line panel counts the new text.
    QCOMPARE(m_frame->host->panelText(1), QString("Line: 1/2"));
}

// The same file is asked for by its path, through a symbolic link and with a needless "." in the
// path. Each must bring the existing window forward instead of opening a second, because two
// windows on one file could overwrite each other's edits. Bringing a window forward adds nothing
// to the recent list.
void DocumentWindowTest::openAlreadyOpen()
{
    const QString path = m_dir.filePath("shown.html");
    writeBytes(path, "<b>\n");
    const QString link = m_dir.filePath("link.html");
    QFile::remove(link);
    QVERIFY(QFile::link(path, link));
    DocumentWindow* doc = OpenFileInNewDocument(path);
    DocumentWindow* other = NewDocumentWindow();
    // Without text this window would count as an empty untitled one that an opened file may fill.
    typeAtStart(other, "not empty");
    const int count = m_frame->count();
    for (const QString& p : {path, link, m_dir.path() + "/./shown.html"}) {
        m_frame->host->activate(other);
        QVERIFY(OpenDocumentFromUser(p, true));
        QCOMPARE(m_frame->count(), count);
        QCOMPARE(ActiveDocument(), doc);
    }
    QVERIFY(LoadRecentFiles().isEmpty());
}

void DocumentWindowTest::refusedOpens_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "missing" << "File not found: %1";
    QTest::newRow("binary") << "binary" << "not text";
    QTest::newRow("fifo") << "fifo" << "is not a regular file.";
    QTest::newRow("folder") << "folder" << "is not a regular file.";
    QTest::newRow("device") << "device" << "is not a regular file.";
}

// A refused opening leaves the windows and the recent list alone and shows one message. The pipe
// and the device need the refusal to come before reading: a pipe without a writer blocks whoever
// opens it for reading, and the device never reaches an end.
void DocumentWindowTest::refusedOpens()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QString path;
    if (kind == "missing")
        path = m_dir.filePath("nothing-here.html");
    else if (kind == "binary")
        path = vm::test::fixture("document/binary.bin");
    else if (kind == "fifo") {
        path = m_dir.filePath("pipe");
        // mkfifo fails when the name exists, so a pipe left behind is removed first.
        QFile::remove(path);
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "folder")
        path = m_dir.path();
    else
        path = "/dev/zero";
    typeAtStart(ActiveDocument(), "keep");
    const int count = m_frame->count();
    m_dialogs->expectMessage(MsgAnswer::OK, message.contains("%1") ? message.arg(path) : message);
    QVERIFY(!OpenDocumentFromUser(path, true));
    QCOMPARE(m_frame->count(), count);
    QVERIFY(LoadRecentFiles().isEmpty());
    if (kind == "missing")
        QCOMPARE(m_dialogs->requests().last().title, QString("Open File Error"));
}

// A file the memory cannot hold as a document is refused by every way a document gets a file,
// with its size, what it would need and what is free, before it is read: reading and showing it
// would leave the window dead.
void DocumentWindowTest::tooLargeFilesAreRefusedUnread_data()
{
    QTest::addColumn<QString>("way");
    for (const char* way : {"open", "open as HTML", "template", "insert file", "revert", "import", "import RTF",
                            "import page record"})
        QTest::newRow(way) << way;
}

void DocumentWindowTest::tooLargeFilesAreRefusedUnread()
{
    QFETCH(QString, way);
    // 1 GB where 2 GB is free: as lines of any length it would need more.
    const qint64 size = 1'000'000'000;
    // While this object lives, the budget takes 2,000,000,000 bytes as free memory, so the outcome
    // does not depend on the machine that runs the test.
    const vm::memorybudget::AvailableForTests free(2'000'000'000);
    // UTF-16 text of NULs, sparse: a text file as far as the decoding goes, costing no disk.
    const QString path = m_dir.filePath(way == "import RTF" ? "large.rtf" : "large.html");
    // The two bytes are the UTF-16 little-endian mark, which makes the zeros that follow decode as
    // text. A revert needs a window that already shows the file, so that row begins with a small
    // page which grows only after it was opened.
    writeBytes(path, way == "revert" ? QByteArray("<p>small</p>") : QByteArray("\xFF\xFE"));
    DocumentWindow* doc = ActiveDocument();
    if (way == "revert") {
        doc = OpenFileInNewDocument(path);
        QVERIFY(doc);
    }
    // Growing the file by resize writes no data and leaves a hole that reads as zeros. It happens
    // after the window of the revert row was opened, so the size to be refused is the one found at
    // the time of the revert.
    QVERIFY(QFile(path).resize(size));
    typeAtStart(doc, "keep");
    const QString text = vm::test::pageText(*doc->cdm1);
    const int count = m_frame->count();
    // The queue follows the order in which the dialogs come up. Reverting asks for confirmation
    // before it looks at the size, and inserting lets the user choose the file first, so both
    // stand ahead of the refusal.
    if (way == "revert")
        m_dialogs->expectMessage(MsgAnswer::OK, "Revert to last saved version?");
    if (way == "insert file")
        m_dialogs->expectOpenFile({path});
    // A file inserted is asked for as the page's growth, from its size.
    m_dialogs->expectMessage(MsgAnswer::OK, way == "insert file"
                                                ? doc->cdm1->refusalFor(vm::memorybudget::Step::InsertFile, size)
                                                : vm::memorybudget::documentRefusal(path, size, 0));
    // Taken as the last step before the command, so setup reads do not count. The limit checked
    // afterwards is 1 << 20, or 1,048,576 bytes: room for small reads such as the counter itself,
    // but about a thousandth of the file.
    const qint64 readBefore = bytesReadSoFar();
    QVERIFY(readBefore >= 0);
    QElapsedTimer refusal;
    refusal.start();
    if (way == "open")
        QVERIFY(!OpenDocumentFromUser(path, true));
    else if (way == "open as HTML")
        QVERIFY(!OpenFileAsHtml(path));
    else if (way == "template")
        QVERIFY(!OpenTemplateDocument(path));
    else if (way == "insert file")
        doc->InsText();
    else if (way == "revert")
        doc->FRevert();
    else
        QVERIFY(!LoadImportFile(doc, path,
                                way == "import"     ? vm::PageLoadFormat::Html
                                : way == "import RTF" ? vm::PageLoadFormat::RichText
                                                      : vm::PageLoadFormat::PageRecord));
    // Not a piece of it was read.
    QCOMPARE_LT(bytesReadSoFar() - readBefore, 1 << 20);
    qInfo("refused in %lld ms", refusal.elapsed());
    QCOMPARE(m_frame->count(), count);
    QCOMPARE(vm::test::pageText(*doc->cdm1), text);
    QVERIFY(doc->state().Dirty);
}

// A folder name that reads as markup naming a pipe: shown as markup, Qt would open the pipe by
// its name and wait for good.
void DocumentWindowTest::importShowsTheFileNameAsItStands()
{
    VM_LIMITED_IN_OWN_PROCESS(vm::test::kLongWaitMs);
    const QString pipe = m_dir.filePath("pipe");
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The pipe's path contains slashes, so this name is not a single folder but a chain of them,
    // and mkpath creates one directory for each part. The joined path still reads as an image tag
    // with the pipe as its source.
    const QString folder = m_dir.filePath(QStringLiteral("<img src=\"%1\">").arg(pipe));
    QVERIFY(QDir().mkpath(folder));
    const QString page = folder + "/page.html";
    writeBytes(page, "<p>imported</p>");
    // The converted page comes back as bytes, and an empty optional would mean failure. The check
    // needs both a value and the text of the page in it.
    const std::optional<QByteArray> html = LoadImportFile(ActiveDocument(), page, vm::PageLoadFormat::Html);
    QVERIFY(html && html->contains("imported"));
}

// Loading must leave neither the modified state nor an undo step. With an undo step, one Undo
// after opening could take the file's whole text away. The first typed character then has to set
// the state at once.
void DocumentWindowTest::firstEditAfterLoadIsDirty()
{
    DocumentWindow* doc = openCopy("mixed-eol.txt");
    QVERIFY(doc);
    QVERIFY(!doc->state().Dirty);
    QVERIFY(!doc->cdm1->CanUndo());
    typeAtStart(doc, "a");
    QVERIFY(doc->state().Dirty);
}

// Walks one window through a revert that is declined, one whose file has vanished and one that
// works. The page text is taken before the first edit, as the final revert is compared with it.
void DocumentWindowTest::revert()
{
    DocumentWindow* doc = openCopy("utf8-bom-lf.html");
    QVERIFY(doc);
    const QString text = vm::test::pageText(*doc->cdm1);
    typeAtStart(doc, "edit");
    m_dialogs->expectMessage(MsgAnswer::Cancel, "Revert to last saved version?");
    doc->FRevert();
    QVERIFY(doc->state().Dirty);
    QVERIFY(vm::test::pageText(*doc->cdm1).startsWith("edit"));

    // A file that vanished: a message, text, Dirty and a chosen language unchanged.
    doc->cdm1->SetLanguage("delphi");
    // The file is moved away and not deleted, so that the same window can revert successfully once
    // it is back. Two messages are queued: the confirmation comes first, and only then does the
    // missing file turn up.
    QFile::rename(doc->Caption(), doc->Caption() + ".gone");
    m_dialogs->expectMessage(MsgAnswer::OK, "Revert to last saved version?");
    m_dialogs->expectMessage(MsgAnswer::OK);
    doc->FRevert();
    QVERIFY(doc->state().Dirty);
    QVERIFY(vm::test::pageText(*doc->cdm1).startsWith("edit"));
    QCOMPARE(doc->cdm1->Language(), QString("Delphi"));

    // A revert brings back the file's text and the language its name gives.
    QFile::rename(doc->Caption() + ".gone", doc->Caption());
    m_dialogs->expectMessage(MsgAnswer::OK, "Revert to last saved version?");
    doc->FRevert();
    QVERIFY(!doc->state().Dirty);
    QCOMPARE(vm::test::pageText(*doc->cdm1), text);
    QCOMPARE(doc->cdm1->Language(), QString("HTML"));

    // Untitled: nothing happens, nothing is asked.
    NewDocumentWindow()->FRevert();
}

void DocumentWindowTest::saveAsKeepsOrChangesTheLanguage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("language");
    QTest::newRow("the same language") << "copy.htm" << "HTML";
    QTest::newRow("another language") << "copy.xml" << "XML";
    QTest::newRow("no language") << "copy.txt" << "";
}

// Save As under a name of the page's language keeps its lexer, the colours made so far and the
// styles they are drawn in: attached again, a large page was coloured again, and styles set
// again (to the same fonts) had every run of a long line measured anew, the page drawn again.
void DocumentWindowTest::saveAsKeepsOrChangesTheLanguage()
{
    QFETCH(QString, name);
    QFETCH(QString, language);
    DocumentWindow* doc = openCopy("utf8-bom-lf.html");
    QVERIFY(doc);
    QCOMPARE(doc->cdm1->Language(), QString("HTML"));
    // The pointer serves as identity: when the language stays the same, the lexer after Save As
    // must be this very object and not an equal new one.
    const QsciLexer* before = doc->cdm1->currentLexer();
    QVERIFY(before);
    QWidget* page = doc->cdm1->viewport();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    // No caret blink draws in between.
    doc->cdm1->SendScintilla(QsciScintillaBase::SCI_SETCARETPERIOD, 0L);
    // Draws the page at once, so that painting still due from opening is done before the counter
    // starts. The wait above is needed because a window that is not exposed gets no paint events,
    // and a count of zero would prove nothing.
    page->repaint();
    int drawn = 0;
    PaintCounter counter(page, &drawn);
    m_dialogs->expectSaveFile(m_dir.filePath(name));
    QVERIFY(doc->mnuFileSaveAs());
    // Updates asked for during the save are only posted. Running the event loop here delivers
    // them, so a redraw caused by Save As is counted before the check.
    QCoreApplication::processEvents();
    QCOMPARE(doc->cdm1->Language(), language);
    QCOMPARE(doc->cdm1->currentLexer() == before, language == "HTML");
    if (language == "HTML")
        QCOMPARE(drawn, 0);
}

void DocumentWindowTest::rewritesAnswerUnderTheirProgress_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("text"); // the page, all selected
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("cancel");  // Cancel pressed as the progress shows
    // The sample is chosen so that case changes are not one unit for one: ß becomes SS in upper
    // case and makes the text longer. It also has Greek letters, ideographs without case, an emoji
    // of two UTF-16 units and a blank line. Cancelled rows expect this text back unchanged.
    const QString lines = QString::fromUtf8("stra\u00dfe caf\u00e9\n\n\u03c3\u03bf\u03c6\u03af\u03b1 \u65e5\u672c \U0001F600 x\n");
    for (const bool cancel : {false, true}) {
        const char* how = cancel ? ", cancelled" : "";
        QTest::addRow("UPPERCASE%s", how) << 0 << lines
                                          << (cancel ? lines : QString::fromUtf8("STRASSE CAF\u00c9\n\n\u03a3\u039f\u03a6\u038a\u0391 \u65e5\u672c \U0001F600 X\n")) << cancel;
        QTest::addRow("Capitalize%s", how) << 1 << lines
                                           << (cancel ? lines : QString::fromUtf8("Stra\u00dfe Caf\u00e9\n\n\u03a3\u03bf\u03c6\u03af\u03b1 \u65e5\u672c \U0001F600 X\n")) << cancel;
        QTest::addRow("Delete Blank Lines%s", how) << 2 << lines
                                                   << (cancel ? lines : QString::fromUtf8("stra\u00dfe caf\u00e9\n\u03c3\u03bf\u03c6\u03af\u03b1 \u65e5\u672c \U0001F600 x\n")) << cancel;
        QTest::addRow("Extract Text%s", how) << 3 << "<p>caf&eacute; &amp; <b>x</b></p>"
                                             << (cancel ? "<p>caf&eacute; &amp; <b>x</b></p>" : "\n\ncaf&eacute; & x") << cancel;
    }
}

// The commands that rewrite a large selection make its text on a worker under the progress
// window, which answers all along; Cancel there leaves the page as it was.
void DocumentWindowTest::rewritesAnswerUnderTheirProgress()
{
    QFETCH(int, command);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(bool, cancel);
    DocumentWindow* doc = ActiveDocument();
    // Setting the text may leave an undo step of its own, so the buffer is cleared. The last check
    // can then read CanUndo as "the command changed the page": true after a finished command,
    // false after a cancelled one.
    doc->cdm1->SetText(text);
    doc->cdm1->ClearUndoBuffer();
    doc->cdm1->SendScintilla(QsciScintillaBase::SCI_SELECTALL);
    // The sample is only a few words long, so the progress window is made to show at once for as
    // long as this object lives; the test needs it to appear in order to watch or cancel it.
    const vm::WorkProgress::ShownAtOnceForTests atOnce;
    // The row's command number indexes this array, so the order of the entries has to match the
    // numbers 0 to 3 in the data.
    const std::function<void()> commands[] = {
        [&] { doc->cdm1->ExecuteCmd(EditorCmdUppercase); }, [&] { doc->SlovoCap(); },
        [&] { doc->cdm1->ExecuteCmd(EditorCmdDeleteBlankLines); }, [&] { ConvertHtmlToText(doc); },
    };
    // The watch has to exist before the command starts, because the command does not return until
    // its work is done or cancelled. It presses Cancel in the rows that ask for it and counts the
    // turns the event loop got meanwhile.
    const vm::test::ProgressWatch watch(cancel);
    commands[command]();
    QVERIFY(watch.shown());
    QVERIFY(watch.turns() > 0);
    QCOMPARE(vm::test::pageText(*doc->cdm1), expected);
    QCOMPARE(doc->cdm1->CanUndo(), !cancel);
}

// Each case runs once in an LF and once in a CRLF page. The positions are zero-based lines and
// columns of the selection before the call. For a wrap, "back" is how far the caret goes back from
// the end of the inserted text, and the last two columns say where it must then stand.
void DocumentWindowTest::insertion_data()
{
    QTest::addColumn<QString>("eol");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("endLine");
    QTest::addColumn<int>("endColumn");
    QTest::addColumn<QString>("op"); // insert / wrap
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<double>("back");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caretLine");
    QTest::addColumn<int>("caretColumn");
    for (const QString eol : {"\n", "\r\n"}) {
        const QString tag = eol == "\n" ? "LF " : "CRLF ";
        const QString init = "abcdef" + eol + "xyz";
        QTest::newRow(qPrintable(tag + "four characters at column 4")) << eol << init << 0 << 4 << 0 << 4 << "insert" << "1234" << "" << 0.0
                                           << "abcd1234ef" + eol + "xyz" << 0 << 8;
        QTest::newRow(qPrintable(tag + "two lines at column 0")) << eol << init << 1 << 0 << 1 << 0 << "insert" << "a\r\nb" << "" << 0.0
                                           << "abcdef" + eol + "a" + eol + "bxyz" << 2 << 1;
        // Inserting nothing over a selection removes it: columns 1 to 3 hold "bc", so "adef"
        // remains and the caret stands at column 1.
        QTest::newRow(qPrintable(tag + "empty text deletes selection")) << eol << init << 0 << 1 << 0 << 3 << "insert" << "" << "" << 0.0
                                           << "adef" + eol + "xyz" << 0 << 1;
        // The result is 8 + 4 + 9 = 21 characters long. Going back 9, the length of the closing
        // tag, puts the caret at column 12, right after the word.
        QTest::newRow(qPrintable(tag + "strong around a word")) << eol << "word" << 0 << 0 << 0 << 4 << "wrap" << "<strong>" << "</strong>" << 9.0
                                           << "<strong>word</strong>" << 0 << 12;
        QTest::newRow(qPrintable(tag + "attribute quotes")) << eol << "<a>" << 0 << 2 << 0 << 2 << "wrap" << " name=" << "\"\"" << 1.0
                                           << "<a name=\"\">" << 0 << 9;
        // A fraction goes to the left. The tags are 21 characters, and 21 - 10.5 = 10.5 puts the
        // caret at column 10, between them. The next case starts one column further: 22 - 10.5 =
        // 11.5 gives 11. Taken together they rule out rounding to the nearest even number, which
        // would give 10 and 12.
        QTest::newRow(qPrintable(tag + "textarea column 0")) << eol << "" << 0 << 0 << 0 << 0 << "wrap" << "<textarea></textarea>" << "" << 10.5
                                           << "<textarea></textarea>" << 0 << 10;
        QTest::newRow(qPrintable(tag + "textarea column 1")) << eol << " " << 0 << 1 << 0 << 1 << "wrap" << "<textarea></textarea>" << "" << 10.5
                                           << " <textarea></textarea>" << 0 << 11;
        // The distance counts a break in the given suffix as two characters whatever the page
        // uses: 4 for the closing tag and 2 for CRLF make 6. On an LF page the caret must still
        // end up at column 4, after the x.
        QTest::newRow(qPrintable(tag + "suffix with CRLF")) << eol << "x" << 0 << 0 << 0 << 1 << "wrap" << "<p>" << "</p>\r\n" << 6.0
                                           << "<p>x</p>" + eol << 0 << 4;
        QTest::newRow(qPrintable(tag + "multi-line wrap")) << eol << "a" + eol + "b" << 0 << 0 << 1 << 1 << "wrap" << "<ul>\r\n" << "\r\n</ul>" << 7.0
                                           << "<ul>" + eol + "a" + eol + "b" + eol + "</ul>" << 2 << 1;
    }
}

void DocumentWindowTest::insertion()
{
    QFETCH(QString, eol);
    QFETCH(QString, initial);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, endLine);
    QFETCH(int, endColumn);
    QFETCH(QString, op);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(double, back);

    const QString path = m_dir.filePath("insert.html");
    writeBytes(path, (initial.isEmpty() ? QString("x" + eol) : initial + eol).toUtf8());
    DocumentWindow* doc = OpenFileInNewDocument(path);
    QVERIFY(doc);
    // An empty start is made from a page with one letter, which is then deleted, so what remains
    // is the line end alone. The final comparison appends the same line end to the expected text
    // in all cases.
    if (initial.isEmpty()) {
        doc->cdm1->SetSel({0, 0, 0, 1});
        doc->cdm1->SetSelText(QString());
    }
    // The insertion commands take no window and work on the active document, which is the one just
    // opened. The selection set here is what they replace or wrap.
    doc->cdm1->SetSel({line, column, endLine, endColumn});
    if (op == "insert")
        InsertTextAtCaret(a);
    else
        WrapSelection(a, b, back);
    QFETCH(QString, expected);
    QCOMPARE(vm::test::pageText(*doc->cdm1), expected + eol);
    const EditorRange caret = doc->cdm1->GetSel(false);
    QTEST(caret.EndLineNo, "caretLine");
    QTEST(caret.EndColNo, "caretColumn");
    QVERIFY(caret.isEmpty());
    QTEST(doc->cdm1->HighlightedLine(), "caretLine");
}

void DocumentWindowTest::insertFromFloatingDialogActivatesEditor_data()
{
    QTest::addColumn<QString>("op");
    QTest::newRow("insert") << "insert";
    QTest::newRow("wrap") << "wrap";
    QTest::newRow("block") << "block";
}

// Insert from a floating dialog hands the keys to the editor's window, not only its focus:
// Enter typed next goes into the page instead of pressing Insert again.
void DocumentWindowTest::insertFromFloatingDialogActivatesEditor()
{
    QFETCH(QString, op);
    QDialog floating(&m_frame->widget, Qt::Tool);
    floating.show();
    floating.activateWindow();
    // The window system activates windows with a delay, so the test waits for the state. If the
    // dialog were not yet active, the later check for the main window could pass without the
    // command having done anything.
    QTRY_COMPARE(QApplication::activeWindow(), &floating);
    if (op == "insert")
        InsertTextAtCaret("<br>");
    else if (op == "wrap")
        WrapSelection("<b>", "</b>", 4);
    else
        WrapSelectionBlock("<style>", "</style>");
    QTRY_COMPARE(QApplication::activeWindow(), &m_frame->widget);
    QCOMPARE(QApplication::focusWidget(), ActiveDocument()->cdm1);
}

// An insertion with several lines and a wrap made of a prefix and a suffix are each undone by a
// single Undo. The second half closes the last window and calls the same commands with no document
// at all: they must do nothing, and the line panel then shows its bare caption.
void DocumentWindowTest::insertionUndoAndNoDocument()
{
    DocumentWindow* doc = ActiveDocument();
    typeAtStart(doc, "keep");
    InsertTextAtCaret("<p>\r\n</p>");
    QCOMPARE(vm::test::pageText(*doc->cdm1), QString("keep<p>\n</p>"));
    doc->cdm1->Undo();
    QCOMPARE(vm::test::pageText(*doc->cdm1), QString("keep"));
    WrapSelection("<b>", "</b>", 4);
    doc->cdm1->Undo();
    QCOMPARE(vm::test::pageText(*doc->cdm1), QString("keep"));

    // The page holds typed text, and no answer is queued. Confirming the close beforehand lets the
    // window go without a question.
    doc->setCloseConfirmed(true);
    QVERIFY(m_frame->closeActive());
    QVERIFY(!ActiveDocument());
    InsertTextAtCaret("nothing");
    WrapSelection("<b>", "</b>", 4);
    WrapSelectionBlock("<style>", "</style>");
    CaretNearDocumentEnd();
    QCOMPARE(m_frame->host->panelText(1), QString("Line"));
}

void DocumentWindowTest::blockAndNearEnd()
{
    DocumentWindow* doc = ActiveDocument();
    doc->cdm1->SetText("a {}");
    doc->cdm1->SetSel({0, 0, 0, 4});
    WrapSelectionBlock("<style>\r\n<!--\r\n", "\r\n-->\r\n</style>");
    QCOMPARE(vm::test::pageText(*doc->cdm1), QString("<style>\n<!--\na {}\n-->\n</style>"));
    QCOMPARE(doc->cdm1->GetSel(false).EndLineNo, 2);
    QCOMPARE(doc->cdm1->HighlightedLine(), 2);

    doc->cdm1->SetText(QString("line\n").repeated(20));
    doc->cdm1->SetCaretPos(0, 3);
    CaretNearDocumentEnd();
    QCOMPARE(doc->cdm1->GetSel(false), (EditorRange{16, 3, 16, 3}));
}

void DocumentWindowTest::insertFontColor()
{
    DocumentWindow* doc = ActiveDocument();
    typeAtStart(doc, "word");
    // With a selection the colour is written as a full pair of tags around it. The opening tag
    // takes 22 characters and the word 4, so the caret stands at 26, between the word and the
    // closing tag.
    doc->cdm1->SetSel({0, 0, 0, 4});
    m_dialogs->expectColor(QColor(255, 0, 0));
    ::InsertFontColor();
    QCOMPARE(vm::test::pageText(*doc->cdm1), QString("<font color=\"#FF0000\">word</font>"));
    QCOMPARE(doc->cdm1->GetSel(false).EndColNo, 26);
    // The caret is inside the page with nothing selected now, so only the attribute is put in,
    // with a space before it. The components 171, 205 and 239 are AB, CD and EF in hexadecimal. A
    // cancelled colour dialog, as in the last call, leaves the text alone.
    m_dialogs->expectColor(QColor(171, 205, 239));
    ::InsertFontColor();
    QCOMPARE(vm::test::pageText(*doc->cdm1), QString("<font color=\"#FF0000\">word color=\"#ABCDEF\"</font>"));
    m_dialogs->expectColor(std::nullopt);
    ::InsertFontColor();
    QCOMPARE(vm::test::pageText(*doc->cdm1), QString("<font color=\"#FF0000\">word color=\"#ABCDEF\"</font>"));
}

void DocumentWindowTest::recentListOnlyAfterSuccess()
{
    // An empty path is not taken into the list, and neither is a file that could not be opened,
    // which the next step checks.
    AddRecentFile(QString());
    QVERIFY(LoadRecentFiles().isEmpty());
    m_dialogs->expectOpenFile({m_dir.filePath("missing.html")});
    m_dialogs->expectMessage(MsgAnswer::OK, "File not found: " + m_dir.filePath("missing.html"));
    MainOpenDialog();
    QVERIFY(LoadRecentFiles().isEmpty());
    QCOMPARE(m_frame->count(), 1);

    // Nine files are opened and the list holds eight. The newest comes first, so r9 leads, r2 is
    // last and r1 has dropped out.
    for (int i = 1; i <= 9; ++i) {
        const QString p = m_dir.filePath(QString("r%1.txt").arg(i));
        writeBytes(p, "r");
        m_dialogs->expectOpenFile({p});
        MainOpenDialog();
    }
    const QStringList recent = LoadRecentFiles();
    QCOMPARE(recent.size(), 8);
    QCOMPARE(recent.first(), m_dir.filePath("r9.txt"));
    QCOMPARE(recent.last(), m_dir.filePath("r2.txt"));
    // Moving an entry up shifts those that were above it down by one. The stored names count from
    // 1, so with r5 now first, r9 is found under Recent2.
    MoveRecentFileToTop(m_dir.filePath("r5.txt"));
    QCOMPARE(LoadRecentFiles().first(), m_dir.filePath("r5.txt"));
    QCOMPARE(vm::GetRegSetting(vm::reg::App, vm::reg::SectionRecentFiles, "Recent2", "").toString(), m_dir.filePath("r9.txt"));
}

// The file of a snippet ends in CRLF that the selection did not have, and inserting the snippet
// takes that break off again. So "abcd" is six bytes on disk but comes back into another window as
// four characters.
void DocumentWindowTest::snippetRoundTrip()
{
    DocumentWindow* doc = ActiveDocument();
    typeAtStart(doc, "abcd");
    doc->cdm1->SetSel({0, 0, 0, 4});
    const QString snippet = m_dir.filePath("s.vms");
    m_dialogs->expectSaveFile(snippet);
    doc->mnuFileSnippet();
    QCOMPARE(readBytes(snippet), QByteArray("abcd\r\n"));
    // The writer behind it, as other parts call it: a failure comes back with its reason.
    QString error;
    // The writer adds the CRLF itself and reports through its result and the error text, without a
    // dialog. None is queued here, so a failure in the missing folder "none" has to come back in
    // silence.
    QVERIFY(doc->SacuvajFile(m_dir.filePath("t.vms"), "x", &error));
    QCOMPARE(readBytes(m_dir.filePath("t.vms")), QByteArray("x\r\n"));
    QVERIFY(!doc->SacuvajFile(m_dir.filePath("none/t.vms"), "x", &error));
    QVERIFY(!error.isEmpty());

    DocumentWindow* other = NewDocumentWindow();
    m_dialogs->expectOpenFile({snippet});
    other->InsSnippet();
    QCOMPARE(vm::test::pageText(*other->cdm1), QString("abcd"));

    // An unreadable snippet: a message, the document unchanged.
    m_dialogs->expectOpenFile({vm::test::fixture("document/binary.bin")});
    m_dialogs->expectMessage(MsgAnswer::OK);
    other->InsSnippet();
    QCOMPARE(vm::test::pageText(*other->cdm1), QString("abcd"));

    // No selection: no dialog.
    other->cdm1->SetSel({0, 0, 0, 0});
    m_dialogs->expectMessage(MsgAnswer::OK, "Selection required.");
    other->mnuFileSnippet();
}

// A template saved under a name typed without its ending is found by the template filter, and
// the page opened from it is coloured as its markup reads.
void DocumentWindowTest::templateRoundTrip()
{
    DocumentWindow* doc = ActiveDocument();
    typeAtStart(doc, "<p>one</p>");
    // Three characters are selected, which only the snippet should take. The template is written
    // with the same selection in place and must still contain the whole page.
    doc->cdm1->SetSel({0, 0, 0, 3});
    m_dialogs->expectSaveFile(m_dir.filePath("mine"));
    doc->mnuFileTemplate();
    QVERIFY(QFileInfo::exists(m_dir.filePath("mine.vmt")));
    QVERIFY(!QFileInfo::exists(m_dir.filePath("mine")));
    m_dialogs->expectSaveFile(m_dir.filePath("part"));
    doc->mnuFileSnippet();
    QCOMPARE(readBytes(m_dir.filePath("part.vms")), QByteArray("<p>\r\n"));

    // A page made from a template is untitled and unmodified, so a later Save asks for a name
    // instead of writing over the template. Its language is HTML although the template's ending is
    // not an HTML one.
    DocumentWindow* opened = OpenTemplateDocument(m_dir.filePath("mine.vmt"));
    QVERIFY(opened);
    QVERIFY(opened->isUntitled());
    QCOMPARE(vm::test::pageText(*opened->cdm1), QString("<p>one</p>"));
    QCOMPARE(opened->cdm1->Language(), QString("HTML"));
    QVERIFY(opened->cdm1->lexer());
    QVERIFY(!opened->state().Dirty);
}

void DocumentWindowTest::insertedFileStaysSelected_data()
{
    QTest::addColumn<bool>("snippet");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("endLine");
    QTest::addColumn<int>("endColumn");
    QTest::newRow("snippet drops its last break") << true << "Xone\ntwoY" << 1 << 3;
    QTest::newRow("text file whole") << false << "Xone\ntwo\nY" << 2 << 0;
}

void DocumentWindowTest::insertedFileStaysSelected()
{
    QFETCH(bool, snippet);
    DocumentWindow* doc = ActiveDocument();
    typeAtStart(doc, "XY");
    doc->cdm1->SetSel({0, 1, 0, 1});
    const QString path = m_dir.filePath(snippet ? "two.vms" : "two.txt");
    writeBytes(path, "one\r\ntwo\r\n");
    m_dialogs->expectOpenFile({path});
    // The file's CRLF breaks become the LF of the untitled page in both cases, and the caret
    // between X and Y must not swallow either letter.
    snippet ? doc->InsSnippet() : doc->InsText();
    QTEST(vm::test::pageText(*doc->cdm1), "text");
    // The file's text replaces the selection and stays selected; the highlight follows
    // the caret at its end.
    const EditorRange sel = doc->cdm1->GetSel(false);
    QCOMPARE(sel.StartLineNo, 0);
    QCOMPARE(sel.StartColNo, 1);
    QTEST(sel.EndLineNo, "endLine");
    QTEST(sel.EndColNo, "endColumn");
    QTEST(doc->cdm1->HighlightedLine(), "endLine");
}

void DocumentWindowTest::transformsOnDocument()
{
    DocumentWindow* doc = ActiveDocument();
    typeAtStart(doc, "b");
    QTest::keyClick(doc->cdm1, Qt::Key_Return);
    QTest::keyClicks(doc->cdm1, "a");
    // An empty selection makes the sort refuse with a message. The two lines are left in the order
    // b, a for the sort that follows.
    doc->cdm1->SetSel({0, 0, 0, 0});
    m_dialogs->expectMessage(MsgAnswer::OK, "Select text you want to sort.");
    doc->Sortiraj(1);
    doc->cdm1->SetSel({0, 0, 1, 1});
    doc->Sortiraj(1);
    QCOMPARE(vm::test::pageText(*doc->cdm1), QString("a\nb"));
    // The whole sort is one undo step, so the original order is back for the list command, which
    // turns each selected line into an item.
    doc->cdm1->Undo();
    QCOMPARE(vm::test::pageText(*doc->cdm1), QString("b\na"));
    doc->cdm1->SetSel({0, 0, 1, 1});
    doc->UbaciList1("<ul>", "</ul>");
    QCOMPARE(vm::test::pageText(*doc->cdm1), QString("<ul>\n<li>b</li>\n<li>a</li>\n</ul>\n"));
}

// Sort Text moves lines as they are: a lone surrogate read from UTF-16, which no QString holds,
// is saved back as it was read.
void DocumentWindowTest::sortKeepsTheBytesOfItsLines()
{
    // The length 14 is given because the array contains zero bytes, at which a length taken from
    // the literal would stop. After the two-byte mark come b, the lone surrogate U+D800 stored as
    // 00 D8, and a, each with its own two-byte line feed. Sorted, the order is a, b, U+D800, and
    // the surrogate's two bytes must be the same as before.
    DocumentWindow* doc = openWritten(m_dir.filePath("lone.txt"), QByteArray("\xFF\xFE" "b\0\n\0\x00\xD8\n\0" "a\0\n\0", 14));
    QVERIFY(doc);
    doc->cdm1->SendScintilla(QsciScintillaBase::SCI_SELECTALL);
    doc->Sortiraj(1);
    QVERIFY(doc->mnuFileSave());
    QCOMPARE(readBytes(doc->Caption()), QByteArray("\xFF\xFE" "a\0\n\0" "b\0\n\0\x00\xD8\n\0", 14));
}

// One dialog object is used for all steps, so a choice made in one stays for the next. It puts a
// text before or after each selected line, and its refusal without a selection is checked first.
void DocumentWindowTest::insertToSelection()
{
    DocumentWindow* doc = ActiveDocument();
    doc->cdm1->SetText("one\n\nthree\n");
    InsertCharDialog dialog;
    QCOMPARE(dialog.Combo1->count(), 21);

    m_dialogs->expectMessage(MsgAnswer::OK, "Selection required.");
    QVERIFY(!dialog.cmdOK());
    QCOMPARE(m_dialogs->requests().constLast().icon, vm::MsgIcon::Exclamation);

    doc->cdm1->SetSel({0, 0, 3, 0});
    dialog.txtChar->setEditText("// ");
    dialog.chkTab2->setChecked(true);
    QVERIFY(dialog.cmdOK());
    QCOMPARE(vm::test::pageText(*doc->cdm1), QString("\t// one\n\n\t// three\n"));

    doc->cdm1->SetSel({0, 0, 3, 0});
    // Putting text at the line's end disables the tab box. It is still checked from the step
    // before, yet no tab appears in the result, so its disabled state has to count.
    dialog.optEnd->setChecked(true);
    QVERIFY(!dialog.chkTab2->isEnabled());
    dialog.txtChar->setEditText(";");
    QVERIFY(dialog.cmdOK());
    QCOMPARE(vm::test::pageText(*doc->cdm1), QString("\t// one;\n\n\t// three;\n"));

    // The text ";" is used a second time here. The list of recent texts must still hold two
    // entries, as a repeated text is not listed twice.
    doc->cdm1->SetSel({0, 0, 0, 1});
    QVERIFY(dialog.cmdOK());
    QCOMPARE(dialog.txtChar->count(), 2);
}

void DocumentWindowTest::hotKeyFile()
{
    EditorGlobals& globals = EditorGlobals::instance();
    // The globals are one object for the whole process. Taking these bindings off first gives a
    // known table to save, and the end of the test checks that they are still off after loading.
    globals.unbindUnboundEditorCommands();
    const QString path = m_dir.filePath("keys/hotkeys.dhk");
    const QByteArray saved = globals.GetHotKeyTable();
    // The folder "keys" does not exist yet, so saving has to create it.
    QVERIFY(SaveHotKeyFile(path));
    QCOMPARE(readBytes(path), saved);

    // A damaged file installs nothing.
    const QString broken = m_dir.filePath("broken.dhk");
    writeBytes(broken, "not a key table");
    // An extra key makes the current table differ from the saved one. Only because of this can the
    // test tell that the damaged file left the table alone, and that the good file afterwards
    // really replaced it.
    QVERIFY(globals.RegisterHotKey(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_K), EditorCmdSelectAll));
    const QByteArray changed = globals.GetHotKeyTable();
    QString error;
    QVERIFY(!LoadHotKeyFile(broken, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(globals.GetHotKeyTable(), changed);

    QVERIFY(LoadHotKeyFile(path));
    QCOMPARE(globals.GetHotKeyTable(), saved);
    for (int command : EditorGlobals::UnboundEditorCommands)
        QCOMPARE(globals.GetCommandHotKeyCount(command), 0);
}

// A missing file is refused with a message and no new window. Text handed over directly becomes an
// untitled HTML page that counts as unmodified and has nothing to undo. The trailing line feed
// gives it two lines in the panel.
void DocumentWindowTest::openAsHtml()
{
    const int count = m_frame->count();
    m_dialogs->expectMessage(MsgAnswer::OK, "File not found: " + m_dir.filePath("absent.doc"));
    QVERIFY(!OpenFileAsHtml(m_dir.filePath("absent.doc")));
    QCOMPARE(m_frame->count(), count);

    DocumentWindow* doc = OpenTextAsHtml("<p>converted</p>\n");
    QVERIFY(doc);
    QVERIFY(doc->isUntitled());
    QCOMPARE(vm::test::pageText(*doc->cdm1), QString("<p>converted</p>\n"));
    QCOMPARE(doc->cdm1->Language(), QString("HTML"));
    QVERIFY(!doc->state().Dirty);
    QVERIFY(!doc->cdm1->CanUndo());
    QCOMPARE(m_frame->host->panelText(1), QString("Line: 1/2"));
}

void DocumentWindowTest::programsList()
{
    const QString section = vm::reg::SectionPrograms;
    // Entries from elsewhere would take the numbers used below, so the section is emptied first.
    vm::DeleteRegSetting(vm::reg::App, section, QString());
    vm::SaveRegSetting(vm::reg::App, section, "Program1", "Browser");
    vm::SaveRegSetting(vm::reg::App, section, "Put1", "/usr/bin/browser");
    vm::SaveRegSetting(vm::reg::App, section, "Put2", "/usr/bin/nameless");
    vm::SaveRegSetting(vm::reg::App, section, "Program3", "Third");
    vm::SaveRegSetting(vm::reg::App, section, "Put3", "/usr/bin/third");
    // Names and paths are read in pairs from number 1 upwards. Number 2 has a path but no name,
    // and the list ends there: the complete pair under number 3 is not returned.
    const QList<ProgramEntry> list = LoadProgramsList();
    QCOMPARE(list, (QList<ProgramEntry>{{"Browser", "/usr/bin/browser"}}));
    QCOMPARE(AddProgramToList(list, "Other", "/opt/other").last(), (ProgramEntry{"Other", "/opt/other"}));
}

void DocumentWindowTest::encodedSize_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("euroBytes");
    // The typed euro sign takes one byte in Windows-1252 (80) and three in UTF-8 (E2 82 AC), so
    // the growth shows which encoding the size is counted in.
    QTest::newRow("Windows-1252") << "cp1252-crlf.html" << 1;
    QTest::newRow("UTF-8 with BOM") << "utf8-bom-lf.html" << 3;
    QTest::newRow("mixed line ends") << "mixed-eol.txt" << 3;
}

void DocumentWindowTest::encodedSize()
{
    QFETCH(QString, fixture);
    DocumentWindow* doc = openCopy(fixture);
    QVERIFY(doc);
    const qint64 size = QFileInfo(doc->Caption()).size();
    // The count must equal the file's size before the edit, including a byte order mark and the
    // line ends as they are stored, whether they are CRLF, LF or mixed.
    QCOMPARE(doc->encodedSize(), size);
    typeAtStart(doc, QString::fromUtf8("\xe2\x82\xac"));
    QTEST(int(doc->encodedSize() - size), "euroBytes");
}

// 72 bytes are 72 / 1024 = 0.0703 KB, shown as 0.07 KB. A window not yet measured leaves the panel
// empty, so the figure of the file window must not stay there when an untitled one comes forward.
void DocumentWindowTest::sizePanelFollowsTheActiveWindow()
{
    DocumentWindow* file = openWritten(m_dir.filePath("small.html"), QByteArray(72, 'x'));
    QVERIFY(file);
    QCOMPARE(m_frame->host->panelText(3), QString("0.07 KB"));
    DocumentWindow* untitled = NewDocumentWindow();
    // The second round checks that having been active once does not change what a window shows
    // when it is active again.
    for (int round = 0; round < 2; ++round) {
        m_frame->host->activate(untitled);
        QCOMPARE(m_frame->host->panelText(3), QString());
        m_frame->host->activate(file);
        QCOMPARE(m_frame->host->panelText(3), QString("0.07 KB"));
    }
    m_frame->host->activate(untitled);
    // Asking for the size measures the empty page. From then on the window remembers the figure,
    // so it shows 0 KB and no longer an empty panel when it comes forward again.
    untitled->refreshSizePanel();   // a click on the panel
    m_frame->host->activate(file);
    m_frame->host->activate(untitled);
    QCOMPARE(m_frame->host->panelText(3), QString("0 KB"));
}

void DocumentWindowTest::caretTracking_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("line");            // panel 1
    QTest::addColumn<QString>("column");          // panel 2
    QTest::addColumn<int>("highlighted");
    QTest::newRow("typing") << "type" << "Line: 2/6" << "Col: 3" << 1;
    QTest::newRow("undo") << "undo" << "Line: 3/5" << "Col: 6" << 2;
    QTest::newRow("click") << "click" << "Line: 4/5" << "Col: 2" << 3;
    QTest::newRow("find") << "find" << "Line: 3/5" << "Col: 1" << 2;
    QTest::newRow("upward selection") << "select up" << "Line: 2/5" << "Col: 2" << 3;
}

// Status panels 1 and 2 and the highlighted line follow every caret move, as it happens.
void DocumentWindowTest::caretTracking()
{
    QFETCH(QString, action);
    DocumentWindow* doc = ActiveDocument();
    doc->cdm1->SetText("one\ntwo\nthree\nfour\nfive");
    doc->cdm1->SetCaretPos(0, 0);
    QCOMPARE(doc->cdm1->HighlightedLine(), 0);
    if (action == "type") {
        type(doc->cdm1, "ab");
        QTest::keyClick(doc->cdm1, Qt::Key_Return);
        type(doc->cdm1, "cd");
    } else if (action == "undo") {
        doc->cdm1->SetCaretPos(2, 5);
        QTest::keyClick(doc->cdm1, Qt::Key_Return);
        QCOMPARE(m_frame->host->panelText(1), QString("Line: 4/6"));
        doc->cdm1->Undo();
    } else if (action == "click") {
        const QRect at = doc->cdm1->GetCharRect(3, 1);
        // One pixel inside the left edge and half way down the character falls nearest to the
        // position in front of it, so the caret lands at column index 1, shown as 2.
        QTest::mouseClick(doc->cdm1->viewport(), Qt::LeftButton, {}, at.topLeft() + QPoint(1, at.height() / 2));
    } else if (action == "find") {
        EditorGlobals::Search search;
        search.text = "three";
        QVERIFY(doc->cdm1->FindNext(search, true));
    } else {
        doc->cdm1->SetSel({3, 2, 1, 1});   // from line 4 up to line 2
        doc->dajDiv(1);
        QVERIFY(doc->cdm1->GetDivider(1));   // the divider goes on the selection's first line
        QVERIFY(!doc->cdm1->GetDivider(3));
    }
    QTEST(m_frame->host->panelText(1), "line");
    QTEST(m_frame->host->panelText(2), "column");
    QTEST(doc->cdm1->HighlightedLine(), "highlighted");
}

void DocumentWindowTest::declaredCharsetOnSave_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("windows1252");
    QTest::addColumn<bool>("asked");  // the text cannot be stored as declared: UTF-8 (Yes)
    // The text has an é and a euro sign. The euro sign is not in ISO 8859-1, so rows that declare
    // it also check that this label is taken as Windows-1252, as browsers do, and the page is
    // saved without a question.
    const QString body = QString::fromUtf8("<p>\xc3\xa9\xe2\x82\xac</p>\r\n");
    const QString phpEcho =
        QStringLiteral("<?php echo \"<?xml version=\\\"1.0\\\" encoding=\\\"iso-8859-1\\\"?\".\">\"; ?>\r\n");
    QTest::newRow("PHP-echoed XML declaration") << phpEcho + body << true << false;
    // U+2192 has no place in Windows-1252, so the declared charset cannot be kept and the save has
    // to ask.
    QTest::newRow("character outside Windows-1252") << phpEcho + QString::fromUtf8("\xe2\x86\x92") << false << true;
    QTest::newRow("XML declaration") << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n" + body << true << false;
    QTest::newRow("declaration edited to utf-8")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n" + body << false << false;
    QTest::newRow("meta")
        << "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">" + body << true << false;
    QTest::newRow("meta latin1") << "<meta charset=\"latin1\">" + body << true << false;
    QTest::newRow("JSP") << "<%@ page contentType=\"text/html; charset=iso-8859-1\" language=\"java\" %>" + body
                         << true << false;
    QTest::newRow("ASP.NET")
        << "<%@ Page Language=\"C#\" ContentType=\"text/html\" ResponseEncoding=\"iso-8859-1\" %>" + body << true
        << false;
    QTest::newRow("ASP CODEPAGE") << "<%@LANGUAGE=\"VBSCRIPT\" CODEPAGE=\"1252\"%>" + body << true << false;
    QTest::newRow("ASP CODEPAGE 65001") << "<%@LANGUAGE=\"VBSCRIPT\" CODEPAGE=\"65001\"%>" + body << false << false;
    // Both declarations are well formed and contradict each other; the one that comes first in the
    // text is followed.
    QTest::newRow("first declaration wins")
        << "<meta charset=\"utf-8\"><?xml version=\"1.0\" encoding=\"iso-8859-1\"?>" + body << false << false;
    // 4100 spaces push the declaration beyond 4096 bytes. It still counts as long as the head has
    // not ended. In the next row a body tag stands before the spaces, and the same declaration is
    // ignored, which leaves UTF-8.
    QTest::newRow("beyond the first 4 KB, still in the head")
        << QString(4100, QLatin1Char(' ')) + "<meta charset=\"iso-8859-1\">" + body << true << false;
    QTest::newRow("beyond the first 4 KB, after the head")
        << "<body>" + QString(4100, QLatin1Char(' ')) + "<meta charset=\"iso-8859-1\">" + body << false << false;
    QTest::newRow("no declaration") << body << false << false;
}

void DocumentWindowTest::declaredCharsetOnSave()
{
    QFETCH(QString, text);
    QFETCH(bool, windows1252);
    QFETCH(bool, asked);
    DocumentWindow* doc = NewDocumentWindow();
    doc->cdm1->SetText(text);
    const QString target = m_dir.filePath("declared.html");
    QFile::remove(target);
    m_dialogs->expectSaveFile(target);
    if (asked)
        m_dialogs->expectMessage(MsgAnswer::Yes, "save it as UTF-8?");
    QVERIFY(doc->mnuFileSave());
    // A Yes leaves a page that declares the UTF-8 it is in.
    const QString saved = asked ? vm::test::pageText(*doc->cdm1) : text;
    QCOMPARE(readBytes(target), windows1252 ? vm::textfile::toWindows1252(saved) : saved.toUtf8());
    if (asked)
        QCOMPARE(vm::charsets::declaredLabel(saved), QString("utf-8"));
    // The size panel counts in the same encoding.
    if (!asked)
        QCOMPARE(doc->encodedSize(), QFileInfo(target).size());
}

void DocumentWindowTest::namedCharsetOnSave_data()
{
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("encoded");   // the text as saved
    const auto meta = [](const char* charset) {
        return QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" content=\"text/html; charset=%1\">\r\n").arg(charset);
    };
    const QString privet = QString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
    // The two letters take C5 82 C5 BA in UTF-8 but B3 9F in windows-1250, so the bytes show which
    // converter ran. The other rows are chosen in the same way.
    QTest::newRow("windows-1250") << meta("windows-1250") << QString::fromUtf8("\xC5\x82\xC5\xBA") << QByteArray("\xB3\x9F");
    QTest::newRow("windows-1251") << meta("windows-1251") << privet << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2");
    QTest::newRow("windows-1253") << meta("windows-1253") << QString(QChar(0x03B1)) << QByteArray("\xE1");
    QTest::newRow("windows-1254") << meta("windows-1254") << QString(QChar(0x015F)) << QByteArray("\xFE");
    QTest::newRow("windows-1257") << meta("windows-1257") << QString(QChar(0x0105)) << QByteArray("\xE0");
    QTest::newRow("koi8-r") << meta("koi8-r") << privet << QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4");
    QTest::newRow("iso-8859-8") << meta("iso-8859-8") << QString(QChar(0x05D0)) << QByteArray("\xE0");
    QTest::newRow("style sheet iso-8859-15") << "@charset \"iso-8859-15\";\r\n" << QString(QChar(0x20AC))
                                             << QByteArray("\xA4");
    QTest::newRow("style sheet shift_jis") << "@charset \"shift_jis\";\r\n"
                                           << QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC") << QByteArray("\x93\xFA\x96\x7B");
    // U+00E9 lies outside ASCII, yet it is stored as E9 without a question: the label us-ascii is
    // handled as Windows-1252, as it is in browsers.
    QTest::newRow("style sheet us-ascii") << "@charset \"us-ascii\";\r\n" << QString(QChar(0xE9)) << QByteArray("\xE9");
    QTest::newRow("XML ISO8859-1") << "<?xml version=\"1.0\" encoding=\"ISO8859-1\"?>\r\n" << QString(QChar(0xE9))
                                   << QByteArray("\xE9");
    // The Cyrillic word fits KOI8-R but the euro sign does not. The expected bytes are the UTF-8
    // form of the text, and the test takes exactly this as the sign that a question must come.
    QTest::newRow("koi8-r cannot hold it: UTF-8 when asked")
        << meta("koi8-r") << privet + QChar(0x20AC) << (privet + QChar(0x20AC)).toUtf8();
}

// A new page is saved in the charset it declares; what that charset cannot hold is asked about.
void DocumentWindowTest::namedCharsetOnSave()
{
    QFETCH(QString, declaration);
    QFETCH(QString, text);
    QFETCH(QByteArray, encoded);
    // There is no separate column for the question: a row whose expected bytes equal the UTF-8
    // form is the one that has to ask. A row added for text that is the same in both encodings,
    // such as plain ASCII, would be misread as such.
    const bool asked = encoded == text.toUtf8();
    DocumentWindow* doc = NewDocumentWindow();
    doc->cdm1->SetText(declaration + text);
    const QString target = m_dir.filePath("named.html");
    QFile::remove(target);
    m_dialogs->expectSaveFile(target);
    if (asked)
        m_dialogs->expectMessage(MsgAnswer::Yes, "KOI8-R cannot store. Do you want to save it as UTF-8?");
    QVERIFY(doc->mnuFileSave());
    // After Yes the label inside the declaration is changed as well, so the page that is written
    // says utf-8 and not koi8-r.
    const QString declared = asked ? QString(declaration).replace("koi8-r", "utf-8") : declaration;
    QCOMPARE(readBytes(target), declared.toLatin1() + encoded);
    if (!asked)
        QCOMPARE(doc->encodedSize(), QFileInfo(target).size());
}

// A KOI8-R page reads as Russian, keeps its bytes, and takes Russian typing in KOI8-R; text
// it cannot hold goes out as UTF-8 of the same text.
void DocumentWindowTest::koi8PageKeepsItsText()
{
    const QString path = m_dir.filePath("koi8.html");
    const QByteArray head = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\">\r\n<p>";
    const QByteArray original = head + "\xF0\xD2\xC9\xD7\xC5\xD4</p>\r\n";   // Привет
    DocumentWindow* doc = openWritten(path, original);
    QVERIFY(doc);
    const QString privet = QString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
    QCOMPARE(vm::test::pageText(*doc->cdm1), QString::fromLatin1(head) + privet + "</p>\r\n");
    // The two letters become E4 C1 in KOI8-R and stand before the old bytes, which have to follow
    // unchanged.
    typeAtStart(doc, QString::fromUtf8("\xD0\x94\xD0\xB0"));   // Да
    QVERIFY(doc->mnuFileSave());
    QCOMPARE(readBytes(path), "\xE4\xC1" + original);
    // KOI8-R has no euro sign. After Yes the Russian text is converted too, so that the whole file
    // decodes as UTF-8 to the same characters, with only the label changed.
    typeAtStart(doc, QString(QChar(0x20AC)));
    m_dialogs->expectMessage(MsgAnswer::Yes, "KOI8-R cannot store");
    QVERIFY(doc->mnuFileSave());
    const QString utf8Head = QString::fromLatin1(head).replace("koi8-r", "utf-8");
    QCOMPARE(QString::fromUtf8(readBytes(path)), QString::fromUtf8("\xE2\x82\xAC\xD0\x94\xD0\xB0") + utf8Head + privet + "</p>\r\n");
}

void DocumentWindowTest::loadedFileKeepsItsEncoding()
{
    const QString path = m_dir.filePath("declares-latin1.html");
    const QByteArray original("<meta charset=\"iso-8859-1\">\xc3\xa9");
    writeBytes(path, original);
    // C3 A9 is a valid UTF-8 sequence, which contradicts the label, and the message on opening
    // says so. The file is then treated as UTF-8: an é typed later is added as C3 A9 and not as
    // E9, so the file does not end up in two encodings.
    m_dialogs->expectMessage(MsgAnswer::OK, "declares the charset Windows-1252, but its bytes are UTF-8");
    DocumentWindow* doc = OpenFileInNewDocument(path);
    QVERIFY(doc);
    typeAtStart(doc, QString::fromUtf8("\xc3\xa9"));
    QVERIFY(doc->mnuFileSave());
    QCOMPARE(readBytes(path), "\xc3\xa9" + original);
}

namespace {
// Saved bytes as a browser reads them: in the charset their own declaration names, decoded by
// Qt's converters rather than the program's.
QString asBrowserReads(const QByteArray& bytes)
{
    // Latin-1 turns each byte into one character, so the ASCII label can be found before the
    // encoding is known. Without a label UTF-8 is assumed. A missing decoder or invalid bytes
    // yield a short explanation that equals no page, so the comparison fails and prints the
    // reason.
    const QString label = vm::charsets::declaredLabel(QString::fromLatin1(bytes));
    QStringDecoder decoder(label.isEmpty() ? "utf-8" : qPrintable(label));
    if (!decoder.isValid())
        return "no decoder for " + label;
    const QString text = decoder(bytes);
    return decoder.hasError() ? "not valid " + label : text;
}

// The end of the editor's text, where a paste puts text.
void pasteAtEnd(DocumentWindow* doc, const QString& text)
{
    doc->cdm1->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    doc->cdm1->SetSelText(text);
}
}

void DocumentWindowTest::savedPageReadsAsShown_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("asked");   // the charset named in the question; "" when none is asked
    const QByteArray koi8 = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\">\r\n<p>\xF0\xD2\xC9\xD7\xC5\xD4";
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("koi8-r holds it") << koi8 << QString::fromUtf8("\xD0\x94\xD0\xB0") << "";
    QTest::newRow("koi8-r, a euro") << koi8 << QString(QChar(0x20AC)) << "KOI8-R";
    // The literal is split before the d because a hexadecimal escape takes in all hex digits that
    // follow, and F3d would be read as one number.
    QTest::newRow("iso-8859-2") << QByteArray("<meta charset=\"iso-8859-2\"><p>\xB3\xF3" "d\xBC") << QString(QChar(0x20AC))
                                << "ISO-8859-2";
    QTest::newRow("shift_jis") << QByteArray("<meta charset=\"shift_jis\"><p>\x93\xFA\x96\x7B") << smile << "Shift_JIS";
    QTest::newRow("big5") << QByteArray("<meta charset=\"big5\"><p>\xA4\xA4") << smile << "Big5";
    // Some converters for windows-1255 and windows-1258 hold back a last letter in case a
    // combining mark follows. These pages end in a letter, so a converter that is not flushed at
    // the end would lose it.
    QTest::newRow("windows-1255 ending in a letter") << QByteArray("<meta charset=\"windows-1255\"><p>\xF9\xEC\xE5\xED")
                                                     << QString(QChar(0x05D0)) << "";
    QTest::newRow("windows-1258 ending in a letter") << QByteArray("<meta charset=\"windows-1258\"><p>Vi\xEA\xF2t")
                                                     << QString(QChar(0x01B0)) << "";
    QTest::newRow("windows-1258, an emoji") << QByteArray("<meta charset=\"windows-1258\"><p>Vi\xEA\xF2t") << smile
                                            << "windows-1258";
    // The bytes ESC $ B switch to two-byte characters and ESC ( B switches back to ASCII. Between
    // them stand two ideographs of two bytes each.
    const QByteArray jis = "<meta charset=\"iso-2022-jp\"><p>\x1B$BF|K\\\x1B(B";
    QTest::newRow("iso-2022-jp holds it") << jis << QString::fromUtf8("\xE6\x97\xA5") << "";
    // An ESC typed into the text would be read as the start of such a switch, so the charset
    // cannot store it as a character, and the save has to ask.
    QTest::newRow("iso-2022-jp, an ESC") << jis << QString(QChar(0x1B)) + "$B" << "ISO-2022-JP";
    QTest::newRow("utf-8") << QByteArray("<meta charset=\"utf-8\"><p>\xC3\xA9") << smile << "";
    QTest::newRow("XML declaration") << QByteArray("<?xml version=\"1.0\" encoding=\"koi8-r\"?>\n<a>\xF0\xD2</a>")
                                     << QString(QChar(0x20AC)) << "KOI8-R";
    QTest::newRow("style sheet") << QByteArray("@charset \"shift_jis\";\np::after { content: \"\x93\xFA\" }") << smile
                                 << "Shift_JIS";
    // Declared far down the head: read as browsers read it, and Yes rewrites that declaration whole.
    QTest::newRow("koi8-r after a 5 KB comment") << "<head><!--" + QByteArray(5000, 'x') + "-->" + koi8
                                                 << QString(QChar(0x20AC)) << "KOI8-R";
    // The comment takes 10 + 4064 + 3 = 4077 bytes and the tag up to the label another 15, so
    // koi8-u begins at offset 4092 and ends at 4097. A search that stopped after 4096 bytes would
    // see only "koi8".
    QTest::newRow("koi8-u across the 4096th byte")
        << "<head><!--" + QByteArray(4096 - 32, 'x') + "--><meta charset=\"koi8-u\"><p>\xEB\xC9\xA7\xD7"
        << QString(QChar(0x20AC)) << "KOI8-U";
}

// A page opened, saved as it is, then pasted into and saved again: a browser reading each
// saved file by the declaration it carries sees what the editor showed.
void DocumentWindowTest::savedPageReadsAsShown()
{
    QFETCH(QByteArray, original);
    QFETCH(QString, pasted);
    QFETCH(QString, asked);
    const QString path = m_dir.filePath("page.html");
    DocumentWindow* doc = openWritten(path, original);
    QVERIFY(doc);
    // The first comparison is on the untouched file, then it is saved without an edit and must
    // keep its bytes. Only after that is text pasted, so a failure shows whether reading, plain
    // saving or conversion is at fault.
    QCOMPARE(asBrowserReads(original), vm::test::pageText(*doc->cdm1));
    QVERIFY(doc->mnuFileSave());
    QCOMPARE(readBytes(path), original);

    pasteAtEnd(doc, pasted);
    // The label is taken before the save, because Yes rewrites it and the message is checked
    // against the old one.
    const QString label = vm::charsets::declaredLabel(vm::test::pageText(*doc->cdm1));
    const QString before = vm::test::pageText(*doc->cdm1);
    if (!asked.isEmpty())
        m_dialogs->expectMessage(MsgAnswer::Yes, asked + " cannot store. Do you want to save it as UTF-8?");
    QVERIFY(doc->mnuFileSave());
    QCOMPARE(asBrowserReads(readBytes(path)), vm::test::pageText(*doc->cdm1));
    if (asked.isEmpty())
        return;
    // The question said what Yes does to the declaration, which one Undo takes back.
    QVERIFY(m_dialogs->messageTexts().last().contains("the charset the page declares, " + label + ", to UTF-8"));
    QCOMPARE(vm::charsets::declaredLabel(vm::test::pageText(*doc->cdm1)).toLower(), QString("utf-8"));
    // Rewriting the declaration is an undo step of its own. One Undo restores the old label, and
    // the pasted text is still there.
    doc->cdm1->Undo();
    QCOMPARE(vm::test::pageText(*doc->cdm1), before);
}

void DocumentWindowTest::changedDeclarationDecides_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");        // "" leaves the declaration as it is
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("notice");    // said on opening
    QTest::addColumn<QString>("declared");  // by the saved page
    QTest::addColumn<QByteArray>("saved");  // "" when the saved page is only read back
    const QString privet = QString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
    const QByteArray utf8Page = "<meta charset=\"utf-8\"><p>" + privet.toUtf8();
    QTest::newRow("utf-8 page made koi8-r") << utf8Page << "utf-8" << "koi8-r" << "" << "" << "koi8-r" << QByteArray();
    // The pasted character fits the new charset, so the save converts without a question. The
    // following row differs only in the emoji, which Shift_JIS lacks, and that is enough to bring
    // the question and the return to utf-8.
    QTest::newRow("utf-8 page made shift_jis") << utf8Page << "utf-8" << "shift_jis" << "!" << "" << "shift_jis"
                                               << QByteArray();
    // The same question as for any character the charset cannot hold; Yes declares UTF-8 again.
    QTest::newRow("utf-8 page made shift_jis, an emoji") << utf8Page << "utf-8" << "shift_jis"
                                                         << QString::fromUtf8("\xF0\x9F\x98\x80") << "" << "utf-8"
                                                         << QByteArray();
    QTest::newRow("koi8-r page made windows-1251") << QByteArray("<meta charset=\"koi8-r\"><p>\xF0\xD2") << "koi8-r"
                                                   << "windows-1251" << "" << "" << "windows-1251" << QByteArray();
    QTest::newRow("a template made koi8-r") << QByteArray("<meta charset=\"utf-8\"><p>") << "utf-8" << "koi8-r" << privet
                                            << "" << "koi8-r" << QByteArray();
    // Its bytes contradicted its declaration already: they stay as they were.
    QTest::newRow("UTF-8 bytes under koi8-r, declaration untouched")
        << QByteArray("<meta charset=\"koi8-r\"><p>") + privet.toUtf8() << "koi8-r" << "" << "!"
        << "but its bytes are UTF-8" << "koi8-r" << QByteArray("<meta charset=\"koi8-r\"><p>") + privet.toUtf8() + "!";
}

// At save, the charset the text declares decides where the user changed it.
void DocumentWindowTest::changedDeclarationDecides()
{
    QFETCH(QByteArray, original);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, pasted);
    QFETCH(QString, notice);
    QFETCH(QString, declared);
    QFETCH(QByteArray, saved);
    const QString path = m_dir.filePath("changed.html");
    if (!notice.isEmpty())
        m_dialogs->expectMessage(MsgAnswer::OK, notice);
    DocumentWindow* doc = openWritten(path, original);
    QVERIFY(doc);
    if (!to.isEmpty())
        doc->cdm1->SetText(vm::test::pageText(*doc->cdm1).replace(from, to));
    pasteAtEnd(doc, pasted);
    // A question is due exactly when the saved page is to declare something other than what the
    // test left in the text. In this table that is the row with the emoji, hence the fixed charset
    // name.
    if (declared != (to.isEmpty() ? from : to))
        m_dialogs->expectMessage(MsgAnswer::Yes, "Shift_JIS cannot store. Do you want to save it as UTF-8?");
    QVERIFY(doc->mnuFileSave());
    const QByteArray bytes = readBytes(path);
    QCOMPARE(vm::charsets::declaredLabel(QString::fromLatin1(bytes)), declared);
    if (saved.isEmpty())
        QCOMPARE(asBrowserReads(bytes), vm::test::pageText(*doc->cdm1));
    else
        QCOMPARE(bytes, saved);
    // A second save keeps what the first wrote.
    QVERIFY(doc->mnuFileSave());
    // The first save settles what encoding the file has now. If the window still held the old one,
    // this second save would convert again and the bytes would differ.
    QCOMPARE(readBytes(path), bytes);
}

// Preview and mail copies of a page its charset cannot hold: UTF-8 that says so, with no
// question, and the document left as it was.
void DocumentWindowTest::copiesAskNothingAndAgreeWithTheirDeclaration()
{
    vm::test::TestHome home;
    const QByteArray original = "<meta charset=\"koi8-r\"><p>\xF0\xD2";
    DocumentWindow* doc = openWritten(m_dir.filePath("copied.html"), original);
    QVERIFY(doc);
    pasteAtEnd(doc, QString(QChar(0x20AC)));
    const QString text = vm::test::pageText(*doc->cdm1);
    // The copy is made with no answer queued, so a question here would fail the test. KOI8-R
    // cannot store the euro sign, so the copy is UTF-8, and its label is changed along with it.
    const QByteArray copy = bytesForCopy(*doc).value_or(QByteArray());
    QCOMPARE(vm::charsets::declaredLabel(QString::fromLatin1(copy)), QString("utf-8"));
    QCOMPARE(asBrowserReads(copy), QString(text).replace("koi8-r", "utf-8"));
    const QString mailed = doc->SaveTextForMail(doc->cdm1);
    QVERIFY(!mailed.isEmpty());
    QCOMPARE(readBytes(mailed), copy);
    QCOMPARE(vm::test::pageText(*doc->cdm1), text);
    // The copies must not act on the window itself: its text still declares koi8-r, its file
    // format is still KOI8-R, and the file on disk has not been written.
    QCOMPARE(doc->cdm1->fileFormat().charset, QByteArray("KOI8-R"));
    QCOMPARE(readBytes(doc->Caption()), original);
}

void DocumentWindowTest::bytesOtherThanDeclaredAreSaidOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QString>("notice");   // "" for none
    // Browsers read it as UTF-8 and show a U+FFFD, as the editor shows a box: nothing to say.
    QTest::newRow("not UTF-8 under a utf-8 meta") << "odd.html" << QByteArray("<meta charset=\"utf-8\"><p>caf\xE9") << QString();
    QTest::newRow("not UTF-8 in XML") << "odd.xhtml" << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><p>caf\xE9")
                                      << "holds bytes that are not UTF-8: browsers show an encoding error";
}

// Said once on opening; the bytes go back as they came, edited or not.
void DocumentWindowTest::bytesOtherThanDeclaredAreSaidOnce()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, original);
    QFETCH(QString, notice);
    const QString path = m_dir.filePath(name);
    if (!notice.isEmpty())
        m_dialogs->expectMessage(MsgAnswer::OK, notice);
    DocumentWindow* doc = openWritten(path, original);
    QVERIFY(doc);
    // Saved once before the edit and once after it. The byte E9 is not valid UTF-8 and must
    // survive both, with just the exclamation mark added at the end.
    QVERIFY(doc->mnuFileSave());
    QCOMPARE(readBytes(path), original);
    pasteAtEnd(doc, "!");
    QVERIFY(doc->mnuFileSave());
    QCOMPARE(readBytes(path), original + "!");
}

// A file of ASCII bytes alone fits nearly any charset, so its content does not decide. The
// declaration does once the first other character is typed, and without a declaration it is UTF-8.
void DocumentWindowTest::asciiFileFollowsDeclaration_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<bool>("windows1252");
    QTest::newRow("declares iso-8859-1")
        << "old.html" << QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\r\n")
        << true;
    QTest::newRow("declares windows-1252") << "old.html" << QByteArray("<meta charset=\"windows-1252\">\n") << true;
    QTest::newRow("declares utf-8") << "old.html" << QByteArray("<meta charset=\"utf-8\">\n") << false;
    QTest::newRow("XML declaration")
        << "feed.xml" << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>\n") << true;
    QTest::newRow("style sheet without declaration") << "site.css" << QByteArray("p { color: red }\n") << false;
    QTest::newRow("script without declaration") << "site.js" << QByteArray("var a = 1;\n") << false;
    // The byte order mark outranks the label: the file stays UTF-8 although it declares
    // iso-8859-1.
    QTest::newRow("UTF-8 mark before a latin1 declaration")
        << "marked.html" << QByteArray("\xef\xbb\xbf<meta charset=\"iso-8859-1\">\n") << false;
}

// Typed non-ASCII text goes out in the declared charset, comes back as typed, and a second
// edit keeps the encoding the file now has.
void DocumentWindowTest::asciiFileFollowsDeclaration()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, original);
    QFETCH(bool, windows1252);
    const QString path = m_dir.filePath(name);
    DocumentWindow* doc = openWritten(path, original);
    QVERIFY(doc);
    const auto encoded = [&](const QString& text) {
        return windows1252 ? vm::textfile::toWindows1252(text) : text.toUtf8();
    };
    QByteArray expected = original;
    // The second text is typed after the file has been loaded again. By then it has bytes beyond
    // ASCII, so the encoding has to be recognised from the file and must still be the same. The
    // literal is split before the 2, which would otherwise belong to the hex escape.
    for (const QString& typed : {QString::fromUtf8("Caf\xc3\xa9 au lait \xe2\x82\xac" "2"), QString::fromUtf8("\xc3\xbc")}) {
        doc->cdm1->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        type(doc->cdm1, typed);
        QVERIFY(doc->mnuFileSave());
        expected += encoded(typed);
        QCOMPARE(readBytes(path), expected);
        const QString text = vm::test::pageText(*doc->cdm1);
        QVERIFY(doc->loadFile(path));
        QCOMPARE(vm::test::pageText(*doc->cdm1), text);
    }
}

void DocumentWindowTest::saveOverChangedFile_data()
{
    QTest::addColumn<QString>("change");     // what befalls the file after it was opened
    QTest::addColumn<int>("answer");         // to the question; -1: none is asked; kEnter: its default
    QTest::addColumn<QByteArray>("onDisk");  // after the save
    QTest::newRow("unchanged") << "none" << -1 << QByteArray("mine");
    QTest::newRow("rewritten, kept") << "rewrite" << int(MsgAnswer::No) << QByteArray("theirs, longer");
    QTest::newRow("rewritten, replaced") << "rewrite" << int(MsgAnswer::Yes) << QByteArray("mine");
    // Enter must choose the harmless answer: the other program's text stays on disk and the save
    // returns false, just as with No.
    QTest::newRow("rewritten, Enter") << "rewrite" << kEnter << QByteArray("theirs, longer");
    // "own!" has four bytes like "base", so the size alone cannot give the change away; the rename
    // puts another file in its place.
    QTest::newRow("renamed over, same size") << "rename" << int(MsgAnswer::No) << QByteArray("own!");
    // There is nothing left to overwrite, so the file is written anew without a question.
    QTest::newRow("deleted") << "delete" << -1 << QByteArray("mine");
    // The window's own save also changes the file. It has to be remembered as the new known state,
    // or the next save would warn about the window's own work.
    QTest::newRow("saved here before") << "save" << -1 << QByteArray("mine");
}

void DocumentWindowTest::saveOverChangedFile()
{
    QFETCH(QString, change);
    QFETCH(int, answer);
    QFETCH(QByteArray, onDisk);
    const QString path = m_dir.filePath("changed.html");
    DocumentWindow* doc = openWritten(path, "base");
    QVERIFY(doc);
    doc->cdm1->SetText("mine");
    if (change == "rewrite") {
        writeBytes(path, "theirs, longer");
    } else if (change == "rename") {
        writeBytes(path + ".new", "own!");
        QVERIFY(::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()) == 0);
    } else if (change == "delete") {
        QVERIFY(QFile::remove(path));
    } else if (change == "save") {
        QVERIFY(doc->mnuFileSave());
        doc->cdm1->SetText("mine");
    }
    if (answer == kEnter)
        m_dialogs->expectDefaultAnswer("changed on disk since it was opened or saved");
    else if (answer >= 0)
        m_dialogs->expectMessage(MsgAnswer(answer), "changed on disk since it was opened or saved");
    // The save reports success when it wrote and false when the user kept the other version. The
    // rows without a question have the answer -1 and count as success.
    QCOMPARE(doc->mnuFileSave(), answer != int(MsgAnswer::No) && answer != kEnter);
    QCOMPARE(readBytes(path), onDisk);
}

void DocumentWindowTest::writtenFileReachesItsDocument_data()
{
    QTest::addColumn<bool>("edited");     // the document has unsaved changes
    QTest::addColumn<bool>("rewritten");  // the file changed on disk
    QTest::addColumn<QString>("reach");   // how: "file", "folder" or "other folder" named, and/or opened again
    QTest::addColumn<int>("answer");      // -1: nothing is asked; kEnter: the default answer
    QTest::addColumn<bool>("reloaded");
    QTest::newRow("unmodified, file named") << false << true << "file" << -1 << true;
    QTest::newRow("unmodified, its folder named") << false << true << "folder" << -1 << true;
    QTest::newRow("unmodified, another folder named") << false << true << "other folder" << -1 << false;
    QTest::newRow("unmodified, opened again") << false << true << "open" << -1 << true;
    QTest::newRow("modified, read again") << true << true << "file" << int(MsgAnswer::Yes) << true;
    QTest::newRow("modified, kept") << true << true << "folder" << int(MsgAnswer::No) << false;
    QTest::newRow("modified, Enter keeps it") << true << true << "file" << kEnter << false;
    QTest::newRow("modified, opened again, kept") << true << true << "open" << int(MsgAnswer::No) << false;
    // The announcement asks first, and the answer is No. Opening the file afterwards finds the
    // same change, but the one queued answer is used up, so a second question would fail the row.
    QTest::newRow("modified, kept, then opened: asked once") << true << true << "folder, then open" << int(MsgAnswer::No) << false;
    QTest::newRow("modified, file not changed") << true << false << "file" << -1 << false;
}

void DocumentWindowTest::writtenFileReachesItsDocument()
{
    QFETCH(bool, edited);
    QFETCH(bool, rewritten);
    QFETCH(QString, reach);
    QFETCH(int, answer);
    QFETCH(bool, reloaded);
    const QString path = m_dir.filePath("downloaded.html");
    DocumentWindow* doc = openWritten(path, "old text");
    QVERIFY(doc);
    if (edited)
        typeAtStart(doc, "edit ");
    const QString before = vm::test::pageText(*doc->cdm1);
    if (rewritten)
        writeBytes(path, "downloaded text");
    if (answer == kEnter)
        m_dialogs->expectDefaultAnswer("unsaved changes");
    else if (answer >= 0)
        m_dialogs->expectMessage(MsgAnswer(answer), "unsaved changes");
    // The words in the row select the path: "file" names the page itself, "other folder" a place
    // beside it, and the remaining values the folder that holds it, with a slash at the end. A row
    // with just "open" announces nothing and relies on the opening below to notice the change.
    if (reach != "open")
        vm::announceWrittenFiles({reach == "file" ? path : reach == "other folder" ? m_dir.filePath("other") : m_dir.path() + "/"});
    if (reach.endsWith("open"))
        QVERIFY(OpenOrActivateDocument(path));
    QCOMPARE(vm::test::pageText(*doc->cdm1), reloaded ? QString("downloaded text") : before);
    // A window that was read again matches its file and is unmodified, whatever was typed before.
    // Otherwise the state is what the edit left.
    QCOMPARE(doc->state().Dirty, !reloaded && edited);
}


void DocumentWindowTest::copiesOfAPrivatePage_data()
{
    QTest::addColumn<QString>("copy");
    QTest::addColumn<int>("page");
    QTest::newRow("template of a private page") << "template" << 0600;
    QTest::newRow("snippet of a private page") << "snippet" << 0600;
    QTest::newRow("template of a group page") << "template" << 0640;
}

// A template or snippet made from a page is never readable by more people than the page.
void DocumentWindowTest::copiesOfAPrivatePage()
{
    QFETCH(QString, copy);
    QFETCH(int, page);
    const QString path = m_dir.filePath("secret.php");
    DocumentWindow* doc = openWritten(path, "DBPASS=x\n");
    QVERIFY(doc);
    // The mode is set after the page was opened, so the copy has to take the permissions the file
    // has when the copy is made.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(page)), 0);
    const QString target = m_dir.filePath(copy == "template" ? "t.vmt" : "s.vms");
    QFile::remove(target);
    m_dialogs->expectSaveFile(target);
    if (copy == "template") {
        doc->mnuFileTemplate();
    } else {
        doc->cdm1->SetSel({0, 0, 0, 8});
        doc->mnuFileSnippet();
    }
    QVERIFY(readBytes(target).startsWith("DBPASS=x"));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
    // The nine permission bits must equal the page's, neither wider nor narrower: 0640 keeps the
    // group's read access. Only the content's start is compared, since a snippet ends in CRLF and
    // the template in LF.
    QCOMPARE(int(st.st_mode & 0777), page);
}

void DocumentWindowTest::undefinedByteThroughYes_data()
{
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<QByteArray>("body");      // with bytes its charset gives no character
    QTest::addColumn<QString>("held");         // a letter the charset holds...
    QTest::addColumn<QByteArray>("heldBytes"); // ...and its bytes
    QTest::addColumn<QString>("question");     // said once when a letter it cannot hold is saved
    QTest::addColumn<QString>("shown");        // the body as browsers show it
    // The byte AA has no character in windows-1253 and occurs twice, so the message counts 2 bytes
    // and two replacement characters are shown.
    QTest::newRow("windows-1253") << QByteArray("windows-1253") << QByteArray("\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1\xAA\xAA")
                                  << QString(QChar(0x03AC)) << QByteArray("\xDC")
                                  << "The 2 bytes that windows-1253 leaves undefined are written as \uFFFD"
                                  << QString::fromUtf8("\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1\uFFFD\uFFFD");
    const QString once = QStringLiteral("The byte sequence that %1 cannot read is written as \uFFFD");
    // A0 begins no character in Shift_JIS, while 82 CC right after it is a valid pair. The damage
    // has to stay at one replacement character: a decoder that also took in the 82 would garble
    // the letters that follow.
    QTest::newRow("shift_jis") << QByteArray("shift_jis")
                               << QByteArray("\x93\xFA\x96\x7B\x8C\xEA\xA0\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67")
                               << QString(QChar(0x3042)) << QByteArray("\x82\xA0") << once.arg("Shift_JIS")
                               << QString::fromUtf16(u"\u65E5\u672C\u8A9E\uFFFD\u306E\u30C6\u30AD\u30B9\u30C8");
    QTest::newRow("euc-jp") << QByteArray("euc-jp") << QByteArray("\xC6\xFC\xCB\xDC\x80\xB8\xEC") << QString(QChar(0x3042))
                            << QByteArray("\xA4\xA2") << once.arg("EUC-JP") << QString::fromUtf16(u"\u65E5\u672C\uFFFD\u8A9E");
    // In this charset 80 is the euro sign and only FF is undefined. The test ends after the saves
    // in GBK, as the row has no question to check.
    QTest::newRow("gbk") << QByteArray("gbk") << QByteArray("\xBC\xDB\xB8\xF1 \x80" "5 \xD6\xD0\xCE\xC4\xFF\xCE\xC4\xB1\xBE")
                         << QString(QChar(0x4E2D)) << QByteArray("\xD6\xD0") << QString()   // GBK writes every character
                         << QString::fromUtf16(u"\u4EF7\u683C \u20AC5 \u4E2D\u6587\uFFFD\u6587\u672C");
    QTest::newRow("big5") << QByteArray("big5") << QByteArray("\xA4\xA4\xFF\xA4\xE5") << QString(QChar(0x4E2D))
                          << QByteArray("\xA4\xA4") << once.arg("Big5") << QString::fromUtf16(u"\u4E2D\uFFFD\u6587");
    QTest::newRow("euc-kr") << QByteArray("euc-kr") << QByteArray("\xC7\xD1\x80\xB1\xB9\xBE\xEE") << QString(QChar(0xD55C))
                            << QByteArray("\xC7\xD1") << once.arg("EUC-KR") << QString::fromUtf16(u"\uD55C\uFFFD\uAD6D\uC5B4");
}

// A page with bytes its charset gives no character keeps its text and those bytes through saves;
// "save as UTF-8" writes what browsers showed, each such byte or sequence as U+FFFD, and says so once.
void DocumentWindowTest::undefinedByteThroughYes()
{
    QFETCH(QByteArray, label);
    QFETCH(QByteArray, body);
    QFETCH(QString, held);
    QFETCH(QByteArray, heldBytes);
    QFETCH(QString, question);
    QFETCH(QString, shown);
    const QString path = m_dir.filePath("held.html");
    const QByteArray original = "<meta charset=\"" + label + "\">\r\n<p>" + body + "</p>\r\n";
    DocumentWindow* doc = openWritten(path, original);   // no notice: an unexpected message fails
    QVERIFY(doc);
    QVERIFY(doc->mnuFileSave());
    QCOMPARE(readBytes(path), original);
    typeAtStart(doc, held);
    QVERIFY(doc->mnuFileSave());
    // A letter the charset can store goes in front in that charset, and the undefined bytes behind
    // it must not be touched.
    QCOMPARE(readBytes(path), heldBytes + original);
    if (question.isEmpty())
        return;
    typeAtStart(doc, QString(QChar(0x0E01)));   // a letter it does not hold
    // Taken before the save, while the page still declares its old charset. The last check then
    // requires the preview's bytes to equal those the save writes after Yes.
    const QByteArray copy = bytesForCopy(*doc).value_or(QByteArray());   // a preview's, asking nothing
    m_dialogs->expectMessage(MsgAnswer::Yes, question);
    QVERIFY(doc->mnuFileSave());
    // The message itself contains the replacement character a single time, as the name of what
    // will be written, however many such bytes the page has.
    QCOMPARE(m_dialogs->messageTexts().last().count(QChar(0xFFFD)), 1);
    QCOMPARE(QString::fromUtf8(readBytes(path)),
             QChar(0x0E01) + held + "<meta charset=\"utf-8\">\r\n<p>" + shown + "</p>\r\n");
    QCOMPARE(copy, readBytes(path));
}

// The charset label edited to utf-8 by hand: the page is saved as UTF-8 as browsers showed it.
void DocumentWindowTest::undefinedByteThroughMetaEdit()
{
    QFETCH(QByteArray, label);
    QFETCH(QByteArray, body);
    QFETCH(QString, shown);
    const QString path = m_dir.filePath("held.html");
    DocumentWindow* doc = openWritten(path, "<meta charset=\"" + label + "\">\r\n<p>" + body + "</p>\r\n");
    QVERIFY(doc);
    // Setting the whole text replaces all characters, those that stand for undefined bytes
    // included. The save must still write them as U+FFFD and ask nothing, since the page now
    // declares an encoding that can hold the rest.
    doc->cdm1->SetText(vm::test::pageText(*doc->cdm1).replace(QString::fromLatin1(label), "utf-8"));
    QVERIFY(doc->mnuFileSave());
    QCOMPARE(QString::fromUtf8(readBytes(path)), "<meta charset=\"utf-8\">\r\n<p>" + shown + "</p>\r\n");
}

void DocumentWindowTest::multiByteOpensAsDeclared_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QString>("text");   // after the paragraph's start
    QTest::newRow("gbk, the euro in one byte") << QByteArray("<meta charset=\"gbk\"><p>\xBC\xDB\xB8\xF1 \x80" "5 \xD6\xD0\xCE\xC4\xCE\xC4\xB1\xBE")
                                               << QString::fromUtf16(u"\u4EF7\u683C \u20AC5 \u4E2D\u6587\u6587\u672C");
    // Both characters have a second code in Shift_JIS: U+2252 is also 81 E0 and U+7E8A is also FA
    // 5C. An encoder working from the text alone could choose those, so the byte comparison after
    // saving checks that the file's own codes are kept.
    QTest::newRow("shift_jis, NEC and IBM rows") << QByteArray("<meta charset=\"shift_jis\"><p>\x93\xFA\x96\x7B\x8C\xEA \x87\x90 \xED\x40")
                                                 << QString::fromUtf16(u"\u65E5\u672C\u8A9E \u2252 \u7E8A");
    QTest::newRow("big5, an HKSCS row") << QByteArray("<meta charset=\"big5\"><p>\xA4\xA4\xA4\xE5 \x8E\x69")
                                        << QString::fromUtf16(u"\u4E2D\u6587 \u7BB8");
}

// Pages in a multi-byte charset open in it with nothing to say, and are saved byte for byte.
void DocumentWindowTest::multiByteOpensAsDeclared()
{
    QFETCH(QByteArray, original);
    QFETCH(QString, text);
    const QString path = m_dir.filePath("cjk.html");
    DocumentWindow* doc = openWritten(path, original);
    QVERIFY(doc);
    QCOMPARE(vm::test::pageText(*doc->cdm1).section("<p>", 1), text);
    QVERIFY(doc->mnuFileSave());
    QCOMPARE(readBytes(path), original);
    pasteAtEnd(doc, "!");
    QVERIFY(doc->mnuFileSave());
    QCOMPARE(readBytes(path), original + "!");
}

void DocumentWindowTest::keptByteLeavesItsPageAsShown_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("copied") << "copy";
    QTest::newRow("inserted from its file") << "insert";
    QTest::newRow("typed where one is kept") << "paste";
}

// A byte its charset gives no character is the page's own: copied out of it, or its file
// inserted elsewhere, it is the U+FFFD browsers showed; the same private-use character pasted
// into a page that keeps one is a character, and only the kept one is a byte.
void DocumentWindowTest::keptByteLeavesItsPageAsShown()
{
    QFETCH(QString, way);
    const QString path = m_dir.filePath("held.html");
    const QByteArray original = "<meta charset=\"shift_jis\"><p>\x93\xFA\xA0\x96\x7B</p>";
    const QString shown = QString::fromUtf16(u"<meta charset=\"shift_jis\"><p>\u65E5\uFFFD\u672C</p>");
    // The page keeps its byte A0 as a character in the private use area. This is the same
    // character, but pasted by the user, and the two must not be mixed up.
    const QChar privateA0(0xF7A0);
    if (way == "copy") {
        DocumentWindow* doc = openWritten(path, original);
        QVERIFY(doc);
        // The clipboard goes to other programs, which know nothing of the private character, so it
        // must carry U+FFFD in its place.
        doc->cdm1->selectAll();
        doc->cdm1->Copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), shown);
        return;
    }
    if (way == "insert") {
        writeBytes(path, original);
        DocumentWindow* doc = NewDocumentWindow();
        m_dialogs->expectOpenFile({path});
        doc->InsText();
        QCOMPARE(vm::test::pageText(*doc->cdm1), shown);
        return;
    }
    DocumentWindow* doc = openWritten(path, original);
    QVERIFY(doc);
    // Shift_JIS cannot store the pasted character, so the save asks. The message speaks of one
    // byte sequence: the page's own byte becomes U+FFFD, while the pasted character is written in
    // UTF-8 as it is.
    pasteAtEnd(doc, privateA0);
    m_dialogs->expectMessage(MsgAnswer::Yes, "The byte sequence that Shift_JIS cannot read is written as \uFFFD");
    QVERIFY(doc->mnuFileSave());
    QCOMPARE(QString::fromUtf8(readBytes(path)), QString(shown).replace("shift_jis", "utf-8") + privateA0);
}

void DocumentWindowTest::strayBytesOfAUtf8Page_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::newRow("a meta") << QByteArray("<meta charset=\"utf-8\">\r\n");
    QTest::newRow("a BOM") << QByteArray("\xEF\xBB\xBF");
}

// A page browsers read as UTF-8 opens as UTF-8 with nothing to say, its stray byte one box and
// its truncated character another, as each way in reads it; a character pasted is saved in UTF-8
// beside the page's own bytes, with no question; its file inserted elsewhere shows them as U+FFFD.
void DocumentWindowTest::strayBytesOfAUtf8Page()
{
    QFETCH(QByteArray, head);
    const QString path = m_dir.filePath("stray.html");
    // A9 follows a complete é and belongs to nothing, and E6 96 is the start of a three-byte
    // character cut short by the tag. That makes one replacement character for the single byte and
    // one for the pair.
    const QByteArray original = head + "<p>\xE4\xB8\xAD\xE6\x96\x87 caf\xC3\xA9\xA9 \xE6\x96</p>\r\n";
    const QString shown = QString::fromUtf16(u"<p>\u4E2D\u6587 caf\u00E9\uFFFD \uFFFD</p>\r\n");
    // The editor holds kept bytes as characters of its own, so the text is converted to what other
    // programs would see before it is compared. Only the end is checked, which leaves the
    // different heads of the two rows aside.
    const auto showsTheBody = [&](DocumentWindow* doc) { return EditorControl::shownOutside(vm::test::pageText(*doc->cdm1)).endsWith(shown); };
    DocumentWindow* doc = openWritten(path, original);   // an unexpected message fails
    QVERIFY(doc);
    QVERIFY(showsTheBody(doc));
    pasteAtEnd(doc, QString(QChar(0x4E2D)));
    QVERIFY(doc->mnuFileSave());
    QCOMPARE(readBytes(path).toHex(' '), (original + "\xE4\xB8\xAD").toHex(' '));

    // The file is put back to its first state behind the window's back, and the window is
    // unmodified after its save, so it reads the file again without a question. The revert further
    // down is a third way in and must give the same text.
    writeBytes(path, original);
    doc->reloadIfChangedOnDisk();
    QVERIFY(showsTheBody(doc));
    typeAtStart(doc, QStringLiteral("x"));
    m_dialogs->expectMessage(MsgAnswer::OK, "Revert to last saved version?");
    doc->FRevert();
    QVERIFY(showsTheBody(doc));
    // Saving after the revert shows that the stray bytes came back as bytes and not as the
    // characters the editor displays for them.
    QVERIFY(doc->mnuFileSave());
    QCOMPARE(readBytes(path).toHex(' '), original.toHex(' '));

    DocumentWindow* other = NewDocumentWindow();
    m_dialogs->expectOpenFile({path});
    other->InsText();
    // The untitled window that receives the file uses LF, so the expected text has its CRLF
    // changed. No conversion of kept bytes is applied here: in a foreign page they must already be
    // plain U+FFFD.
    QVERIFY(vm::test::pageText(*other->cdm1).endsWith(QString(shown).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
}

void DocumentWindowTest::defaultAnswersKeepTheFilesBytes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QString>("asked");   // a part of the save's question; "" when none is asked
    const QByteArray chinese = "// \xE4\xB8\xAD\xE6\x96\x87\r\nvar a = '\xFF';\r\n";   // 中文 and a stray byte
    QTest::newRow(".js of UTF-8 with a stray byte") << "a.js" << chinese << QString();
    QTest::newRow(".php of UTF-8 with a stray byte") << "a.php" << "<?php " + chinese + "?>" << QString();
    QTest::newRow(".txt of UTF-8 with a stray byte") << "a.txt" << QByteArray("\xE4\xB8\xAD\xE6\x96\x87 \xE6\x96 x") << QString();
    // E9 and E8 followed by ASCII letters or a space are not UTF-8, and nothing is declared, so
    // the charset is a guess. The pasted ideograph does not fit Windows-1252, and the question has
    // to say that the charset was only guessed.
    QTest::newRow("Latin-1, read by a guess") << "a.txt" << QByteArray("caf\xE9 cr\xE8me\r\n") << "Windows-1252 is only a guess";
    QTest::newRow("declared koi8-r") << "a.html" << QByteArray("<meta charset=koi8-r>\xF0\xD2\xC9\xD7\xC5\xD4")
                                     << "KOI8-R cannot store";
}

// A file is saved with every question answered as Enter answers it: what was pasted is added
// and no other byte changes; a question whose Yes would rewrite bytes defaults to leaving the file.
void DocumentWindowTest::defaultAnswersKeepTheFilesBytes()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, original);
    QFETCH(QString, asked);
    const QString path = m_dir.filePath(name);
    DocumentWindow* doc = openWritten(path, original);   // an unexpected message fails
    QVERIFY(doc);
    // The ideograph is outside both Windows-1252 and KOI8-R, which brings on the question in the
    // last two rows. In the UTF-8 rows both characters are added as UTF-8 with no question.
    const QString pasted = QString::fromUtf16(u"\u4E2D\u00E9");
    pasteAtEnd(doc, pasted);
    if (!asked.isEmpty())
        m_dialogs->expectDefaultAnswer(asked);
    // The three checks go together. Without a question the save succeeds and adds only the pasted
    // text. With one, the default answer refuses: the call returns false, the file has its first
    // bytes and the window stays modified.
    QCOMPARE(doc->mnuFileSave(), asked.isEmpty());
    QCOMPARE(readBytes(path).toHex(' '), (asked.isEmpty() ? original + pasted.toUtf8() : original).toHex(' '));
    QCOMPARE(doc->state().Dirty, !asked.isEmpty());
}

// The macro supplies main with an application object and runs the class. The generated moc file is
// included after it because a class with Q_OBJECT that is defined in a source file needs its
// meta-object code compiled in that same file.
QTEST_MAIN(DocumentWindowTest)
#include "tst_documentwindow.moc"

// Every way text leaves a page, for a byte the page's charset gives no character: it leaves as
// the U+FFFD browsers showed for it, never as the private-use character that holds it inside;
// moved within the page by a command, it stays that byte.
#include "app/preview.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/printing.h"
#include "editor/editorcontrol.h"
#include "editor/editordialogs.h"
#include "platform/store/registrystore.h"
#include "platform/text/pagedocument.h"
#include "platform/text/textfile.h"
#include "platform/windows/dialogservice.h"
#include "proofing/spelling/boxtext.h"
#include "proofing/spelling/frmrtfspell.h"
#include "proofing/tidy/tidyruns.h"
#include "settings/registrylayout.h"
#include "settings/regsettings.h"
#include "support/childprocess.h"
#include "support/modalwait.h"
#include "support/pagetext.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"
#include "utilities/frmprntpreview.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

using vm::MsgAnswer;

namespace {

// A Shift_JIS page whose A0 is no character, nor 81 FF: browsers show a U+FFFD for each sequence.
const QByteArray kPage = "<meta charset=\"shift_jis\"><p>a\xA0\x81\xFF" "b</p>\n";
// Two U+FFFD and not three: A0 gives one, and the pair 81 FF gives one between them.
const QString kShown = QString::fromUtf16(u"a\uFFFD\uFFFDb");
const QByteArray kSpellPage = "<meta charset=\"shift_jis\"><p>speling\xA0ok\xA0</p>\n";

// A file that cannot be opened reads as a marker text, so a comparison fails with that word in its
// output rather than with an empty value.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Writes the bytes untouched, then opens them as a document. A DocumentHost has to exist first, as
// the callers see to; null comes back when the write fails. The fixed name page.html is the one
// heldBytesMovedByCommands() reads again after saving.
DocumentWindow* openPage(const QString& folder, const QByteArray& bytes)
{
    const QString path = folder + QStringLiteral("/page.html");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return nullptr;
    f.close();
    return OpenFileInNewDocument(path);
}

// The text of a file as a browser shows it.
QString asBrowsersShow(const QString& path)
{
    vm::textfile::Decoded decoded;
    if (!vm::textfile::decode(readBytes(path), &decoded))
        return QStringLiteral("<undecodable>");
    // The decoded text still carries the held bytes; encoding it for the UTF-8 form of the same
    // format is the step that turns them into U+FFFD.
    return QString::fromUtf8(vm::textfile::encode(decoded.utf8, vm::textfile::utf8Instead(decoded.format)));
}

// Needs the pdftotext program; the dash sends its text to standard output, which runChild() hands
// back in out.
QString pdfText(const QString& pdf)
{
    return QString::fromUtf8(vm::test::runChild(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).out);
}

// The printer is shared and keeps these settings, so each printing case sets its output file
// before it prints.
void printToPdf(const QString& pdf)
{
    QPrinter& printer = vm::programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
}

// A drag takes its text through the same hand-over as a copy.
struct DragSource : EditorControl {
    using EditorControl::toMimeData;
};

// What an exit works on. The test hands over the page with its whole text selected; an exit that
// needs another selection, or none, sets that itself.
struct Scene {
    DocumentWindow* page;
    QString folder;
    vm::test::ScriptedDialogs& dialogs;
    QString file(const QString& name) const { return folder + u'/' + name; }
};

using Exit = std::function<QString(Scene&)>;

// Maps a row name to a function that sends the page's text out by one route and returns what
// arrived. Dialog answers are queued before the command that asks, since the dialog comes up
// inside that call.
const std::map<QString, Exit>& exits()
{
    static const std::map<QString, Exit> all{
        {"clipboard", [](Scene& s) {
             s.page->cdm1->Copy();
             return QGuiApplication::clipboard()->text();
         }},
        {"drag", [](Scene& s) {
             // toMimeData is not open to callers of the editor. Named through DragSource, which
             // makes it public, it still has the type of an EditorControl member and can be called
             // on the page's own editor, which is no DragSource.
             QMimeData* (EditorControl::*drag)(const QByteArray&, bool) const = &DragSource::toMimeData;
             const std::unique_ptr<QMimeData> data((s.page->cdm1->*drag)(vm::test::selectionText(*s.page->cdm1).toUtf8(), false));
             return data->text();
         }},
        {"Insert File", [](Scene& s) {
             DocumentWindow* other = NewDocumentWindow();
             s.dialogs.expectOpenFile({s.page->Caption()});
             other->InsText();
             return vm::test::pageText(*other->cdm1);
         }},
        {"Save Selection As Snippet", [](Scene& s) {
             s.dialogs.expectSaveFile(s.file("part.vms"));
             s.page->mnuFileSnippet();
             return asBrowsersShow(s.file("part.vms"));
         }},
        {"Insert Snippet", [](Scene& s) {
             s.dialogs.expectSaveFile(s.file("part.vms"));
             s.page->mnuFileSnippet();
             DocumentWindow* other = NewDocumentWindow();
             s.dialogs.expectOpenFile({s.file("part.vms")});
             other->InsSnippet();
             return vm::test::pageText(*other->cdm1);
         }},
        {"Save As Template", [](Scene& s) {
             s.dialogs.expectSaveFile(s.file("page.vmt"));
             s.page->mnuFileTemplate();
             return asBrowsersShow(s.file("page.vmt"));
         }},
        {"mail copy", [](Scene& s) { return asBrowsersShow(s.page->SaveTextForMail(s.page->cdm1)); }},
        {"browser preview copy", [](Scene& s) {
             QString error;
             return asBrowsersShow(vm::app::writePreviewCopy(s.page, &error));
         }},
        {"Print Preview", [](Scene& s) {
             // The preview is modal and holds up mnuFilePP() until it closes, so the handler that
             // clicks its button has to be in place beforehand.
             vm::test::whenModal<vm::frmPrntPreview>([](vm::frmPrntPreview* preview) {
                 preview->button("btnClose")->click();
             });
             mnuFilePP(s.page);
             return txTemp(s.page).text();
         }},
        {"Print", [](Scene& s) {
             printToPdf(s.file("page.pdf"));
             s.dialogs.expectPrint(true);
             mnuFilePrint(s.page);
             return pdfText(s.file("page.pdf"));
         }},
        {"Print Code", [](Scene& s) {
             printToPdf(s.file("code.pdf"));
             QString error;
             // Drops the test's selection, so this case prints with nothing selected; the next one
             // keeps it and adds EditorPrintSelection.
             s.page->cdm1->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, 0L);
             return s.page->cdm1->PrintContents(EditorPrintRichFonts | EditorPrintColor, &error, s.page->Caption())
                 ? pdfText(s.file("code.pdf")) : error;
         }},
        {"Print Code, selection", [](Scene& s) {
             printToPdf(s.file("code.pdf"));
             QString error;
             return s.page->cdm1->PrintContents(EditorPrintRichFonts | EditorPrintColor | EditorPrintSelection, &error,
                                                s.page->Caption())
                 ? pdfText(s.file("code.pdf")) : error;
         }},
        {"Find field", [](Scene& s) {
             // Only a selection within a line is taken.
             s.page->cdm1->SendScintilla(QsciScintillaBase::SCI_SETSEL, 0L,
                                         s.page->cdm1->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 0L));
             // The dialog fills its field from the selection as it opens. The test's whole-page
             // selection runs past the line break, hence the shorter one set just above.
             const std::unique_ptr<EditorFindDialog> find(EditorFindDialog::open(s.page->cdm1, false));
             return find->findChild<QComboBox*>()->currentText();
         }},
        {"Spelling window", [](Scene& s) {
             const std::unique_ptr<vm::proofing::frmRtfSpell> spelling(vm::proofing::frmRtfSpell::showFor(s.page));
             return vm::proofing::boxText(spelling->rtf1);
         }},
        {"Tidy slides", [](Scene& s) {
             // With these two values the run splits the page, shows two messages in the order
             // queued below, and leaves slide1.html beside page.html.
             vm::SaveRegSetting(vm::reg::App, vm::reg::SectionTidy, QStringLiteral("t21"), QStringLiteral("0"));
             vm::SaveRegSetting(vm::reg::App, vm::reg::SectionTidy, QStringLiteral("t20"), QStringLiteral("1"));
             s.dialogs.expectMessage(MsgAnswer::OK, "Continue?");
             s.dialogs.expectMessage(MsgAnswer::OK, "Splitting successfully done.");
             vm::proofing::RunHtmlTidy(s.page);
             // Tidy writes ASCII here: a character as its reference.
             return asBrowsersShow(s.file("slide1.html")).replace(QStringLiteral("&#65533;"), QStringLiteral("\uFFFD"));
         }},
    };
    return all;
}

// A GBK page of two lines, each holding a byte GBK gives no character.
const QByteArray kGbkHead = "<meta charset=\"gbk\">\n";
// Starts with b so that sorting has to move it behind kSecond. D6 D0 is one character; 81 could
// open a pair but has no second byte here.
const QByteArray kFirst = "b\xD6\xD0\x81";
const QByteArray kSecond = "a\xCE\xC4\xFF";
const QByteArray kTwoLines = kGbkHead + kFirst + '\n' + kSecond + '\n';

// Selects from the line's start to the next line's start, line break included, so that pasted text
// stays a line of its own. Lines count from 0.
void selectLine(EditorControl* editor, long line)
{
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line),
                          editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1));
}

void goToEnd(EditorControl* editor)
{
    editor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
}

// Sort Text over the lines after the declaration.
void sortLines(DocumentWindow* page)
{
    page->cdm1->SendScintilla(QsciScintillaBase::SCI_SETSEL,
                              page->cdm1->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 1L),
                              page->cdm1->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    page->Sortiraj(1);
}

using Command = std::function<void(DocumentWindow*)>;

// Maps a row name to a change made to the open page. The test saves afterwards, so a command
// leaves its edit unsaved. A check that fails in here leaves just the command, and the test goes
// on.
const std::map<QString, Command>& commands()
{
    static const std::map<QString, Command> all{
        {"Sort Text", sortLines},
        {"Replace All, words swapped", [](DocumentWindow* page) {
             // A held byte counts as a non-space character for \S, so it travels with its word:
             // groups one and two trade places in a single match.
             EditorGlobals::Search search;
             search.text = QStringLiteral("<p>(\\S+) (\\S+)</p>");
             search.replacement = QStringLiteral("<p>\\2 \\1</p>");
             search.regularExpression = true;
             QCOMPARE(page->cdm1->ReplaceAll(search), 1);
         }},
        {"Replace All, a box repeated", [](DocumentWindow* page) {
             // The pattern takes x and the box behind it up to the space, and the replacement
             // writes both twice, which makes three boxes of two.
             EditorGlobals::Search search;
             search.text = QStringLiteral("(x\\S*)");
             search.replacement = QStringLiteral("\\1\\1");
             search.regularExpression = true;
             QCOMPARE(page->cdm1->ReplaceAll(search), 1);
         }},
        {"Delete, a box before a longer sequence of its byte", [](DocumentWindow* page) {
             // Ctrl+Home, Down, Home, Right, Delete: the box after "a".
             page->cdm1->SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                                       page->cdm1->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 1L) + 1);
             // The caret stands just behind the one-byte letter a. With nothing selected,
             // SCI_CLEAR deletes the character to the right, so the box has to go as one
             // character.
             page->cdm1->SendScintilla(QsciScintillaBase::SCI_CLEAR);
         }},
        {"HTML Tidy, an element moved", [](DocumentWindow* page) { vm::proofing::RunHtmlTidy(page); }},
        {"cut and paste", [](DocumentWindow* page) {
             selectLine(page->cdm1, 1);
             page->cdm1->Cut();
             goToEnd(page->cdm1);
             page->cdm1->Paste();
         }},
        {"copy and paste", [](DocumentWindow* page) {
             selectLine(page->cdm1, 1);
             page->cdm1->Copy();
             goToEnd(page->cdm1);
             page->cdm1->Paste();
         }},
        {"dropped", [](DocumentWindow* page) {
             selectLine(page->cdm1, 1);
             QMimeData* (EditorControl::*drag)(const QByteArray&, bool) const = &DragSource::toMimeData;
             const std::unique_ptr<QMimeData> data((page->cdm1->*drag)(vm::test::selectionText(*page->cdm1).toUtf8(), false));
             // Over the page's end, below its last line.
             const QPoint end = page->cdm1->viewport()->rect().bottomRight() - QPoint(4, 4);
             // Events go to the viewport, which receives drags for a scroll area. The enter comes
             // before the drop, as in a real drag, and data has to outlive both. The copy action
             // leaves the first line in place, so it ends up twice.
             QDragEnterEvent enter(end, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(page->cdm1->viewport(), &enter);
             QDropEvent drop(end, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(page->cdm1->viewport(), &drop);
         }},
        {"Sort Text, saved as UTF-8", [](DocumentWindow* page) {
             sortLines(page);
             // The sort may leave lines selected; with the caret at the end, SCI_REPLACESEL adds
             // text instead of overwriting them.
             goToEnd(page->cdm1);
             page->cdm1->SendScintilla(QsciScintillaBase::SCI_REPLACESEL, "\xF0\x9F\x98\x80");   // no GBK code
         }},
    };
    return all;
}

} // namespace

class TextExitsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { vm::RegistryStore::setInstance(nullptr); }

    void keptByteLeavesAsShown_data()
    {
        QTest::addColumn<QString>("exit");
        for (const auto& [name, exit] : exits())
            QTest::newRow(qPrintable(name)) << name;
    }
    void keptByteLeavesAsShown()
    {
        QFETCH(QString, exit);
        vm::test::TestHome home;
        vm::test::ScriptedDialogs dialogs;
        // Declared after home and dialogs and so destroyed before them: the windows go while both
        // still stand.
        QWidget frame;
        auto* area = new QMdiArea(&frame);
        auto* host = new DocumentHost(area, &frame);
        frame.resize(900, 600);
        frame.show();
        DocumentWindow* page = openPage(home.path(), kPage);
        QVERIFY(page);
        page->cdm1->selectAll();
        Scene scene{page, home.path(), dialogs};
        const QString out = exits().at(exit)(scene);
        // Contains, not equals: some exits give the whole markup, others just the visible text. A
        // holder character in place of either U+FFFD breaks the match.
        QVERIFY2(out.contains(kShown), qPrintable(out));
        QCOMPARE(dialogs.pending(), 0);
        // Covers the extra documents some exits open as well as the page, so that none asks about
        // saving as the frame is destroyed.
        for (DocumentWindow* doc : host->documentWindows())
            doc->setCloseConfirmed(true);
    }

    // A command that puts the page's lines or words in another order, or moves or copies text
    // within it, leaves each held byte that byte: saved, it is written as it was read, and as
    // U+FFFD in UTF-8; copied out, it is U+FFFD.
    void heldBytesMovedByCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("saved");   // empty: not compared
        QTest::addColumn<int>("boxes");
        const QByteArray swapped = kGbkHead + kSecond + '\n' + kFirst + '\n';
        const QByteArray duplicated = kTwoLines + kFirst + '\n';
        // Uses one string as row name and command, so the two cannot drift apart. The return type
        // is spelled out because without it the lambda would return a QTestData by value instead
        // of the row itself.
        const auto row = [](const char* command) -> QTestData& { return QTest::newRow(command) << QString(command); };
        row("Sort Text") << kTwoLines << swapped << 2;
        row("Replace All, words swapped") << kGbkHead + "<p>" + kFirst + ' ' + kSecond + "</p>\n"
                                          << kGbkHead + "<p>" + kSecond + ' ' + kFirst + "</p>\n" << 2;
        // Tidy takes the title into the head, before the paragraph.
        row("HTML Tidy, an element moved") << kGbkHead + "<p>" + kFirst + "</p>\n<title>" + kSecond + "</title>\n"
                                           << QByteArray() << 2;
        // The first copy of the box now stands before an x, byte 78, and 81 78 would read as one
        // GBK character. It is therefore written as FF, which pairs with nothing; the second copy,
        // before a space, stays 81.
        row("Replace All, a box repeated") << kGbkHead + "x\x81 y\xFF\n" << kGbkHead + "x\xFFx\x81 y\xFF\n" << 3;
        const QByteArray sjis = "<meta charset=\"shift_jis\">\n";
        // In 81 2E the dot is no second byte, so 81 is a box by itself, while 81 FF is one box of
        // two bytes. Deleting the first leaves two, and the longer one has to keep both bytes.
        row("Delete, a box before a longer sequence of its byte") << sjis + "a\x81.\nb\x81.\nc\x81\xFF.\n"
                                                                  << sjis + "a.\nb\x81.\nc\x81\xFF.\n" << 2;
        row("cut and paste") << kTwoLines << swapped << 2;
        row("copy and paste") << kTwoLines << duplicated << 3;
        row("dropped") << kTwoLines << duplicated << 3;
        row("Sort Text, saved as UTF-8")
            << kTwoLines
            << QByteArray("<meta charset=\"utf-8\">\na\xE6\x96\x87\xEF\xBF\xBD\nb\xE4\xB8\xAD\xEF\xBF\xBD\n\xF0\x9F\x98\x80") << 2;
    }
    void heldBytesMovedByCommands()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, saved);
        QFETCH(int, boxes);
        vm::test::TestHome home;
        vm::test::ScriptedDialogs dialogs;
        QWidget frame;
        auto* host = new DocumentHost(new QMdiArea(&frame), &frame);
        frame.resize(900, 600);
        frame.show();
        DocumentWindow* doc = openPage(home.path(), page);
        QVERIFY(doc);
        commands().at(command)(doc);
        // Picked by the ending of the row name. The question comes up during the save, because the
        // added character has no GBK code, so it is queued after the command and before
        // mnuFileSave().
        if (command.endsWith("UTF-8"))
            dialogs.expectMessage(MsgAnswer::Yes, "UTF-8");
        QVERIFY(doc->mnuFileSave());
        QCOMPARE(dialogs.pending(), 0);
        const QString file = home.path() + QStringLiteral("/page.html");
        if (!saved.isEmpty())
            QCOMPARE(readBytes(file), saved);
        // Every box shows as U+FFFD, in a copy too; none leaves as the character that holds it.
        const QRegularExpression holder(QStringLiteral("[\\x{100000}-\\x{10FFFF}\uF700-\uF7FF]"));
        const QString shown = asBrowsersShow(file);
        QCOMPARE(shown.count(QChar(0xFFFD)), boxes);
        QVERIFY2(!shown.contains(holder), qPrintable(shown));
        doc->cdm1->selectAll();
        doc->cdm1->Copy();
        const QString copied = QGuiApplication::clipboard()->text();
        QCOMPARE(copied.count(QChar(0xFFFD)), boxes);
        QVERIFY2(!copied.contains(holder), qPrintable(copied));
        for (DocumentWindow* window : host->documentWindows())
            window->setCloseConfirmed(true);
    }

    // Apply writes the Spelling window's text over the page: each box it showed gives back its
    // held byte; only a U+FFFD typed there is a character (no Shift_JIS code: '?').
    void spellingApplyGivesHeldBytesBack_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<QString>("typedFirst"); // at the page's end before the window opens
        const QString box = QStringLiteral("\uFFFD");
        QTest::newRow("unchanged") << QString() << QString() << kSpellPage << QString();
        // The added l shifts both boxes by one place, so a box cannot be matched by its position
        // in the old text.
        QTest::newRow("a word corrected") << "speling" << "spelling"
                                          << QByteArray("<meta charset=\"shift_jis\"><p>spelling\xA0ok\xA0</p>\n") << QString();
        QTest::newRow("a box deleted") << "g" + box << "g" << QByteArray("<meta charset=\"shift_jis\"><p>spelingok\xA0</p>\n")
                                       << QString();
        // Leaves three U+FFFD in the text, the typed one first; the two behind it still have to
        // give back A0.
        QTest::newRow("a U+FFFD typed") << "<p>" << "<p>" + box
                                        << QByteArray("<meta charset=\"shift_jis\"><p>?speling\xA0ok\xA0</p>\n") << QString();
        // The window's own marks for the boxes are noncharacters: one the page holds is passed by.
        QTest::newRow("the page holds noncharacters") << "speling" << "spelling"
                                                      << QByteArray("<meta charset=\"shift_jis\"><p>spelling\xA0ok\xA0</p>\n??")
                                                      << QStringLiteral("\uFFFF\uFDD2");
    }
    void spellingApplyGivesHeldBytesBack()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, typedFirst);
        vm::test::TestHome home;
        QWidget frame;
        auto* host = new DocumentHost(new QMdiArea(&frame), &frame);
        DocumentWindow* page = openPage(home.path(), kSpellPage);
        QVERIFY(page);
        const QByteArray typed = typedFirst.toUtf8();
        page->cdm1->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, long(typed.size()), typed.constData());
        // QPointer turns null if Apply destroys the window, and the delete further down then does
        // nothing.
        QPointer<vm::proofing::frmRtfSpell> spelling = vm::proofing::frmRtfSpell::showFor(page);
        QString text = vm::proofing::boxText(spelling->rtf1);
        if (!from.isEmpty())
            text.replace(from, to);
        spelling->rtf1->setPlainText(text);
        spelling->Command2_Click();
        delete spelling;
        // Compares the page, encoded in its own charset, with the saved column, which QTEST
        // fetches by name; no file is written here.
        QTEST(vm::textfile::encode(vm::test::pageText(*page->cdm1).toUtf8(), page->cdm1->fileFormat()), "saved");
        for (DocumentWindow* doc : host->documentWindows())
            doc->setCloseConfirmed(true);
    }
};

QTEST_MAIN(TextExitsTest)
#include "text_exits.moc"

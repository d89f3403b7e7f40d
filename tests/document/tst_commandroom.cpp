#include "dialogs/openers.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/filetools.h"
#include "document/insertchardialog.h"
#include "document/insertion.h"
#include "editor/editorcommands.h"
#include "editor/editorcontrol.h"
#include "editor/editorglobals.h"
#include "editor/macrorecorder.h"
#include "platform/store/registrystore.h"
#include "platform/text/memorybudget.h"
#include "platform/windows/dialogservice.h"
#include "proofing/spelling/frmrtfspell.h"
#include "proofing/wordcount/frmwordcountscript.h"
#include "proofing/xml/frmxmlgrana.h"
#include "support/memoryroom.h"
#include "support/pagetext.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"
#include "utilities/frmprncode.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QPrinter>
#include <QFile>
#include <QMdiArea>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <map>

using Command = std::function<void(DocumentWindow*)>;
Q_DECLARE_METATYPE(Command)

namespace {
// Every command below changes it when run over the whole of it: mixed case, tabs, leading
// spaces, a blank line, markup, lines out of order. Over a megabyte: a smaller text is not asked.
const QByteArray kLines = "<p>Zebra\tline one</p>\n    <b>apple</b> Two\n\n<i>Mango</i>\tthree\n";
const QByteArray kPage = kLines.repeated(20'000);
// The same on one line, for the steps that lay out or take a line whole.
const QByteArray kOneLine = QByteArray(kPage).replace('\n', ' ');

// What each command and step took at its peak above what the program held before it, in bytes
// a byte of a page of these lines, all of it selected (bench/rewrite_peaks.sh, shape "rows",
// 20 MB, load 40-50 on 8 cores). The memory rule must ask at least this of it.
const std::map<QString, double> kMeasuredPeak = {
    // The editor's commands of the table, by name.
    {"Tab", 5.9},
    {"BackTab", 1.5},
    {"Indent", 11.9},
    {"Outdent", 1.5},
    {"Uppercase", 6.7},
    {"Lowercase", 6.7},
    {"TabsToSpaces", 7.0},
    {"SpacesToTabs", 5.0},
    {"DeleteBlankLines", 6.5},
    {"DeleteBack", 1.0},
    {"Delete", 1.0},
    {"DeleteWordLeft", 0.0},
    {"DeleteWordRight", 0.0},
    {"NewLine", 1.0},
    {"LineDelete", 0.0},
    // The menus' commands that replace the selection with a text made of it.
    {"Sort Text", 9.8},
    {"Capitalize", 5.0},
    {"a list of the lines", 12.3},
    {"HTML to text", 7.9},
    {"a tag round the selection", 0.3},
    {"a block round the selection", 7.0},
    {"Insert to Selection", 10.5},
    {"text put in its place", 1.0},
    // The steps that keep or build on a copy.
    {"Spelling", 33.7},
    {"Spelling's Start", 2.5},
    {"Spelling's Apply", 4.1},
    {"Word Count", 0.0},
    {"Save Selection As Snippet", 1.0},
    {"Save As Template", 1.0},
    {"a copy for a mail", 1.0},
    {"Hyperlink's text box", 2.1},
    {"the Tree View of a page never saved", 1.0},
    // On one line: shape "one" (the records of "lines" on one line).
    {"Find Next Word, one line", 8.5},
    {"Spelling, one line", 41.3},
};

}
enum class Room { AtItsPeak, Ample, None };
Q_DECLARE_METATYPE(Room)
namespace {

QString roomName(Room room)
{
    switch (room) {
    case Room::AtItsPeak: return QStringLiteral("with room for its measured peak");
    case Room::Ample: return QStringLiteral("with ample room");
    case Room::None: return QStringLiteral("with no room");
    }
    return {};
}

// The free memory a row gives: below the floor the rule keeps spare, none of the page's bytes
// more than `perByte` of them.
qint64 roomFor(double perByte)
{
    return vm::test::leastRoomFor(qint64(perByte * double(kPage.size())));
}

// A macro the editor recorded of `command` run over a selection.
EditorMacro recorded(int command)
{
    EditorControl editor;
    editor.SetText(QStringLiteral("<p>Zebra\tline one</p>\n    two\n"));
    editor.SendScintilla(QsciScintillaBase::SCI_SELECTALL);
    EditorGlobals& globals = EditorGlobals::instance();
    globals.setMacros({});
    editor.ExecuteCmd(EditorCmdRecordMacro);
    editor.ExecuteCmd(command);
    editor.ExecuteCmd(EditorCmdRecordMacro);
    return globals.macros().value(0);
}
}

class CommandRoomTest : public QObject {
    Q_OBJECT
private slots:
    void everyStepAsksAtLeastItsMeasuredPeak_data();
    void everyStepAsksAtLeastItsMeasuredPeak();
};

// Every command of the table, each of the menus' that replaces the selection with a text made of
// it and each step that keeps a copy of it, run over the whole page selected. With room for no
// more than the peak it was measured to take it is refused with the figures, changes nothing and
// opens nothing; with ample room it is done. A command that changes the text and has no measured
// peak here is given no room: it must change nothing.
void CommandRoomTest::everyStepAsksAtLeastItsMeasuredPeak_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<double>("measured");
    QTest::addColumn<Room>("room");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<Command>("before");   // the window whose button it is, opened with room
    QTest::addColumn<bool>("oneLine");
    const auto rows = [](const QString& name, const Command& command, bool selected = true, const Command& before = {},
                         bool oneLine = false) {
        const auto measured = kMeasuredPeak.find(name);
        for (const Room room : {Room::AtItsPeak, Room::Ample}) {
            if (measured == kMeasuredPeak.end() && room != Room::AtItsPeak)
                continue;
            const double perByte = measured == kMeasuredPeak.end() ? -1 : measured->second;
            const Room given = measured == kMeasuredPeak.end() ? Room::None : room;
            QTest::newRow(qPrintable(name + QStringLiteral(", ") + roomName(given)))
                << command << perByte << given << selected << before << oneLine;
        }
    };
    for (const int number : editorCommandNumbers()) {
        const QString name = editorCommandName(number);
        rows(name, [number](DocumentWindow* d) { d->cdm1->ExecuteCmd(number); });
        // Played from a macro, as the engine recorded it from the keys.
        if (kMeasuredPeak.contains(name)) {
            const auto measured = kMeasuredPeak.at(name);
            const Command played = [number](DocumentWindow* d) { EditorMacroRecorder::play(d->cdm1, recorded(number)); };
            QTest::newRow(qPrintable(name + QStringLiteral(" from a macro, ") + roomName(Room::AtItsPeak)))
                << played << measured << Room::AtItsPeak << true << Command() << false;
        }
    }
    rows("Sort Text", [](DocumentWindow* d) { d->Sortiraj(2); });
    rows("Capitalize", [](DocumentWindow* d) { d->SlovoCap(); });
    rows("a list of the lines", [](DocumentWindow* d) { d->UbaciList1("<ul>", "</ul>"); });
    rows("HTML to text", [](DocumentWindow* d) { ConvertHtmlToText(d); });
    rows("a tag round the selection", [](DocumentWindow*) { WrapSelection("<b>", "</b>", 4); });
    rows("a block round the selection", [](DocumentWindow*) { WrapSelectionBlock("<style>\n", "\n</style>"); });
    rows("Insert to Selection", [](DocumentWindow* d) {
        InsertCharDialog* dialog = InsertCharDialog::instance(d->window());
        dialog->txtChar->setEditText("- ");
        dialog->optStart->setChecked(true);
        dialog->cmdOK();
        dialog->close();
    });
    rows("text put in its place", [](DocumentWindow*) { InsertTextAtCaret("<hr>"); });
    rows("Spelling", [](DocumentWindow* d) { vm::proofing::frmRtfSpell::showFor(d); });
    // The Spelling window's own steps, over the whole page copied into it (opened with room first).
    const Command spellingWindow = [](DocumentWindow* d) { vm::proofing::frmRtfSpell::showFor(d); };
    rows("Spelling's Start", [](DocumentWindow*) { vm::proofing::frmRtfSpell::instance()->PocniSpl(); }, true,
         spellingWindow);
    rows("Spelling's Apply", [](DocumentWindow*) { vm::proofing::frmRtfSpell::instance()->Command2_Click(); }, true,
         spellingWindow);
    rows("Word Count", [](DocumentWindow* d) { vm::proofing::showWordCount(d); });
    rows("Save Selection As Snippet", [](DocumentWindow* d) { d->mnuFileSnippet(); });
    rows("Save As Template", [](DocumentWindow* d) { d->mnuFileTemplate(); });
    rows("a copy for a mail", [](DocumentWindow* d) { d->SaveTextForMail(d->cdm1); });
    rows("Hyperlink's text box", [](DocumentWindow*) { vm::elementdialogs::openElementDialog("frmHW3"); });
    // A copy of the page, as saved, is what the tree is read from.
    rows("the Tree View of a page never saved", [](DocumentWindow*) {
        vm::proofing::frmXmlGrana::showFor(ActiveDocument(), false);
    }, true, [](DocumentWindow*) {
        DocumentWindow* untitled = NewDocumentWindow();
        untitled->cdm1->SetText(QString::fromLatin1(kPage));
        untitled->state().Dirty = false;
    });
    // Print Code lays the page out a piece at a time and keeps no copy of it: it asks nothing and,
    // with no room, prints and changes nothing.
    rows("Print Code of the selection", [](DocumentWindow* d) {
        vm::programPrinter().setOutputFileName(QDir(qEnvironmentVariable("VELMORANE_HOME")).filePath("printed.pdf"));
        vm::frmPrnCode dialog(d->cdm1, nullptr, [] { return true; });
        dialog.PrintActiveCode();
    });
    rows("Find Next Word, one line", [](DocumentWindow* d) { d->cdm1->ExecuteCmd(EditorCmdFindNextWord); }, true, {}, true);
    rows("Spelling, one line", [](DocumentWindow* d) { vm::proofing::frmRtfSpell::showFor(d); }, true, {}, true);
    // Nothing selected, it rewrites the whole page: it asks over the page, not over the selection.
    const Command blankLines = [](DocumentWindow* d) { d->cdm1->ExecuteCmd(EditorCmdDeleteBlankLines); };
    QTest::newRow("DeleteBlankLines, nothing selected, with room for its measured peak")
        << blankLines << kMeasuredPeak.at("DeleteBlankLines") << Room::AtItsPeak << false << Command() << false;
    // A macro of Select All, UPPERCASE and a letter typed: UPPERCASE refused, the letter is not
    // typed over the page, which it was recorded to follow.
    const Command macro = [](DocumentWindow* d) {
        EditorMacroRecorder::play(d->cdm1, {{QsciScintillaBase::SCI_SELECTALL, 0, {}},
                                            {0, EditorCmdUppercase, {}},
                                            {QsciScintillaBase::SCI_REPLACESEL, 0, "x"}});
    };
    QTest::newRow("a macro whose second step is refused, with room for that step's measured peak")
        << macro << kMeasuredPeak.at("Uppercase") << Room::AtItsPeak << true << Command() << false;
    // A step of the engine refused, a letter typed over the page or a paste of a page's worth, the
    // steps after it (to the end, a letter typed where nothing is selected) are not played.
    using SB = QsciScintillaBase;
    const EditorMacro typedAtTheEnd{{SB::SCI_DOCUMENTEND, 0, {}}, {SB::SCI_REPLACESEL, 0, "y"}};
    const Command typing = [typedAtTheEnd](DocumentWindow* d) {
        EditorMacroRecorder::play(d->cdm1, EditorMacro{{SB::SCI_REPLACESEL, 0, "x"}} + typedAtTheEnd);
    };
    QTest::newRow("a macro whose typing is refused, with room for deleting what it types over")
        << typing << kMeasuredPeak.at("DeleteBack") << Room::AtItsPeak << true << Command() << false;
    const Command paste = [typedAtTheEnd](DocumentWindow* d) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(kPage));
        EditorMacroRecorder::play(d->cdm1, EditorMacro{{SB::SCI_PASTE, 0, {}}} + typedAtTheEnd);
    };
    QTest::newRow("a macro whose paste is refused, with room for deleting what it pastes over")
        << paste << kMeasuredPeak.at("DeleteBack") << Room::AtItsPeak << true << Command() << false;
}

void CommandRoomTest::everyStepAsksAtLeastItsMeasuredPeak()
{
    QFETCH(Command, command);
    QFETCH(double, measured);
    QFETCH(Room, room);
    QFETCH(bool, selected);
    QFETCH(Command, before);
    QFETCH(bool, oneLine);
    const QByteArray& page = oneLine ? kOneLine : kPage;
    vm::test::TestHome home;
    vm::RegistryStore::setInstance(nullptr);
    QWidget frame;
    DocumentHost host(new QMdiArea(&frame), &frame);
    vm::test::ScriptedDialogs dialogs;
    dialogs.setMismatchHandler([](const QString&) {});
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(page) > 0);
    }
    DocumentWindow* doc = OpenFileInNewDocument(path);
    QVERIFY(doc);
    if (selected)
        doc->cdm1->SendScintilla(QsciScintillaBase::SCI_SELECTALL);
    // A file a step writes goes to the folder; a command's own dialog is closed unanswered.
    for (int i = 0; i < 4; ++i)
        dialogs.expectSaveFile(dir.filePath("written.out"));
    QTimer closer;
    connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(20);
    if (before)
        before(doc);
    const QWidgetList shown = QApplication::topLevelWidgets();
    {
        const vm::memorybudget::AvailableForTests free(room == Room::None ? 0
                                                       : room == Room::Ample ? qint64(1) << 40 : roomFor(measured));
        command(doc);
    }
    QCoreApplication::processEvents();
    const QStringList said = dialogs.messageTexts();
    const bool refused = !said.filter("not enough memory to").isEmpty();
    QWidgetList opened;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!shown.contains(window) && window->isVisible())
            opened << window;
    const bool unchanged = vm::test::pageText(*doc->cdm1) == QString::fromLatin1(page);
    if (room == Room::Ample) {
        QVERIFY2(!refused, qPrintable(said.join(u'\n')));
    } else {
        QVERIFY(unchanged);
        if (room == Room::AtItsPeak) {
            QVERIFY2(refused && !said.filter("would need about").isEmpty(), qPrintable(said.join(u'\n')));
            QVERIFY2(opened.isEmpty(), qPrintable(opened.value(0) ? opened.value(0)->windowTitle() : QString()));
            QVERIFY(!QFile::exists(dir.filePath("written.out")));
        }
    }
    qDeleteAll(opened);
    delete vm::proofing::frmRtfSpell::instance();
    delete vm::proofing::frmXmlGrana::instance();
}

QTEST_MAIN(CommandRoomTest)
#include "tst_commandroom.moc"

// A command that rewrites the selection acts on each piece of a rectangular selection (Alt+drag,
// Alt+Shift+arrows) in place, as one undo step, and the rectangle stays selected; a command with no
// meaning for a part of a line says so and changes nothing. The rectangle is ragged: a line short
// of its first column, CJK and a box (a byte GBK cannot read) inside it. Results are the bytes saved.
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/filetools.h"
#include "document/insertchardialog.h"
#include "document/insertion.h"
#include "editor/editorcommands.h"
#include "editor/editorcontrol.h"
#include "proofing/spelling/frmrtfspell.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QMdiArea>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using Command = std::function<void(DocumentWindow*)>;
Q_DECLARE_METATYPE(Command)

namespace {
using SB = QsciScintillaBase;

const QByteArray kMeta = "<meta charset=\"gbk\">\n";
// GBK: \xD6\xD0 is 中, and 0x81 before a space is a byte no character takes: a box.
const QByteArray kLines = "1abC\xD6\xD0" "d\x81 tail\n2\n3gHi\xD6\xD0J\x81 t\n";
// The rectangle over columns 2 to 7 of lines 2 to 4: "bC中d☐", nothing on "2", "Hi中J☐"; it
// ends 12 bytes into the fourth line in the page's UTF-8.
constexpr int kFirstLine = 1;
constexpr long kLeft = 2;
constexpr long kRight = 12;

// Columns of TAB and spaces, in UTF-8 with TABs four wide: the rectangle over "b\tc" and "h\ti".
const QByteArray kTabLines = "-\n1ab\tc tail\n2\n3gh\ti t\n";
const QByteArray kSpaceLines = "-\n1a      b tail\n2\n3g      h t\n";

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The rectangle from byte `left` of line `first` to byte `right` of the line two below, dragged
// with Alt held.
void dragRectangle(EditorControl* editor, int first, long left, long right)
{
    const auto point = [&](long position) {
        return QPoint(int(editor->SendScintilla(SB::SCI_POINTXFROMPOSITION, 0L, position)),
                      int(editor->SendScintilla(SB::SCI_POINTYFROMPOSITION, 0L, position)) + 2);
    };
    const QPoint from = point(editor->SendScintilla(SB::SCI_POSITIONFROMLINE, long(first)) + left);
    const QPoint to = point(editor->SendScintilla(SB::SCI_POSITIONFROMLINE, long(first + 2)) + right);
    QWidget* viewport = editor->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::AltModifier, from);
    // A pixel at a time: the engine takes only some of the moves of a held button.
    for (int y = from.y() + 1; y <= to.y(); ++y) {
        const QPoint at(to.x(), y);
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::AltModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::AltModifier, to);
}

void selectRectangle(EditorControl* editor, long right)
{
    dragRectangle(editor, kFirstLine, kLeft, right);
}

// The selection's pieces in the page's order, as the page shows them.
QStringList selectedPieces(EditorControl* editor)
{
    QList<std::pair<long, long>> ranges;
    for (long n = 0; n < editor->SendScintilla(SB::SCI_GETSELECTIONS); ++n)
        ranges.append({editor->SendScintilla(SB::SCI_GETSELECTIONNSTART, n), editor->SendScintilla(SB::SCI_GETSELECTIONNEND, n)});
    std::sort(ranges.begin(), ranges.end());
    QStringList pieces;
    for (const auto& [start, end] : ranges)
        pieces << EditorControl::shownOutside(QString::fromUtf8(reinterpret_cast<const char*>(editor->SendScintilla(
                                                                     SB::SCI_GETRANGEPOINTER, start, end - start)),
                                                                 end - start));
    return pieces;
}

Command wrap(const char* prefix, const char* suffix, double back)
{
    return [=](DocumentWindow*) { WrapSelection(QString::fromUtf8(prefix), QString::fromUtf8(suffix), back); };
}

Command command(int number)
{
    return [number](DocumentWindow* doc) { doc->cdm1->ExecuteCmd(number); };
}

Command insertToSelection(const char* text)
{
    return [text](DocumentWindow* doc) {
        InsertCharDialog* dialog = InsertCharDialog::instance(doc->window());
        dialog->txtChar->setEditText(QString::fromUtf8(text));
        dialog->optStart->setChecked(true);
        dialog->cmdOK();
        dialog->close();
    };
}
}

// A page opened from a file in a document window of a shown frame, TABs four wide, virtual space
// on (a short line's piece stands past its end) and Alt+drag making rectangles.
class OpenedPage {
    vm::test::TestHome home;
    QWidget frame;
    QMdiArea* area = new QMdiArea(&frame);
    DocumentHost host{area, &frame};
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");

public:
    vm::test::ScriptedDialogs dialogs;

    DocumentWindow* open(const QByteArray& page)
    {
        frame.resize(900, 600);
        area->resize(900, 600);
        frame.show();
        if (!QTest::qWaitForWindowExposed(&frame))
            return nullptr;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size())
            return nullptr;
        file.close();
        DocumentWindow* doc = OpenFileInNewDocument(path);
        if (doc) {
            doc->cdm1->setTabWidth(4);
            doc->cdm1->SetOption(EditorOption::SelBounds, 0);
            doc->cdm1->SetOption(EditorOption::EnableColumnSel, 1);
        }
        return doc;
    }
    // The page as saved.
    QByteArray saved(DocumentWindow* doc) { return doc->mnuFileSave() ? readFile(path) : QByteArray("<not saved>"); }
};

// A key typed as a keyboard layout sends it: its text a character of any plane.
Command typed(const QString& text)
{
    return [text](DocumentWindow* doc) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(doc->cdm1, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
        QApplication::sendEvent(doc->cdm1, &release);
    };
}

Command pasted(const char* text)
{
    return [text](DocumentWindow* doc) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
        doc->cdm1->ExecuteCmd(EditorCmdPaste);
    };
}

void pressKeys(EditorControl* editor, const QList<Qt::Key>& keys, Qt::KeyboardModifiers modifiers)
{
    for (const Qt::Key key : keys)
        QTest::keyClick(editor, key, modifiers);
}

class SelectionRangesTest : public QObject {
    Q_OBJECT
private slots:
    void eachPieceInPlace_data();
    void eachPieceInPlace();
    void typedIntoEveryRow_data();
    void typedIntoEveryRow();
    void keysMakeTheRectangleTheMouseMakes_data();
    void keysMakeTheRectangleTheMouseMakes();
};

void SelectionRangesTest::eachPieceInPlace_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<long>("right");        // the rectangle's last byte on its last line
    QTest::addColumn<Command>("run");
    QTest::addColumn<QByteArray>("saved");  // the three lines as saved; empty: as they were
    QTest::addColumn<QStringList>("pieces"); // selected afterwards, boxes as U+FFFD
    QTest::addColumn<bool>("rectangle");    // still selected as a rectangle
    QTest::addColumn<QString>("refusal");   // the message, if the command refuses

    const QString box = QStringLiteral("\uFFFD");
    const auto row = [&](const char* name, const Command& run, const QByteArray& saved, const QStringList& pieces,
                         bool rectangle = true) {
        QTest::newRow(name) << kMeta + kLines << kRight << run << saved << pieces << rectangle << QString();
    };
    row("UPPERCASE", command(EditorCmdUppercase), "1aBC\xD6\xD0" "D\x81 tail\n2\n3gHI\xD6\xD0J\x81 t\n",
        {"BC中D" + box, "", "HI中J" + box});
    row("lowercase", command(EditorCmdLowercase), "1abc\xD6\xD0" "d\x81 tail\n2\n3ghi\xD6\xD0j\x81 t\n",
        {"bc中d" + box, "", "hi中j" + box});
    row("Capitalize", [](DocumentWindow* doc) { doc->SlovoCap(); },
        "1aBc\xD6\xD0" "d\x81 tail\n2\n3gHi\xD6\xD0j\x81 t\n", {"Bc中d" + box, "", "Hi中j" + box});
    // The rows sorted as lines (by code units: the empty one first), put back one a line; the
    // short line is brought to the rectangle's column by a space, as typing there does. The
    // pieces no longer make a rectangle (" tail" stands where the first was).
    row("Sort Text", [](DocumentWindow* doc) { doc->Sortiraj(1); },
        "1a tail\n2 Hi\xD6\xD0J\x81\n3gbC\xD6\xD0" "d\x81 t\n", {"", "Hi中J" + box, "bC中d" + box}, false);
    row("Bold", wrap("<b>", "</b>", 4), "1a<b>bC\xD6\xD0" "d\x81</b> tail\n2\n3g<b>Hi\xD6\xD0J\x81</b> t\n",
        {"<b>bC中d" + box + "</b>", "", "<b>Hi中J" + box + "</b>"});
    row("DT", wrap("<dt>", "</dt>", 5), "1a<dt>bC\xD6\xD0" "d\x81</dt> tail\n2\n3g<dt>Hi\xD6\xD0J\x81</dt> t\n",
        {"<dt>bC中d" + box + "</dt>", "", "<dt>Hi中J" + box + "</dt>"});
    row("Insert > TD", wrap("<td>&nbsp;</td>", "", 5),
        "1a<td>&nbsp;</td>bC\xD6\xD0" "d\x81 tail\n2\n3g<td>&nbsp;</td>Hi\xD6\xD0J\x81 t\n",
        {"<td>&nbsp;</td>bC中d" + box, "", "<td>&nbsp;</td>Hi中J" + box});
    row("NoScript", wrap("<noscript></noscript>", "", 11),
        "1a<noscript></noscript>bC\xD6\xD0" "d\x81 tail\n2\n3g<noscript></noscript>Hi\xD6\xD0J\x81 t\n",
        {"<noscript></noscript>bC中d" + box, "", "<noscript></noscript>Hi中J" + box});
    row("Font Size +1", [](DocumentWindow*) { InsertTextAtCaret(QStringLiteral(" size=\"+1\"")); },
        "1a size=\"+1\" tail\n2\n3g size=\"+1\" t\n", {" size=\"+1\"", "", " size=\"+1\""});
    row("Edit > Delete", [](DocumentWindow* doc) {
        doc->cdm1->ReplaceSelection(vm::memorybudget::Step::Delete, [](const AskedSelection&) { return QString(); });
    }, "1a tail\n2\n3g t\n", {"", "", ""});
    row("Insert to Selection", insertToSelection("// "),
        "1a// bC\xD6\xD0" "d\x81 tail\n2\n3g// Hi\xD6\xD0J\x81 t\n", {"// bC中d" + box, "", "// Hi中J" + box});
    row("Extract Text of markup", [](DocumentWindow* doc) {
        WrapSelection("<b>", "</b>", 4);
        ConvertHtmlToText(doc);
    }, "", {"bC中d" + box, "", "Hi中J" + box});

    QTest::newRow("TABs to Spaces") << kTabLines << 5L << command(EditorCmdTabsToSpaces)
                                    << QByteArray("1ab c tail\n2\n3gh i t\n") << QStringList{"b c", "", "h i"} << true
                                    << QString();
    QTest::newRow("Spaces to TABs") << kSpaceLines << 9L << command(EditorCmdSpacesToTabs)
                                    << QByteArray("1a\t\tb tail\n2\n3g\t\th t\n") << QStringList{"\t\tb", "", "\t\th"}
                                    << true << QString();

    const auto refused = [&](const char* name, const Command& run, const char* message) {
        QTest::newRow(name) << kMeta + kLines << kRight << run << QByteArray()
                            << QStringList{"bC中d" + box, "", "Hi中J" + box} << true << QString::fromUtf8(message);
    };
    const char* lines = "writes lines of its own";
    refused("Unordered List", [](DocumentWindow* doc) { doc->UbaciList1("<ul>", "</ul>"); }, lines);
    refused("Insert > Table", [](DocumentWindow*) { InsertTextAtCaret("<table>\r\n<tr>\r\n</tr>\r\n</table>"); }, lines);
    refused("a style block", [](DocumentWindow*) { WrapSelectionBlock("<style>\r\n", "\r\n</style>"); }, lines);
    refused("Delete Blank Lines", command(EditorCmdDeleteBlankLines), "Delete Blank Lines works on one stretch");
    refused("Spelling", [](DocumentWindow* doc) { QVERIFY(!vm::proofing::frmRtfSpell::showFor(doc)); },
            "Spelling works on one stretch");
}

void SelectionRangesTest::eachPieceInPlace()
{
    QFETCH(QByteArray, page);
    QFETCH(long, right);
    QFETCH(Command, run);
    QFETCH(QByteArray, saved);
    QFETCH(QStringList, pieces);
    QFETCH(bool, rectangle);
    QFETCH(QString, refusal);

    OpenedPage opened;
    DocumentWindow* doc = opened.open(page);
    QVERIFY(doc);
    EditorControl* editor = doc->cdm1;
    selectRectangle(editor, right);
    if (!refusal.isEmpty())
        opened.dialogs.expectMessage(vm::MsgAnswer::OK, refusal);
    run(doc);
    QTRY_COMPARE(opened.dialogs.pending(), 0);

    QCOMPARE(editor->SendScintilla(SB::SCI_SELECTIONISRECTANGLE) != 0, rectangle);
    QCOMPARE(selectedPieces(editor), pieces);
    const QByteArray head = page.left(page.indexOf('\n') + 1);
    QCOMPARE(opened.saved(doc), saved.isEmpty() ? page : head + saved);
    if (!saved.isEmpty()) {
        editor->Undo();
        QCOMPARE(opened.saved(doc), page);
    }
}

// Typed text of any plane, a paste of one line and Insert to Selection go into every row of a
// rectangle, a row short of it brought to its column by spaces, as one undo step; into every row
// of a column of no width too. A box beside the rectangle stays the byte it was.
void SelectionRangesTest::typedIntoEveryRow_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<int>("first");    // the rectangle's first line
    QTest::addColumn<long>("left");    // its first byte there
    QTest::addColumn<long>("right");   // its last byte on the line two below
    QTest::addColumn<Command>("run");
    QTest::addColumn<QByteArray>("saved");   // the page as saved; empty: as it was
    QTest::addColumn<QString>("refusal");

    const QByteArray words = "abc xyz\ndef uvw\nghi rst\n";
    const auto overBc = [&](const char* name, const Command& run, const char* saved) {
        QTest::newRow(name) << words << 0 << 1L << 3L << run << QByteArray(saved) << QString();
    };
    overBc("Q", typed("Q"), "aQ xyz\ndQ uvw\ngQ rst\n");
    overBc("\u00E9", typed(QStringLiteral("\u00E9")), "a\xC3\xA9 xyz\nd\xC3\xA9 uvw\ng\xC3\xA9 rst\n");
    overBc("an emoji", typed(QStringLiteral("\U0001F600")),
           "a\xF0\x9F\x98\x80 xyz\nd\xF0\x9F\x98\x80 uvw\ng\xF0\x9F\x98\x80 rst\n");
    overBc("CJK beyond U+FFFF", typed(QStringLiteral("\U0002000B")),
           "a\xF0\xA0\x80\x8B xyz\nd\xF0\xA0\x80\x8B uvw\ng\xF0\xA0\x80\x8B rst\n");
    overBc("a paste of one line", pasted("Q"), "aQ xyz\ndQ uvw\ngQ rst\n");
    // Repeat Next Command: the key typed three times into each row, one undo step.
    overBc("Q three times", [](DocumentWindow* doc) {
        vm::test::ScriptedDialogs dialogs;
        dialogs.expectInput(QStringLiteral("3"), "how many");
        doc->cdm1->ExecuteCmd(EditorCmdRepeatNextCommand);
        typed("Q")(doc);
    }, "aQQQ xyz\ndQQQ uvw\ngQQQ rst\n");
    // A macro of typing played over the rectangle types into each row as the keys did.
    overBc("a macro of typing", [](DocumentWindow* doc) {
        EditorControl* editor = doc->cdm1;
        editor->ExecuteCmd(EditorCmdRecordMacro);
        typed("Q")(doc);
        editor->ExecuteCmd(EditorCmdRecordMacro);
        editor->Undo();
        dragRectangle(editor, 0, 1, 3);
        editor->ExecuteCmd(EditorCmdPlayMacro1);
    }, "aQ xyz\ndQ uvw\ngQ rst\n");

    const auto column = [&](const char* name, const Command& run, const char* saved) {
        QTest::newRow(name) << words << 0 << 1L << 1L << run << QByteArray(saved) << QString();
    };
    column("Q into a column of no width", typed("Q"), "aQbc xyz\ndQef uvw\ngQhi rst\n");
    column("a paste into a column of no width", pasted("Q"), "aQbc xyz\ndQef uvw\ngQhi rst\n");
    column("Insert to Selection into a column of no width", insertToSelection("// "),
           "a// bc xyz\nd// ef uvw\ng// hi rst\n");

    // The short line "2" is brought to the rectangle's column; the boxes after it stay bytes GBK
    // cannot read.
    QTest::newRow("Q beside a box") << kMeta + kLines << kFirstLine << kLeft << 8L << typed("Q")
                                    << kMeta + "1aQ\x81 tail\n2 Q\n3gQ\x81 t\n" << QString();
    QTest::newRow("a paste of lines") << words << 0 << 1L << 3L << pasted("1\n2\n3") << QByteArray()
                                      << "writes lines of its own";
}

void SelectionRangesTest::typedIntoEveryRow()
{
    QFETCH(QByteArray, page);
    QFETCH(int, first);
    QFETCH(long, left);
    QFETCH(long, right);
    QFETCH(Command, run);
    QFETCH(QByteArray, saved);
    QFETCH(QString, refusal);

    OpenedPage opened;
    DocumentWindow* doc = opened.open(page);
    QVERIFY(doc);
    dragRectangle(doc->cdm1, first, left, right);
    if (!refusal.isEmpty())
        opened.dialogs.expectMessage(vm::MsgAnswer::OK, refusal);
    run(doc);
    QTRY_COMPARE(opened.dialogs.pending(), 0);
    QCOMPARE(opened.saved(doc), saved.isEmpty() ? page : saved);
    doc->cdm1->Undo();
    QCOMPARE(opened.saved(doc), page);
}

// Alt+Shift+arrows, Home, End, Page Up and Page Down make the rectangle an Alt+drag makes, which a
// command then rewrites row by row; TABs to Spaces counts each row's columns from its line's start.
void SelectionRangesTest::keysMakeTheRectangleTheMouseMakes_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<int>("line");      // where the caret starts
    QTest::addColumn<long>("byte");
    QTest::addColumn<QList<Qt::Key>>("keys");   // pressed with Alt and Shift
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("saved");

    const QByteArray words = "abc xyz\ndef uvw\nghi rst";
    // The page UPPERCASE makes of the Alt+drag rectangle over bc/ef/hi.
    const QByteArray bcUpper = "aBC xyz\ndEF uvw\ngHI rst";
    using K = QList<Qt::Key>;
    const int upper = EditorCmdUppercase;
    QTest::newRow("Down, Right") << words << 0 << 1L << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right}
                                 << upper << bcUpper;
    QTest::newRow("Right, Down") << words << 0 << 1L << K{Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down}
                                 << upper << bcUpper;
    QTest::newRow("Up, Left") << words << 2 << 3L << K{Qt::Key_Up, Qt::Key_Up, Qt::Key_Left, Qt::Key_Left} << upper
                              << bcUpper;
    QTest::newRow("Left, Up") << words << 2 << 3L << K{Qt::Key_Left, Qt::Key_Left, Qt::Key_Up, Qt::Key_Up} << upper
                              << bcUpper;
    // On the last page Page Down goes to the end of the text.
    QTest::newRow("Page Down") << words << 0 << 1L << K{Qt::Key_PageDown} << upper
                               << QByteArray("aBC XYZ\ndEF UVW\ngHI RST");
    QTest::newRow("Page Up") << words << 2 << 3L << K{Qt::Key_Left, Qt::Key_Left, Qt::Key_PageUp} << upper << bcUpper;
    QTest::newRow("End") << words << 0 << 4L << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_End} << upper
                         << QByteArray("abc XYZ\ndef UVW\nghi RST");
    QTest::newRow("Home") << words << 2 << 3L << K{Qt::Key_Up, Qt::Key_Up, Qt::Key_Home} << upper
                          << QByteArray("ABC xyz\nDEF uvw\nGHI rst");
    // After a TAB each row starts at column 4: "ab" takes 4 and 5, its TAB two spaces to 8.
    QTest::newRow("TABs to Spaces after a TAB") << QByteArray("\tab\tc\n\tde\tf\n\tgh\ti") << 0 << 1L
                                                << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_End} << int(EditorCmdTabsToSpaces)
                                                << QByteArray("\tab  c\n\tde  f\n\tgh  i");
}

void SelectionRangesTest::keysMakeTheRectangleTheMouseMakes()
{
    QFETCH(QByteArray, page);
    QFETCH(int, line);
    QFETCH(long, byte);
    QFETCH(QList<Qt::Key>, keys);
    QFETCH(int, command);
    QFETCH(QByteArray, saved);

    OpenedPage opened;
    DocumentWindow* doc = opened.open(page);
    QVERIFY(doc);
    EditorControl* editor = doc->cdm1;
    // The caret put there by keys, as a user does: the column it keeps going up or down.
    editor->SendScintilla(SB::SCI_GOTOLINE, long(line));
    pressKeys(editor, QList<Qt::Key>(byte, Qt::Key_Right), Qt::NoModifier);
    pressKeys(editor, keys, Qt::AltModifier | Qt::ShiftModifier);
    QVERIFY(editor->SendScintilla(SB::SCI_SELECTIONISRECTANGLE));
    QVERIFY(editor->ExecuteCmd(command));
    QCOMPARE(opened.saved(doc), saved);
}

QTEST_MAIN(SelectionRangesTest)
#include "tst_selectionranges.moc"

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

// The rectangle from the first line's column kLeft to the third line's byte `right`, dragged
// with Alt held.
void selectRectangle(EditorControl* editor, long right)
{
    const auto point = [&](long position) {
        return QPoint(int(editor->SendScintilla(SB::SCI_POINTXFROMPOSITION, 0L, position)),
                      int(editor->SendScintilla(SB::SCI_POINTYFROMPOSITION, 0L, position)) + 2);
    };
    const QPoint from = point(editor->SendScintilla(SB::SCI_POSITIONFROMLINE, long(kFirstLine)) + kLeft);
    const QPoint to = point(editor->SendScintilla(SB::SCI_POSITIONFROMLINE, long(kFirstLine + 2)) + right);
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

class SelectionRangesTest : public QObject {
    Q_OBJECT
private slots:
    void eachPieceInPlace_data();
    void eachPieceInPlace();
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

    vm::test::TestHome home;
    QWidget frame;
    frame.resize(900, 600);
    auto* area = new QMdiArea(&frame);
    area->resize(900, 600);
    DocumentHost host(area, &frame);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    vm::test::ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(page) == page.size());
    }
    DocumentWindow* doc = OpenFileInNewDocument(path);
    QVERIFY(doc);
    EditorControl* editor = doc->cdm1;
    editor->setTabWidth(4);
    // Virtual space on: the short line's piece stands past its end.
    editor->SetOption(EditorOption::SelBounds, 0);
    editor->SetOption(EditorOption::EnableColumnSel, 1);
    selectRectangle(editor, right);
    if (!refusal.isEmpty())
        dialogs.expectMessage(vm::MsgAnswer::OK, refusal);
    run(doc);
    QTRY_COMPARE(dialogs.pending(), 0);

    QCOMPARE(editor->SendScintilla(SB::SCI_SELECTIONISRECTANGLE) != 0, rectangle);
    QCOMPARE(selectedPieces(editor), pieces);
    QVERIFY(doc->mnuFileSave());
    const QByteArray head = page.left(page.indexOf('\n') + 1);
    QCOMPARE(readFile(path), saved.isEmpty() ? page : head + saved);
    if (!saved.isEmpty()) {
        editor->Undo();
        QVERIFY(doc->mnuFileSave());
        QCOMPARE(readFile(path), page);
    }
}

QTEST_MAIN(SelectionRangesTest)
#include "tst_selectionranges.moc"

// A UTF-8 file that starts with two byte order marks (one saved with a mark joined to another)
// holds U+FEFF as its first character. Every search, case and copy path takes the page's bytes
// as text with that character kept (and a lone surrogate of a UTF-16 file, and a held byte), so
// what it changes is what it found, and the rest is saved as it was. Results are the bytes saved.
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/insertion.h"
#include "editor/editorcommands.h"
#include "editor/editorcontrol.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using Command = std::function<void(DocumentWindow*)>;
Q_DECLARE_METATYPE(Command)

namespace {
using SB = QsciScintillaBase;
using Search = EditorGlobals::Search;

const QByteArray kMark = "\xEF\xBB\xBF";
const QByteArray kTwoMarks = kMark + kMark;
const QByteArray kLines = "abc xyz\nline two xyz\n";

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

Search search(const QString& text, const QString& with, bool regularExpression, bool wholeWord = false)
{
    Search s;
    s.text = text;
    s.replacement = with;
    s.regularExpression = regularExpression;
    s.wholeWord = wholeWord;
    s.matchCase = true;
    s.wrap = false;
    return s;
}

Command replaceAll(const Search& s)
{
    return [s](DocumentWindow* doc) { QVERIFY(doc->cdm1->ReplaceAll(s) > 0); };
}

// Find Next, then Replace on what it selected.
Command replaceFound(const Search& s)
{
    return [s](DocumentWindow* doc) {
        QVERIFY(doc->cdm1->FindNext(s, true));
        vm::test::ScriptedDialogs dialogs;
        dialogs.expectMessage(vm::MsgAnswer::OK, "Cannot find");
        QVERIFY(!doc->cdm1->ReplaceNext(s));
        QCOMPARE(dialogs.pending(), 0);
    };
}

// Everything selected, then the command.
Command onTheWhole(const Command& command)
{
    return [command](DocumentWindow* doc) {
        doc->cdm1->SendScintilla(SB::SCI_SELECTALL);
        command(doc);
    };
}

Command editorCommand(int number)
{
    return [number](DocumentWindow* doc) { QVERIFY(doc->cdm1->ExecuteCmd(number)); };
}

// A UTF-16 (little-endian) file of the units of `text`, with its mark.
QByteArray utf16(const QString& text)
{
    QByteArray out("\xFF\xFE");
    for (const QChar c : text)
        out.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return out;
}

// Lines of 64 bytes up to the first 4 MiB of the page: what follows starts the second piece a
// regular expression's text is made in.
QByteArray aChunkOfLines()
{
    return QByteArray(63, 'x').append('\n').repeated(65536);
}
}

class EveryCharacterTest : public QObject {
    Q_OBJECT
private slots:
    void init() { EditorGlobals::resetInstance(); }
    void aLeadingU_FEFFIsKept_data();
    void aLeadingU_FEFFIsKept();
};

void EveryCharacterTest::aLeadingU_FEFFIsKept_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Command>("run");
    QTest::addColumn<QByteArray>("saved");

    const QByteArray chunk = aChunkOfLines();
    QTest::newRow("regular expression, Replace All") << kTwoMarks + kLines << replaceAll(search("xyz", "q", true))
                                                     << kTwoMarks + "abc q\nline two q\n";
    QTest::newRow("regular expression, whole word") << kTwoMarks + kLines << replaceAll(search("xyz", "q", true, true))
                                                    << kTwoMarks + "abc q\nline two q\n";
    QTest::newRow("regular expression, Find and Replace") << kTwoMarks + kLines << replaceFound(search("c xyz", "c q", true))
                                                          << kTwoMarks + "abc q\nline two xyz\n";
    QTest::newRow("regular expression, at a piece's start")
        << kMark + chunk + kMark + "xyz\nabc xyz\n" << replaceAll(search("xyz", "q", true))
        << kMark + chunk + kMark + "q\nabc q\n";
    // 0x81 is no character of UTF-8: a box the page holds and saves back.
    QTest::newRow("regular expression, beside a held byte") << kTwoMarks + "\x81" "abc xyz\n"
                                                            << replaceAll(search("xyz", "q", true))
                                                            << kTwoMarks + "\x81" "abc q\n";
    // A lone surrogate is three bytes of the page: no offset after it moves.
    QTest::newRow("regular expression, after a lone surrogate")
        << utf16(QChar(0xD800) + QStringLiteral("abc xyz")) << replaceAll(search("xyz", "q", true))
        << utf16(QChar(0xD800) + QStringLiteral("abc q"));
    // The selected match, read again as text, is the text found.
    QTest::newRow("literal, Find and Replace") << kTwoMarks + kLines
                                               << replaceFound(search(QStringLiteral("\uFEFFabc"), "X", false))
                                               << kMark + "X xyz\nline two xyz\n";
    QTest::newRow("Find Next Word takes the selected line") << kTwoMarks + "abc\nabc\n"
                                                            << Command([](DocumentWindow* doc) {
                                                                   doc->cdm1->SendScintilla(SB::SCI_SETSEL, 0L, 6L);
                                                                   QVERIFY(doc->cdm1->ExecuteCmd(EditorCmdFindNextWord));
                                                                   doc->cdm1->SetSelText("X");
                                                               })
                                                            << kMark + "X\nabc\n";
    QTest::newRow("UPPERCASE") << kTwoMarks + kLines << onTheWhole(editorCommand(EditorCmdUppercase))
                               << kTwoMarks + "ABC XYZ\nLINE TWO XYZ\n";
    QTest::newRow("Capitalize") << kTwoMarks + kLines << onTheWhole([](DocumentWindow* doc) { doc->SlovoCap(); })
                                << kTwoMarks + "abc Xyz\nLine Two Xyz\n";
    QTest::newRow("Copy and Paste") << kTwoMarks + "abc\n" << onTheWhole([](DocumentWindow* doc) {
        doc->cdm1->Copy();
        QVERIFY(doc->cdm1->ExecuteCmd(EditorCmdDocumentEnd));
        doc->cdm1->Paste();
    }) << kTwoMarks + "abc\n" + kMark + "abc\n";
    QTest::newRow("a block round the selection") << kTwoMarks + "abc\n"
                                                 << onTheWhole([](DocumentWindow*) { WrapSelectionBlock("<div>\r\n", "\r\n</div>"); })
                                                 << kMark + "<div>\n" + kMark + "abc\n\n</div>";
}

void EveryCharacterTest::aLeadingU_FEFFIsKept()
{
    QFETCH(QByteArray, file);
    QFETCH(Command, run);
    QFETCH(QByteArray, saved);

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
    const QString path = dir.filePath("page.txt");
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
    }
    DocumentWindow* doc = OpenFileInNewDocument(path);
    QVERIFY(doc);
    run(doc);
    QTRY_COMPARE(dialogs.pending(), 0);
    QVERIFY(doc->mnuFileSave());
    QCOMPARE(readFile(path), saved);
}

QTEST_MAIN(EveryCharacterTest)
#include "tst_everycharacter.moc"

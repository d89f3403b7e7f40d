// Without "Regular expression" a search finds the text as it is written, however long: a line of
// a minified page selected whole, the Find box full, a text past what a regular expression may hold.
#include "editor/editorcommands.h"
#include "editor/editorcontrol.h"
#include "editor/editordialogs.h"
#include "editor/literalfind.h"
#include "platform/text/kept.h"
#include "support/pagetext.h"
#include "support/scripteddialogs.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

using Search = EditorGlobals::Search;

namespace {
using SB = QsciScintillaBase;

QString held(uchar byte, bool continues, bool continued = false)
{
    const char32_t c = vm::charsets::heldCharacter(byte, continues, continued);
    return QString::fromUcs4(&c, 1);
}

// Words of letters of one to three bytes, cut to `length` characters; with `withHeld` a box of
// two held bytes now and then.
QString words(qsizetype length, bool withHeld)
{
    const QStringList vocabulary{"kilo", "straße", "café", "σοφία", "Kelvin", "x_1", "€5", "sous"};
    const QString box = withHeld ? "a" + held(0x8F, false, true) + held(0xA1, true) + "b" : "ab";
    QString out;
    for (int n = 0; out.size() < length; ++n)
        out += (n % 7 == 3 ? box : vocabulary[n % vocabulary.size()]) + ' ';
    out.truncate(length);
    return out;
}

// The same letters in another case, K as the Kelvin sign and s as the long s: what a search with
// case off finds as they are, their UTF-8 of other lengths.
QString otherCase(const QString& text)
{
    QString out;
    for (const char32_t c : text.toUcs4()) {
        const char32_t to = (c == 'k' || c == 'K') ? 0x212A : c == 's' ? 0x17F : QChar::toUpper(c);
        out += QString::fromUcs4(&to, 1);
    }
    return out;
}

// Filler of `bytes` bytes of ASCII words (no line end).
QString filler(qsizetype bytes)
{
    return QString("y ").repeated(bytes / 2).leftJustified(bytes, 'y');
}

enum Path { FindNext, FindPrevious, FindNextWord, Replace, ReplaceAll, FindBox };

// The page: the text, a line of filler ending just before the first step of the search leaves
// off, so that the next line spans it; the text glued to a letter and in the other case, the text
// in the other case alone, the text again.
QStringList pageLines(const QString& text)
{
    const QString other = otherCase(text);
    const qsizetype textBytes = text.toUtf8().size();
    // From the end of line 1: its line end, the filler and its line end, then "x" and the text.
    const qsizetype fill = (qsizetype(4) << 20) - 2 - 1 - 1000;
    Q_ASSERT(textBytes > 2000);
    return {"<p>", text, filler(fill), "x" + other, other, text, "</p>"};
}
}

class LiteralSearchTest : public QObject {
    Q_OBJECT
private slots:
    void init() { EditorGlobals::resetInstance(); }

    void aLongTextIsFoundAsWritten_data();
    void aLongTextIsFoundAsWritten();
    void aHeldSequenceIsNeverMatchedInPart();
    void aRunOfLettersIsGoneThroughOnce_data();
    void aRunOfLettersIsGoneThroughOnce();
    void aLongTextNotFoundIsNamedByItsStart();
    void aRegularExpressionTooLargeIsExplained();
    void findPreviousWrapsToTheMatchTheCaretStandsIn_data();
    void findPreviousWrapsToTheMatchTheCaretStandsIn();
    void aMatchStartingOnAStepsLastBytesIsFound_data();
    void aMatchStartingOnAStepsLastBytesIsFound();
    void aBoxTakenIntoTheFindFieldFindsItsBoxes_data();
    void aBoxTakenIntoTheFindFieldFindsItsBoxes();
    void aMessageShowsABoxAsThePageShowsIt();
};

void LiteralSearchTest::aLongTextIsFoundAsWritten_data()
{
    QTest::addColumn<int>("length");   // characters of the text
    QTest::addColumn<int>("path");
    QTest::addColumn<bool>("withHeld");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    // Find paths: the line selected after (-1 none) and whether the match starts after its "x".
    // Replace paths: the lines replaced by "R" (their "x" kept).
    QTest::addColumn<QList<int>>("lines");
    // 46,889 characters: a minified line; 100,000: a text past a regular expression's limit with
    // case on too.
    for (const int length : {46'889, 100'000}) {
        const auto row = [length](const char* name) -> QTestData& {
            return QTest::addRow("%s, %d", name, length) << length;
        };
        row("Find Next, case off") << int(FindNext) << false << false << false << QList<int>{3};
        row("Find Next, case off, whole word") << int(FindNext) << false << false << true << QList<int>{4};
        row("Find Next, case on") << int(FindNext) << false << true << false << QList<int>{5};
        row("Find Next, held bytes") << int(FindNext) << true << false << true << QList<int>{4};
        row("Find Previous, case on") << int(FindPrevious) << false << true << false << QList<int>{1};
        row("Find Previous, case off") << int(FindPrevious) << false << false << false << QList<int>{4};
        row("Find Next Word, case off") << int(FindNextWord) << false << false << false << QList<int>{4};
        row("Find Next Word, case on") << int(FindNextWord) << false << true << false << QList<int>{5};
        row("Find Next Word, held bytes") << int(FindNextWord) << true << true << false << QList<int>{5};
        row("Replace, case off") << int(Replace) << false << false << false << QList<int>{1};
        row("Replace All, case off") << int(ReplaceAll) << false << false << false << QList<int>{1, 3, 4, 5};
        row("Replace All, whole word") << int(ReplaceAll) << false << false << true << QList<int>{1, 4, 5};
        row("Replace All, case on, held bytes") << int(ReplaceAll) << true << true << false << QList<int>{1, 5};
    }
    // The Find box holds 32,767 characters of the line: their next place is found.
    QTest::newRow("Find box full") << 46'889 << int(FindBox) << false << false << false << QList<int>{3};
}

void LiteralSearchTest::aLongTextIsFoundAsWritten()
{
    QFETCH(int, path);
    QFETCH(int, length);
    QFETCH(bool, withHeld);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(QList<int>, lines);
    const QString text = words(length, withHeld);
    const QStringList page = pageLines(text);
    EditorControl editor;
    editor.SendScintilla(SB::SCI_SETTEXT, 0UL, page.join('\n').toUtf8().constData());
    const auto selectLine = [&editor](int line) {
        editor.SendScintilla(SB::SCI_SETSEL, editor.SendScintilla(SB::SCI_POSITIONFROMLINE, long(line)),
                             editor.SendScintilla(SB::SCI_GETLINEENDPOSITION, long(line)));
    };
    selectLine(path == FindPrevious ? 5 : 1);
    Search& s = EditorGlobals::instance().lastSearch();
    s.text = text;
    s.replacement = "R";
    s.matchCase = matchCase;
    s.wholeWord = wholeWord;
    vm::test::ScriptedDialogs dialogs;
    QString found = text;
    switch (path) {
    case FindNext:
        QVERIFY(editor.ExecuteCmd(EditorCmdFindNext));
        break;
    case FindPrevious:
        QVERIFY(editor.ExecuteCmd(EditorCmdFindPrevious));
        break;
    case FindNextWord:
        s.text.clear();
        QVERIFY(editor.ExecuteCmd(EditorCmdFindNextWord));
        break;
    case Replace:
        QVERIFY(editor.ReplaceNext(s));
        break;
    case ReplaceAll:
        QCOMPARE(editor.ReplaceAll(s), lines.size());
        break;
    case FindBox: {
        auto* find = new EditorFindDialog(&editor, false);
        found = find->findChild<QComboBox*>()->currentText();
        QCOMPARE(found, text.left(32'767));
        for (QPushButton* b : find->findChildren<QPushButton*>())
            if (b->text() == "&Find Next")
                b->click();
        break;
    }
    }
    QCOMPARE(dialogs.requests().size(), 0);
    if (path == Replace || path == ReplaceAll) {
        QStringList expected = page;
        for (const int line : lines)
            expected[line] = line == 3 ? "xR" : "R";
        QVERIFY(vm::test::pageText(editor) == expected.join('\n'));
        if (path == ReplaceAll)
            return;
        // Then on to the next match.
        lines = {3};
        found = otherCase(text);
    }
    const int line = lines.first();
    const EditorRange at = editor.GetSel(true);
    QCOMPARE(at.StartLineNo, line);
    QCOMPARE(at.StartColNo, line == 3 ? 1 : 0);
    const QString expected = page[line].mid(line == 3 ? 1 : 0, found.size());
    QVERIFY(vm::test::selectionText(editor) == expected);
}

// A box of held bytes is one invalid sequence: text ending with its first byte (what is left of a
// box whose later byte was deleted) does not find the start of a longer sequence.
void LiteralSearchTest::aHeldSequenceIsNeverMatchedInPart()
{
    const QString start = "ab " + held(0x8F, false, true);
    EditorControl editor;
    editor.SendScintilla(SB::SCI_SETTEXT, 0UL, QStringList{start, start + held(0xA1, true), start}.join('\n').toUtf8().constData());
    editor.SendScintilla(SB::SCI_SETSEL, 0L, editor.SendScintilla(SB::SCI_GETLINEENDPOSITION, 0L));
    vm::test::ScriptedDialogs dialogs;
    QVERIFY(editor.ExecuteCmd(EditorCmdFindNextWord));
    QCOMPARE(editor.GetSel(true).StartLineNo, 2);
    QCOMPARE(vm::test::selectionText(editor), start);
    QCOMPARE(dialogs.requests().size(), 0);
}

// Find Next Word looks for a whole word: in a run of letters that holds the selection at every
// place, none of those places starts one, and the search goes on past them all at once (each
// looked at anew would hold the window for hours).
void LiteralSearchTest::aRunOfLettersIsGoneThroughOnce_data()
{
    QTest::addColumn<bool>("matchCase");
    QTest::newRow("case on") << true;
    QTest::newRow("case off") << false;
}

void LiteralSearchTest::aRunOfLettersIsGoneThroughOnce()
{
    QFETCH(bool, matchCase);
    const QByteArray run(1 << 20, 'a');
    EditorControl editor;
    editor.SendScintilla(SB::SCI_SETTEXT, 0UL, ("x" + run.repeated(3) + "\n" + run + " ").constData());
    editor.SendScintilla(SB::SCI_SETSEL, editor.SendScintilla(SB::SCI_POSITIONFROMLINE, 1L),
                         editor.SendScintilla(SB::SCI_POSITIONFROMLINE, 1L) + run.size());
    EditorGlobals::instance().lastSearch().matchCase = matchCase;
    vm::test::ScriptedDialogs dialogs;
    // Nothing after it: from the top again, to itself.
    QVERIFY(editor.ExecuteCmd(EditorCmdFindNextWord));
    QCOMPARE(editor.GetSel(true).StartLineNo, 1);
    QCOMPARE(editor.GetSel(true).StartColNo, 0);
    QCOMPARE(editor.SendScintilla(SB::SCI_GETSELECTIONEND) - editor.SendScintilla(SB::SCI_GETSELECTIONSTART), long(run.size()));
    QCOMPARE(dialogs.requests().size(), 0);
}

// A message naming the whole of a long text would stand taller than the screen, its button out of
// reach.
void LiteralSearchTest::aLongTextNotFoundIsNamedByItsStart()
{
    const QString text = words(46'889, false);
    EditorControl editor;
    editor.SetText("<p>");
    Search s;
    s.text = text;
    s.wrap = false;
    vm::test::ScriptedDialogs dialogs;
    dialogs.expectMessage(vm::MsgAnswer::OK, "Cannot find \"" + text.left(40));
    QVERIFY(!editor.FindNext(s, true));
    QCOMPARE(dialogs.pending(), 0);
    QCOMPARE_LT(dialogs.requests().last().text.size(), 200);
}

// With "Regular expression" a pattern the engine cannot hold is refused with what to do.
void LiteralSearchTest::aRegularExpressionTooLargeIsExplained()
{
    EditorControl editor;
    editor.SetText("one two");
    Search s;
    s.text = QString("(a|b)").repeated(20'000);
    s.regularExpression = true;
    vm::test::ScriptedDialogs dialogs;
    dialogs.expectMessage(vm::MsgAnswer::OK, "turn off \"Regular expression\"");
    QVERIFY(!editor.FindNext(s, true));
    QCOMPARE(dialogs.pending(), 0);
}

// Find Previous with nothing before the caret but the match it stands inside goes round to that
// match, as Find Next does.
void LiteralSearchTest::findPreviousWrapsToTheMatchTheCaretStandsIn_data()
{
    QTest::addColumn<bool>("regularExpression");
    QTest::newRow("literal") << false;
    QTest::newRow("regular expression") << true;
}

void LiteralSearchTest::findPreviousWrapsToTheMatchTheCaretStandsIn()
{
    QFETCH(bool, regularExpression);
    const QString page = "say hello world";
    EditorControl editor;
    editor.SetText(page);
    const long inside = page.indexOf("world") + 2;
    editor.SendScintilla(SB::SCI_SETSEL, inside, inside);
    Search s;
    s.text = "world";
    s.regularExpression = regularExpression;
    s.wrap = true;
    vm::test::ScriptedDialogs dialogs;
    QVERIFY(editor.FindNext(s, false));
    QCOMPARE(editor.SendScintilla(SB::SCI_GETSELECTIONSTART), long(page.indexOf("world")));
    QCOMPARE(editor.SendScintilla(SB::SCI_GETSELECTIONEND), long(page.size()));
    QCOMPARE(dialogs.requests().size(), 0);
}

// The search goes through a page a step of 4 MB at a time: a match that starts on any of a step's
// last bytes, and so ends in the next step, is found whole, in either direction; with case off
// too, where its letters fold to forms of other lengths (the Kelvin sign to k, the long s to s).
void LiteralSearchTest::aMatchStartingOnAStepsLastBytesIsFound_data()
{
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("forward");
    QTest::newRow("case on, forward") << true << true;
    QTest::newRow("case on, backward") << true << false;
    QTest::newRow("case off, forward") << false << true;
    QTest::newRow("case off, backward") << false << false;
}

void LiteralSearchTest::aMatchStartingOnAStepsLastBytesIsFound()
{
    QFETCH(bool, matchCase);
    QFETCH(bool, forward);
    constexpr qsizetype kStep = qsizetype(4) << 20;
    // Its first and last letters take one byte folded, three and two as written with case off.
    const QString text = "Kelvin σοφία ks";
    const QByteArray written = (matchCase ? text : otherCase(text)).toUtf8();
    const literalfind::Literal literal(text, matchCase, false);
    const QByteArray blank = filler(kStep + written.size()).toUtf8();
    for (qsizetype before = 1; before <= written.size(); ++before) {
        QByteArray page = blank;
        const qsizetype start = kStep - before;
        page.replace(start, written.size(), written);
        const auto found = forward ? literalfind::findForward(page, 0, literal, false)
                                   : literalfind::findBackward(page, page.size(), literal, false);
        QVERIFY2(found, qPrintable(QString("starting %1 bytes before the step").arg(before)));
        QCOMPARE(found->start, start);
        QCOMPARE(found->end, start + written.size());
    }
}

// A box selected into the Find field shows there as the U+FFFD it leaves the page as; the search
// it starts finds the boxes it was taken from.
void LiteralSearchTest::aBoxTakenIntoTheFindFieldFindsItsBoxes_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("Find Next") << false;
    QTest::newRow("Replace All") << true;
}

void LiteralSearchTest::aBoxTakenIntoTheFindFieldFindsItsBoxes()
{
    QFETCH(bool, replace);
    const QString box = held(0x8F, false, true) + held(0xA1, true);
    const QString page = "a" + box + " b " + box + " c";
    EditorControl editor;
    editor.SendScintilla(SB::SCI_SETTEXT, 0UL, page.toUtf8().constData());
    const long boxBytes = box.toUtf8().size();
    editor.SendScintilla(SB::SCI_SETSEL, 1L, 1 + boxBytes);
    vm::test::ScriptedDialogs dialogs;
    auto* find = new EditorFindDialog(&editor, replace);
    const QList<QComboBox*> fields = find->findChildren<QComboBox*>();
    QCOMPARE(fields.first()->currentText(), QString(QChar(0xFFFD)));
    if (replace)
        fields.last()->setEditText("x");
    for (QPushButton* b : find->findChildren<QPushButton*>())
        if (b->text() == (replace ? "Replace &All" : "&Find Next"))
            b->click();
    QCOMPARE(dialogs.requests().size(), 0);
    if (replace) {
        QCOMPARE(vm::test::pageText(editor), QString("ax b x c"));
        return;
    }
    const long second = 1 + boxBytes + 3;
    QCOMPARE(editor.SendScintilla(SB::SCI_GETSELECTIONSTART), second);
    QCOMPARE(editor.SendScintilla(SB::SCI_GETSELECTIONEND), second + boxBytes);
}

// Half a box selected is no box of the page: not found, and named as the page shows it.
void LiteralSearchTest::aMessageShowsABoxAsThePageShowsIt()
{
    const QString box = held(0x8F, false, true) + held(0xA1, true);
    EditorControl editor;
    editor.SendScintilla(SB::SCI_SETTEXT, 0UL, ("a " + box + " b").toUtf8().constData());
    editor.SendScintilla(SB::SCI_SETSEL, 2L, 2L + vm::charsets::kHeldUtf8Size);
    vm::test::ScriptedDialogs dialogs;
    dialogs.expectMessage(vm::MsgAnswer::OK, "Cannot find \"\uFFFD\".");
    QVERIFY(!editor.ExecuteCmd(EditorCmdFindNextWord));
    QCOMPARE(dialogs.pending(), 0);
}

QTEST_MAIN(LiteralSearchTest)
#include "tst_literalsearch.moc"

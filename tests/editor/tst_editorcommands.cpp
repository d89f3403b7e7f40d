#include "editor/editorcontrol.h"
#include "editor/editorprint.h"
#include "editor/textops.h"
#include "platform/windows/dialogservice.h"
#include "support/pagetext.h"
#include "support/pdfpages.h"
#include "support/scripteddialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

using Search = EditorGlobals::Search;
Q_DECLARE_METATYPE(EditorPrintOptions)

class EditorCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { EditorGlobals::resetInstance(); }

    void findNext_data();
    void findNext();
    void findNextInALargeText_data();
    void findNextInALargeText();
    void replaceAllInALargeText_data();
    void replaceAllInALargeText();
    void replaceAllIsOneUndoStep_data();
    void replaceAllIsOneUndoStep();
    void replaceAllLeavesMarksCaretAndView_data();
    void replaceAllLeavesMarksCaretAndView();
    void replaceAllJoinsNearMatches_data();
    void replaceAllJoinsNearMatches();
    void replaceNextEditsOnlyAChange_data();
    void replaceNextEditsOnlyAChange();
    void regularExpressionsReadEveryLineEnd_data();
    void regularExpressionsReadEveryLineEnd();
    void goToLine_data();
    void goToLine();
    void selectionCommands_data();
    void selectionCommands();
    void tabsCountColumnsFromTheLineStart_data();
    void tabsCountColumnsFromTheLineStart();
    void blankLinesOfThePageLeaveTheCaret_data();
    void blankLinesOfThePageLeaveTheCaret();
    void bookmarksWrapAround();
    void printFlags_data();
    void printFlags();
    void printedPageFrame_data();
    void printedPageFrame();
    void failedPrintRestoresFonts();
    void printNeverFollowsAnotherUsersLink();
    void printsPagesToPdf_data();
    void printsPagesToPdf();
};

void EditorCommandsTest::findNext_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QString>("message"); // expected message text fragment, empty for none
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("column");

    // Text: "one One €one oneself" with the caret at column 4 (after "one ").
    QTest::newRow("next") << "one" << false << false << false << true << true << "" << "One" << 4;
    QTest::newRow("match case skips One") << "one" << true << false << false << true << true << "" << "one" << 9;
    QTest::newRow("whole word skips oneself") << "oneself" << false << true << false << true << true << "" << "oneself" << 13;
    QTest::newRow("backward") << "one" << false << false << false << false << true << "" << "one" << 0;
    QTest::newRow("regex") << "O\\w+" << true << false << true << true << true << "" << "One" << 4;
    QTest::newRow("wraps to start") << "one O" << true << false << false << true << true << "" << "one O" << 0;
    QTest::newRow("no wrap, no match") << "one O" << true << false << false << true << false << "Cannot find" << "" << 4;
    QTest::newRow("bad regex") << "(" << false << false << true << true << true << "not valid" << "" << 4;
}

void EditorCommandsTest::findNext()
{
    QFETCH(QString, message);
    Search s;
    QFETCH(QString, what);
    s.text = what;
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(bool, regex);
    QFETCH(bool, forward);
    QFETCH(bool, wrap);
    s.matchCase = matchCase;
    s.wholeWord = wholeWord;
    s.regularExpression = regex;
    s.wrap = wrap;
    EditorControl editor;
    editor.SetText(QString::fromUtf8("one One €one oneself"));
    editor.SetCaretPos(0, 4);
    vm::test::ScriptedDialogs dialogs;
    if (!message.isEmpty())
        dialogs.expectMessage(vm::MsgAnswer::OK, message);
    QCOMPARE(editor.FindNext(s, forward), message.isEmpty());
    QTEST(vm::test::selectionText(editor), "selected");
    QTEST(editor.GetSel(true).StartColNo, "column");
    QCOMPARE(dialogs.pending(), 0);
}

// A large text is searched a few megabytes of lines at a time: a match is found and selected
// where it is wherever the pieces fall, with characters of several bytes before it.
void EditorCommandsTest::findNextInALargeText_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("caretLine");
    QTest::addColumn<int>("caretColumn");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("foundLine"); // -1: not found
    QTest::addColumn<int>("foundColumn");
    // 160,000 lines of 52 bytes, "€" first; "needle" at column 39 of line 140,000, "needles" of
    // line 20,000.
    QTest::newRow("in a later piece") << "needle" << 30'000 << 3 << false << true << 140'000 << 39;
    QTest::newRow("whole word skips the longer one") << "needle" << 0 << 3 << true << true << 140'000 << 39;
    QTest::newRow("wraps to an earlier piece") << "needle" << 150'000 << 3 << false << true << 20'000 << 39;
    QTest::newRow("no wrap, none after the caret") << "needle" << 150'000 << 3 << false << false << -1 << 0;
    QTest::newRow("whole word, caret inside a word") << "dle" << 140'000 << 42 << true << false << -1 << 0;
}

void EditorCommandsTest::findNextInALargeText()
{
    QFETCH(QString, what);
    QFETCH(int, caretLine);
    QFETCH(int, caretColumn);
    QFETCH(bool, wholeWord);
    QFETCH(bool, wrap);
    QFETCH(int, foundLine);
    QFETCH(int, foundColumn);
    static const QByteArray text = [] {
        QByteArray lines;
        for (int i = 0; i < 160'000; ++i) {
            const QByteArray word = i == 140'000 ? "needle" : i == 20'000 ? "needles" : "nadle";
            lines += "\xE2\x82\xAC price " + QByteArray(30, 'x') + ' ' + word.leftJustified(10, ' ') + '\n';
        }
        return lines;
    }();
    EditorControl editor;
    editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, text.constData());
    editor.SetCaretPos(caretLine, caretColumn);
    Search s;
    s.text = what;
    s.wholeWord = wholeWord;
    s.wrap = wrap;
    vm::test::ScriptedDialogs dialogs;
    if (foundLine < 0)
        dialogs.expectMessage(vm::MsgAnswer::OK, "Cannot find");
    QCOMPARE(editor.FindNext(s, true), foundLine >= 0);
    if (foundLine >= 0) {
        QCOMPARE(vm::test::selectionText(editor), what);
        QCOMPARE(editor.GetSel(true).StartLineNo, foundLine);
        QCOMPARE(editor.GetSel(true).StartColNo, foundColumn);
    }
    QCOMPARE(dialogs.pending(), 0);
}

// A large text is replaced a few megabytes of lines at a time (a regular expression, which may
// cross lines, over the whole text): every match is changed where it is, however the pieces fall
// and whatever characters of several bytes come before it.
void EditorCommandsTest::replaceAllInALargeText_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("with");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<int>("count");
    // 200,000 lines of 51 bytes: "€" first, "needle" on every 7th line and "needles" on every
    // 1000th.
    QTest::newRow("longer") << "needle" << "pin€€€" << false << false << 28'743;
    QTest::newRow("shorter") << "needle" << "" << false << false << 28'743;
    QTest::newRow("whole word") << "needle" << "é" << false << true << 28'543;
    QTest::newRow("regex across lines") << "x\\n\\S" << "y" << true << false << 199'999;
}

void EditorCommandsTest::replaceAllInALargeText()
{
    QFETCH(QString, what);
    QFETCH(QString, with);
    QFETCH(bool, regex);
    QFETCH(bool, wholeWord);
    static const QByteArray text = [] {
        QByteArray lines;
        for (int i = 0; i < 200'000; ++i) {
            const QByteArray word = i % 1000 == 0 ? "needles" : i % 7 == 0 ? "needle" : "nadle";
            lines += "\xE2\x82\xAC price " + word.leftJustified(10, ' ') + QByteArray(30, 'x') + '\n';
        }
        return lines;
    }();
    EditorControl editor;
    editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, text.constData());
    Search s;
    s.text = what;
    s.replacement = with;
    s.regularExpression = regex;
    s.wholeWord = wholeWord;
    s.matchCase = true;
    QString expected = QString::fromUtf8(text);
    const QString pattern = regex ? what : wholeWord ? "\\b" + what + "\\b" : QRegularExpression::escape(what);
    expected.replace(QRegularExpression(pattern), with);
    QTEST(editor.ReplaceAll(s), "count");
    QVERIFY(vm::test::pageText(editor) == expected);
}

void EditorCommandsTest::replaceAllIsOneUndoStep_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("with");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("preserveCase");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("count");
    QTest::newRow("preserve case") << "FOO foo Foo fOo" << "foo" << "bar" << false << false << true << "BAR bar Bar bar"
                                   << 4;
    QTest::newRow("as typed") << "FOO foo" << "foo" << "bAr" << false << false << false << "bAr bAr" << 2;
    // A capital first gives the replacement's first letter a capital, the rest as typed; other
    // scripts alike (Python's str.upper and str.lower: the final sigma).
    QTest::newRow("a capital first, the rest as typed") << "Zentrix" << "zentrix" << "Quorra Pro" << false << false << true
                                                        << "Quorra Pro" << 1;
    // A replacement of mixed case against each shape of match: in capitals, in lower case, a
    // capital first (the rest as typed), any other (all as typed).
    QTest::newRow("mixed-case replacement") << "Zentrix zentrix ZENTRIX zENTRIX" << "zentrix" << "quorra PRO" << false
                                            << false << true << "Quorra PRO quorra pro QUORRA PRO quorra PRO" << 4;
    QTest::newRow("a capital inside the replacement") << "Zentrix zentrix ZENTRIX zENTRIX" << "zentrix" << "iPhone"
                                                      << false << false << true << "IPhone iphone IPHONE iPhone" << 4;
    QTest::newRow("Cyrillic") << "Кот кот КОТ кОТ" << "кот" << "Пёс" << false << false << true << "Пёс пёс ПЁС Пёс" << 4;
    QTest::newRow("Greek, lowered with its final sigma") << "ΟΔΟΣ οδος" << "οδος" << "ΣΟΦΟΣ" << false << false << true
                                                         << "ΣΟΦΟΣ σοφος" << 2;
    QTest::newRow("groups") << "a=1, b=2" << "(\\w)=(\\d)" << "\\2:\\1" << true << false << false << "1:a, 2:b" << 2;
    QTest::newRow("multibyte") << "€x €x" << "x" << "yy" << false << false << false << "€yy €yy" << 2;
    // A case-sensitive search writes the replacement as typed, whatever the preserve option.
    QTest::newRow("match case writes as typed") << "sourdough" << "sourdough" << "Sourdough" << false << true << true
                                                << "Sourdough" << 1;
    QTest::newRow("match case, regex") << "a sourdough" << "s\\w+" << "Sourdough" << true << true << true
                                       << "a Sourdough" << 1;
    // Only matches the replacement changes are counted.
    QTest::newRow("case kept, nothing changes") << "sourdough" << "sourdough" << "Sourdough" << false << false << true
                                                << "sourdough" << 0;
    QTest::newRow("same text") << "Rye rye" << "rye" << "rye" << false << true << true << "Rye rye" << 0;
    QTest::newRow("each keeps its case") << "Rye rye RYE" << "rye" << "rye" << false << false << true << "Rye rye RYE"
                                         << 0;
    QTest::newRow("one of two changes") << "rye ryE" << "rye" << "rye" << false << false << true << "rye rye" << 1;
}

void EditorCommandsTest::replaceAllIsOneUndoStep()
{
    QFETCH(QString, text);
    QFETCH(bool, preserveCase);
    QFETCH(bool, regex);
    QFETCH(bool, matchCase);
    QFETCH(int, count);
    Search s;
    QFETCH(QString, what);
    QFETCH(QString, with);
    s.text = what;
    s.replacement = with;
    s.regularExpression = regex;
    s.matchCase = matchCase;
    EditorControl editor;
    editor.SetText(text);
    editor.ClearUndoBuffer();
    editor.SetOption(EditorOption::ReplacePreserveCase, preserveCase);
    QSignalSpy changes(&editor, &EditorControl::change);
    vm::test::ScriptedDialogs dialogs;
    QCOMPARE(editor.ReplaceAll(s), count);
    QTEST(vm::test::pageText(editor), "expected");
    QCOMPARE(dialogs.requests().size(), 0);
    QCOMPARE(changes.count(), count > 0 ? 1 : 0);
    QCOMPARE(editor.CanUndo(), count > 0);
    if (count == 0)
        return;
    editor.Undo();
    QCOMPARE(vm::test::pageText(editor), text);
    QCOMPARE(changes.count(), 2);
    QVERIFY(!editor.CanUndo());
}

// Matches close together are replaced as one stretch, which must still leave bookmarks, the
// caret and the top line where replacing each match alone leaves them, before and after Undo.
void EditorCommandsTest::replaceAllLeavesMarksCaretAndView_data()
{
    QTest::addColumn<int>("bookmarkLine");
    QTest::addColumn<int>("caretLine");
    QTest::addColumn<int>("caretColumn");
    QTest::addColumn<int>("topLine");
    QTest::addColumn<int>("caretColumnAfter");   // on caretLine
    // 200 lines "ab needle cd needle"; "needle" becomes "pin".
    QTest::newRow("bookmark") << 100 << 0 << 0 << 0 << 0;
    QTest::newRow("caret between a line's matches") << -1 << 100 << 12 << 0 << 9;
    QTest::newRow("caret at a line's start") << -1 << 100 << 0 << 0 << 0;
    QTest::newRow("top line") << -1 << 0 << 0 << 100 << 0;
}

void EditorCommandsTest::replaceAllLeavesMarksCaretAndView()
{
    QFETCH(int, bookmarkLine);
    QFETCH(int, caretLine);
    QFETCH(int, caretColumn);
    QFETCH(int, topLine);
    QString text;
    for (int i = 0; i < 200; ++i)
        text += "ab needle cd needle\n";
    EditorControl editor;
    editor.resize(400, 300);
    editor.SetText(text);
    editor.ClearUndoBuffer();
    if (bookmarkLine >= 0)
        editor.SetBookmark(bookmarkLine, true);
    editor.SetCaretPos(caretLine, caretColumn);
    editor.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, long(topLine));
    Search s;
    s.text = "needle";
    s.replacement = "pin";
    s.matchCase = true;
    QCOMPARE(editor.ReplaceAll(s), 400);
    const auto marked = [&editor] {
        QList<int> lines;
        for (int line = 0; line < editor.LineCount(); ++line)
            if (editor.GetBookmark(line))
                lines.append(line);
        return lines;
    };
    const QList<int> bookmarks = bookmarkLine >= 0 ? QList<int>{bookmarkLine} : QList<int>{};
    QCOMPARE(marked(), bookmarks);
    QCOMPARE(editor.GetSel(true).StartLineNo, caretLine);
    QTEST(editor.GetSel(true).StartColNo, "caretColumnAfter");
    QCOMPARE(int(editor.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE)), topLine);
    editor.Undo();
    QCOMPARE(vm::test::pageText(editor), text);
    QCOMPARE(marked(), bookmarks);
    // As each match undone alone: the caret at the end of the first.
    QCOMPARE(editor.GetSel(true).StartLineNo, 0);
    QCOMPARE(editor.GetSel(true).StartColNo, 9);
}

// Matches close together are replaced a stretch at a time, one undo record each: at most 256
// bytes between two joined matches, at most 1 MB a stretch. What each replacement takes out
// shows the stretches (the first match always goes alone).
void EditorCommandsTest::replaceAllJoinsNearMatches_data()
{
    QTest::addColumn<int>("gap");       // bytes between two matches of "needle"
    QTest::addColumn<int>("matches");
    QTest::addColumn<int>("longest");   // bytes of the longest stretch replaced
    QTest::newRow("gap at the bound") << 256 << 3 << 6 + 256 + 6;
    QTest::newRow("gap past the bound") << 257 << 3 << 6;
    // A match every 256 bytes: 4096 of them fit in 1 MB, 4097 do not.
    QTest::newRow("stretch at its bound") << 250 << 8192 << 4095 * 256 + 6;
}

void EditorCommandsTest::replaceAllJoinsNearMatches()
{
    QFETCH(int, gap);
    QFETCH(int, matches);
    const QByteArray piece = "needle" + QByteArray(gap - 1, '.') + '\n';
    EditorControl editor;
    editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, piece.repeated(matches).constData());
    long longest = 0;
    connect(&editor, &QsciScintillaBase::SCN_MODIFIED, &editor,
            [&longest](int, int type, const char*, int length, int, int, int, int, int, int) {
                if (type & QsciScintillaBase::SC_MOD_BEFOREDELETE)
                    longest = std::max(longest, long(length));
            });
    Search s;
    s.text = "needle";
    s.replacement = "pin";
    s.matchCase = true;
    QCOMPARE(editor.ReplaceAll(s), matches);
    QTEST(int(longest), "longest");
    QCOMPARE(vm::test::pageText(editor), QString::fromLatin1(QByteArray(piece).replace("needle", "pin").repeated(matches)));
}

void EditorCommandsTest::replaceNextEditsOnlyAChange_data()
{
    QTest::addColumn<QString>("with");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QString>("expected");
    QTest::newRow("another word") << "wheat" << true << "wheat rye";
    QTest::newRow("same text") << "rye" << true << "rye rye";
    QTest::newRow("case kept, nothing changes") << "Rye" << false << "rye rye";
}

// Replace on the selected match, then on to the next: a replacement equal to the match is
// no edit, so the page stays unmodified.
void EditorCommandsTest::replaceNextEditsOnlyAChange()
{
    QFETCH(QString, with);
    QFETCH(bool, matchCase);
    QFETCH(QString, expected);
    Search s;
    s.text = "rye";
    s.replacement = with;
    s.matchCase = matchCase;
    EditorControl editor;
    editor.SetText("rye rye");
    editor.ClearUndoBuffer();
    editor.SetOption(EditorOption::ReplacePreserveCase, true);
    editor.SetSel({0, 0, 0, 3});
    QSignalSpy changes(&editor, &EditorControl::change);
    vm::test::ScriptedDialogs dialogs;
    QVERIFY(editor.ReplaceNext(s));
    QCOMPARE(vm::test::pageText(editor), expected);
    const bool changed = expected != "rye rye";
    QCOMPARE(changes.count() > 0, changed);
    QCOMPARE(editor.CanUndo(), changed);
    QCOMPARE(vm::test::selectionText(editor), QString("rye"));   // the next match
}

// ^ and $ stand at every line's start and end, and \n, \r or \r\n in a replacement write one line
// end, the page's, whatever its line ends. Expected from Python 3's re.subn(pattern, with, page,
// flags=re.M) over the page's lines joined by LF (a line end in `with` is Python's \n), each LF
// then the line end it was on the page, or the page's for one the replacement wrote.
void EditorCommandsTest::regularExpressionsReadEveryLineEnd_data()
{
    QTest::addColumn<long>("eolMode");
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("count");
    using SB = QsciScintillaBase;
    const struct {
        const char* name;
        long mode;
        QByteArray eol;
        QString escaped;
    } ends[] = {{"LF", SB::SC_EOL_LF, "\n", "\\n"}, {"CR LF", SB::SC_EOL_CRLF, "\r\n", "\\r\\n"}, {"CR", SB::SC_EOL_CR, "\r", "\\r"}};
    // The page and the pattern as written for LF, each LF then the page's line end.
    const auto rows = [&](const char* name, QByteArray page, QString pattern, const QString& with, QByteArray expected,
                          int count) {
        for (const auto& end : ends)
            QTest::addRow("%s, %s", name, end.name)
                << end.mode << QByteArray(page).replace('\n', end.eol) << QString(pattern).replace("\\n", end.escaped) << with
                << QByteArray(expected).replace('\n', end.eol) << count;
    };
    rows("a whole line", "ab\ncd\nef\n", "^cd$", "X", "ab\nX\nef\n", 1);
    rows("lines of one word", "ab\ncd e\nfg", "^\\w+$", "#", "#\ncd e\n#", 2);
    rows("before each line end", "ab\ncd", "\\w$", "\\0;", "ab;\ncd;", 2);
    rows("\\n written", "ab\ncd\n", "b\\nc", "1\\n2", "a1\n2d\n", 1);
    rows("\\r written", "ab cd\nef gh", "(\\w+) (\\w+)$", "\\2\\r\\1", "cd\nab\ngh\nef", 2);
    rows("\\r\\n written", "ab cd", " ", "\\r\\n", "ab\ncd", 1);
    // Mixed: the page writes the line end of its first line.
    QTest::newRow("mixed, each line") << long(SB::SC_EOL_CRLF) << QByteArray("ab\r\ncd\ref\ngh") << "^\\w+$" << "#"
                                      << QByteArray("#\r\n#\r#\n#") << 4;
    QTest::newRow("mixed, written") << long(SB::SC_EOL_CRLF) << QByteArray("ab\r\ncd\ref\ngh") << "^(\\w)(\\w)$"
                                    << "\\1\\n\\2" << QByteArray("a\r\nb\r\nc\r\nd\re\r\nf\ng\r\nh") << 4;
}

// Replace All, and Find Next then Replace from match to match.
void EditorCommandsTest::regularExpressionsReadEveryLineEnd()
{
    QFETCH(long, eolMode);
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, expected);
    QFETCH(int, count);
    QFETCH(QString, pattern);
    QFETCH(QString, with);
    Search s;
    s.text = pattern;
    s.replacement = with;
    s.regularExpression = true;
    s.matchCase = true;
    s.wrap = false;
    const auto pageBytes = [](EditorControl& editor) {
        return QByteArray(reinterpret_cast<const char*>(editor.SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER)));
    };
    for (const bool all : {true, false}) {
        EditorControl editor;
        editor.SendScintilla(QsciScintillaBase::SCI_SETEOLMODE, eolMode);
        editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, page.constData());
        vm::test::ScriptedDialogs dialogs;
        if (all) {
            QCOMPARE(editor.ReplaceAll(s), count);
        } else {
            QVERIFY(editor.FindNext(s, true));
            dialogs.expectMessage(vm::MsgAnswer::OK, "Cannot find");
            for (int n = 0; n < count; ++n)
                QCOMPARE(editor.ReplaceNext(s), n + 1 < count);
            QCOMPARE(dialogs.pending(), 0);
        }
        QCOMPARE(pageBytes(editor), expected);
    }
}

void EditorCommandsTest::goToLine_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("line");
    QTest::newRow("line 2") << "2" << "" << 1;
    QTest::newRow("past the end") << "99" << "" << 3;
    QTest::newRow("not a number") << "two" << "not a line number" << 0;
}

void EditorCommandsTest::goToLine()
{
    QFETCH(QString, answer);
    QFETCH(QString, message);
    EditorControl editor;
    editor.SetText("a\nb\nc\nd");
    vm::test::ScriptedDialogs dialogs;
    dialogs.expectInput(answer, "Line number");
    if (!message.isEmpty())
        dialogs.expectMessage(vm::MsgAnswer::OK, message);
    QCOMPARE(editor.ExecuteCmd(EditorCmdGoToLine, -1), message.isEmpty());
    QTEST(editor.GetSel(false).EndLineNo, "line");
    QCOMPARE(dialogs.pending(), 0);
}

void EditorCommandsTest::selectionCommands_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("expected");
    QTest::newRow("uppercase") << int(EditorCmdUppercase) << "ab€é" << true << "AB€É";
    QTest::newRow("lowercase") << int(EditorCmdLowercase) << "AbC" << true << "abc";
    QTest::newRow("lowercase, final sigma") << int(EditorCmdLowercase) << "ΟΔΟΣ ΣΟΦΟΣ" << true << "οδος σοφος";
    QTest::newRow("uppercase, sharp s") << int(EditorCmdUppercase) << "Straße" << true << "STRASSE";
    QTest::newRow("tabs to spaces") << int(EditorCmdTabsToSpaces) << "\tx\ty" << true << "     x    y";
    QTest::newRow("spaces to tabs") << int(EditorCmdSpacesToTabs) << "       x  y" << true << "\t  x  y";
    QTest::newRow("blank lines, whole text") << int(EditorCmdDeleteBlankLines) << "a\r\n  \r\n\r\nb\r\n" << false
                                             << "a\r\nb\r\n";
    QTest::newRow("indent") << int(EditorCmdIndent) << "x\ny" << true << "     x\n     y";
}

void EditorCommandsTest::selectionCommands()
{
    QFETCH(int, command);
    QFETCH(QString, text);
    QFETCH(bool, selectAll);
    EditorControl editor;
    editor.setIndentationsUseTabs(false);
    editor.SetText(text);
    editor.ClearUndoBuffer();
    if (selectAll)
        editor.SendScintilla(QsciScintillaBase::SCI_SELECTALL);
    QVERIFY(editor.ExecuteCmd(command));
    QTEST(vm::test::pageText(editor), "expected");
    editor.Undo();
    QCOMPARE(vm::test::pageText(editor), text);
}

// A selection that starts after a TAB or a character beyond U+FFFF: every character after a TAB
// stays at the column the editor shows it at (TABs five wide).
void EditorCommandsTest::tabsCountColumnsFromTheLineStart_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("text");
    QTest::addColumn<long>("from");   // the selection's first byte; it runs to the end
    QTest::addColumn<QString>("expected");
    const int toSpaces = EditorCmdTabsToSpaces;
    QTest::newRow("after a TAB") << toSpaces << "\tab\tc" << 1L << "\tab   c";
    QTest::newRow("an emoji before a TAB") << toSpaces << "\U0001F600\tx" << 0L << "\U0001F600    x";
    QTest::newRow("spaces to TABs after a TAB") << int(EditorCmdSpacesToTabs) << "\tab   c" << 3L << "\tab\tc";
}

void EditorCommandsTest::tabsCountColumnsFromTheLineStart()
{
    using SB = QsciScintillaBase;
    QFETCH(int, command);
    QFETCH(QString, text);
    QFETCH(long, from);
    EditorControl editor;
    editor.SetText(text);
    const auto lastColumn = [&] {
        return editor.SendScintilla(SB::SCI_GETCOLUMN, editor.SendScintilla(SB::SCI_GETLENGTH) - 1);
    };
    const long before = lastColumn();
    editor.SendScintilla(SB::SCI_SETSEL, from, editor.SendScintilla(SB::SCI_GETLENGTH));
    QVERIFY(editor.ExecuteCmd(command));
    QTEST(vm::test::pageText(editor), "expected");
    QCOMPARE(lastColumn(), before);
}

// With nothing selected, Delete Blank Lines works on the whole page and leaves nothing selected
// (the next key would replace the page): the caret stays in its place of the text, or where its
// blank line was.
void EditorCommandsTest::blankLinesOfThePageLeaveTheCaret_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("lineAfter");
    QTest::addColumn<int>("columnAfter");
    QTest::newRow("blank lines above the caret") << "a\n\n  \nbcd\n\ne" << 3 << 2 << "a\nbcd\ne" << 1 << 2;
    QTest::newRow("the caret on a blank line") << "a\n \t \nb\n" << 1 << 2 << "a\nb\n" << 1 << 0;
    QTest::newRow("CR LF lines") << "a\r\n\r\nb\r\n" << 2 << 1 << "a\r\nb\r\n" << 1 << 1;
    QTest::newRow("no blank line") << "a\nbc" << 1 << 1 << "a\nbc" << 1 << 1;
}

void EditorCommandsTest::blankLinesOfThePageLeaveTheCaret()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, column);
    EditorControl editor;
    editor.SetText(text);
    editor.ClearUndoBuffer();
    editor.SetCaretPos(line, column);
    QVERIFY(editor.ExecuteCmd(EditorCmdDeleteBlankLines));
    QTEST(vm::test::pageText(editor), "expected");
    QVERIFY(!editor.hasSelectedText());
    const EditorRange at = editor.GetSel(false);
    QTEST(at.EndLineNo, "lineAfter");
    QTEST(at.EndColNo, "columnAfter");
    editor.Undo();
    QCOMPARE(vm::test::pageText(editor), text);
}

void EditorCommandsTest::bookmarksWrapAround()
{
    EditorControl editor;
    editor.SetText("0\n1\n2\n3\n4");
    editor.SetBookmark(1, true);
    editor.SetBookmark(3, true);
    editor.SetCaretPos(3, 0);
    QVERIFY(editor.ExecuteCmd(EditorCmdNextBookmark));
    QCOMPARE(editor.GetSel(false).EndLineNo, 1);
    QVERIFY(editor.ExecuteCmd(EditorCmdPreviousBookmark));
    QCOMPARE(editor.GetSel(false).EndLineNo, 3);
    QVERIFY(editor.ExecuteCmd(EditorCmdFirstBookmark));
    QCOMPARE(editor.GetSel(false).EndLineNo, 1);
    QVERIFY(editor.ExecuteCmd(EditorCmdToggleBookmark));
    QVERIFY(!editor.GetBookmark(1));
}

void EditorCommandsTest::printFlags_data()
{
    using B = EditorPrintOptions::Border;
    QTest::addColumn<int>("flags");
    QTest::addColumn<EditorPrintOptions>("options");
    QTest::newRow("none") << 0 << EditorPrintOptions{};
    QTest::newRow("rich colour") << (4 | 8) << EditorPrintOptions{true, true, false, false, B::None, false};
    QTest::newRow("page and date") << (16 | 32) << EditorPrintOptions{false, false, true, true, B::None, false};
    QTest::newRow("thin") << 64 << EditorPrintOptions{false, false, false, false, B::Thin, false};
    QTest::newRow("thick") << 128 << EditorPrintOptions{false, false, false, false, B::Thick, false};
    QTest::newRow("double wins") << (64 | 256) << EditorPrintOptions{false, false, false, false, B::Double, false};
    QTest::newRow("selection") << 512 << EditorPrintOptions{false, false, false, false, B::None, true};
}

void EditorCommandsTest::printFlags()
{
    QFETCH(int, flags);
    QFETCH(EditorPrintOptions, options);
    QVERIFY(printOptionsFromFlags(flags) == options);
}

void EditorCommandsTest::printedPageFrame_data()
{
    QTest::addColumn<int>("border");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("inner");
    QTest::addColumn<int>("width");
    QTest::addColumn<QRect>("text");
    // A 1000 x 1400 page with date and page number, lines of 20, one point = 2 pixels.
    // Thick and double frame the whole page, header and footer inside; thin frames the text.
    QTest::newRow("none") << 0 << QRect() << QRect() << 0 << QRect(0, 30, 1000, 1340);
    QTest::newRow("thin") << 64 << QRect(0, 30, 1000, 1340) << QRect() << 2 << QRect(8, 38, 984, 1324);
    QTest::newRow("thick") << 128 << QRect(0, 0, 1000, 1400) << QRect() << 6 << QRect(12, 42, 976, 1316);
    QTest::newRow("double") << 256 << QRect(0, 0, 1000, 1400) << QRect(6, 6, 988, 1388) << 2
                            << QRect(14, 44, 972, 1312);
}

void EditorCommandsTest::printedPageFrame()
{
    QFETCH(int, border);
    const PrintedPageFrame f =
        ::printedPageFrame(QRect(0, 0, 1000, 1400), printOptionsFromFlags(16 | 32 | border), 20, 2);
    QTEST(f.border, "frame");
    QTEST(f.innerBorder, "inner");
    QTEST(f.borderWidth, "width");
    QTEST(f.text, "text");
    QVERIFY(!f.dateLine.intersects(f.text) && !f.pageNumberLine.intersects(f.text));
}

void EditorCommandsTest::failedPrintRestoresFonts()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QPrinter& printer = vm::programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("file/out.pdf"));
    EditorControl editor;
    editor.SetFontStyle(2, 1);
    editor.SetLanguage("c/c++");
    editor.SetText("int x;");
    QString error;
    QVERIFY(!editor.PrintContents(0, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETBOLD, 5L));
    QVERIFY(!editor.PrintContents(EditorPrintSelection, &error)); // nothing selected
}

// Another user who may write the folder plants a link at the name the print goes to.
void EditorCommandsTest::printNeverFollowsAnotherUsersLink()
{
    if (::geteuid() != 0)
        QSKIP("a link of another user needs root (lchown)");
    QTemporaryDir shared;
    QTemporaryDir home;
    QCOMPARE(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    const QString victim = home.filePath("p1.txt");
    QFile file(victim);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("PRIVATE") == 7);
    file.close();
    const QString pdf = shared.filePath("out.pdf");
    QVERIFY(QFile::link(victim, pdf));
    QCOMPARE(::lchown(QFile::encodeName(pdf).constData(), 65534, 65534), 0);
    QPrinter& printer = vm::programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    EditorControl editor;
    editor.SetText("int x;");
    QString error;
    QVERIFY(!editor.PrintContents(0, &error));
    QVERIFY2(error.contains(pdf + " is a link of another user (nobody)"), qPrintable(error));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("PRIVATE"));
    QVERIFY(QFileInfo(pdf).isSymLink());
    QCOMPARE(printer.outputFileName(), pdf);
}

void EditorCommandsTest::printsPagesToPdf_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("pageNumbers");
    QTest::newRow("page numbers") << int(EditorPrintPageNumbers | EditorPrintBorderThin) << true;
    QTest::newRow("plain") << 0 << false;
}

void EditorCommandsTest::printsPagesToPdf()
{
    QFETCH(int, flags);
    QFETCH(bool, pageNumbers);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("out.pdf");
    QPrinter& printer = vm::programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    EditorControl editor;
    editor.SetFontStyle(2, 1);
    editor.SetLanguage("c/c++");
    // Several pages whatever the paper, font and line height: the numbering is checked page
    // by page against the count the PDF has, not against a count worked out here.
    QStringList lines;
    for (int i = 1; i <= 180; ++i)
        lines << QStringLiteral("int line%1 = %1;").arg(i);
    editor.SetText(lines.join('\n'));
    QString error;
    QVERIFY2(editor.PrintContents(flags, &error), qPrintable(error));
    QVERIFY(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETBOLD, 5L)); // restored after the print

    const QStringList printed = vm::test::pdfPages(pdf);
    QVERIFY2(printed.size() >= 2, qPrintable(QString::number(printed.size())));
    QVERIFY(printed.constLast().contains("line180"));
    for (int page = 1; page <= printed.size(); ++page) {
        const QString& text = printed[page - 1];
        QCOMPARE(text.contains(QStringLiteral("Page %1\n").arg(page)), pageNumbers);
        QVERIFY2(!text.contains(QStringLiteral("Page %1\n").arg(page + 1)), qPrintable(text));
    }
}

QTEST_MAIN(EditorCommandsTest)
#include "tst_editorcommands.moc"

// "Match whole word only" reads the edges of a match by one rule, on the whole character before
// and after it: a letter, mark or digit of any script, or `_`, is part of a word; a box, an emoji
// or a sign is not. The same on the literal and the regular-expression paths, and for the word
// Find Next Word takes at the caret.
#include "editor/editorcommands.h"
#include "editor/editorcontrol.h"
#include "platform/text/kept.h"
#include "support/pagetext.h"
#include "support/scripteddialogs.h"

#include <QRegularExpression>
#include <QTest>

using Search = EditorGlobals::Search;

namespace {
using SB = QsciScintillaBase;

// A box: a byte no charset gives a character, held in the page.
const QString kBox = [] {
    const char32_t c = vm::charsets::heldCharacter(0x81);
    return QString::fromUcs4(&c, 1);
}();
}

class WholeWordTest : public QObject {
    Q_OBJECT
private slots:
    void init() { EditorGlobals::resetInstance(); }

    void replaceAllTakesWholeWordsOnly_data();
    void replaceAllTakesWholeWordsOnly();
    void aPatternsClassesReadEveryScript_data();
    void aPatternsClassesReadEveryScript();
    void findNextWordTakesTheWordAtTheCaret_data();
    void findNextWordTakesTheWordAtTheCaret();
};

// Expected from Python 3's re: re.subn('(?<!W)' + re.escape(what) + '(?!W)', '#', page, flags)
// with W = '[\w' + every character of Unicode category M + ']', re.IGNORECASE with case off;
// these words begin and end with a word character, so that is \b...\b with marks read as letters
// (Python's \w leaves marks out, which would cut "é" written as e and U+0301 in two).
void WholeWordTest::replaceAllTakesWholeWordsOnly_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("count");
    QTest::newRow("Cyrillic, case off") << "кот / кот. Котик и котёнок, кот; скот." << "кот" << false
                                        << "# / #. Котик и котёнок, #; скот." << 3;
    QTest::newRow("Cyrillic, case on") << "при привет при" << "при" << true << "# привет #" << 2;
    QTest::newRow("accented Latin after") << "caf café cafe" << "caf" << false << "# café cafe" << 1;
    QTest::newRow("accented Latin, case off") << "ÉTÉ étés été" << "été" << false << "# étés #" << 2;
    QTest::newRow("Greek, case off") << "Σοφία σοφίας ΣΟΦΊΑ" << "σοφία" << false << "# σοφίας #" << 2;
    QTest::newRow("CJK beside Latin") << "東京abc abc東京 abc" << "abc" << true << "東京abc abc東京 #" << 1;
    QTest::newRow("letters past U+FFFF") << "𠀋abc 𝐀abc abc" << "abc" << true << "𠀋abc 𝐀abc #" << 1;
    QTest::newRow("a combining mark") << "e\u0301 e" << "e" << true << "e\u0301 #" << 1;
    // The words before end in a combining mark: U+093E, U+0301.
    QTest::newRow("after a Hindi vowel sign") << "किताबें बें" << "बें" << true << "किताबें #" << 1;
    QTest::newRow("after a decomposed é") << "e\u0301te\u0301 te\u0301" << "te\u0301" << true << "e\u0301te\u0301 #" << 1;
    QTest::newRow("underscore") << "foo_bar foo _foo" << "foo" << true << "foo_bar # _foo" << 1;
    QTest::newRow("digits of any script") << "v2 2v 2 ٢2" << "2" << true << "v2 2v # ٢2" << 1;
    QTest::newRow("emoji") << "😀kot kot😀 kot" << "kot" << true << "😀# #😀 #" << 3;
    QTest::newRow("box") << "x" + kBox + "abc" + kBox + " abc" << "abc" << true << "x" + kBox + "#" + kBox + " #" << 2;
}

void WholeWordTest::replaceAllTakesWholeWordsOnly()
{
    QFETCH(QString, page);
    QFETCH(QString, what);
    QFETCH(bool, matchCase);
    QFETCH(QString, expected);
    QFETCH(int, count);
    for (const bool regularExpression : {false, true}) {
        EditorControl editor;
        editor.SetText(page);
        Search s;
        s.text = regularExpression ? QRegularExpression::escape(what) : what;
        s.replacement = "#";
        s.matchCase = matchCase;
        s.wholeWord = true;
        s.regularExpression = regularExpression;
        vm::test::ScriptedDialogs dialogs;
        QCOMPARE(editor.ReplaceAll(s), count);
        QCOMPARE(vm::test::pageText(editor), expected);
        QCOMPARE(dialogs.requests().size(), 0);
    }
}

// Expected from Python 3: re.subn(r'\w+', '#', page); [[:upper:]] as the characters
// str.isupper() takes.
void WholeWordTest::aPatternsClassesReadEveryScript_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("count");
    QTest::newRow("\\w+") << "Котик и котёнок, кот_1" << "\\w+" << "# # #, #" << 4;
    QTest::newRow("[[:upper:]]") << "Кот кот ΣΟΦΙΑ" << "[[:upper:]]" << "#от кот #####" << 6;
}

void WholeWordTest::aPatternsClassesReadEveryScript()
{
    QFETCH(QString, page);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QFETCH(int, count);
    EditorControl editor;
    editor.SetText(page);
    Search s;
    s.text = pattern;
    s.replacement = "#";
    s.matchCase = true;
    s.regularExpression = true;
    vm::test::ScriptedDialogs dialogs;
    QCOMPARE(editor.ReplaceAll(s), count);
    QCOMPARE(vm::test::pageText(editor), expected);
}

// Nothing selected, Find Next Word looks for the word the caret stands in or at, as a whole word.
void WholeWordTest::findNextWordTakesTheWordAtTheCaret_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("caret");   // in the page's UTF-16
    QTest::addColumn<int>("found");   // where the match selected starts
    QTest::addColumn<QString>("word");
    QTest::newRow("a Cyrillic word, not inside a longer one") << "кот Котик кот" << 0 << 10 << "кот";
    QTest::newRow("from inside a word") << "Котик кот котик" << 2 << 10 << "котик";
    QTest::newRow("at a word's end, past a box") << "ab" + kBox + "x ab" << 2 << 6 << "ab";
    QTest::newRow("a word past U+FFFF") << "𠀋abc abc 𠀋abc" << 2 << 10 << "𠀋abc";
}

void WholeWordTest::findNextWordTakesTheWordAtTheCaret()
{
    QFETCH(QString, page);
    QFETCH(int, caret);
    QFETCH(int, found);
    QFETCH(QString, word);
    EditorControl editor;
    editor.SetText(page);
    const long at = page.left(caret).toUtf8().size();
    editor.SendScintilla(SB::SCI_SETSEL, at, at);
    vm::test::ScriptedDialogs dialogs;
    QVERIFY(editor.ExecuteCmd(EditorCmdFindNextWord));
    QCOMPARE(editor.SendScintilla(SB::SCI_GETSELECTIONSTART), long(page.left(found).toUtf8().size()));
    QCOMPARE(vm::test::selectionText(editor), word);
    QCOMPARE(dialogs.requests().size(), 0);
}

QTEST_MAIN(WholeWordTest)
#include "tst_wholeword.moc"

/*
 * Feeds short lines to CompiledLanguage and checks the class each byte gets, then drives languages
 * through EditorControl and the EditorGlobals registry. The styling rows turn the style buffer
 * into a readable string with runs(), and the state a line leaves behind is what the next line
 * would start from. Tests that use the registry reset the EditorGlobals singleton first, then add
 * their languages before SetLanguage looks them up by name. Several tests share fixtureLanguage(),
 * so a change to its word lists can move expected values in more than one of them.
 */
#include "editor/compiledlanguage.h"
#include "editor/editorcontrol.h"
#include "editor/editorglobals.h"

#include <QTest>

namespace {
// Style runs as "class:text" joined by "|", classes by letter.
QString runs(const CompiledLanguage& language, const QByteArray& line, int* state)
{
    // A letter's position is its style number, so styles 0, 2 and 5 print as t, k and c. The order
    // must follow the style numbers, and numbers above 10 have no letter here.
    static const char letters[] = "tnkosc\"TEGA";
    // One style byte for each text byte. The minimum of one entry keeps data() a real pointer for
    // an empty line, for which the loop adds nothing and the result is an empty string.
    std::vector<unsigned char> styles(size_t(std::max<qsizetype>(line.size(), 1)));
    language.styleLine(line, state, styles.data());
    QString out;
    int start = 0;
    for (int i = 1; i <= line.size(); ++i) {
        // The loop goes one step past the last byte to close the final run, and testing the end
        // first keeps styles[i] from being read there. For "die;" the styles k k k t give "k:die"
        // at i = 3 and "t:;" at i = 4.
        if (i == line.size() || styles[i] != styles[start]) {
            if (!out.isEmpty())
                out += u'|';
            out += QLatin1Char(letters[styles[start]]) + QStringLiteral(":") + QString::fromUtf8(line.mid(start, i - start));
            start = i;
        }
    }
    return out;
}

// The rows depend on how these entries overlap: "both" is a keyword and an operator, "<%" is the
// start of "<%@", "die " has a trailing blank and the keyword list has an empty entry. In "# " the
// blank belongs to the token.
EditorLanguageDefinition fixtureLanguage()
{
    EditorLanguageDefinition d;
    d.KeywordList = "if\nwhile\ndie \n\nborder-top\nasp:label\nboth\n";
    d.OperatorList = "both\n+\n";
    d.LineCommentTokens = "# \nrem";
    d.BlockCommentStart = "/*";
    d.BlockCommentEnd = "*/";
    d.StringDelimiters = "\"\n'";
    d.EscapeCharacter = "\\";
    d.TagAttributeWords = "<%\n<%@\n%>\n";
    d.ScopeOpenWords = "begin";
    return d;
}
}

class GeneralLexerTest : public QObject {
    Q_OBJECT
private slots:
    void styleRuns_data();
    void styleRuns();
    void caseSensitiveLanguage();
    void blockCommentRestylesAfterEdit();
    void scopeIndent_data();
    void scopeIndent();
    void languageNames_data();
    void languageNames();
    void registeredOnceAfterSuccess();
    void keywordColourReachesBothLexers_data();
    void keywordColourReachesBothLexers();
};

// State 1 means inside a block comment, 0 outside. A string's class letter is the double quote, so
// the expected value "\":'open" reads as class, colon, then the text 'open.
void GeneralLexerTest::styleRuns_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("stateIn");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("stateOut");

    QTest::newRow("comment needs its blank") << QByteArray("# x") << 0 << "c:# x" << 0;
    QTest::newRow("no blank, no comment") << QByteArray("#x") << 0 << "t:#x" << 0;
    QTest::newRow("escaped quote stays in string") << QByteArray("\"a\\\"b\" if") << 0 << "\":\"a\\\"b\"|t: |k:if" << 0;
    // An unclosed string leaves state 0, so it does not run on into the next line as a block
    // comment does.
    QTest::newRow("string ends at line end") << QByteArray("'open") << 0 << "\":'open" << 0;
    QTest::newRow("case-insensitive keyword") << QByteArray("WHILE") << 0 << "k:WHILE" << 0;
    QTest::newRow("trailing blank entry") << QByteArray("die;") << 0 << "k:die|t:;" << 0;
    // Taking the shorter "<%" first would give "A:<%|t:@ x |A:%>" instead.
    QTest::newRow("longest symbol wins") << QByteArray("<%@ x %>") << 0 << "A:<%@|t: x |A:%>" << 0;
    QTest::newRow("rem is a comment") << QByteArray("rem note") << 0 << "c:rem note" << 0;
    QTest::newRow("remove is not") << QByteArray("remove") << 0 << "t:remove" << 0;
    QTest::newRow("hyphenated whole word") << QByteArray("border-top:") << 0 << "k:border-top|t::" << 0;
    QTest::newRow("colon whole word") << QByteArray("asp:label") << 0 << "k:asp:label" << 0;
    QTest::newRow("prefix of a word is not a keyword") << QByteArray("iffy") << 0 << "t:iffy" << 0;
    QTest::newRow("keyword beats operator") << QByteArray("both") << 0 << "k:both" << 0;
    QTest::newRow("number") << QByteArray("x 12.5") << 0 << "t:x |n:12.5" << 0;
    QTest::newRow("block comment opens") << QByteArray("a /* b") << 0 << "t:a |c:/* b" << 1;
    QTest::newRow("block comment continues") << QByteArray("still") << 1 << "c:still" << 1;
    QTest::newRow("block comment closes") << QByteArray("x */ if") << 1 << "c:x */|t: |k:if" << 0;
}

void GeneralLexerTest::styleRuns()
{
    QFETCH(QByteArray, line);
    QFETCH(int, stateIn);
    const CompiledLanguage language("Fixture", fixtureLanguage());
    int state = stateIn;
    // runs() writes the end state into state, so it has to come before the check of stateOut.
    QTEST(runs(language, line, &state), "expected");
    QTEST(state, "stateOut");
}

void GeneralLexerTest::caseSensitiveLanguage()
{
    EditorLanguageDefinition d;
    d.IsCaseSensitive = true;
    d.KeywordList = "If\n\n\n";
    // This list holds only empty entries. If one counted as a token, it would match at the start
    // and make the whole line a comment.
    d.LineCommentTokens = "\n";
    const CompiledLanguage language("Strict", d);
    int state = 0;
    // The second word differs only in case, so it stays text and joins the blank before it in one
    // run.
    QCOMPARE(runs(language, "If if", &state), QString("k:If|t: if"));
}

void GeneralLexerTest::blockCommentRestylesAfterEdit()
{
    EditorGlobals::resetInstance();
    QVERIFY(EditorGlobals::instance().AddEditorLanguage("Fixture", fixtureLanguage()));
    EditorControl editor;
    editor.resize(400, 300);
    QVERIFY(editor.SetLanguage("fixture"));
    editor.SetText("a\n/* one\ntwo\nthree */\nif\n");
    // Scintilla styles text lazily, so the whole document is coloured before the style is read.
    // Colouring moves no text, which keeps pos valid.
    auto styleAt = [&editor](int line) {
        const long pos = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
        return int(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos));
    };
    QCOMPARE(styleAt(2), int(StyleComment));
    QCOMPARE(styleAt(4), int(StyleKeyword));
    // Closing the comment in its middle frees the lines after it.
    editor.SetCaretPos(1, 7);
    editor.SetSelText(" */");
    QCOMPARE(styleAt(2), int(StyleText));
    QCOMPARE(styleAt(4), int(StyleKeyword));
    editor.Undo();
    QCOMPARE(styleAt(2), int(StyleComment));
}

void GeneralLexerTest::scopeIndent_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("indent");
    // The new line gets the old line's 2 columns plus 5 for the open scope. The brace row gives 0
    // + 5, although ScopeOpenWords lists only "begin".
    QTest::newRow("scope word") << 2 << "  x begin" << 7;
    QTest::newRow("brace") << 2 << "if {" << 5;
    QTest::newRow("plain line keeps indent") << 2 << "  x" << 2;
    QTest::newRow("mode 1 only keeps indent") << 1 << "  x begin" << 2;
    QTest::newRow("mode 0 no indent") << 0 << "  x begin" << 0;
}

void GeneralLexerTest::scopeIndent()
{
    QFETCH(int, mode);
    QFETCH(QString, line);
    EditorGlobals::resetInstance();
    QVERIFY(EditorGlobals::instance().AddEditorLanguage("Fixture", fixtureLanguage()));
    EditorControl editor;
    editor.setIndentationsUseTabs(false);
    QVERIFY(editor.SetLanguage("Fixture"));
    QVERIFY(editor.SetOption(EditorOption::AutoIndentMode, mode));
    editor.SetText(line);
    // With the caret at the end of the text, the new line takes no text along and its indentation
    // comes from the command alone.
    editor.SetCaretPos(0, int(line.size()));
    QVERIFY(editor.ExecuteCmd(EditorCmdNewLine));
    QTEST(int(editor.SendScintilla(QsciScintillaBase::SCI_GETLINEINDENTATION, 1L)), "indent");
    QCOMPARE(editor.LineCount(), 2);
}

void GeneralLexerTest::languageNames_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("readBack");
    QTest::addColumn<bool>("known");
    QTest::newRow("delphi") << "delphi" << "Delphi" << true;
    QTest::newRow("DELPHI") << "DELPHI" << "Delphi" << true;
    QTest::newRow("latex") << "latex" << "LaTex" << true;
    QTest::newRow("css") << "css" << "CSS" << true;
    QTest::newRow("html") << "html" << "HTML" << true;
    QTest::newRow("c/c++") << "c/c++" << "C/C++" << true;
    QTest::newRow("basic") << "basic" << "Basic" << true;
    // An empty name is accepted as "no language", while an unknown one is refused, yet both leave
    // the editor without a lexer.
    QTest::newRow("none") << "" << "" << true;
    QTest::newRow("nonsense") << "nonsense" << "" << false;
}

void GeneralLexerTest::languageNames()
{
    QFETCH(QString, written);
    EditorGlobals::resetInstance();
    for (const char* name : {"Delphi", "LaTex", "CSS"})
        QVERIFY(EditorGlobals::instance().AddEditorLanguage(name, {}));
    // The name is already taken: the "html" row finds it without any registration here.
    QVERIFY(!EditorGlobals::instance().AddEditorLanguage("HTML", {}));
    EditorControl editor;
    // Starting from a set language shows that the empty and the unknown name really clear it.
    QVERIFY(editor.SetLanguage("sql"));
    QTEST(editor.SetLanguage(written), "known");
    QTEST(editor.Language(), "readBack");
    QCOMPARE(editor.lexer() != nullptr, !editor.Language().isEmpty());
}

void GeneralLexerTest::registeredOnceAfterSuccess()
{
    EditorGlobals::resetInstance();
    EditorGlobals& globals = EditorGlobals::instance();
    int builds = 0;
    bool fail = true;
    // The captures are by reference, so flipping fail changes what the next call does. The return
    // type is spelled out because "return {}" gives nothing to deduce it from.
    const auto build = [&]() -> EditorLanguageDefinition {
        ++builds;
        if (fail)
            throw std::runtime_error("word list missing");
        return {};
    };
    QVERIFY(!globals.registerOnce("PHP", build));
    QVERIFY(!globals.registeredOnceFlags().isSet("PHP"));
    fail = false;
    QVERIFY(globals.registerOnce("PHP", build));
    // The third call succeeds without running build, so builds stays at 2: one throw and one
    // success.
    QVERIFY(globals.registerOnce("PHP", build));
    QCOMPARE(builds, 2);
    // Only the successful build is counted, and the name is matched without regard to case.
    QCOMPARE(globals.languageBuildCount("php"), 1);
}

void GeneralLexerTest::keywordColourReachesBothLexers_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("keywordStyle");
    QTest::newRow("generic") << "Fixture" << int(StyleKeyword);
    QTest::newRow("c/c++") << "c/c++" << 5;
}

void GeneralLexerTest::keywordColourReachesBothLexers()
{
    QFETCH(QString, language);
    QFETCH(int, keywordStyle);
    EditorGlobals::resetInstance();
    QVERIFY(EditorGlobals::instance().AddEditorLanguage("Fixture", fixtureLanguage()));
    EditorControl editor;
    QVERIFY(editor.SetLanguage(language));
    // The three bytes differ, so swapped red and blue would read back as 0x563412.
    QVERIFY(editor.SetColor(8, 0x123456));
    QCOMPARE(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, long(keywordStyle)), 0x123456L);
    // The two bits together must give bold and underline and leave italic off.
    QVERIFY(editor.SetFontStyle(2, 1 | 4));
    QVERIFY(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETBOLD, long(keywordStyle)));
    QVERIFY(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETUNDERLINE, long(keywordStyle)));
    QVERIFY(!editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETITALIC, long(keywordStyle)));
}

QTEST_MAIN(GeneralLexerTest)
#include "tst_generallexer.moc"

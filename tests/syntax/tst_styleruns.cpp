/*
 * Compares the colouring of short texts with expected runs, and checks that restyling after an
 * edit gives the same style bytes as styling a fresh document. Every test works through
 * StyledEditor, which looks its language up in the shared EditorGlobals, so registration in
 * initTestCase has to come first. The edit tests keep two copies in step, one inside the editor
 * and one as plain bytes, and colour the second from the start as the reference. Difficult input
 * is checked for complete and valid style bytes without fixing the runs.
 */
#include "stylerunner.h"

#include "editor/editorglobals.h"
#include "syntax/registerlanguages.h"
#include "support/testhome.h"

#include <QFile>
#include <QTest>

class TestStyleRuns : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void runs_data();
    void runs();
    void incrementalEqualsFull_data();
    void incrementalEqualsFull();
    void longLineEditsEqualFull_data();
    void longLineEditsEqualFull();
    void hostileInput_data();
    void hostileInput();
};

// Runs once before the other tests. If registration failed, StyledEditor would have no lexer to
// attach, so the failure is reported here.
void TestStyleRuns::initTestCase()
{
    EditorGlobals::resetInstance();
    QVERIFY(RegisterEditorLanguages());
}

void TestStyleRuns::runs_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected");

    // The apostrophe in "it's" opens no string because it stands in page text. Inside the block
    // the escaped quote does not end the string, and the line comment stops in front of the
    // closing mark, so that the block still ends.
    QTest::newRow("PHP: page text, escaped string, comment before close") << QStringLiteral("PHP") << QByteArray("<p class=\"a\">it's <?php echo strlen(\"a\\\"b\"); // x ?> ok</p>")
        << QStringList{"A<", "Ep", "T ", "Eclass", "O=", "S\"a\"", "A>", "Xit's ", "A<?php", "X ", "Kecho", "X ", "Kstrlen", "X(", "S\"a\\\"b\"", "X); ", "C// x ", "A?>", "X ok", "A</", "Ep", "A>"};
    // The attribute string is interrupted by the server block and goes on after it, which gives
    // two runs of a single quote each around the block.
    QTest::newRow("PHP: block inside an attribute value") << QStringLiteral("PHP") << QByteArray("<a href=\"<?php echo $u; ?>\">x</a>")
        << QStringList{"A<", "Ea", "T ", "Ehref", "O=", "S\"", "A<?php", "X ", "Kecho", "X $u; ", "A?>", "S\"", "A>", "Xx", "A</", "Ea", "A>"};
    QTest::newRow("PHP: case-insensitive words") << QStringLiteral("PHP") << QByteArray("<?php STRLEN($s); IF (1) {} ?>")
        << QStringList{"A<?php", "X ", "KSTRLEN", "X($s); ", "YIF", "X (", "N1", "X) ", "O{}", "X ", "A?>"};
    // The closing mark inside the string does not end the block. The line feed has the text class,
    // so the string appears as two runs.
    QTest::newRow("PHP: string over two lines holding a close") << QStringLiteral("PHP") << QByteArray("<?php $s = \"a\nb ?> c\"; ?>x")
        << QStringList{"A<?php", "X $s ", "O=", "X ", "S\"a", "X\n", "Sb ?> c\"", "X; ", "A?>", "Xx"};
    QTest::newRow("PHP: unclosed comment at the end") << QStringLiteral("PHP") << QByteArray("<?php /* x")
        << QStringList{"A<?php", "X ", "C/* x"};
    // Script content is plain text, so "<b" starts no tag there; tags and entities are recognised
    // again after the end tag.
    QTest::newRow("PHP: script is raw text, entities") << QStringLiteral("PHP") << QByteArray("<script>if (a<b) x = 1;</script>&amp; &#38;")
        << QStringList{"A<", "Escript", "A>", "Xif (a<b) x = 1;", "A</", "Escript", "A>", "Y&amp;", "X ", "Y&#38;"};
    QTest::newRow("PHP: stray close and angle in page text") << QStringLiteral("PHP") << QByteArray("a ?> b < c")
        << QStringList{"Xa ?> b < c"};
    // The apostrophe comment gives way to the closing mark, while REM runs to the end of its line.
    // "remove" begins with the same letters but is matched as a word of its own.
    QTest::newRow("ASP: comment ends before the close") << QStringLiteral("ASP") << QByteArray("<% Dim x ' note %>\n<% REM x\nremove %>")
        << QStringList{"A<%", "X ", "KDim", "X x ", "C' note ", "A%>", "X\n", "A<%", "X ", "CREM x", "X\n", "Yremove", "X ", "A%>"};
    QTest::newRow("ASP: apostrophe in page text") << QStringLiteral("ASP") << QByteArray("<p>it's</p>")
        << QStringList{"A<", "Ep", "A>", "Xit's", "A</", "Ep", "A>"};
    // The text holds two backslashes before the quote. They pair up, so the quote is not escaped
    // and closes the string, and the semicolon is an operator again.
    QTest::newRow("JSP: escaped backslash ends the string") << QStringLiteral("JSP") << QByteArray("<% s = \"a\\\\\"; x %>")
        << QStringList{"A<%", "X s ", "O=", "X ", "S\"a\\\\\"", "O;", "X x ", "A%>"};
    QTest::newRow("CFML: definition comment over three lines") << QStringLiteral("CFML") << QByteArray("<!--- a\nb\nc ---> x")
        << QStringList{"C<!--- a", "X\n", "Cb", "X\n", "Cc --->", "X x"};
    // CFML is case-sensitive: "CFIF" is found in the tag entity list, while "cfif" falls back to
    // tag text.
    QTest::newRow("CFML: functions inside a tag, case kept") << QStringLiteral("CFML") << QByteArray("<CFIF IsDefined(\"x\")> <cfif>")
        << QStringList{"A<", "YCFIF", "T ", "KIsDefined", "O(", "S\"x\"", "O)", "A>", "X ", "A<", "Tcfif", "A>"};
    QTest::newRow("WML: markup comment") << QStringLiteral("WML") << QByteArray("<!-- c --> <p>")
        << QStringList{"C<!-- c -->", "X ", "A<", "Ep", "A>"};
    // The listed "//-->" must win over the shorter "//", or the whole line would become a comment.
    // "Array" is a keyword and "array" is not, since case counts.
    QTest::newRow("JavaScript: listed word longer than a comment token") << QStringLiteral("JavaScript") << QByteArray("//--> 'it\\'s' Array array // c")
        << QStringList{"A//-->", "X ", "S'it\\'s'", "X ", "KArray", "X array ", "C// c"};
    // The unquoted address inside url( ) is coloured as a string, so its "//" starts no comment,
    // unlike the one after the closing brace.
    QTest::newRow("CSS: selectors, properties, url and an open comment") << QStringLiteral("CSS") << QByteArray("a:hover { border-top: 1px; background: url(http://x/y.png) } // c\n/* open")
        << QStringList{"Ea:hover", "X ", "O{", "X ", "Eborder-top", "O:", "X ", "N1px", "O;", "X ", "Ebackground", "O:", "X ", "Kurl", "O(", "Shttp://x/y.png", "O)", "X ", "O}", "X ", "C// c", "X\n", "C/* open"};
    // Perl's comment token is a hash sign and a blank, so "#x" stays text and the words after it
    // are still matched.
    QTest::newRow("Perl: comment token needs its blank") << QStringLiteral("Perl") << QByteArray("# c\n#x die \"x\" Print print")
        << QStringList{"C# c", "X\n#x ", "Kdie", "X ", "S\"x\"", "X Print ", "Kprint"};
    // The list entry is "NoneType " with a blank at its end, yet the word must match here at the
    // end of the text, where no blank follows.
    QTest::newRow("Python: case-insensitive, trailing-blank entry") << QStringLiteral("Python") << QByteArray("WHILE x = NoneType")
        << QStringList{"OWHILE", "X x ", "Y=", "X ", "ENoneType"};
    // The line feed inside this comment keeps the comment class, so there is one run, where the
    // CFML comment above is split at each line. Double quotes delimit no string in Delphi.
    QTest::newRow("Delphi: brace comment, doubled apostrophe") << QStringLiteral("Delphi") << QByteArray("{ a\nb } BEGIN 'it''s' \"x\"")
        << QStringList{"C{ a\nb }", "X ", "ABEGIN", "X ", "S'it''s'", "X \"x\""};
    QTest::newRow("LaTex: commands and comment") << QStringLiteral("LaTex") << QByteArray("\\Begin{document} % c")
        << QStringList{"Y\\", "KBegin", "Y{", "Kdocument", "Y}", "X ", "C% c"};

}

void TestStyleRuns::runs()
{
    QFETCH(QString, language);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);
    StyledEditor editor(language);
    editor.setText(text);
    editor.styleAll();
    QCOMPARE(editor.runs(), expected);
}

void TestStyleRuns::incrementalEqualsFull_data()
{
    QTest::addColumn<QByteArray>("anchor"); // the edit happens right after the first occurrence
    QTest::addColumn<int>("deleteLength");
    QTest::addColumn<QByteArray>("insert");

    // Each row either deletes or inserts. The test takes back its edit with a single undo, which a
    // row doing both could not count on.
    QTest::newRow("open a block comment") << QByteArray("$orders = ") << 0 << QByteArray("/*");
    QTest::newRow("delete a comment close") << QByteArray("Two lines of comment. ") << 2 << QByteArray();
    QTest::newRow("close inside a string") << QByteArray("$title = \"Open") << 0 << QByteArray("?>");
    QTest::newRow("type inside a tag") << QByteArray("<table") << 0 << QByteArray(" id=\"t\" title='<x");
    QTest::newRow("close a tag") << QByteArray("<img src=\"logo.png\"") << 0 << QByteArray(">");
    QTest::newRow("open a string") << QByteArray("$n = strlen(") << 0 << QByteArray("\"");
    QTest::newRow("open a markup comment") << QByteArray("<table border=\"1\">") << 0 << QByteArray("<!--");
    QTest::newRow("break a script end tag") << QByteArray("</scr") << 0 << QByteArray("x");
}

// Makes one edit in a styled document, restyles from where Scintilla says styling ended, and
// compares with a new editor that got the edited text whole. It then undoes the edit and expects
// the first styles back, which shows that no lexer state from the edit remains.
void TestStyleRuns::incrementalEqualsFull()
{
    QFETCH(QByteArray, anchor);
    QFETCH(int, deleteLength);
    QFETCH(QByteArray, insert);

    QFile file(vm::test::fixture("syntax/mixed.php"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    const qsizetype at = original.indexOf(anchor);
    // A missing anchor must stop the test here, as indexOf gives -1 and the edit would land in the
    // wrong place.
    QVERIFY(at >= 0);
    // Scintilla positions count bytes, and so does QByteArray, so the same number serves both
    // copies.
    const long position = long(at + anchor.size());

    StyledEditor edited("PHP");
    edited.setText(original);
    edited.styleAll();
    const QByteArray before = edited.styles();

    QsciScintilla& e = edited.editor();
    // Loading the text is an undoable action as well. Emptying the buffer makes the later undo
    // take back the edit alone.
    e.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    if (deleteLength > 0)
        e.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, position, long(deleteLength));
    if (!insert.isEmpty())
        e.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, position, insert.constData());
    edited.styleFromLastChange();

    QByteArray changed = original;
    // The same edit on the plain bytes; removing 0 bytes changes nothing, so rows that insert need
    // no separate case.
    changed.remove(position, deleteLength).insert(position, insert);
    StyledEditor fresh("PHP");
    fresh.setText(changed);
    fresh.styleAll();
    QCOMPARE(edited.styles(), fresh.styles());

    e.SendScintilla(QsciScintillaBase::SCI_UNDO);
    edited.styleFromLastChange();
    QCOMPARE(edited.styles(), before);
}

void TestStyleRuns::longLineEditsEqualFull_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("insert");

    // The repeated piece is 39 bytes long, so the line has 58,500 bytes, with strings, comments
    // and escapes throughout.
    const QByteArray script = QByteArray("var a='x<y//z';/*c*/if(a<b){b++}\"s\\\"t\";").repeated(1500);
    const QByteArray page = QByteArray("<p class=\"a\">it's <?php echo \"x\"; /* c */ ?> <!-- n --> &amp; ").repeated(800);
    QTest::newRow("script: a letter") << "JavaScript" << script << QByteArray("x");
    QTest::newRow("script: open a block comment") << "JavaScript" << script << QByteArray("/*");
    QTest::newRow("script: close a block comment") << "JavaScript" << script << QByteArray("*/");
    QTest::newRow("script: open a string") << "JavaScript" << script << QByteArray("'");
    QTest::newRow("page: a letter") << "PHP" << page << QByteArray("x");
    QTest::newRow("page: open a server block") << "PHP" << page << QByteArray("<?php ");
    QTest::newRow("page: open a markup comment") << "PHP" << page << QByteArray("<!--");
    QTest::newRow("page: open a tag string") << "PHP" << page << QByteArray("<a b=\"");
}

// Edits in a line long enough to be restyled from near the change give the styles of a fresh
// document, also for a second edit further on and after undoing both.
void TestStyleRuns::longLineEditsEqualFull()
{
    QFETCH(QString, language);
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, insert);
    const QByteArray original = "first line\n" + line + "\nlast line\n";

    StyledEditor edited(language);
    edited.setText(original);
    edited.styleAll();
    const QByteArray before = edited.styles();
    QsciScintilla& e = edited.editor();
    e.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);

    QByteArray expected = original;
    // The 11 skips "first line" and its line feed. For the script line half is 29,250, or 750
    // whole pieces, and 7 more lands just behind the opening apostrophe of a string. The second
    // position is applied to the already edited text, so it falls earlier in the original line by
    // the length of the first insertion.
    for (const qsizetype at : {qsizetype(11 + line.size() / 2 + 7), qsizetype(11 + line.size() * 9 / 10 + 3)}) {
        e.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, long(at), insert.constData());
        edited.styleFromLastChange();
        // The reference text collects both insertions, so the second round checks restyling on top
        // of the first edit.
        expected.insert(at, insert);
        StyledEditor fresh(language);
        fresh.setText(expected);
        fresh.styleAll();
        QCOMPARE(edited.styles(), fresh.styles());
    }
    // One undo for each insertion; they lie far apart, so Scintilla keeps them as separate steps.
    e.SendScintilla(QsciScintillaBase::SCI_UNDO);
    e.SendScintilla(QsciScintillaBase::SCI_UNDO);
    edited.styleFromLastChange();
    QCOMPARE(edited.styles(), before);
}

void TestStyleRuns::hostileInput_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("text");

    QByteArray minified;
    // The pieces grow with the number in them, from 21 to 25 bytes, and add up to 488,890 bytes in
    // a single line.
    for (int i = 0; i < 20000; ++i)
        minified += "var a" + QByteArray::number(i) + "='x<y//z';/*c*/";
    QTest::newRow("long minified line") << "JavaScript" << minified;
    QTest::newRow("long page line") << "PHP" << QByteArray("<p a=\"").repeated(30000);
    QTest::newRow("nul characters") << "PHP" << QByteArray("<?php $a = \"\0\"; ?>\0<p\0>", 18);
    // The bytes e9, 93 and 94 form no valid UTF-8 here, so the lexer must cope with bytes that
    // decode to no character and still give each a style.
    QTest::newRow("windows-1252 bytes") << "ASP" << QByteArray("<p>caf\xe9 \x93q\x94 <% x = \"\xe9 %>");
    QTest::newRow("stray delimiters") << "PHP" << QByteArray("?> < <? ?> <% %> <!-- <!--- &#; &");
    QTest::newRow("unclosed everything") << "CFML" << QByteArray("<a href=\"<% x = '");
}

void TestStyleRuns::hostileInput()
{
    QFETCH(QString, language);
    QFETCH(QByteArray, text);
    StyledEditor editor(language);
    editor.setText(text);
    editor.styleAll();
    // Every byte is styled with a class of the lexer, none past the end.
    const QByteArray styles = editor.styles();
    // There is one style per byte and not per character, so the size is compared with the byte
    // array.
    QCOMPARE(styles.size(), text.size());
    for (const char s : styles)
        QVERIFY(uchar(s) < 11);
}

// StyledEditor creates a widget, which needs an application object, so the variant without one
// that other tests use would not do.
QTEST_MAIN(TestStyleRuns)
#include "tst_styleruns.moc"

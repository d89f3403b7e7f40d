// Pages in HTML and XML whose colouring ended the program, typed key by key as the view shows
// them (on a short line, and at the end of a long one), come out with the colours a pass over
// the whole page makes, and what follows the text that did it reads as what it is.
#include "editor/editorcontrol.h"
#include "editor/markupstyling.h"

#include <QTest>

namespace {
using SB = QsciScintillaBase;
using namespace markupstyling;

QByteArray stylesOf(const EditorControl& editor)
{
    const long length = editor.SendScintilla(SB::SCI_GETLENGTH);
    QByteArray cells(int(2 * length + 2), '\0');
    editor.SendScintilla(SB::SCI_GETSTYLEDTEXT, 0L, length, cells.data());
    QByteArray styles;
    for (long i = 0; i < length; ++i)
        styles += cells[int(2 * i + 1)];
    return styles;
}

// Markup on one line, long enough for the long-line colouring.
QByteArray longLine()
{
    QByteArray line;
    while (line.size() < 20000)
        line += "<p class=\"row\">text &amp; <b>bold</b> <!-- note --> <script>var a = 1;</script> ";
    return line;
}
}

class PageColouringTest : public QObject {
    Q_OBJECT
private slots:
    void typedTextIsColouredSoundly_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("page");   // there before the keys
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QByteArray>("probe");  // the last of these bytes in the typed text...
        QTest::addColumn<int>("style");         // ...has this style
        const QByteArray line = longLine();
        const int scriptSymbol = JavaScriptBase + 10;
        QTest::newRow("an entity without ';', then a comment") << "html" << QByteArray() << QByteArray("&amp<!-- x -->") << QByteArray("x") << int(Comment);
        QTest::newRow("XML, an entity without ';', then a comment") << "xml" << QByteArray() << QByteArray("&amp<!-- x -->") << QByteArray("x") << int(Comment);
        QTest::newRow("a long line, an entity without ';', then a comment") << "html" << line << QByteArray("&amp<!-- x -->") << QByteArray("x") << int(Comment);
        QTest::newRow("XML, a long line, an entity without ';', then a comment") << "xml" << line << QByteArray("&amp<!-- x -->") << QByteArray("x") << int(Comment);
        QTest::newRow("a bare '&', then a declaration") << "html" << QByteArray() << QByteArray("&<!x>") << QByteArray("!") << int(SgmlDefault);
        QTest::newRow("an entity without ';', then a tag") << "html" << QByteArray() << QByteArray("&amp<b>x</b>") << QByteArray("<b") << int(Tag);
        QTest::newRow("a server block in a script, then '<!'") << "html" << QByteArray() << QByteArray("<script><%%><!") << QByteArray("!") << scriptSymbol;
        QTest::newRow("a server block in a server block") << "html" << QByteArray() << QByteArray("<%<%%><!-- x -->") << QByteArray("x") << int(Comment);
        QTest::newRow("a server block in a declaration") << "html" << QByteArray() << QByteArray("<!DOCTYPE l<?%>p") << QByteArray("p") << int(Default);
        QTest::newRow("an ASP comment ends at its block's close") << "html" << QByteArray("<%@ language=vbscript %>\n") << QByteArray("<% x = 1 ' c %><b>t</b>") << QByteArray("t") << int(Default);
    }
    void typedTextIsColouredSoundly()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, typed);
        QFETCH(QByteArray, probe);
        QFETCH(int, style);
        EditorControl editor;
        editor.resize(640, 320);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QVERIFY(editor.SetLanguage(language));
        editor.SendScintilla(SB::SCI_SETTEXT, 0UL, page.constData());
        editor.SendScintilla(SB::SCI_DOCUMENTEND);
        editor.viewport()->repaint();
        for (const char key : typed) {
            editor.SendScintilla(SB::SCI_ADDTEXT, 1UL, &key);
            QCoreApplication::sendPostedEvents();
            editor.viewport()->repaint();
        }
        const QByteArray styles = stylesOf(editor);
        QCOMPARE(int(uchar(styles[int(page.size() + typed.lastIndexOf(probe))])), style);

        EditorControl whole;
        QVERIFY(whole.SetLanguage(language));
        whole.SendScintilla(SB::SCI_SETTEXT, 0UL, (page + typed).constData());
        whole.SendScintilla(SB::SCI_COLOURISE, 0L, -1L);
        QCOMPARE(styles, stylesOf(whole));
    }

    // Colouring that stopped between a CR and its LF, then text put between them: the CR now
    // ends a line of its own, and the line after it starts from that line's new end.
    void aLineEndSplitWhereColouringStopped()
    {
        EditorControl editor;
        QVERIFY(editor.SetLanguage("html"));
        editor.SendScintilla(SB::SCI_SETTEXT, 0UL, "<p\r\nx");
        editor.SendScintilla(SB::SCI_COLOURISE, 0L, -1L);
        editor.SendScintilla(SB::SCI_DELETERANGE, 0L, 1L);
        editor.SendScintilla(SB::SCI_COLOURISE, 0L, 2L);
        editor.SendScintilla(SB::SCI_INSERTTEXT, 2L, "y");
        editor.SendScintilla(SB::SCI_COLOURISE, 2L, -1L);
        QCOMPARE(editor.SendScintilla(SB::SCI_GETSTYLEAT, 2L), long(Default));
    }
};

QTEST_MAIN(PageColouringTest)
#include "tst_pagecolouring.moc"

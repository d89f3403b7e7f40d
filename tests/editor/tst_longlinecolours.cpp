// An edit of a long line is coloured from near the change to where the colours meet the old ones
// again, not from the line's start to its end, and the colours come out as a pass over the whole
// line would make them.
#include "editor/editorcontrol.h"

#include <QTest>

namespace {
using SB = QsciScintillaBase;

// One line of markup with comments, a script and quoted attributes, about 200 KB.
QByteArray longLine()
{
    QByteArray line = "<html><body>";
    for (int i = 0; line.size() < 200000; ++i) {
        line += "<p class=\"row\" id=\"r" + QByteArray::number(i) + "\">Row " + QByteArray::number(i)
                + " &amp; <b>bold</b> text <!-- note --></p> ";
        if (i % 100 == 0)
            line += "<script>var a = \"x<y\"; /* c */</script> ";
    }
    return line + "</body></html>";
}

QByteArray stylesOf(const EditorControl& editor, long from, long to)
{
    QByteArray cells(int(2 * (to - from) + 2), '\0');
    editor.SendScintilla(SB::SCI_GETSTYLEDTEXT, from, to, cells.data());
    QByteArray styles;
    for (long i = 0; i < to - from; ++i)
        styles += cells[int(2 * i + 1)];
    return styles;
}
}

class LongLineColoursTest : public QObject {
    Q_OBJECT
private slots:
    void anEditIsColouredWhereItChanges_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<long>("at");        // where the edit is, from the line's start (-1: its end)
        QTest::addColumn<QByteArray>("typed"); // inserted there, or
        QTest::addColumn<long>("deleted");   // bytes deleted there
        // 1019 is in the text of a paragraph, 1042 in its next tag, 1033 before a comment's end.
        QTest::newRow("a key in text") << "html" << 1019L << QByteArray("x") << 0L;
        QTest::newRow("a key at the end") << "html" << -1L << QByteArray("x") << 0L;
        QTest::newRow("a comment opened") << "html" << 1019L << QByteArray("<!--") << 0L;
        QTest::newRow("a quote in a tag") << "html" << 1042L << QByteArray("\"") << 0L;
        QTest::newRow("a script opened") << "html" << 1019L << QByteArray("<script>") << 0L;
        QTest::newRow("a comment's end and a tag cut") << "html" << 1033L << QByteArray() << 12L;
        QTest::newRow("XML, a key in text") << "xml" << 1019L << QByteArray("x") << 0L;
        QTest::newRow("XML, a comment opened") << "xml" << 1019L << QByteArray("<!--") << 0L;
    }
    // Styles no lexer makes are put on a stretch far from the edit: a pass that went over the
    // whole line replaces them.
    void anEditIsColouredWhereItChanges()
    {
        QFETCH(QString, language);
        QFETCH(long, at);
        QFETCH(QByteArray, typed);
        QFETCH(long, deleted);
        EditorControl editor;
        editor.resize(800, 400);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QVERIFY(editor.SetLanguage(language));
        const QByteArray line = longLine();
        editor.SendScintilla(SB::SCI_SETTEXT, 0UL, line.constData());
        editor.viewport()->repaint();
        const long length = editor.SendScintilla(SB::SCI_GETLENGTH);
        QCOMPARE(editor.SendScintilla(SB::SCI_GETENDSTYLED), length);
        // Far from the edit: the middle of the line, or its start for an edit at its end.
        const long planted = at < 0 ? 2000 : length / 2;
        const long plantedLength = 100;
        const auto unused = char(SB::STYLE_LASTPREDEFINED);
        editor.SendScintilla(SB::SCI_STARTSTYLING, planted, 0L);
        editor.SendScintilla(SB::SCI_SETSTYLING, plantedLength, long(unused));
        editor.SendScintilla(SB::SCI_STARTSTYLING, length, 0L);

        const long position = at < 0 ? length : at;
        if (deleted > 0)
            editor.SendScintilla(SB::SCI_DELETERANGE, position, deleted);
        else
            editor.SendScintilla(SB::SCI_INSERTTEXT, position, typed.constData());
        editor.viewport()->repaint();

        const long after = editor.SendScintilla(SB::SCI_GETLENGTH);
        QCOMPARE(editor.SendScintilla(SB::SCI_GETENDSTYLED), after);
        const long shift = at < 0 ? 0 : typed.size() - deleted;
        QCOMPARE(stylesOf(editor, planted + shift, planted + shift + plantedLength), QByteArray(plantedLength, unused));

        // The colours a whole pass makes, the planted stretch aside.
        EditorControl whole;
        QVERIFY(whole.SetLanguage(language));
        const QByteArray text(reinterpret_cast<const char*>(editor.SendScintilla(SB::SCI_GETCHARACTERPOINTER)), int(after));
        whole.SendScintilla(SB::SCI_SETTEXT, 0UL, text.constData());
        whole.SendScintilla(SB::SCI_COLOURISE, 0L, -1L);
        QByteArray expected = stylesOf(whole, 0, after);
        expected.replace(int(planted + shift), int(plantedLength), QByteArray(plantedLength, unused));
        const QByteArray got = stylesOf(editor, 0, after);
        long firstDifference = -1;
        for (long i = 0; i < after && firstDifference < 0; ++i)
            if (got[int(i)] != expected[int(i)])
                firstDifference = i;
        QCOMPARE(firstDifference, -1L);
    }
};

QTEST_MAIN(LongLineColoursTest)
#include "tst_longlinecolours.moc"

#include "editor/editorcontrol.h"
#include "editor/slotmap.h"

#include <QApplication>
#include <QPixmap>
#include <QRandomGenerator>
#include <QScreen>
#include <QTest>

#include <vector>

namespace {
using SB = QsciScintillaBase;

// Counts the paints the editor's view is asked for and those the editor carries out.
class PaintCount : public QObject {
public:
    explicit PaintCount(EditorControl& editor)
    {
        editor.viewport()->installEventFilter(this);
        connect(&editor, &SB::SCN_PAINTED, this, [this] { ++drawn; });
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++asked;
        return false;
    }
    int asked = 0;
    int drawn = 0;
};

QImage picture(EditorControl& editor)
{
    return editor.screen()->grabWindow(editor.winId()).toImage();
}

// Waits for `blinks` more paints of the view, and returns the pictures the window showed.
std::vector<QImage> blinksSeen(EditorControl& editor, PaintCount& count, int blinks)
{
    std::vector<QImage> seen;
    const int until = count.asked + blinks;
    for (int i = 0; i < 2000 && count.asked < until; ++i) {
        QTest::qWait(10);
        const QImage now = picture(editor);
        if (std::find(seen.begin(), seen.end(), now) == seen.end())
            seen.push_back(now);
    }
    return seen;
}

QString base64Line()
{
    QRandomGenerator random(7);
    QByteArray bytes(75000, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(random.generate());
    return QString::fromLatin1(bytes.toBase64());
}
}

class CaretBlinkTest : public QObject {
    Q_OBJECT
private slots:
    void idleBlinksKeptChangesPainted_data();
    void idleBlinksKeptChangesPainted();
};

void CaretBlinkTest::idleBlinksKeptChangesPainted_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<long>("at"); // the caret's position; -1 for the end
    QTest::addColumn<QString>("change"); // made while the blinks are kept
    const QString base64 = base64Line();
    const QString cjk = QString::fromUtf8("\xe6\xbc\xa2\xe5\xad\x97\xe3\x81\x8b\xe3\x81\xaa\xe6\x96\x87 ").repeated(12000);
    QTest::newRow("coloured line, caret at the end, a key typed") << "html" << base64 << -1L << "key";
    QTest::newRow("coloured line, caret at the start, selection set") << "html" << base64 << 0L << "select";
    QTest::newRow("plain CJK line, caret at the end, text inserted") << "" << cjk << -1L << "insert";
    QTest::newRow("coloured line, scrolled") << "html" << base64 << 30L << "scroll";
    QTest::newRow("coloured line, colours changed") << "html" << base64 << -1L << "colour";
    QTest::newRow("coloured line, words underlined") << "html" << base64 << 30L << "indicator";
}

// A page left alone: each blink of the caret on a long line used to walk the line's text again
// (most of a core on a line of megabytes). The blinks are shown from two kept pictures, the
// editor drawing none of them, and any change is drawn by the editor.
void CaretBlinkTest::idleBlinksKeptChangesPainted()
{
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(long, at);
    QFETCH(QString, change);
    EditorControl editor;
    editor.SetLanguage(language);
    editor.SetText(text);
    editor.resize(500, 160);
    editor.show();
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    editor.setFocus();
    editor.SendScintilla(SB::SCI_GOTOPOS, at < 0 ? editor.length() : at);
    editor.SendScintilla(SB::SCI_SETCARETPERIOD, 40L);
    PaintCount count(editor);
    blinksSeen(editor, count, 3);

    for (int round = 0; round < 2; ++round) {
        const int drawn = count.drawn;
        const std::vector<QImage> seen = blinksSeen(editor, count, 8);
        QVERIFY2(count.drawn - drawn <= 2, qPrintable(QStringLiteral("%1 of %2 blinks drawn").arg(count.drawn - drawn).arg(8)));
        QVERIFY2(seen.size() == 2, qPrintable(QStringLiteral("round %1: %2 pictures").arg(round).arg(seen.size()))); // caret on, off
        if (round == 1)
            break;

        const int before = count.drawn;
        const long caret = editor.SendScintilla(SB::SCI_GETCURRENTPOS);
        if (change == "key")
            QTest::keyClick(&editor, Qt::Key_X);
        else if (change == "select")
            editor.SendScintilla(SB::SCI_SETSEL, caret + 8, caret);
        else if (change == "insert")
            editor.SendScintilla(SB::SCI_INSERTTEXT, caret, "abc");
        else if (change == "scroll")
            editor.SendScintilla(SB::SCI_SETXOFFSET, editor.SendScintilla(SB::SCI_GETXOFFSET) + 40);
        else if (change == "colour")
            editor.SetColor(slotmap::SlotTextBack, 0xC0FFC0);
        else if (change == "indicator") {
            editor.SendScintilla(SB::SCI_SETINDICATORCURRENT, 0L);
            editor.SendScintilla(SB::SCI_INDICATORFILLRANGE, 0L, caret + 40);
        }
        QTRY_VERIFY(count.drawn > before);
        const QImage after = picture(editor);
        QVERIFY(std::find(seen.begin(), seen.end(), after) == seen.end());
    }
}

QTEST_MAIN(CaretBlinkTest)
#include "tst_caretblink.moc"

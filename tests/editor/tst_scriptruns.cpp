#include "editor/editorcontrol.h"
#include "editor/plainstyling.h"

#include <QSet>
#include <QTest>
#include <QTextBoundaryFinder>

#include <limits>

namespace {
using SB = QsciScintillaBase;

// The runs of one style in `styles`, as [start, end) byte pairs.
QList<QPair<long, long>> runsOf(const QByteArray& styles)
{
    QList<QPair<long, long>> runs;
    for (qsizetype i = 0; i < styles.size(); ++i)
        if (i == 0 || styles[i] != styles[i - 1])
            runs.append({long(i), long(i + 1)});
        else
            runs.last().second = long(i + 1);
    return runs;
}

// The byte offsets of the UTF-8 text at which a grapheme cluster starts, each cluster's bytes
// counted once (not the whole text before each cluster again, a line's square).
QSet<long> clusterStarts(const QByteArray& line)
{
    const QString text = QString::fromUtf8(line);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    QSet<long> starts;
    long bytes = 0;
    for (qsizetype at = 0; at >= 0 && at < text.size();) {
        starts.insert(bytes);
        const qsizetype next = finder.toNextBoundary();
        if (next > at)
            bytes += long(QStringView(text).sliced(at, next - at).toUtf8().size());
        at = next;
    }
    return starts;
}

bool isAsciiLetter(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
}

class ScriptRunsTest : public QObject {
    Q_OBJECT
private slots:
    void longLinesRunShortInAnyScript_data();
    void longLinesRunShortInAnyScript();
    void mixedDirectionLineDrawsInOrder_data();
    void mixedDirectionLineDrawsInOrder();
};

void ScriptRunsTest::longLinesRunShortInAnyScript_data()
{
    QTest::addColumn<QString>("piece"); // repeated into a long line
    QTest::addColumn<bool>("mixed");    // holds right-to-left words
    QTest::newRow("kanji and kana") << QString("漢字とかなとカナ、文字。") << false;
    QTest::newRow("accented Latin") << QString("Élève naïve à côté, œuvre ") << false;
    QTest::newRow("combining accents") << QString("cafe\u0301 n\u0303o\u0308 ") << false;
    QTest::newRow("Devanagari conjuncts") << QString("क्षत्रिय हिन्दी ") << false;
    QTest::newRow("Hangul and jamo") << QString("한국어 \u1100\u1161\u11A8 ") << false;
    QTest::newRow("emoji sequences and flags") << QString("👩‍💻 👍🏽 🇫🇷🇩🇪 ") << false;
    QTest::newRow("Latin, Hebrew and Arabic") << QString("<p>שלום עולם</p> word مرحبا بكم text ") << true;
    QTest::newRow("pointed Hebrew") << QString("a בְּרֵאשִׁית b ") << true;
    QTest::newRow("numbers after right-to-left words") << QString("<p>עמוד 12 שנת 2024</p> x ١٢ מילה 3.5 ") << true;
}

// Each edit of a line measures it again run by run, and only runs under 30 bytes that recur
// are kept measured: in any script a long line must run short, in runs that recur, and never
// cut a cluster; no run starts right to left (it would be measured from its right).
void ScriptRunsTest::longLinesRunShortInAnyScript()
{
    QFETCH(QString, piece);
    QFETCH(bool, mixed);
    const QByteArray unit = piece.toUtf8();
    // Cut character by character, and in the longer runs of a long line that repeats itself.
    for (const long bytes : {2 * plainstyling::LongLine, plainstyling::SampledLine}) {
        const QByteArray line = unit.repeated(int(bytes / unit.size() + 1));
        QByteArray styles(line.size(), '\x7f');
        plainstyling::styleLine(line.constData(), line.size(), styles.data());
        const QSet<long> clusters = clusterStarts(line);
        QSet<QByteArray> distinct;
        for (const auto& [start, end] : runsOf(styles)) {
            QVERIFY2(end - start < 30, qPrintable(QStringLiteral("run at %1 of %2 bytes").arg(start).arg(end - start)));
            QVERIFY2(clusters.contains(start), qPrintable(QStringLiteral("run at %1 cuts a cluster").arg(start)));
            if (mixed)
                QVERIFY2(!QString::fromUtf8(line.mid(start, end - start)).isRightToLeft(),
                         qPrintable(QStringLiteral("run at %1 starts right to left").arg(start)));
            distinct.insert(line.mid(start, end - start));
        }
        QVERIFY2(distinct.size() <= 2 * piece.size(), qPrintable(QString::number(distinct.size())));
    }
}

void ScriptRunsTest::mixedDirectionLineDrawsInOrder_data()
{
    QTest::addColumn<QString>("piece");
    QTest::addColumn<int>("times"); // the piece repeated into one line
    const QString words("<p>שלום עולם</p> מילים text مرحبا بكم ");
    const QString numbers("<p>עמוד 12 שנת 2024</p> x ١٢ מילה 3.5 ");
    QTest::newRow("a line of a few hundred bytes") << words << int(600 / words.toUtf8().size());
    QTest::newRow("a long line") << words << int(3 * plainstyling::LongLine / words.toUtf8().size());
    QTest::newRow("numbers in right-to-left text") << numbers << int(3 * plainstyling::LongLine / numbers.toUtf8().size());
}

// On a left-to-right line, right-to-left words are drawn each in its place: the left-to-right
// words follow each other from left to right, and what is typed at the end of the line is
// drawn after them all.
void ScriptRunsTest::mixedDirectionLineDrawsInOrder()
{
    QFETCH(QString, piece);
    QFETCH(int, times);
    EditorControl editor;
    editor.SetText(piece.repeated(times) + "\nend\n");
    editor.resize(600, 200);
    editor.grab();
    const long lineEnd = editor.SendScintilla(SB::SCI_GETLINEENDPOSITION, 0L);
    editor.SendScintilla(SB::SCI_GOTOPOS, lineEnd);
    QTest::keyClicks(&editor, "typed");
    editor.grab();
    const QByteArray line = editor.GetLine(0).toUtf8() + '\n';
    long lastX = std::numeric_limits<long>::min();
    qsizetype lastAt = -1;
    for (qsizetype at = 0; at < line.size(); ++at) {
        // The start of each left-to-right word, and the end of what was typed.
        const bool wordStart = isAsciiLetter(line[at]) && (at == 0 || !isAsciiLetter(line[at - 1]));
        if (!wordStart && line[at] != '\n')
            continue;
        const long x = editor.SendScintilla(SB::SCI_POINTXFROMPOSITION, 0L, long(at));
        QVERIFY2(x > lastX, qPrintable(QStringLiteral("x %1 at %2, after x %3 at %4").arg(x).arg(at).arg(lastX).arg(lastAt)));
        lastX = x;
        lastAt = at;
    }
    QVERIFY(lastAt == lineEnd + 5);
}

QTEST_MAIN(ScriptRunsTest)
#include "tst_scriptruns.moc"

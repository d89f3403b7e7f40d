#include "editor/accessibleevents.h"
#include "editor/editoraccessible.h"
#include "editor/editorcontrol.h"
#include "editor/replacedtext.h"

#include <QFile>
#include <QPoint>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {
enum class Ask { At, Before, After };

// One edit of a text: `length` bytes deleted at `position`, or `inserted` put there.
struct Edit {
    long position = 0;
    long length = 0;
    QByteArray inserted;
};
using Edits = std::vector<Edit>;

// Each `find` in `text` replaced by `with`, as edits in the order they run: front to back,
// back to front (as Undo of such a change runs them) or front to back with the new text put
// in before the old goes.
enum class Order { Forward, Backward, NewFirst };
Edits replacing(const QByteArray& text, const QByteArray& find, const QByteArray& with, Order order)
{
    std::vector<long> at;
    for (qsizetype i = text.indexOf(find); i >= 0; i = text.indexOf(find, i + find.size()))
        at.push_back(long(i));
    Edits edits;
    const long grow = long(with.size() - find.size());
    for (std::size_t k = 0; k < at.size(); ++k) {
        const std::size_t i = order == Order::Backward ? at.size() - 1 - k : k;
        const long now = at[i] + (order == Order::Backward ? 0 : long(k) * grow);
        if (order == Order::NewFirst) {
            edits.push_back({now, 0, with});
            edits.push_back({now + long(with.size()), long(find.size()), {}});
        } else {
            edits.push_back({now, long(find.size()), {}});
            edits.push_back({now, 0, with});
        }
    }
    return edits;
}

// Edits at random places of a text of `size` bytes, short and long, growing and shrinking it.
Edits randomEdits(long size, int count, quint32 seed)
{
    QRandomGenerator random(seed);
    Edits edits;
    for (int i = 0; i < count; ++i) {
        const long position = long(random.bounded(qint64(size) + 1));
        if (random.bounded(2) == 0 && position < size) {
            const long length = 1 + long(random.bounded(qint64(std::min(size - position, 9L))));
            edits.push_back({position, length, {}});
            size -= length;
        } else {
            const QByteArray inserted(1 + random.bounded(6), char('A' + random.bounded(26)));
            edits.push_back({position, 0, inserted});
            size += inserted.size();
        }
    }
    return edits;
}
}
Q_DECLARE_METATYPE(Ask)
Q_DECLARE_METATYPE(Edits)

class EditorAccessibleTest : public QObject {
    Q_OBJECT
private slots:
    void aChangeIsToldWithoutWhatStayed_data();
    void aChangeIsToldWithoutWhatStayed();
    void textUnitsAroundAnOffset_data();
    void textUnitsAroundAnOffset();
    void heldBytesKeepOffsets_data();
    void heldBytesKeepOffsets();
    void replacedTextFollowsEdits_data();
    void replacedTextFollowsEdits();
    void aBlockIsOneSelectionALine_data();
    void aBlockIsOneSelectionALine();
};

void EditorAccessibleTest::textUnitsAroundAnOffset_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<Ask>("ask");
    QTest::addColumn<QAccessible::TextBoundaryType>("unit");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("expected");

    // Words are runs of one kind of character: "foo" " " "bar" "," " " "baz".
    const QString words = QStringLiteral("foo bar, baz");
    const auto W = QAccessible::WordBoundary;
    QTest::newRow("word at a word's end is the space") << words << 3 << Ask::At << W << 3 << 4 << " ";
    QTest::newRow("word at a word's start") << words << 4 << Ask::At << W << 4 << 7 << "bar";
    QTest::newRow("word after the first") << words << 0 << Ask::After << W << 3 << 4 << " ";
    QTest::newRow("word after a space") << words << 3 << Ask::After << W << 4 << 7 << "bar";
    QTest::newRow("word after a word") << words << 4 << Ask::After << W << 7 << 8 << ",";
    QTest::newRow("word before a word") << words << 4 << Ask::Before << W << 3 << 4 << " ";
    QTest::newRow("word before a space") << words << 8 << Ask::Before << W << 7 << 8 << ",";
    QTest::newRow("word before the end") << words << 12 << Ask::Before << W << 8 << 9 << " ";
    QTest::newRow("word in offsets of characters")
        << QStringLiteral("día año") << 3 << Ask::After << W << 4 << 7 << QStringLiteral("año");

    const auto C = QAccessible::CharBoundary;
    QTest::newRow("character after one of two bytes")
        << QStringLiteral("día") << 1 << Ask::After << C << 2 << 3 << "a";
    QTest::newRow("character after the last") << QStringLiteral("día") << 2 << Ask::After << C << 3 << 3 << "";

    const auto L = QAccessible::LineBoundary;
    const QString lines = QStringLiteral("one\r\ntwo\nthree");
    QTest::newRow("line with its line end") << lines << 6 << Ask::At << L << 5 << 9 << "two\n";
    QTest::newRow("line before") << lines << 6 << Ask::Before << L << 0 << 5 << "one\r\n";
    QTest::newRow("line after the last") << lines << 10 << Ask::After << L << 14 << 14 << "";
}

// What a screen reader reads as it walks the text by character, word or line.
void EditorAccessibleTest::textUnitsAroundAnOffset()
{
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(Ask, ask);
    QFETCH(QAccessible::TextBoundaryType, unit);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, expected);

    EditorControl editor;
    editor.setText(text);
    EditorAccessible accessible(&editor);
    int from = -2;
    int to = -2;
    const QString got = ask == Ask::At       ? accessible.textAtOffset(offset, unit, &from, &to)
                        : ask == Ask::Before ? accessible.textBeforeOffset(offset, unit, &from, &to)
                                             : accessible.textAfterOffset(offset, unit, &from, &to);
    QCOMPARE(got, expected);
    QCOMPARE(from, start);
    QCOMPARE(to, end);
}

void EditorAccessibleTest::heldBytesKeepOffsets_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown"); // the text after the meta element
    QTest::newRow("one byte") << QByteArray("<meta charset=\"shift_jis\">a\x81 b") << QStringLiteral("a\uFFFD b");
    // Browsers read these two bytes as one invalid sequence: still two characters of the page.
    QTest::newRow("two bytes of one sequence")
        << QByteArray("<meta charset=\"euc-jp\">a\x8F\xA1 b") << QStringLiteral("a\uFFFD\uFFFD b");
    // After the file's mark, a U+FEFF is the page's first character.
    QTest::newRow("a U+FEFF first") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "a b") << QStringLiteral("\uFEFFa b");
}

// Bytes kept from a file the page could not read each hold one character of the page: a
// screen reader's offsets count them so, and the text it is given must too.
void EditorAccessibleTest::heldBytesKeepOffsets()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
    out.close();
    EditorControl editor;
    QString error;
    QVERIFY2(editor.OpenFile(path, &error), qPrintable(error));
    EditorAccessible accessible(&editor);
    const int count = accessible.characterCount();
    const QString text = accessible.text(0, count);
    QCOMPARE(text.size(), count);
    QVERIFY2(text.endsWith(shown), qPrintable(text));
    // The last character, asked for by its offset.
    QCOMPARE(accessible.text(count - 1, count), shown.right(1));
}

void EditorAccessibleTest::replacedTextFollowsEdits_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<long>("cap");
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<long>("mostCopied"); // bytes the edits may copy in all; -1: not checked

    const QByteArray words = "x <b>one</b> <b>two</b> <b>three</b> <b>four</b> end";
    for (const long cap : {6L, 1000L}) {
        const QByteArray size = " in " + QByteArray::number(cap);
        for (const auto& [name, order] : {std::pair{"front to back", Order::Forward}, {"back to front", Order::Backward},
                                          {"new text first", Order::NewFirst}}) {
            QTest::newRow(QByteArray("longer words, " + QByteArray(name) + size).constData())
                << words << cap << replacing(words, "<b>", "<strong>", order) << -1L;
            QTest::newRow(QByteArray("shorter words, " + QByteArray(name) + size).constData())
                << words << cap << replacing(words, "</b>", "<", order) << -1L;
        }
    }
    QTest::newRow("deleted across earlier edits")
        << words << 1000L << Edits{{8, 0, "NEW"}, {20, 2, {}}, {5, 0, "x"}, {1, 1, {}}, {3, 30, {}}} << -1L;
    QTest::newRow("deleted inside inserted text") << words << 1000L << Edits{{4, 0, "ABCDEF"}, {6, 2, {}}, {3, 4, {}}} << -1L;
    QTest::newRow("inserted at the end, then before")
        << words << 1000L << Edits{{long(words.size()), 0, "!"}, {0, 0, "?"}, {0, 3, {}}} << -1L;
    QTest::newRow("random edits in 8") << words << 8L << randomEdits(words.size(), 3000, 7) << -1L;
    QTest::newRow("random edits in 1000") << words << 1000L << randomEdits(words.size(), 3000, 11) << -1L;

    // The copies stay within the cap, however much goes.
    const QByteArray large(1 << 16, 'z');
    QTest::newRow("one large deletion") << large << 16L << Edits{{10, 1 << 15, {}}} << 16L;
    Edits far{{0, 1, {}}};
    for (long at = 1000; at < (1 << 16) - 2000; at += 50)
        far.push_back({at, 3, {}});
    QTest::newRow("deletions past the cap") << large << 16L << far << 1L;
    // Each deletion at the start of what is kept copies what it takes, and no more is held.
    const QByteArray tags = QByteArray("<b>x</b> and more ").repeated(1000);
    QTest::newRow("deletions back to front") << tags << 64L << replacing(tags, "<b>", "", Order::Backward) << 3000L;
}

// The text a run of edits replaced, from where the first of them begins, is what it was
// before them, up to the cap, after each edit.
void EditorAccessibleTest::replacedTextFollowsEdits()
{
    QFETCH(QByteArray, text);
    QFETCH(long, cap);
    QFETCH(Edits, edits);
    QFETCH(long, mostCopied);

    const QByteArray old = text;
    ReplacedText replaced(cap, text.size());
    long copied = 0;
    bool outside = false;   // a read past the text
    const ReplacedText::Reader read = [&](long from, long to) {
        outside = outside || from < 0 || to < from || to > text.size();
        return outside ? QByteArrayView() : QByteArrayView(text).sliced(from, to - from);
    };
    const ReplacedText::Reader readCounted = [&](long from, long to) {
        copied += to - from;
        return read(from, to);
    };
    long start = text.size();
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const Edit& edit = edits[i];
        start = std::min(start, edit.position);
        if (edit.length > 0) {
            replaced.beforeDelete(edit.position, edit.length, readCounted);
            text.remove(edit.position, edit.length);
        } else {
            replaced.beforeInsert(edit.position, edit.inserted.size());
            text.insert(edit.position, edit.inserted);
        }
        QVERIFY(replaced.heldBytes() <= cap);
        QVERIFY2(!outside, qPrintable("edit " + QString::number(i)));
        if (mostCopied >= 0)
            continue;
        QCOMPARE(replaced.start(), start);
        const QByteArray expected = old.mid(start, cap);
        const QByteArray got = replaced.before(old.size(), read);
        QVERIFY2(got == expected, qPrintable("after edit " + QByteArray::number(qulonglong(i)) + ": " + got + " for " + expected));
        // Only as much as asked for.
        QCOMPARE(replaced.before(2, read), expected.left(2));
    }
    if (mostCopied >= 0) {
        QVERIFY2(copied <= mostCopied, qPrintable(QString::number(copied)));
        QCOMPARE(replaced.before(old.size(), read), old.mid(start, cap));
    }
    QVERIFY(!outside);
}

void EditorAccessibleTest::aBlockIsOneSelectionALine_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QPoint>("anchor");   // column, line
    QTest::addColumn<QPoint>("caret");
    QTest::addColumn<QList<int>>("spans"); // start and end offsets of each selection
    // Lines alike, so that the block's columns are the same on each whatever the font.
    const QStringList three(3, QStringLiteral("abcdefgh"));
    QTest::newRow("drawn down") << three << QPoint(2, 0) << QPoint(5, 2) << QList<int>{2, 5, 11, 14, 20, 23};
    QTest::newRow("drawn up, over a short line")
        << QStringList{"abcdefgh", "ab", "abcdefgh"} << QPoint(5, 2) << QPoint(2, 0) << QList<int>{2, 5, 14, 17};
    QTest::newRow("over letters of two bytes")
        << QStringList(2, QStringLiteral("d\u00EDa a\u00F1o")) << QPoint(1, 0) << QPoint(5, 1) << QList<int>{1, 5, 9, 13};
}

// A block selection (Alt+drag, Alt+Shift+arrows) is told to a screen reader as what it holds, a
// selection a line, never the stream of text from its anchor to its caret.
void EditorAccessibleTest::aBlockIsOneSelectionALine()
{
    QFETCH(QStringList, lines);
    QFETCH(QPoint, anchor);
    QFETCH(QPoint, caret);
    QFETCH(QList<int>, spans);
    using SB = QsciScintillaBase;
    EditorControl editor;
    editor.resize(400, 300);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.setText(lines.join(u'\n') + u'\n');
    const auto at = [&](QPoint p) { return editor.SendScintilla(SB::SCI_FINDCOLUMN, long(p.y()), long(p.x())); };
    editor.SendScintilla(SB::SCI_SETRECTANGULARSELECTIONANCHOR, at(anchor));
    editor.SendScintilla(SB::SCI_SETRECTANGULARSELECTIONCARET, at(caret));
    EditorAccessible accessible(&editor);
    QList<int> told;
    for (int i = 0; i < accessible.selectionCount(); ++i) {
        int start = -1;
        int end = -1;
        accessible.selection(i, &start, &end);
        told << start << end;
    }
    QCOMPARE(told, spans);
}

// What a change left as it was at its start is not told again; of a text cut short, what is told
// stands before what changed, so a change past the shown start is told from it, never dropped.
// The lengths told are the change's own, in characters, however much of its text is told.
void EditorAccessibleTest::aChangeIsToldWithoutWhatStayed_data()
{
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<long>("removedLength");
    QTest::addColumn<long>("insertedLength");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<long>("offset");
    QTest::addColumn<QString>("toldRemoved");
    QTest::addColumn<QString>("toldInserted");
    QTest::addColumn<long>("toldRemovedLength");
    QTest::addColumn<long>("toldInsertedLength");
    const QString shown = QString("abcd").repeated(1024);
    QTest::newRow("whole, a letter changed") << QString("abcX") << QString("abcY") << 4L << 4L << true << 3L << QString("X")
                                             << QString("Y") << 1L << 1L;
    QTest::newRow("whole, an emoji kept whole") << QString("a\U0001F600") << QString("a\U0001F601") << 2L << 2L << true << 1L
                                                 << QString("\U0001F600") << QString("\U0001F601") << 1L << 1L;
    QTest::newRow("cut short, the shown start unchanged")
        << shown << shown << 5000L << 8000L << false << 0L << shown << shown << 5000L << 8000L;
    QTest::newRow("cut short, a start that stayed")
        << "abcX" + shown.left(4092) << "abcY" + shown.left(4092) << 5000L << 8000L << false << 3L << "X" + shown.left(4092)
        << "Y" + shown.left(4092) << 4997L << 7997L;
}

void EditorAccessibleTest::aChangeIsToldWithoutWhatStayed()
{
    QFETCH(QString, removed);
    QFETCH(QString, inserted);
    QFETCH(long, removedLength);
    QFETCH(long, insertedLength);
    QFETCH(bool, whole);
    QFETCH(long, offset);
    QFETCH(QString, toldRemoved);
    QFETCH(QString, toldInserted);
    accessibleevents::TextChange change;
    change.removed = removed;
    change.inserted = inserted;
    change.removedLength = removedLength;
    change.insertedLength = insertedLength;
    change.removedWhole = change.insertedWhole = whole;
    const accessibleevents::TextChange told = accessibleevents::narrowed(change);
    QCOMPARE(told.offset, offset);
    QCOMPARE(told.removed, toldRemoved);
    QCOMPARE(told.inserted, toldInserted);
    QTEST(told.removedLength, "toldRemovedLength");
    QTEST(told.insertedLength, "toldInsertedLength");
}

QTEST_MAIN(EditorAccessibleTest)
#include "tst_editoraccessible.moc"

#include "editor/editoraccessible.h"
#include "editor/editorcontrol.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
enum class Ask { At, Before, After };
}
Q_DECLARE_METATYPE(Ask)

class EditorAccessibleTest : public QObject {
    Q_OBJECT
private slots:
    void textUnitsAroundAnOffset_data();
    void textUnitsAroundAnOffset();
    void heldBytesKeepOffsets_data();
    void heldBytesKeepOffsets();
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

QTEST_MAIN(EditorAccessibleTest)
#include "tst_editoraccessible.moc"

/*
 * Checks the schema and XSL tag tables against known rows, reference texts and a snippet fixture.
 * Both tables share one running index: schema rows take 1 to 150 and XSL rows follow from
 * kXslTreeFirstIndex, while a parent is stored as a zero-based row of its own table. The
 * data-driven test pins selected rows, and a full pass over the schema table compares the text
 * shown for a component with the one found under a generator name built from its group and
 * caption.
 */
#include "xmlref/schemareference.h"
#include "xmlref/schematree.h"

#include "support/testhome.h"

#include <QFile>
#include <QtTest>

using namespace vm::tagpanel;
using namespace vm::xmlref;

namespace {

QString text(const TagTreeEntry& entry)
{
    return toQString(entry.text);
}

// The generator a component node stands for: kind + caption with its first letter raised.
QString expectedGenerator(const QString& group, const QString& caption)
{
    // An unlisted group yields an empty prefix. Complex with the caption all gives
    // ShowXsdComplexTypeAll.
    static const QHash<QString, QString> kinds = {
        {QStringLiteral("Elements"), QStringLiteral("ShowXsdElement")},
        {QStringLiteral("Complex"), QStringLiteral("ShowXsdComplexType")},
        {QStringLiteral("Symple"), QStringLiteral("ShowXsdSimpleType")},
        {QStringLiteral("Groups"), QStringLiteral("ShowXsdGroup")},
    };
    return kinds.value(group) + caption.left(1).toUpper() + caption.mid(1);
}

} // namespace

class SchemaTree : public QObject {
    Q_OBJECT
private slots:
    void namedRows_data();
    void namedRows();
    void everyComponentHasItsGenerator();
    void snippetsAsGiven();
};

void SchemaTree::namedRows_data()
{
    QTest::addColumn<int>("index"); // tree index over both tables
    QTest::addColumn<int>("parentIndex"); // 0 for a root
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("image");
    QTest::addColumn<QString>("key");
    auto add = [](int index, int parent, const char* text, int image, const char* key = "") {
        QTest::addRow("%d", index) << index << parent << QString::fromLatin1(text) << image << QString::fromLatin1(key);
    };
    // Many rows sit at group edges, such as 45 ending Elements and 46 opening Types, so an
    // inserted or dropped row shows up as a shifted caption.
    add(1, 0, "XML", ImageTag, "xmk");
    add(2, 1, "In schema", ImageSpecial);
    add(3, 1, "Elements", ImageGroup);
    add(4, 3, "all", ImageSpecial);
    add(45, 3, "whiteSpace", ImageSpecial);
    add(46, 1, "Types", ImageGroup);
    add(47, 46, "Complex", ImageGroup);
    add(48, 47, "all", ImageSpecial);
    add(81, 47, "wildcard", ImageSpecial);
    add(82, 46, "Symple", ImageGroup);
    add(83, 82, "allNNI", ImageSpecial);
    add(85, 82, "base1619Binary", ImageSpecial);
    add(135, 82, "unsignedShort", ImageSpecial);
    add(136, 1, "Groups", ImageGroup);
    add(137, 136, "allModel", ImageSpecial);
    add(150, 136, "typeDefParticle", ImageSpecial);
    add(151, 0, "XSL", ImageTag, "xsl");
    add(152, 151, "<xsl:apply-imports/>", ImageItem);
    add(157, 151, "<xsl:choose></xsl:choose>", ImageItem);
    add(187, 151, R"(<xsl:with-param name="QName" select="expression"></xsl:with-param>)", ImageItem);
}

void SchemaTree::namedRows()
{
    QFETCH(int, index);
    QFETCH(int, parentIndex);
    QFETCH(QString, text);
    QFETCH(int, image);
    QFETCH(QString, key);

    // Sizes come first because the row lookup below relies on them: 150 + 37 makes 187 the last
    // index.
    QCOMPARE(SchemaTreeTable().size(), std::size_t(150));
    QCOMPARE(XslTreeTable().size(), std::size_t(37));
    const bool xsl = index >= kXslTreeFirstIndex;
    const TagTree table = xsl ? XslTreeTable() : SchemaTreeTable();
    const int first = xsl ? kXslTreeFirstIndex : 1;
    const TagTreeEntry& entry = table[std::size_t(index - first)];
    // The global qualifier is needed because the fetched local string hides the helper of the same
    // name.
    QCOMPARE(::text(entry), text);
    QCOMPARE(entry.image, image);
    QCOMPARE(toQString(entry.key), key);
    // A root stores a negative parent, reported as 0. Otherwise the table's first index is added:
    // row 2 in the schema table becomes index 3, Elements.
    QCOMPARE(entry.parent < 0 ? 0 : entry.parent + first, parentIndex);
}

void SchemaTree::everyComponentHasItsGenerator()
{
    const TagTree table = SchemaTreeTable();
    int components = 0;
    for (std::size_t row = 0; row < table.size(); ++row) {
        const int index = int(row) + 1;
        const std::optional<QString> shown = schemaDefinitionText(index);
        // Headings and the root must yield no text at all, so a stray one fails here.
        if (table[row].image != ImageSpecial) {
            QVERIFY2(!shown, qPrintable(text(table[row])));
            continue;
        }
        QVERIFY2(shown, qPrintable(text(table[row])));
        if (index == 2)
            continue; // "In schema"
        ++components;
        QString caption = text(table[row]);
        if (index == 85)
            caption = QStringLiteral("base64Binary"); // the caption keeps its old spelling
        // The parent is already a row of this table, so no offset applies. The XML root, with its
        // negative parent, was skipped above.
        const QString group = text(table[std::size_t(table[row].parent)]);
        const std::optional<QString> expected = referenceTextByName(expectedGenerator(group, caption).toStdString());
        QVERIFY2(expected, qPrintable(caption));
        QCOMPARE(*shown, *expected);
    }
    // Elements 42, Complex 34, Symple 53 and Groups 14 add up to 143, which proves the loop
    // compared them all.
    QCOMPARE(components, 143);
}

void SchemaTree::snippetsAsGiven()
{
    QFile file(vm::test::fixture(QStringLiteral("xmlref/xsl-snippets.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Skipping empty parts drops the piece after a final line feed.
    const QStringList expected = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList snippets;
    // Row 0 is the XSL heading, so 36 snippets remain, compared in table order.
    for (const TagTreeEntry& entry : XslTreeTable().subspan(1))
        snippets << text(entry);
    QCOMPARE(snippets, expected);
}

QTEST_GUILESS_MAIN(SchemaTree)
#include "tst_schematree.moc"

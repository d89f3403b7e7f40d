/*
 * Checks the schema reference texts as rendered strings: their sizes, layout rules, stored full
 * copies, chosen single lines and the mapping from node index to text. Most tests fetch a text by
 * name through textOf, and everyText also compares it with what the node index yields, which ties
 * the two lookups together. Expected strings from the golden files and the spot rows are written
 * with a tilde for a no-break space and a bare LF, and pass through fromSpecNotation before they
 * are compared. The rules common to all texts sit in brokenInvariant and parsesAsXml.
 */
#include "xmlref/schemareference.h"

#include "support/testhome.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <libxml/parser.h>

using namespace vm::xmlref;

namespace {

// Indentation is made of this character, not of ordinary blanks. The two look alike in a failure
// message, which is why expected strings spell it as a tilde.
constexpr QChar kNbsp(0x00A0);

// Turns five tildes, a tag and LF into five no-break spaces, the tag and CR LF. The input must use
// bare LF, since an existing CR LF would become CR CR LF, and a literal tilde cannot be expressed.
QString fromSpecNotation(QString text)
{
    text.replace(QLatin1Char('~'), kNbsp);
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

// An unknown name gives an empty string rather than an error, so a misspelt name shows up as a
// failed comparison in the caller.
QString textOf(const QString& name)
{
    const std::optional<QString> text = referenceTextByName(name.toStdString());
    return text.value_or(QString());
}

// A text can open with a bare context line or a comment and uses the xs prefix without declaring
// it. The wrapper element supplies the single root and the namespace binding that a parser needs.
bool parsesAsXml(const QString& text)
{
    const QByteArray doc = "<r xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">" + text.toUtf8() + "</r>";
    // Without the recover option the parser returns null for anything not well-formed. NONET keeps
    // it off the network, and the other two flags keep its messages out of the test output.
    xmlDocPtr parsed = xmlReadMemory(doc.constData(), int(doc.size()), "reference.xml", "UTF-8",
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // xmlFreeDoc accepts null, so a failed parse needs no branch of its own.
    xmlFreeDoc(parsed);
    return parsed != nullptr;
}

// Every rendering invariant but the counts; returns the first broken one.
QString brokenInvariant(const QString& text)
{
    // This has to come first: the next step cuts two characters blindly, and without that cut the
    // split would end in an empty string and report an empty line for each text.
    if (!text.endsWith(QLatin1String("\r\n")))
        return QStringLiteral("no final CR LF");
    const QStringList lines = text.left(text.size() - 2).split(QLatin1String("\r\n"));
    // Matches an indented tag but not a comment or a bare context line. Those keep their whole
    // line as the body with indent 0, so a comment with no-break spaces before it fails the
    // character check below.
    static const QRegularExpression kMarkup(QStringLiteral("^(\u00A0*)(<[^!].*)$"));
    static const QRegularExpression kAttr(QStringLiteral("=\"([^\"]*)\""));
    for (const QString& line : lines) {
        if (line.isEmpty())
            return QStringLiteral("empty line");
        // The split has used up each CR LF pair, so a CR or LF still inside a line stood alone.
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')))
            return QStringLiteral("lone CR or LF: ") + line;
        if (line.endsWith(QLatin1Char(' ')))
            return QStringLiteral("trailing blank: ") + line;
        const QRegularExpressionMatch markup = kMarkup.match(line);
        const QString body = markup.hasMatch() ? markup.captured(2) : line;
        const qsizetype indent = markup.hasMatch() ? markup.captured(1).size() : 0;
        // One level is five no-break spaces and nine levels are the most allowed. An indent of 35
        // is level 7 and passes, while 7 or 50 is reported.
        if (indent % 5 != 0 || indent > 45)
            return QStringLiteral("indentation: ") + line;
        // Only the leading indent has been cut off, so a no-break space further along a line is
        // caught here, as is a tab.
        for (QChar c : body) {
            if (c.unicode() < 0x20 || c.unicode() > 0x7E)
                return QStringLiteral("character outside printable ASCII: ") + line;
        }
        if (body.startsWith(QLatin1String("<!--"))) {
            // The middle is what remains without the four opening and three closing characters.
            // For a 17-character comment around "In: schema" that is mid(4, 10), the ten
            // characters of the context. XML forbids a double hyphen there.
            if (indent != 0 || !body.endsWith(QLatin1String("-->")) || body.mid(4, body.size() - 7).contains(QLatin1String("--")))
                return QStringLiteral("comment: ") + line;
            // Comment text is free prose, so the attribute and blank rules below do not apply to
            // it.
            continue;
        }
        // Any ampersand is refused, even one that starts an entity reference, so a value that
        // needs escaping cannot appear in a text.
        for (const QRegularExpressionMatch& m : kAttr.globalMatch(body)) {
            if (m.captured(1).contains(QLatin1Char('<')) || m.captured(1).contains(QLatin1Char('&')))
                return QStringLiteral("attribute value: ") + line;
        }
        // These look at the whole body, attribute values included. The one-line form with a single
        // blank between start and end tag passes, because that blank follows the bracket instead
        // of preceding it.
        if (body.contains(QLatin1String(" />")) || body.contains(QLatin1String(" >")) || body.contains(QLatin1String("  ")))
            return QStringLiteral("blank in a tag: ") + line;
    }
    // An empty result means that no rule was broken. Otherwise the caller's comparison prints the
    // reason, for most rules with the offending line.
    return {};
}

} // namespace

// Qt Test pairs a slot with the one of the same name plus _data, and runs it once for each row
// that one adds.
class ReferenceTexts : public QObject {
    Q_OBJECT
private slots:
    void everyText_data();
    void everyText();
    void goldenTexts_data();
    void goldenTexts();
    void spotLines_data();
    void spotLines();
    void oneLineEmptyForms();
    void schemaElementIsInSchemaWithContext();
    void nodesWithoutText_data();
    void nodesWithoutText();
    void dispatchFollowsNodeIndex();
};

// Each row pins one text by its size, so a change to a rendered text usually means a change here
// as well.
void ReferenceTexts::everyText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("caseNumber");
    QTest::addColumn<int>("lines"); // -1 where no line count is known
    // Counts UTF-16 units, with CR, LF and each no-break space as one. For
    // ShowXsdElementAnyAttribute the three lines have 10, 69 and 13 characters, and three CR LF
    // pairs add 6, which makes 98.
    QTest::addColumn<int>("characters");
    struct Row {
        const char* name;
        int caseNumber;
        int lines;
        int characters;
    };
    // Case numbers rise but skip 2, 45, 46, 81 and 135. The node indexes one above these are among
    // those that nodesWithoutText expects to be empty.
    static const Row rows[] = {
        {"ShowXsdInSchema", 1, 56, 2650},
        {"ShowXsdElementAll", 3, 12, 466},
        {"ShowXsdElementAnnotation", 4, 14, 565},
        {"ShowXsdElementAny", 5, 10, 325},
        {"ShowXsdElementAnyAttribute", 6, 3, 98},
        {"ShowXsdElementAppinfo", 7, 9, 368},
        {"ShowXsdElementAttribute", 8, 5, 174},
        {"ShowXsdElementAttributeGroup", 9, 5, 213},
        {"ShowXsdElementChoice", 10, 5, 192},
        {"ShowXsdElementComplexContent", 11, 14, 620},
        {"ShowXsdElementComplexType", 12, 5, 207},
        {"ShowXsdElementDocumentation", 13, 10, 429},
        {"ShowXsdElementElement", 14, 38, 1927},
        {"ShowXsdElementEnumeration", 15, 3, 107},
        {"ShowXsdElementExtension", 16, 4, 187},
        {"ShowXsdElementField", 17, 16, 911},
        {"ShowXsdElementFractionDigits", 18, 3, 109},
        {"ShowXsdElementGroup", 19, 4, 173},
        {"ShowXsdElementImport", 20, -1, 428},
        {"ShowXsdElementInclude", 21, -1, 374},
        {"ShowXsdElementKey", 22, 3, 86},
        {"ShowXsdElementKeyref", 23, -1, 360},
        {"ShowXsdElementLength", 24, 3, 93},
        {"ShowXsdElementList", 25, -1, 530},
        {"ShowXsdElementMaxExclusive", 26, 3, 102},
        {"ShowXsdElementMaxInclusive", 27, 3, 102},
        {"ShowXsdElementMaxLength", 28, 3, 99},
        {"ShowXsdElementMinExclusive", 29, 3, 102},
        {"ShowXsdElementMinInclusive", 30, 3, 102},
        {"ShowXsdElementMinLength", 31, 3, 99},
        {"ShowXsdElementNotation", 32, -1, 517},
        {"ShowXsdElementPattern", 33, 3, 99},
        {"ShowXsdElementRedefine", 34, -1, 658},
        {"ShowXsdElementRestriction", 35, -1, 638},
        {"ShowXsdElementSchema", 36, 57, 2669},
        {"ShowXsdElementSelector", 37, -1, 835},
        {"ShowXsdElementSequence", 38, 5, 198},
        {"ShowXsdElementSimpleContent", 39, -1, 540},
        {"ShowXsdElementSimpleType", 40, 4, 217},
        {"ShowXsdElementTotalDigits", 41, -1, 530},
        {"ShowXsdElementUnion", 42, -1, 724},
        {"ShowXsdElementUnique", 43, 3, 92},
        {"ShowXsdElementWhiteSpace", 44, -1, 947},
        {"ShowXsdComplexTypeAll", 47, 23, 1040},
        {"ShowXsdComplexTypeAnnotated", 48, 11, 472},
        {"ShowXsdComplexTypeAnyType", 49, 7, 373},
        {"ShowXsdComplexTypeAttribute", 50, 23, 1140},
        {"ShowXsdComplexTypeAttributeGroup", 51, 8, 315},
        {"ShowXsdComplexTypeAttributeGroupRef", 52, 11, 476},
        {"ShowXsdComplexTypeComplexRestrictionType", 53, 11, 471},
        {"ShowXsdComplexTypeComplexType", 54, 12, 686},
        {"ShowXsdComplexTypeElement", 55, 25, 1653},
        {"ShowXsdComplexTypeExplicitGroup", 56, 13, 623},
        {"ShowXsdComplexTypeExtensionType", 57, 11, 458},
        {"ShowXsdComplexTypeFacet", 58, 8, 344},
        {"ShowXsdComplexTypeGroup", 59, 10, 478},
        {"ShowXsdComplexTypeGroupRef", 60, 11, 462},
        {"ShowXsdComplexTypeKeybase", 61, 11, 468},
        {"ShowXsdComplexTypeLocalComplexType", 62, 14, 646},
        {"ShowXsdComplexTypeLocalElement", 63, 17, 878},
        {"ShowXsdComplexTypeLocalSimpleType", 64, 12, 532},
        {"ShowXsdComplexTypeNamedAttributeGroup", 65, 12, 531},
        {"ShowXsdComplexTypeNamedGroup", 66, 25, 1296},
        {"ShowXsdComplexTypeNoFixedFacet", 67, 10, 389},
        {"ShowXsdComplexTypeNumFacet", 68, 10, 412},
        {"ShowXsdComplexTypeOpenAttrs", 69, 8, 401},
        {"ShowXsdComplexTypeRealGroup", 70, 14, 586},
        {"ShowXsdComplexTypeRestrictionType", 71, 14, 616},
        {"ShowXsdComplexTypeSimpleExplicitGroup", 72, 12, 567},
        {"ShowXsdComplexTypeSimpleExtensionType", 73, 10, 394},
        {"ShowXsdComplexTypeSimpleRestrictionType", 74, 11, 477},
        {"ShowXsdComplexTypeSimpleType", 75, 9, 416},
        {"ShowXsdComplexTypeTopLevelAttribute", 76, 14, 686},
        {"ShowXsdComplexTypeTopLevelComplexType", 77, 11, 475},
        {"ShowXsdComplexTypeTopLevelElement", 78, 19, 1009},
        {"ShowXsdComplexTypeTopLevelSimpleType", 79, 11, 488},
        {"ShowXsdComplexTypeWildcard", 80, 16, 782},
        {"ShowXsdSimpleTypeAllNNI", 82, 10, 339},
        {"ShowXsdSimpleTypeAnyURI", 83, 5, 213},
        {"ShowXsdSimpleTypeBase64Binary", 84, 5, 231},
        {"ShowXsdSimpleTypeBlockSet", 85, 20, 780},
        {"ShowXsdSimpleTypeBoolean", 86, 5, 216},
        {"ShowXsdSimpleTypeByte", 87, 6, 251},
        {"ShowXsdSimpleTypeDate", 88, 5, 207},
        {"ShowXsdSimpleTypeDateTime", 89, 5, 219},
        {"ShowXsdSimpleTypeDecimal", 90, 5, 216},
        {"ShowXsdSimpleTypeDerivationControl", 91, 9, 356},
        {"ShowXsdSimpleTypeDerivationSet", 92, 12, 402},
        {"ShowXsdSimpleTypeDouble", 93, 5, 213},
        {"ShowXsdSimpleTypeDuration", 94, 5, 219},
        {"ShowXsdSimpleTypeENTITIES", 95, 8, 276},
        {"ShowXsdSimpleTypeENTITY", 96, 3, 102},
        {"ShowXsdSimpleTypeFloat", 97, 5, 210},
        {"ShowXsdSimpleTypeFormChoice", 98, 6, 214},
        {"ShowXsdSimpleTypeGDay", 99, 5, 207},
        {"ShowXsdSimpleTypeGMonth", 100, 5, 213},
        {"ShowXsdSimpleTypeGMonthDay", 101, 5, 222},
        {"ShowXsdSimpleTypeGYear", 102, 5, 210},
        {"ShowXsdSimpleTypeGYearMonth", 103, 5, 225},
        {"ShowXsdSimpleTypeHexBinary", 104, 5, 222},
        {"ShowXsdSimpleTypeID", 105, 3, 94},
        {"ShowXsdSimpleTypeIDREF", 106, 3, 100},
        {"ShowXsdSimpleTypeIDREFS", 107, 8, 269},
        {"ShowXsdSimpleTypeInt", 108, 6, 260},
        {"ShowXsdSimpleTypeInteger", 109, 5, 211},
        {"ShowXsdSimpleTypeLanguage", 110, 5, 261},
        {"ShowXsdSimpleTypeLong", 111, 6, 285},
        {"ShowXsdSimpleTypeName", 112, 5, 190},
        {"ShowXsdSimpleTypeNamespaceList", 113, 24, 997},
        {"ShowXsdSimpleTypeNCName", 114, 5, 207},
        {"ShowXsdSimpleTypeNegativeInteger", 115, 5, 230},
        {"ShowXsdSimpleTypeNMTOKEN", 116, 5, 197},
        {"ShowXsdSimpleTypeNMTOKENS", 117, 8, 277},
        {"ShowXsdSimpleTypeNonNegativeInteger", 118, 5, 227},
        {"ShowXsdSimpleTypeNonPositiveInteger", 119, 5, 227},
        {"ShowXsdSimpleTypeNormalizedString", 120, 5, 222},
        {"ShowXsdSimpleTypeNOTATION", 121, 6, 418},
        {"ShowXsdSimpleTypePositiveInteger", 122, 5, 229},
        {"ShowXsdSimpleTypePublic", 123, 3, 89},
        {"ShowXsdSimpleTypeQName", 124, 5, 210},
        {"ShowXsdSimpleTypeReducedDerivationControl", 125, 7, 281},
        {"ShowXsdSimpleTypeShort", 126, 6, 257},
        {"ShowXsdSimpleTypeSimpleDerivationSet", 127, 17, 707},
        {"ShowXsdSimpleTypeString", 128, 5, 198},
        {"ShowXsdSimpleTypeTime", 129, 5, 207},
        {"ShowXsdSimpleTypeToken", 130, 5, 200},
        {"ShowXsdSimpleTypeUnsignedByte", 131, 5, 217},
        {"ShowXsdSimpleTypeUnsignedInt", 132, 5, 220},
        {"ShowXsdSimpleTypeUnsignedLong", 133, 5, 239},
        {"ShowXsdSimpleTypeUnsignedShort", 134, 5, 220},
        {"ShowXsdGroupAllModel", 136, 37, 2173},
        {"ShowXsdGroupAttrDecls", 137, 9, 374},
        {"ShowXsdGroupComplexTypeModel", 138, 10, 348},
        {"ShowXsdGroupDefRef", 139, 5, 236},
        {"ShowXsdGroupFacets", 140, 17, 775},
        {"ShowXsdGroupIdentityConstraint", 141, 8, 301},
        {"ShowXsdGroupNestedParticle", 142, 9, 326},
        {"ShowXsdGroupOccurs", 143, 5, 261},
        {"ShowXsdGroupParticle", 144, 10, 358},
        {"ShowXsdGroupRedefinable", 145, 9, 348},
        {"ShowXsdGroupSchemaTop", 146, 9, 406},
        {"ShowXsdGroupSimpleDerivation", 147, 7, 211},
        {"ShowXsdGroupSimpleRestrictionModel", 148, 6, 254},
        {"ShowXsdGroupTypeDefParticle", 149, 9, 296},
    };
    // Catches a text added to or dropped from the program's table without a row here. A mismatch
    // returns before any row is added.
    QCOMPARE(std::size(rows), referenceTexts().size());
    for (const Row& row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << row.caseNumber << row.lines << row.characters;
}

void ReferenceTexts::everyText()
{
    QFETCH(QString, name);
    QFETCH(int, caseNumber);
    QFETCH(int, lines);
    QFETCH(int, characters);

    const QString text = textOf(name);
    // The node index is one above the case number: ShowXsdInSchema has case 1 and is reached by
    // node 2. The expected side is a filled optional, so a node that yields nothing fails even if
    // the name lookup gave an empty string.
    QCOMPARE(schemaDefinitionText(caseNumber + 1), std::optional<QString>(text));
    QCOMPARE(text.size(), characters);
    // The character count above still guards the rows that have no line count.
    if (lines >= 0)
        QCOMPARE(text.count(QLatin1String("\r\n")), lines);
    QCOMPARE(brokenInvariant(text), QString());
    // Layout rules do not show whether tags are nested and closed, so the parser decides that. The
    // text is printed on failure because the parser itself is kept silent.
    QVERIFY2(parsesAsXml(text), qPrintable(text));
}

void ReferenceTexts::goldenTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // Each file holds one complete text and is named after it, so adding a golden text takes a new
    // file and a new count below, but no new code.
    const QDir dir(vm::test::fixture(QStringLiteral("xmlref/golden")));
    const QStringList files = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    // A missing or empty folder gives an empty list, which would leave the test with no rows. The
    // fixed count turns that into a failure.
    QCOMPARE(files.size(), 29);
    for (const QString& file : files) {
        QFile in(dir.filePath(file));
        // Opened without text translation, so the bytes arrive as stored. The files must therefore
        // keep bare LF line ends for the conversion below to be right.
        QVERIFY(in.open(QIODevice::ReadOnly));
        // Drops the four characters of ".txt", which leaves the name that textOf looks up.
        const QString name = file.chopped(4);
        QTest::newRow(qPrintable(name)) << name << fromSpecNotation(QString::fromUtf8(in.readAll()));
    }
}

void ReferenceTexts::goldenTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(textOf(name), expected);
}

void ReferenceTexts::spotLines_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("line"); // 1-based
    QTest::addColumn<QString>("expected");
    // Expected lines are plain ASCII with tildes for the indent, so Latin-1 decoding loses
    // nothing.
    auto add = [](const char* tag, const char* name, int line, const char* expected) {
        QTest::newRow(tag) << QString::fromLatin1(name) << line << fromSpecNotation(QString::fromLatin1(expected));
    };
    add("anyAttribute 1", "ShowXsdElementAnyAttribute", 1, "In: schema");
    add("anyAttribute 2", "ShowXsdElementAnyAttribute", 2,
        R"(<xs:element name="anyAttribute" type="xs:wildcard" id="anyAttribute">)");
    add("anyAttribute 3", "ShowXsdElementAnyAttribute", 3, "</xs:element>");
    // Raw strings keep the backslashes of the pattern as they are. The value also holds
    // quantifiers, bars and colons that must come through the rendering unchanged.
    add("field pattern", "ShowXsdElementField", 9,
        R"(~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~<xs:pattern value="(\.//)?((((child::)?((\i\c*:)?(\i\c*|\*)))|\.)/)*((((child::)?((\i\c*:)?(\i\c*|\*)))|\.)|((attribute::|@)((\i\c*:)?(\i\c*|\*))))(\|(\.//)?((((child::)?((\i\c*:)?(\i\c*|\*)))|\.)/)*((((child::)?((\i\c*:)?(\i\c*|\*)))|\.)|((attribute::|@)((\i\c*:)?(\i\c*|\*)))))*"> </xs:pattern>)");
    add("selector pattern", "ShowXsdElementSelector", 9,
        R"(~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~<xs:pattern value="(\.//)?(((child::)?((\i\c*:)?(\i\c*|\*)))|\.)(/(((child::)?((\i\c*:)?(\i\c*|\*)))|\.))*(\|(\.//)?(((child::)?((\i\c*:)?(\i\c*|\*)))|\.)(/(((child::)?((\i\c*:)?(\i\c*|\*)))|\.))*)*"> </xs:pattern>)");
    add("appinfo wildcard", "ShowXsdElementAppinfo", 5,
        R"(~~~~~~~~~~~~~~~<xs:any processContents="lax" maxOccurs="1" namespace="##any" minOccurs="1"/>)");
    add("documentation wildcard", "ShowXsdElementDocumentation", 5,
        R"(~~~~~~~~~~~~~~~<xs:any processContents="lax" maxOccurs="1" namespace="##any" minOccurs="1"/>)");
    // The attributes stand in another order than in the two wildcard rows above. Order belongs to
    // each text and is not normalised, so the comparison has to be exact.
    add("anyType element wildcard", "ShowXsdComplexTypeAnyType", 4,
        R"(~~~~~~~~~~<xs:any minOccurs="0" maxOccurs="unbounded" processContents="strict" namespace="##any"/>)");
    add("anyType attribute wildcard", "ShowXsdComplexTypeAnyType", 6,
        R"(~~~~~<xs:anyAttribute processContents="strict" namespace="##any"/>)");
    add("openAttrs wildcard", "ShowXsdComplexTypeOpenAttrs", 5,
        R"(~~~~~~~~~~~~~~~<xs:anyAttribute namespace="##other" processContents="lax"/>)");
    add("group start tag", "ShowXsdComplexTypeGroup", 2,
        R"(<xs:complexType name="group" abstract="true" mixed="false">)");
    // Five tildes are one level of indentation.
    add("ENTITY middle line", "ShowXsdSimpleTypeENTITY", 2, R"(~~~~~<xs:restriction base="xs:NCName"/>)");
    add("ID middle line", "ShowXsdSimpleTypeID", 2, R"(~~~~~<xs:restriction base="xs:NCName"/>)");
    add("allModel enumeration", "ShowXsdGroupAllModel", 19,
        R"(~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~<xs:enumeration value="0"/>)");
    // The context line comes in two forms, bare text as here and inside a comment as in the next
    // row. Both are legal first lines under the layout rules.
    add("plain context", "ShowXsdElementAll", 1, "In: complexType namedGroup");
    add("first comment context", "ShowXsdElementAttributeGroup", 1, "<!--In: group attrDecls-->");
    add("element third context", "ShowXsdElementElement", 6, "<!--In: group allModel-->");
    add("documentation comment", "ShowXsdSimpleTypeAllNNI", 1, "<!--for maxOccurs-->");
    // This text has no context line at all, unlike ShowXsdElementSchema, which puts one before the
    // same content.
    add("schema text starts with its tag", "ShowXsdInSchema", 1, R"(<xs:element name="schema" id="schema">)");
    // Also shows the one-line empty form, with a single blank between start and end tag.
    add("local simpleType name", "ShowXsdComplexTypeLocalSimpleType", 8,
        R"(~~~~~~~~~~~~~~~<xs:attribute name="name" use="prohibited"> </xs:attribute>)");
    add("namedGroup all at level 7", "ShowXsdComplexTypeNamedGroup", 10,
        R"(~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~<xs:group ref="xs:allModel"/>)");
    add("language pattern", "ShowXsdSimpleTypeLanguage", 3,
        R"(~~~~~~~~~~<xs:pattern value="([a-zA-Z]{2}|[iI]-[a-zA-Z]+|[xX]-[a-zA-Z]{1,8})(-[a-zA-Z]{1,8})*" id="language.pattern"> </xs:pattern>)");
    add("long lower bound", "ShowXsdSimpleTypeLong", 3,
        R"(~~~~~~~~~~<xs:minInclusive value="-9223372036854775808" id="long.minInclusive"/>)");
}

void ReferenceTexts::spotLines()
{
    QFETCH(QString, name);
    QFETCH(int, line);
    QFETCH(QString, expected);
    // The final CR LF leaves an empty string at the end, so a text of three lines splits into four
    // entries.
    const QStringList lines = textOf(name).split(QLatin1String("\r\n"));
    // Guards the access below, which must not be given an index past the end. Line numbers start
    // at 1, hence the subtraction there.
    QVERIFY(line <= lines.size());
    QCOMPARE(lines.at(line - 1), expected);
}

void ReferenceTexts::oneLineEmptyForms()
{
    // The one-line empty form stands where the standard had only an annotation, and nowhere else.
    const QStringList expected = {
        QStringLiteral("ShowXsdElementComplexContent"),      QStringLiteral("ShowXsdElementField"),
        QStringLiteral("ShowXsdElementGroup"),               QStringLiteral("ShowXsdElementSelector"),
        QStringLiteral("ShowXsdElementSimpleType"),          QStringLiteral("ShowXsdComplexTypeComplexType"),
        QStringLiteral("ShowXsdComplexTypeComplexType"),     QStringLiteral("ShowXsdComplexTypeLocalSimpleType"),
        QStringLiteral("ShowXsdComplexTypeSimpleType"),      QStringLiteral("ShowXsdComplexTypeTopLevelSimpleType"),
        QStringLiteral("ShowXsdSimpleTypeLanguage"),         QStringLiteral("ShowXsdSimpleTypeName"),
        QStringLiteral("ShowXsdSimpleTypeNCName"),           QStringLiteral("ShowXsdSimpleTypeNMTOKEN"),
    };
    // Filled in table order with one entry for each occurrence, so the comparison checks order and
    // number too. ShowXsdComplexTypeComplexType is expected twice because its text holds the form
    // twice.
    QStringList found;
    for (const ReferenceTextEntry& entry : referenceTexts()) {
        // Renders straight from the table rows, so this test does not depend on the lookup by name
        // or by node.
        const QString text = vm::xmlref::renderReferenceText(entry.rows);
        // Built from pointer and length, so the name need not end in a zero character.
        const QString name = QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size()));
        // A start and an end tag on separate lines have CR LF between them, so this string with
        // its single blank finds only pairs that share a line. A count of 2 adds the name twice.
        for (qsizetype i = text.count(QLatin1String("> </")); i > 0; --i)
            found << name;
    }
    QCOMPARE(found, expected);
}

// The two texts differ only by the leading comment line of 17 characters and its CR LF. That
// agrees with the size table: 2650 + 19 = 2669 characters and 56 + 1 = 57 lines.
void ReferenceTexts::schemaElementIsInSchemaWithContext()
{
    QCOMPARE(textOf(QStringLiteral("ShowXsdElementSchema")),
             QStringLiteral("<!--In: schema-->\r\n") + textOf(QStringLiteral("ShowXsdInSchema")));
}

void ReferenceTexts::nodesWithoutText_data()
{
    QTest::addColumn<int>("nodeIndex");
    // Covers negative and low indexes, the gaps in the numbering and the range past the end. The
    // last text has case 149 and so node 150, which makes 151 the first index beyond it. Nodes 3,
    // 46, 47, 82 and 136 are the gaps.
    for (int index : {-1, 0, 1, 3, 46, 47, 82, 136, 151, 152, 187, 1000})
        QTest::addRow("%d", index) << index;
}

void ReferenceTexts::nodesWithoutText()
{
    QFETCH(int, nodeIndex);
    // The result must be absent, not an empty string, so a caller can tell a node without text
    // from one with text.
    QCOMPARE(schemaDefinitionText(nodeIndex), std::nullopt);
}

void ReferenceTexts::dispatchFollowsNodeIndex()
{
    // Captions that both lists share pick their text by index, never by caption.
    QCOMPARE(schemaDefinitionText(4), referenceTextByName("ShowXsdElementAll"));
    // Case 47 is node 48, while the element of the same caption has case 3 and is node 4. A lookup
    // by caption would give both nodes the same text.
    QCOMPARE(schemaDefinitionText(48), referenceTextByName("ShowXsdComplexTypeAll"));
    QCOMPARE(schemaDefinitionText(85), referenceTextByName("ShowXsdSimpleTypeBase64Binary"));
    QCOMPARE(schemaDefinitionText(2), referenceTextByName("ShowXsdInSchema"));
}

// Only strings are handled here, so a core application without a GUI is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(ReferenceTexts)
#include "tst_referencetexts.moc"

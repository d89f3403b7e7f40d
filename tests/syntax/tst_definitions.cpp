/*
 * Pins the word lists and scalar settings of eleven language definitions, so that an accidental
 * change to a long text shows up as a failing row. Each _data function fills a table and Qt Test
 * calls the function of the same name once per row, fetching the columns by name. The lists are
 * texts with one entry per line, checked by entry count, length, end entries, empty entries and a
 * few chosen positions. A last test covers the markup list that several definitions contain.
 */
#include "syntax/languagedefinitions.h"
#include "syntax/wordlists.h"

#include <QTest>

// The metatype declaration lets a whole definition be a column value in settings_data and be
// fetched again in settings.
Q_DECLARE_METATYPE(EditorLanguageDefinition)

class TestDefinitions : public QObject {
    Q_OBJECT
private slots:
    void wordLists_data();
    void wordLists();
    void settings_data();
    void settings();
    void markupListsAreShared();
};

namespace {

// "n:entry" pairs, 1-based positions after splitting at line feeds.
using Spots = QStringList;

// Adds one row to the wordLists table. The values are streamed in the order in which
// wordLists_data adds its columns, so a change to either order must be made in both. Lists without
// empty entries or chosen positions can leave out the last two arguments.
void addList(const char* row, const QString& text, int pieces, int length, bool finalLineFeed,
             const QString& first, const QString& last, const QList<int>& empties = {},
             const Spots& spots = {})
{
    QTest::newRow(row) << text << pieces << length << finalLineFeed << first << last << empties << spots;
}

} // namespace

void TestDefinitions::wordLists_data()
{
    // Columns have to exist before the first row is added, and their types must match both the
    // values streamed by addList and the types in the QFETCH lines of wordLists.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pieces"); // split at line feeds, a final empty piece included
    QTest::addColumn<int>("length"); // -1: not fixed
    QTest::addColumn<bool>("finalLineFeed");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last"); // last entry before the final line feed
    QTest::addColumn<QList<int>>("empties"); // positions of empty entries inside the list
    QTest::addColumn<Spots>("spots");

    // The 423 pieces include the empty one after the final line feed, so the list has 422 entries.
    // Entry 237 is itself empty and lies inside the list. Blanks at the end of an expected entry,
    // as in "onAbort ", belong to the list text and are compared too.
    addList("markup", MarkupNameList(), 423, 3827, true, "!DOCTYPE", "jsp:fallback", {237},
            {"152:onAbort ", "164:onSubmit ", "18:code", "115:code", "236:tracingsrc", "238:asp:adrotator",
             "376:CARD", "377:WML"});
    // The word "die" is expected at both 69 and 1465: repeated entries are part of the list, and
    // removing one would shift the positions after it.
    addList("php keywords", phpFunctionNameList(), 1483, 20206, true, "call_user_method", "zip_read", {},
            {"69:die", "675:cv_reverse", "676:cv_void", "1465:die", "1473:zip_close ", "1480:zip_entry_read ",
             "1481:zip_open "});
    addList("cfml functions", cfmlFunctionNameList(), 260, 3064, true, "Abs", "YesNoFormat", {},
            {"71:DE ", "191:ParseDateTime ", "192:Pi ", "203:REFind ", "204:REFindNoCase"});
    addList("cfml tag names", cfmlTagNameList(), 235, 1520, true, "!DOCTYPE", "yuml", {},
            {"18:CODE", "115:CODE", "152:onAbort ", "164:onSubmit ", "195:aacute"});

    const auto perl = perlDefinition();
    addList("perl keywords", perl.KeywordList, 288, -1, true, "abs", "$", {}, {"2:if", "40:die "});
    // Four pieces and 7 characters leave 3 line feeds and 4 single-character operators. This text
    // has no final line feed, so its last piece is a real entry.
    addList("perl operators", perl.OperatorList, 4, 7, false, "=", "/");

    const auto js = javaScriptDefinition();
    // Some spots pin a repeated word, such as "for" at 54 and 212, others an entry made of several
    // characters or differing from its neighbour by little.
    addList("javascript keywords", js.KeywordList, 225, -1, true, "@cc_on", "writeln", {},
            {"54:for", "212:for", "209:while", "214:while", "10:Array"});
    addList("javascript operators", js.OperatorList, 43, -1, true, "!", "^=", {}, {"20:<", "21:<", "22:<<="});
    addList("javascript tag attributes", js.TagAttributeWords, 5, -1, true, "<%", "//-->");

    const auto css = cssDefinition();
    addList("css tag elements", css.TagElementWords, 204, -1, true, "ascent", "var", {}, {"133:table", "196:table"});
    addList("css keywords", css.KeywordList, 267, -1, true, "Times", "scrollbar", {},
            {"2:Times New Roman", "3:Courier New"});
    addList("css operators", css.OperatorList, 11, -1, true, "'", ")");
    // The whole text is "<", line feed, ">", line feed: 4 characters, which split into two entries
    // and a closing empty piece.
    addList("css tag attributes", css.TagAttributeWords, 3, 4, true, "<", ">");

    const auto delphi = delphiDefinition();
    addList("delphi operators", delphi.OperatorList, 23, -1, true, "@", ";");
    addList("delphi tag attributes", delphi.TagAttributeWords, 102, -1, true, "array", "writeonly");
    addList("delphi tag entities", delphi.TagEntityWords, 455, -1, true, "EAbort", "TRDSConnection");
    // "Allocmem" and "AllocMem" are separate neighbouring entries although the definition is not
    // case-sensitive, so the list must not be folded to one spelling.
    addList("delphi keywords", delphi.KeywordList, 586, -1, true, "Abort", "Win32Check", {},
            {"3:Action support", "8:Allocmem", "9:AllocMem"});

    const auto python = pythonDefinition();
    addList("python operators", python.OperatorList, 29, -1, true, "and", "while");
    addList("python keywords", python.KeywordList, 61, -1, true, "__init__", "__name__");
    addList("python tag attributes", python.TagAttributeWords, 27, -1, true, "Exception", "ZeroDivisionError");
    addList("python tag elements", python.TagElementWords, 28, -1, true, "NoneType ", "FrameType ");
    addList("python tag entities", python.TagEntityWords, 25, -1, true, ",", "!", {}, {"16:<", "21:<", "23:\\"});

    const auto latex = latexDefinition();
    addList("latex operators", latex.OperatorList, 72, -1, true, "Card", "varprojlim");
    addList("latex keywords", latex.KeywordList, 270, -1, true, "a4paper", "xxalignat");
    addList("latex tag attributes", latex.TagAttributeWords, 742, -1, true, "article", "DeclareFontEncoding", {},
            {"39:multido", "98:multido", "114:roman", "282:roman", "295:thispagestyle", "693:thispagestyle"});
    addList("latex tag elements", latex.TagElementWords, 560, -1, true, "break", "uproot", {},
            {"294:cdot", "438:cdot", "399:vert", "557:vert"});
    addList("latex tag entities", latex.TagEntityWords, 31, -1, true, "_", "'", {}, {"19:\"", "27:\\"});

    const auto php = phpDefinition();
    addList("php operators", php.OperatorList, 22, -1, true, "<", "`", {}, {"12:and", "14:xor"});
    addList("php tag entities", php.TagEntityWords, 130, -1, true, "absolute", "$REMOTE_USER", {},
            {"75:TRUE", "76:true"});
    addList("php tag attributes", php.TagAttributeWords, 13, -1, true, "<?php", "?", {}, {"10:<%@"});

    const auto asp = aspDefinition();
    addList("asp keywords", asp.KeywordList, 159, 1446, true, "cookies", "textstream", {},
            {"29:key", "96:key", "104:number", "106:number"});
    addList("asp tag entities", asp.TagEntityWords, 193, 1679, true, "@", "session_onstart", {},
            {"70:FormatNumber", "71:FormatPercent"});
    addList("asp tag attributes", asp.TagAttributeWords, 10, 23, true, "<%", "?");
    // With 23 line feeds among the 46 characters, 23 remain for 23 entries that are not empty, so
    // each operator is one character long.
    addList("asp operators", asp.OperatorList, 24, 46, true, ",", "!");

    const auto jsp = jspDefinition();
    addList("jsp keywords", jsp.KeywordList, 103, -1, true, "Character", "VariableInfo");
    addList("jsp tag entities", jsp.TagEntityWords, 51, -1, true, "abstract", "while", {}, {"16:final", "35:final"});
    addList("jsp operators", jsp.OperatorList, 26, -1, true, "!", ".", {}, {"5:[=", "10:*-", "17:!"});
    // Position 3 is an empty entry between two line feeds. It counts towards the 11 pieces and
    // must be listed here, or the comparison of empty positions fails.
    addList("jsp tag attributes", jsp.TagAttributeWords, 11, -1, true, "<%", "?", {3});

    const auto wml = wmlDefinition();
    addList("wml keywords", wml.KeywordList, 80, -1, true, "Abs", "YesNoFormat");
    addList("wml operators", wml.OperatorList, 12, -1, true, "'", "\"", {}, {"4:<>"});
    addList("wml tag attributes", wml.TagAttributeWords, 14, 36, true, "<%", "?", {10});

    const auto cfml = cfmlDefinition();
    addList("cfml tag entities", cfml.TagEntityWords, 356, 3481, true, "CFABORT", "WRITEOUTPUT", {},
            {"36:CFIF ", "76:CFSWITCH ", "83:CFTRY ", "85:CFWDDX", "86:ACTION"});
    // The bracket is expected at both 5 and 9, so the 10 entries hold fewer than 10 different
    // operators.
    addList("cfml operators", cfml.OperatorList, 11, 20, true, "<", ")", {}, {"5:(", "9:("});
    addList("cfml tag attributes", cfml.TagAttributeWords, 14, 36, true, "<", "?", {10});
}

// Splits the text as the expected positions assume and compares it piece by piece. The order
// matters: a failed QCOMPARE leaves the function, so the piece count is settled before the code
// uses it as an index.
void TestDefinitions::wordLists()
{
    QFETCH(QString, text);
    QFETCH(int, pieces);
    QFETCH(int, length);
    QFETCH(bool, finalLineFeed);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QList<int>, empties);
    QFETCH(Spots, spots);

    const QStringList split = text.split(QLatin1Char('\n'));
    QCOMPARE(split.size(), pieces);
    // Rows with -1 skip the length check and rely on the piece count and the chosen entries.
    if (length >= 0)
        QCOMPARE(text.size(), length);
    QCOMPARE(text.endsWith(QLatin1Char('\n')), finalLineFeed);
    QCOMPARE(split.first(), first);
    // With a final line feed the last piece is empty, so the last entry is one further back: 3
    // pieces from the two CSS tag attributes give index 1, which is ">".
    QCOMPARE(split.at(finalLineFeed ? pieces - 2 : pieces - 1), last);

    QList<int> foundEmpties;
    // The piece after the final line feed is left out, since it is no entry. Found positions are
    // 1-based like the expected ones, and they come out in ascending order, which the expected
    // lists must follow.
    for (int i = 0; i < split.size() - (finalLineFeed ? 1 : 0); ++i) {
        if (split.at(i).isEmpty())
            foundEmpties << i + 1;
    }
    QCOMPARE(foundEmpties, empties);

    for (const QString& spot : spots) {
        // Only the first colon separates position from entry, so the entry may hold colons:
        // "238:asp:adrotator" means that index 237 holds "asp:adrotator".
        const qsizetype colon = spot.indexOf(QLatin1Char(':'));
        const int position = spot.left(colon).toInt();
        QCOMPARE(split.at(position - 1), spot.mid(colon + 1));
    }
}

void TestDefinitions::settings_data()
{
    QTest::addColumn<EditorLanguageDefinition>("definition");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QString>("lineComments");
    QTest::addColumn<QString>("blockStart");
    QTest::addColumn<QString>("blockEnd");
    QTest::addColumn<QString>("strings");
    QTest::addColumn<QString>("escape");
    QTest::addColumn<QString>("terminator");
    QTest::addColumn<QString>("scopeOpen");
    QTest::addColumn<QString>("scopeClose");
    QTest::addColumn<QStringList>("unset");

    // The comparison in settings tells this null text from "", so a row must choose between them
    // deliberately: PHP expects an empty terminator, JSP expects none set.
    const QString none; // null: left unset
    const QString dq = QStringLiteral("\"\n'\n");
    // Perl's string delimiters have no final line feed, unlike the shared text above, so they are
    // written out. Its comment token includes the blank after the hash sign.
    QTest::newRow("Perl") << perlDefinition() << true << "# " << none << none << "\"\n'" << "\\" << ";" << "{"
                          << "}" << QStringList{"TagElementWords", "TagAttributeWords", "TagEntityWords"};
    QTest::newRow("PHP") << phpDefinition() << false << "//" << "/*" << "*/" << dq << "\\" << "" << none << none
                         << QStringList{};
    QTest::newRow("JavaScript") << javaScriptDefinition() << true << "//" << "/*" << "*/" << dq << "\\" << ";" << none
                                << none << QStringList{"TagElementWords", "TagEntityWords"};
    QTest::newRow("JSP") << jspDefinition() << true << "//" << "/*" << "*/" << dq << "\\" << none << none << none
                         << QStringList{};
    QTest::newRow("CSS") << cssDefinition() << true << "//" << "/*" << "*/" << dq << "\\" << ";" << none << none
                         << QStringList{"TagEntityWords"};
    // The line comment setting can hold several tokens, one per line; here an apostrophe and
    // "rem".
    QTest::newRow("ASP") << aspDefinition() << false << "'\nrem\n" << none << none << "\"\n" << none << none << none
                         << none << QStringList{};
    QTest::newRow("Python") << pythonDefinition() << false << "#" << none << none << dq << "\\" << none << none
                            << none << QStringList{};
    QTest::newRow("Delphi") << delphiDefinition() << false << "//" << "{" << "}" << "'" << none << "" << none << none
                            << QStringList{"TagElementWords"};
    QTest::newRow("LaTex") << latexDefinition() << false << "%" << none << none << "\"\n" << none << none << none
                           << none << QStringList{};
    QTest::newRow("CFML") << cfmlDefinition() << true << none << "<!---" << "--->" << dq << none << none << none
                          << none << QStringList{};
    QTest::newRow("WML") << wmlDefinition() << true << none << "<!---" << "--->" << dq << "\\" << none << none << none
                         << QStringList{"TagEntityWords"};
}

void TestDefinitions::settings()
{
    QFETCH(EditorLanguageDefinition, definition);
    QFETCH(bool, caseSensitive);
    QFETCH(QString, lineComments);
    QFETCH(QString, blockStart);
    QFETCH(QString, blockEnd);
    QFETCH(QString, strings);
    QFETCH(QString, escape);
    QFETCH(QString, terminator);
    QFETCH(QString, scopeOpen);
    QFETCH(QString, scopeClose);
    QFETCH(QStringList, unset);

    // A null text means the property is left unset; "" means it is set to the empty text.
    auto same = [](const QString& got, const QString& expected) {
        // Comparing with == alone is not enough, because QString treats a null and an empty text
        // as equal. The second condition separates them.
        return got == expected && got.isNull() == expected.isNull();
    };
    QCOMPARE(definition.IsCaseSensitive, caseSensitive);
    QCOMPARE(definition.LanguageStyle, 0);
    QVERIFY(same(definition.LineCommentTokens, lineComments));
    QVERIFY(same(definition.BlockCommentStart, blockStart));
    QVERIFY(same(definition.BlockCommentEnd, blockEnd));
    QVERIFY(same(definition.StringDelimiters, strings));
    QVERIFY(same(definition.EscapeCharacter, escape));
    // The message shows the terminator found, since QVERIFY2 does not print the compared values by
    // itself.
    QVERIFY2(same(definition.StatementTerminator, terminator), qPrintable(definition.StatementTerminator));
    QVERIFY(same(definition.ScopeOpenWords, scopeOpen));
    QVERIFY(same(definition.ScopeCloseWords, scopeClose));

    const QList<std::pair<QString, QString>> lists = {
        {"KeywordList", definition.KeywordList},         {"OperatorList", definition.OperatorList},
        {"TagElementWords", definition.TagElementWords}, {"TagAttributeWords", definition.TagAttributeWords},
        {"TagEntityWords", definition.TagEntityWords},
    };
    // The check works both ways: a list named in the row must be null, and a list not named there
    // must be set. A misspelt name in a row therefore fails instead of being ignored.
    for (const auto& [name, text] : lists)
        QVERIFY2(text.isNull() == unset.contains(name), qPrintable(name));
}

void TestDefinitions::markupListsAreShared()
{
    const QString markup = MarkupNameList();
    QCOMPARE(phpDefinition().TagElementWords, markup);
    QCOMPARE(aspDefinition().TagElementWords, markup);
    QCOMPARE(jspDefinition().TagElementWords, markup);

    // WML: its own 192 upper-case entries, then the markup text right after the line feed.
    const QString wml = wmlDefinition().TagElementWords;
    QVERIFY(wml.endsWith(markup));
    // What remains in front of the markup text ends with a line feed, so 192 entries split into
    // 193 pieces, the last one empty. Index 191 is the last real entry. Without that line feed,
    // "WIDTH" and "!DOCTYPE" would run together.
    const QStringList own = wml.left(wml.size() - markup.size()).split(QLatin1Char('\n'));
    QCOMPARE(own.size(), 193);
    QCOMPARE(own.first(), QStringLiteral("!DOCTYPE"));
    QCOMPARE(own.at(96), QStringLiteral("XMP"));
    QCOMPARE(own.at(150), QStringLiteral("onAbort "));
    QCOMPARE(own.at(191), QStringLiteral("WIDTH"));
    QVERIFY(own.last().isEmpty());

    // Two calls give equal, independent texts.
    QString changed = MarkupNameList();
    // QString shares its data until it is written to, so this write makes a private copy. The text
    // returned by the next call must be unaffected.
    changed[0] = QLatin1Char('?');
    QCOMPARE(MarkupNameList(), markup);
}


QTEST_APPLESS_MAIN(TestDefinitions)
#include "tst_definitions.moc"

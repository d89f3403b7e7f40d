// The menu's item model: what each sequence of edits leaves in the item script and the tree.
#include "wizards/menu/menumodel.h"

#include <QTest>

#include <functional>

using namespace vm::menu;

namespace {

using Rows = QVector<MenuRow>;

// Lines joined with CR LF, each one ended by it.
QString crlf(std::initializer_list<const char*> lines)
{
    // An empty entry becomes a blank line: {")", ""} gives ")\r\n\r\n", the end of each array in
    // the item script.
    QString text;
    for (const char* line : lines)
        text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    return text;
}

// The tree as "caption#tag(children)", top items apart by blanks; level-2 nodes show no tag.
QString shape(const MenuModel& m, int parent = -1)
{
    // Goes through the node list once per parent and calls itself for each match, so siblings
    // appear in list order and nesting shows as brackets.
    QStringList parts;
    for (int i = 0; i < m.NodeCount(); ++i) {
        const MenuNode& n = m.nodes().at(i);
        if (n.parent != parent)
            continue;
        QString part = n.caption;
        if (!n.tag.isEmpty())
            part += QLatin1Char('#') + n.tag;
        // A node's parent field holds an index into nodes(), not an id, so the loop index is what
        // the next level must match.
        const QString children = shape(m, i);
        if (!children.isEmpty())
            part += QLatin1Char('(') + children + QLatin1Char(')');
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

// Node index of the n-th node with this caption.
int node(const MenuModel& m, const QString& caption, int occurrence = 0)
{
    // The count drops only when the caption matches, because && stops before it otherwise. With
    // two nodes "D" and occurrence 1, the first match compares 1 with 0 and lowers it, and the
    // second returns its index. Without a match the result is -1.
    for (int i = 0; i < m.NodeCount(); ++i) {
        if (m.nodes().at(i).caption == caption && occurrence-- == 0)
            return i;
    }
    return -1;
}

// Ids name the target for SB2Menu, while rename and setLink take the index from node(). The
// caption must exist, since at() doesn't accept -1; of several equal ones the first is used.
int idOf(const MenuModel& m, const QString& caption) { return m.nodes().at(node(m, caption)).id; }

// The example menu: Home/News; Products/Tools/Parts with the level-2 item Bolts under Parts.
void example(MenuModel& m)
{
    m.addTopItem("Home", "index.htm", {{"News", "n.htm"}});
    m.addTopItem("Products", "p.htm", {{"Tools", "t.htm"}, {"Parts", "q.htm"}});
    // Parts must already be in the model, because its id is looked up here.
    QCOMPARE(m.SB2Menu(idOf(m, "Parts"), {{"Bolts", "b.htm"}}), MenuModel::Level2Result::Added);
}

// X is the first row of its array and Y a later one, which covers script rows without and with a
// leading comma.
void abc(MenuModel& m)
{
    m.addTopItem("A", "a.htm", {{"A1", "a1.htm"}});
    m.addTopItem("B", "b.htm", {{"B1", "b1.htm"}});
    m.addTopItem("C", "c.htm", {{"X", "x.htm"}, {"Y", "y.htm"}});
}

// Two level-1 items that read the same, then a third.
void duplicates(MenuModel& m)
{
    // The two D rows agree in caption and link, and E shares the link, so only a position or an
    // occurrence number tells them apart. The two top items are equal in the same way.
    m.addTopItem("T", "t.htm", {{"D", "d.htm"}, {"D", "d.htm"}, {"E", "d.htm"}});
    m.addTopItem("T", "t.htm", {{"F", "f.htm"}});
}

// Top item N owns the array mnN, and the submenu of its M-th row is mnN_M. The last number of a
// row is 1 when it has such a submenu. Receiving one also empties the row's link: Parts was added
// with q.htm and shows "" here. Top captions and links don't appear in this script.
const QString kExampleScript = crlf({"mn1 = new Array", "(", "\"News\",\"n.htm\",0", ")", "",
                                     "mn2 = new Array", "(", "\"Tools\",\"t.htm\",0", ",\"Parts\",\"\",1", ")", "",
                                     "mn2_2 = new Array", "(", "\"Bolts\",\"b.htm\",0", ")", ""});

const QString kAbcScript = crlf({"mn1 = new Array", "(", "\"A1\",\"a1.htm\",0", ")", "",
                                 "mn2 = new Array", "(", "\"B1\",\"b1.htm\",0", ")", "",
                                 "mn3 = new Array", "(", "\"X\",\"x.htm\",0", ",\"Y\",\"y.htm\",0", ")", ""});

}

class MenuModelTest : public QObject {
    Q_OBJECT
private slots:
    void sequences_data();
    void sequences();
    void level2Target_data();
    void level2Target();
    void unusedMembers_data();
    void unusedMembers();
    void membersNeedTheCaption();
};

// Each edit starts from an empty model. The lambdas are wrapped explicitly because the stream
// operator of a test row needs the exact type of the column, and a bare lambda has a type of its
// own.
void MenuModelTest::sequences_data()
{
    QTest::addColumn<std::function<void(MenuModel&)>>("edit");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QVector<MenuTopItem>>("top");

    const QVector<MenuTopItem> exampleTop{{"Home", "index.htm"}, {"Products", "p.htm"}};
    QTest::newRow("example") << std::function<void(MenuModel&)>(example) << kExampleScript
                             << "Home#1(News#1_1) Products#2(Tools#2_1 Parts#2_2(Bolts))" << exampleTop;
    QTest::newRow("A B C") << std::function<void(MenuModel&)>(abc) << kAbcScript
                           << "A#1(A1#1_1) B#2(B1#2_1) C#3(X#3_1 Y#3_2)"
                           << QVector<MenuTopItem>{{"A", "a.htm"}, {"B", "b.htm"}, {"C", "c.htm"}};
    // Y is the second row of mn3, so its submenu becomes mn3_2, placed after mn3, and Y's own row
    // gets an empty link and the number 1.
    QTest::newRow("level 2 under Y")
        << std::function<void(MenuModel&)>([](MenuModel& m) {
               abc(m);
               m.SB2Menu(idOf(m, "Y"), {{"Z", "z.htm"}});
           })
        << QString(kAbcScript).replace(",\"Y\",\"y.htm\",0", ",\"Y\",\"\",1")
               + crlf({"mn3_2 = new Array", "(", "\"Z\",\"z.htm\",0", ")", ""})
        << "A#1(A1#1_1) B#2(B1#2_1) C#3(X#3_1 Y#3_2(Z))"
        << QVector<MenuTopItem>{{"A", "a.htm"}, {"B", "b.htm"}, {"C", "c.htm"}};
    // Renaming B shows only in the tree and the top list; the script expected here differs just in
    // the X and Y rows.
    QTest::newRow("rename first and later entry, top item")
        << std::function<void(MenuModel&)>([](MenuModel& m) {
               abc(m);
               QVERIFY(m.rename(node(m, "X"), "X2"));
               QVERIFY(m.rename(node(m, "Y"), "Y2"));
               QVERIFY(m.rename(node(m, "B"), "B2"));
           })
        << QString(kAbcScript).replace("\"X\"", "\"X2\"").replace("\"Y\"", "\"Y2\"")
        << "A#1(A1#1_1) B2#2(B1#2_1) C#3(X2#3_1 Y2#3_2)"
        << QVector<MenuTopItem>{{"A", "a.htm"}, {"B2", "b.htm"}, {"C", "c.htm"}};
    // The edits must reach the chosen occurrence and leave its twin alone. The new link of the
    // second T appears in the top list only.
    QTest::newRow("rename and relink the second of a duplicate pair")
        << std::function<void(MenuModel&)>([](MenuModel& m) {
               duplicates(m);
               QVERIFY(m.rename(node(m, "D", 1), "D2"));
               // After the rename the caption is unique, so no occurrence number is needed.
               QVERIFY(m.setLink(node(m, "D2"), "d2.htm"));
               QVERIFY(m.setLink(node(m, "T", 1), "t2.htm"));
           })
        << crlf({"mn1 = new Array", "(", "\"D\",\"d.htm\",0", ",\"D2\",\"d2.htm\",0", ",\"E\",\"d.htm\",0", ")", "",
                 "mn2 = new Array", "(", "\"F\",\"f.htm\",0", ")", ""})
        << "T#1(D#1_1 D2#1_2 E#1_3) T#2(F#2_1)" << QVector<MenuTopItem>{{"T", "t.htm"}, {"T", "t2.htm"}};
    QTest::newRow("edit link of a level-1 item with a submenu")
        << std::function<void(MenuModel&)>([](MenuModel& m) {
               example(m);
               // The link was emptied when Parts received Bolts. It can be set again afterwards,
               // and the row then carries both a link and the number 1.
               QCOMPARE(m.link(node(m, "Parts")), QString());
               QVERIFY(m.setLink(node(m, "Parts"), "parts.htm"));
               QVERIFY(m.rename(node(m, "Parts"), "Spares"));
           })
        << QString(kExampleScript).replace(",\"Parts\",\"\",1", ",\"Spares\",\"parts.htm\",1")
        << "Home#1(News#1_1) Products#2(Tools#2_1 Spares#2_2(Bolts))" << exampleTop;
    // An empty answer makes rename and setLink return false, on a level-1 item as well as on a top
    // item.
    QTest::newRow("empty answers change nothing")
        << std::function<void(MenuModel&)>([](MenuModel& m) {
               example(m);
               QVERIFY(!m.rename(node(m, "Tools"), QString()));
               QVERIFY(!m.setLink(node(m, "Tools"), QString()));
               QVERIFY(!m.setLink(node(m, "Home"), QString()));
           })
        << kExampleScript << "Home#1(News#1_1) Products#2(Tools#2_1 Parts#2_2(Bolts))" << exampleTop;
    // Numbering starts over after a clear, so the new item is mn1 and not mn3. Empty links are
    // accepted for the top item and its row.
    QTest::newRow("clear all, then mn1 again")
        << std::function<void(MenuModel&)>([](MenuModel& m) {
               example(m);
               m.clearAll();
               QCOMPARE(m.PisiScript(), QString());
               m.addTopItem("New", "", {{"One", ""}});
           })
        << crlf({"mn1 = new Array", "(", "\"One\",\"\",0", ")", ""}) << "New#1(One#1_1)"
        << QVector<MenuTopItem>{{"New", ""}};
    // A top item needs both a caption and at least one row. SB1Menu is called here while no top
    // item exists, so its row has no place to go.
    QTest::newRow("no caption or no rows add nothing")
        << std::function<void(MenuModel&)>([](MenuModel& m) {
               m.addTopItem("", "x.htm", {{"One", ""}});
               m.addTopItem("Lone", "x.htm", {});
               m.SB1Menu({{"Stray", ""}});
           })
        << QString() << QString() << QVector<MenuTopItem>{};
    QTest::newRow("quotes, backslashes and commas escaped in the script only")
        << std::function<void(MenuModel&)>([](MenuModel& m) {
               // Unescaped, the quotes and comma in this link would split it into two array
               // entries.
               m.addTopItem("Top \"1\"", "a\\b", {{QString::fromUtf8("Say \"hi\" \\ \u03A9"), "x\",\"y.htm"}});
               m.addTopItem("Top \"1\"", "a\\b", {{"<b>bold</b>", "q.htm?a=1&b=2"}});
               QVERIFY(m.rename(node(m, "<b>bold</b>"), "tab\there"));
           })
        << crlf({"mn1 = new Array", "(", "\"Say \\\"hi\\\" \\\\ \u03A9\",\"x\\\",\\\"y.htm\",0", ")", "",
                 "mn2 = new Array", "(", "\"tab\\u0009here\",\"q.htm?a=1&b=2\",0", ")", ""})
        << QString::fromUtf8("Top \"1\"#1(Say \"hi\" \\ \u03A9#1_1) Top \"1\"#2(tab\there#2_1)")
        << QVector<MenuTopItem>{{"Top \"1\"", "a\\b"}, {"Top \"1\"", "a\\b"}};
}

void MenuModelTest::sequences()
{
    QFETCH(std::function<void(MenuModel&)>, edit);
    QFETCH(QString, script);
    QFETCH(QString, tree);
    QFETCH(QVector<MenuTopItem>, top);
    MenuModel m;
    edit(m);
    QCOMPARE(m.PisiScript(), script);
    QCOMPARE(shape(m), tree);
    // The sizes have to agree before the loop reads topRows() by the expected list's indices.
    QCOMPARE(m.topRows().size(), top.size());
    for (int i = 0; i < top.size(); ++i) {
        QCOMPARE(m.topRows().at(i).caption, top.at(i).caption);
        QCOMPARE(m.topRows().at(i).link, top.at(i).link);
    }
    QCOMPARE(m.TopItemCount(), int(top.size()));
    // An empty model and an empty script must go together, also after clearAll.
    QCOMPARE(m.isEmpty(), script.isEmpty());
}

// A level-2 submenu goes to the item chosen when it was asked for, checked again at OK.
void MenuModelTest::level2Target_data()
{
    // The function returns the id picked at first, possibly after edits that came later;
    // level2Target then tries to attach Z to that id.
    QTest::addColumn<std::function<int(MenuModel&)>>("chooseThenEdit");
    QTest::addColumn<MenuModel::Level2Result>("result");
    QTest::addColumn<QString>("script");

    QTest::newRow("added") << std::function<int(MenuModel&)>([](MenuModel& m) { return idOf(m, "X"); })
                           << MenuModel::Level2Result::Added
                           << QString(kAbcScript).replace("\"X\",\"x.htm\",0", "\"X\",\"\",1")
                                  + crlf({"mn3_1 = new Array", "(", "\"Z\",\"z.htm\",0", ")", ""});
    // W arrives between the choice and the OK. The script must still hold W alone, so the late Z
    // neither replaces it nor joins it.
    QTest::newRow("received one meanwhile")
        << std::function<int(MenuModel&)>([](MenuModel& m) {
               const int y = idOf(m, "Y");
               m.SB2Menu(y, {{"W", "w.htm"}});
               return y;
           })
        << MenuModel::Level2Result::AlreadyHasSubmenu
        << QString(kAbcScript).replace(",\"Y\",\"y.htm\",0", ",\"Y\",\"\",1")
               + crlf({"mn3_2 = new Array", "(", "\"W\",\"w.htm\",0", ")", ""});
    // Ids are not reused after a clear: the rebuilt menu has an X in the same place, yet the old
    // id finds nothing, and Z can't land under an item the user never chose.
    QTest::newRow("cleared meanwhile, a new menu in its place")
        << std::function<int(MenuModel&)>([](MenuModel& m) {
               const int x = idOf(m, "X");
               m.clearAll();
               abc(m);
               return x;
           })
        << MenuModel::Level2Result::TargetGone << kAbcScript;
    // The id exists here, but only level-1 items take a level-2 submenu, so the answer is the same
    // as for a vanished target.
    QTest::newRow("a top item is no target")
        << std::function<int(MenuModel&)>([](MenuModel& m) { return idOf(m, "C"); })
        << MenuModel::Level2Result::TargetGone << kAbcScript;
}

void MenuModelTest::level2Target()
{
    QFETCH(std::function<int(MenuModel&)>, chooseThenEdit);
    QFETCH(MenuModel::Level2Result, result);
    QFETCH(QString, script);
    MenuModel m;
    abc(m);
    const int target = chooseThenEdit(m);
    QCOMPARE(m.SB2Menu(target, {{"Z", "z.htm"}}), result);
    QCOMPARE(m.PisiScript(), script);
    if (result == MenuModel::Level2Result::AlreadyHasSubmenu) {
        // The span is a start and a length within the script text, as mid() takes them, and it is
        // asked for by node index, hence the step through indexOfId.
        const auto span = m.level2HeaderSpan(m.indexOfId(target));
        QVERIFY(span);
        // The literal mn3_2 is enough because the one row with this result targets Y.
        QCOMPARE(m.PisiScript().mid(span->first, span->second), QStringLiteral("mn3_2 = new Array\r\n(\r\n"));
    }
}

// The lookups nothing in the wizard calls, on a menu with a duplicate pair:
// T(D d.htm, D d.htm, E d.htm), T(F f.htm), both top items linking t.htm.
void MenuModelTest::unusedMembers_data()
{
    QTest::addColumn<std::function<QVariant(MenuModel&)>>("query");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QString>("tree");

    const QString tree = QStringLiteral("T#1(D#1_1 D#1_2 E#1_3) T#2(F#2_1)");
    // Passing the lambda as a std::function parameter converts it, which spares the rows the
    // explicit wrapping used in the other tables.
    const auto row = [&](const char* name, std::function<QVariant(MenuModel&)> query, QVariant expected,
                         const QString& after) { QTest::newRow(name) << query << expected << after; };
    // Occurrences count from 0, so 1 is the second T.
    row("NadjiLinkGMNovo: second T", [](MenuModel& m) {
        m.setLink(node(m, "T", 1), "t2.htm");
        return QVariant(m.NadjiLinkGMNovo("T", 1));
    }, "t2.htm", tree);
    // There is no third D, so the part after the bar is empty.
    row("NadjiLinkSBNovo: second D", [](MenuModel& m) {
        m.setLink(node(m, "D", 1), "d2.htm");
        return QVariant(m.NadjiLinkSBNovo("D", 1) + '|' + m.NadjiLinkSBNovo("D", 2));
    }, "d2.htm|", tree);
    // Level-1 rows are counted from 0 across both top items: D, D, E, F. Row 2 is E, and 4 lies
    // past the end and gives an empty string.
    row("FindSBNaslov: row 2", [](MenuModel& m) { return QVariant(m.FindSBNaslov(2) + '|' + m.FindSBNaslov(4)); },
        "E|", tree);
    // The result is the number of rows renamed.
    row("ZameniSBNaslov: both D", [](MenuModel& m) { return QVariant(m.ZameniSBNaslov("D", "G")); }, 2,
        "T#1(G#1_1 G#1_2 E#1_3) T#2(F#2_1)");
    row("KolkoLinkGMNovo: t.htm", [](MenuModel& m) { return QVariant(m.KolkoLinkGMNovo("t.htm")); }, 2, tree);
    row("KolkoLinkSBNovo: d.htm", [](MenuModel& m) { return QVariant(m.KolkoLinkSBNovo("d.htm")); }, 3, tree);
    // Once the first T links elsewhere, t.htm is found at position 1.
    row("FindLink: second top", [](MenuModel& m) {
        m.setLink(node(m, "T"), "home.htm");
        return QVariant(m.FindLink("t.htm"));
    }, 1, tree);
    // Packs two results into one number: f.htm is row 3 and the unknown link gives -1, so 3 * 10 -
    // 1 = 29.
    row("FindLinkSB: f.htm", [](MenuModel& m) { return QVariant(m.FindLinkSB("f.htm") * 10 + m.FindLinkSB("x")); },
        29, tree);
    // The third d.htm is row 2 and a fourth doesn't exist: 2 * 10 - 1 = 19.
    row("FindLinkSBNovo: third d.htm", [](MenuModel& m) {
        return QVariant(m.FindLinkSBNovo("d.htm", 2) * 10 + m.FindLinkSBNovo("d.htm", 3));
    }, 19, tree);
}

void MenuModelTest::unusedMembers()
{
    QFETCH(std::function<QVariant(MenuModel&)>, query);
    QFETCH(QVariant, expected);
    QFETCH(QString, tree);
    MenuModel m;
    duplicates(m);
    // Compared as text, so numeric and string results can share one column.
    QCOMPARE(query(m).toString(), expected.toString());
    QCOMPARE(shape(m), tree);
}

// The position members act only on the row whose caption matches.
void MenuModelTest::membersNeedTheCaption()
{
    MenuModel m;
    duplicates(m);
    const QString before = m.PisiScript();
    // Position 1 holds the second D, while E stands at 2, so caption and position disagree and
    // nothing may change.
    QVERIFY(!m.PromNaslovSB("E", "Z", 1));
    // F is a level-1 caption; the top item at position 1 is T.
    QVERIFY(!m.PromLinkGM("F", "z.htm", 1));
    QCOMPARE(m.NadjiLinkSB("E", 1), QString());
    QCOMPARE(m.PisiScript(), before);
    // Here both agree, and only the second D becomes Z, which the lookup below then finds at the
    // same position.
    QVERIFY(m.PromNaslovSB("D", "Z", 1));
    QCOMPARE(m.NadjiLinkSB("Z", 1), QStringLiteral("d.htm"));
    // The position counts within the node's own kind: Z is the second level-1 row, and the second
    // T is the second top item.
    QCOMPARE(m.itemPosition(node(m, "Z")), 1);
    QCOMPARE(m.itemPosition(node(m, "T", 1)), 1);
}

// The model is plain data, so these tests run without an application object.
QTEST_APPLESS_MAIN(MenuModelTest)
#include "tst_menumodel.moc"

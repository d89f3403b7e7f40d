/*
 * Checks the tag tree tables, the property vocabularies and the list of name corrections against
 * recorded counts, orders, keys and samples. A language comes as one or more parts; a part is a
 * flat array whose entries name their parent by index in that same part, with a negative parent
 * for a root. treeParts fetches the parts, and the helpers after it count children, measure depth
 * and gather texts for the test slots. The corrections slot also reads the completion and dialog
 * lists. A deliberate change to a table means updating the recorded numbers here.
 */
#include "completion/vocabulary.h"
#include "dialogs/classification.h"
#include "dialogs/languagecodes.h"
#include "tagpanel/aspnet.h"
#include "tagpanel/formtree.h"
#include "tagpanel/jsp.h"
#include "tagpanel/languages.h"
#include "tagpanel/namecorrections.h"
#include "tagpanel/vbtree.h"
#include "tagpanel/wml.h"

#include <QSet>
#include <QTest>

using namespace vm::tagpanel;

namespace {

// The form element tree is fetched directly and gets a name of its own here. Other names go to
// ChooseLanguage, which knows VB although languageList expects no such entry.
std::vector<TagTree> treeParts(const QString& name)
{
    if (name == u"Form")
        return {FillFormElementTree()};
    return ChooseLanguage(name).parts;
}

QString text(const TagTreeEntry& e)
{
    return toQString(e.text);
}

// Counts direct children; deeper entries, which the VB tree has, are left out. root is an index
// into this same part and means nothing in another one.
int childCount(TagTree tree, int root)
{
    int n = 0;
    for (const TagTreeEntry& e : tree)
        n += e.parent == root ? 1 : 0;
    return n;
}

// Climbs from entry i to its root, which has depth 1. The walk ends because a parent's index is
// lower than its child's, a rule that structure checks.
int depth(TagTree tree, std::size_t i)
{
    int d = 1;
    for (int p = tree[i].parent; p >= 0; p = tree[std::size_t(p)].parent)
        ++d;
    return d;
}

// Every root of the named tree with its child count, over all parts.
QMap<QString, int> childCounts(const std::vector<TagTree>& parts)
{
    QMap<QString, int> counts;
    for (TagTree part : parts) {
        // Parent indexes start again in each part, so children are counted within the part that
        // holds the root. The map is keyed by text: if two roots shared one, the later count would
        // replace the earlier.
        for (std::size_t i = 0; i < part.size(); ++i) {
            if (part[i].parent < 0)
                counts[text(part[i])] = childCount(part, int(i));
        }
    }
    return counts;
}

QStringList allTexts(const std::vector<TagTree>& parts)
{
    QStringList texts;
    for (TagTree part : parts) {
        for (const TagTreeEntry& e : part)
            texts << text(e);
    }
    return texts;
}

// Joins the items of all labels and leaves the labels out. Repeats stay, since vocabularies
// compares a total that includes them.
QStringList vocabularyTexts(LabelTable table)
{
    QStringList texts;
    for (const LabelItems& label : table) {
        for (std::string_view item : label.items)
            texts << toQString(item);
    }
    return texts;
}

} // namespace

class TestTagTrees : public QObject {
    Q_OBJECT
private slots:
    void languageList();
    void shapes_data();
    void shapes();
    void structure_data();
    void structure();
    void keys_data();
    void keys();
    void orderedByCharacterCode();
    void rootOrder();
    void firstChildren_data();
    void firstChildren();
    void wmlSnippets();
    void vbLevels();
    void vocabularies_data();
    void vocabularies();
    void corrections();
};

void TestTagTrees::languageList()
{
    QStringList names;
    for (std::string_view n : LanguageListEntries())
        names << toQString(n);
    // Order and letter case are both fixed. ChooseLanguage needs the exact spelling: the
    // lower-case html row in shapes_data gets no parts and Plain mode.
    QCOMPARE(names, QStringList({"HTML", "WML", "ASP.NET", "CFML", "CSS", "JSP"}));
}

void TestTagTrees::shapes_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("roots");
    // roots and nodes hold one number per part, and the roots are counted among the nodes. CSS
    // shows how they add up: 4 roots, 384 children of Tags and 7 of Examples make 395.
    QTest::addColumn<QList<int>>("nodes");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QStringList>("children"); // "ROOT=count"

    const int plain = int(TagTreeMode::Plain);
    QTest::newRow("HTML") << "HTML" << int(TagTreeMode::Html) << QList<int>{42, 43} << QList<int>{675, 705}
                          << "A" << "XML"
                          << QStringList{"A=24", "CAPTION=18", "BODY=25", "BASE=2", "DIRECTIVE=0",
                                         "ILAYER=21", "OBJECT=33", "TD=32", "VAR=16", "XML=0"};
    // The second part gains three names where two were written as one.
    QTest::newRow("CFML") << "CFML" << int(TagTreeMode::Cfml) << QList<int>{50, 51} << QList<int>{400, 381}
                          << "cfabort" << "variable"
                          << QStringList{"cfchart=34", "cfgrid=44", "cfbreak=0", "cfregistry=8",
                                         "cftextinput=19", "cftrace=6", "cfxml=2"};
    // The 10, 9 and 19 roots make 38, the same number as the labels that vocabularies_data expects
    // for ASP.NET.
    QTest::newRow("ASP.NET") << "ASP.NET" << plain << QList<int>{10, 9, 19} << QList<int>{671, 384, 557}
                             << "ALTERNATINGITEMSTYLE" << "Wrap"
                             << QStringList{"ASP:CALENDAR=220", "ASP:DATAGRID=188", "ASP:DATALIST=186",
                                            "ASP:LABEL=32", "ASP:LINKBUTTON=32", "ASP:PANEL=31",
                                            "ASP:IMAGEBUTTON=3", "ITEMSTYLE=19"};
    QTest::newRow("JSP") << "JSP" << plain << QList<int>{40} << QList<int>{353} << "CLIENT:CLIENTTASKMODULE"
                         << "type"
                         << QStringList{"CLIENT:CLIENTTASKMODULE=15", "CLIENTTASKUPDATEMODULE=17",
                                        "CLIENT:CREATETHREADMODULE=14", "CLIENT:DOCUMENTLISTMODULE=19",
                                        "JSP:PARAMS=0", "JSP:USEBEAN=5"};
    QTest::newRow("WML") << "WML" << plain << QList<int>{44} << QList<int>{288} << "A" << "xml:lang"
                         << QStringList{"A=7", "EXIT=3", "SELECT=10", "TIMER=5", "INPUT=14"};
    QTest::newRow("VB") << "VB" << plain << QList<int>{7} << QList<int>{364} << "WINDOW" << "onScroll=\"\""
                        << QStringList{"DATE=24", "MATH=25", "STRING=37", "RESERVED WORDS=28", "EVENTS=10"};
    QTest::newRow("CSS") << "CSS" << int(TagTreeMode::Css) << QList<int>{4} << QList<int>{395} << "Link CSS"
                         << "Scrollbars" << QStringList{"Link CSS=0", "Import CSS=0", "Tags=384", "Examples=7"};
    QTest::newRow("Form") << "Form" << plain << QList<int>{10} << QList<int>{254} << "Form" << "onSelect"
                          << QStringList{"Form=24", "Text Field=28", "Text Area=20", "Check box=26",
                                         "Radio Button=26", "List/Menu=16", "Button=26", "Image Field=26",
                                         "File Field=26", "Hidden Field=26"};
    QTest::newRow("unknown language") << "html" << plain << QList<int>{} << QList<int>{} << QString()
                                      << QString() << QStringList{};
}

void TestTagTrees::shapes()
{
    QFETCH(QString, tree);
    QFETCH(int, mode);
    QFETCH(QList<int>, roots);
    QFETCH(QList<int>, nodes);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QStringList, children);

    if (tree != u"Form")
        QCOMPARE(int(ChooseLanguage(tree).mode), mode);
    const std::vector<TagTree> parts = treeParts(tree);
    QList<int> gotRoots, gotNodes;
    for (TagTree part : parts) {
        gotRoots << int(std::count_if(part.begin(), part.end(), [](const TagTreeEntry& e) { return e.parent < 0; }));
        gotNodes << int(part.size());
    }
    QCOMPARE(gotRoots, roots);
    QCOMPARE(gotNodes, nodes);
    const QStringList texts = allTexts(parts);
    QCOMPARE(texts.value(0), first);
    // last() needs a non-empty list, while value(0) gives an empty string by itself. The unknown
    // language gets here with no texts.
    QCOMPARE(texts.isEmpty() ? QString() : texts.last(), last);
    const QMap<QString, int> counts = childCounts(parts);
    for (const QString& row : children) {
        const QString root = row.section(QLatin1Char('='), 0, 0);
        // value() returns 0 for an absent key, so a row such as DIRECTIVE=0 would pass for a root
        // that isn't there. The contains check has to come first.
        QVERIFY2(counts.contains(root), qPrintable(root));
        QCOMPARE(counts.value(root), row.section(QLatin1Char('='), 1).toInt());
    }
}

void TestTagTrees::structure_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<bool>("twoLevels");
    QTest::addColumn<bool>("namesWithoutBlanks");
    for (const char* name : {"HTML", "CFML", "ASP.NET", "JSP", "WML", "CSS", "Form"})
        QTest::newRow(name) << name << true << true;
    // Members of the reference insert whole statements ("On Error Resume Next").
    QTest::newRow("VB") << "VB" << false << false;
}

void TestTagTrees::structure()
{
    QFETCH(QString, tree);
    QFETCH(bool, twoLevels);
    QFETCH(bool, namesWithoutBlanks);
    for (TagTree part : treeParts(tree)) {
        int lastRoot = -1;
        for (std::size_t i = 0; i < part.size(); ++i) {
            const TagTreeEntry& e = part[i];
            // A parent must stand before its child. The climbs in depth and vbLevels rely on this
            // to end.
            QVERIFY(e.parent < int(i));
            // With two levels, a child must belong to the latest root, not just to some root. That
            // rules out deeper nesting and keeps the children of a root together directly after
            // it.
            if (e.parent < 0)
                lastRoot = int(i);
            else if (twoLevels)
                QCOMPARE(e.parent, lastRoot);
            if (e.parent >= 0)
                QVERIFY(e.key.empty());
            // The blank check covers ImageItem entries alone, so a caption such as Text Area can
            // hold a blank under another picture.
            if (namesWithoutBlanks && e.image == ImageItem)
                QVERIFY2(!text(e).contains(QLatin1Char(' ')), qPrintable(text(e)));
            QVERIFY(!e.text.empty());
        }
    }
}

void TestTagTrees::keys_data()
{
    QTest::addColumn<QString>("tree");
    // keyed counts the roots that have a key. CFML has 50 + 51 = 101 roots and 100 keys; the one
    // without is cfchart. Key numbers can't be worked out by counting: in WML, TIMER has tag99
    // while THROW and TR have tag39 and tag40.
    QTest::addColumn<int>("keyed");
    QTest::addColumn<QStringList>("rootKeys"); // "ROOT=key", "" for none
    QTest::newRow("CFML") << "CFML" << 100
                          << QStringList{"cfabort=tag1", "cfchart=", "cfchartdata=tag11", "cfldap=tag49",
                                         "cflocation=tag50", "cfmodule=tag59", "cfobject=tag61",
                                         "cfxml=tag101"};
    QTest::newRow("WML") << "WML" << 44 << QStringList{"A=tag0", "THROW=tag39", "TIMER=tag99", "TR=tag40",
                                                       "WML=tag42"};
    QTest::newRow("VB") << "VB" << 7 << QStringList{"WINDOW=VB", "MATH=VB17", "RESERVED WORDS=VB16", "EVENTS=VB7"};
    QTest::newRow("CSS") << "CSS" << 4 << QStringList{"Link CSS=in", "Import CSS=elements", "Tags=Tags",
                                                      "Examples=exit"};
    QTest::newRow("HTML") << "HTML" << 0 << QStringList{};
    QTest::newRow("ASP.NET") << "ASP.NET" << 0 << QStringList{};
}

void TestTagTrees::keys()
{
    QFETCH(QString, tree);
    QFETCH(int, keyed);
    QFETCH(QStringList, rootKeys);
    // Shared by all parts, so a key has to be unique across the whole language and not just within
    // its part.
    QSet<QString> seen;
    QMap<QString, QString> keyOf;
    for (TagTree part : treeParts(tree)) {
        for (const TagTreeEntry& e : part) {
            if (e.parent >= 0)
                continue;
            keyOf[text(e)] = toQString(e.key);
            // Roots without a key are recorded in keyOf but kept out of seen, or the second
            // keyless root would count as a duplicate.
            if (!e.key.empty()) {
                QVERIFY2(!seen.contains(toQString(e.key)), e.key.data());
                seen.insert(toQString(e.key));
            }
        }
    }
    QCOMPARE(int(seen.size()), keyed);
    // cfmodule has tag59 and cfobject tag61; the number between them stays unused. The check runs
    // for each row, so none of the trees listed there may take it.
    QVERIFY(!seen.contains(QStringLiteral("tag60")));
    // A root that isn't found reads as a question mark, which keeps it apart from a root whose key
    // is empty, such as cfchart.
    for (const QString& row : rootKeys)
        QCOMPARE(keyOf.value(row.section(QLatin1Char('='), 0, 0), QStringLiteral("?")), row.section(QLatin1Char('='), 1));
}

void TestTagTrees::orderedByCharacterCode()
{
    // Declared outside the part loop so that the first root of the second part is compared with
    // the last root of the first. The comparison is strict, so equal names fail too, and it goes
    // by character code, where capitals come before small letters.
    std::string_view previousRoot;
    for (TagTree part : treeParts(QStringLiteral("CFML"))) {
        for (std::size_t i = 0; i < part.size(); ++i) {
            if (part[i].parent < 0) {
                QVERIFY2(previousRoot < part[i].text, part[i].text.data());
                previousRoot = part[i].text;
            } else if (part[i - 1].parent == part[i].parent) {
                // Siblings are compared with their direct neighbour. Before the first child stands
                // the root, whose parent is negative, so that pair is skipped. part[i - 1] exists
                // because a child can't be at index 0.
                QVERIFY2(part[i - 1].text < part[i].text, part[i].text.data());
            }
        }
    }
}

void TestTagTrees::rootOrder()
{
    QStringList html;
    for (TagTree part : treeParts(QStringLiteral("HTML"))) {
        for (const TagTreeEntry& e : part) {
            if (e.parent < 0)
                html << text(e);
        }
    }
    // By its letters DIRECTIVE would come before DIV, but the tree has it between DIV and DL. If
    // it were absent, value(-2) would give an empty string and the comparison would fail.
    const int directive = int(html.indexOf(QStringLiteral("DIRECTIVE")));
    QCOMPARE(html.value(directive - 1), QStringLiteral("DIV"));
    QCOMPARE(html.value(directive + 1), QStringLiteral("DL"));
    // The first part holds 42 roots, at indexes 0 to 41, so HTML opens the second part.
    QCOMPARE(html.indexOf(QStringLiteral("HTML")), 42);
    QStringList jsp;
    for (const TagTreeEntry& e : FillTagTreeJsp()) {
        if (e.parent < 0)
            jsp << text(e);
    }
    // This also fails when neither name is there, because -1 is then compared with 0.
    QCOMPARE(jsp.indexOf(QStringLiteral("JSP:PARAMS")), jsp.indexOf(QStringLiteral("JSP:PARAM")) + 1);
}

void TestTagTrees::firstChildren_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("root");
    // children gives the start of a root's list, not the full set; firstChildren collects no more
    // entries than the row names.
    QTest::addColumn<QStringList>("children");
    QTest::newRow("html caption") << "HTML" << "CAPTION" << QStringList{"align", "valign", "class", "dir"};
    QTest::newRow("html object") << "HTML" << "OBJECT" << QStringList{"accesskey", "align", "archive", "border",
                                                                       "classid", "codebase", "codetype", "data",
                                                                       "declare", "height", "hspace", "name",
                                                                       "standby", "type"};
    QTest::newRow("asp label") << "ASP.NET" << "ASP:LABEL" << QStringList{"Enabled", "EnableViewState", "Text", "AccessKey", "BackColor"};
    QTest::newRow("asp panel") << "ASP.NET" << "ASP:PANEL" << QStringList{"BackImageUrl", "Enabled", "EnableViewState", "AccessKey", "BackColor"};
    QTest::newRow("asp datagrid") << "ASP.NET" << "ASP:DATAGRID"
                                  << QStringList{"AccessKey", "AllowCustomPaging", "AllowPaging", "AllowSorting",
                                                 "AlternatingItemStyle-BackColor"};
    QTest::newRow("asp calendar title style")
        << "ASP.NET" << "ASP:CALENDAR" << QStringList{"AccessKey", "BackColor", "BorderColor", "BorderStyle",
                                                      "BorderWidth", "CellPadding", "CellSpacing", "CssClass",
                                                      "DayHeaderStyle-BackColor", "DayHeaderStyle-BorderColor",
                                                      "DayHeaderStyle-BorderStyle", "DayHeaderStyle-BorderWidth",
                                                      "DayHeaderStyle-CellPadding"};
    QTest::newRow("jsp module") << "JSP" << "CLIENT:CLIENTTASKMODULE"
                                << QStringList{"border", "cellspacing", "column_widths", "css_prefix", "detail_page",
                                               "detail_property", "detail_target", "pagination", "properties"};
    QTest::newRow("wml select") << "WML" << "SELECT" << QStringList{"<select></select>", "class", "id", "iname"};
    QTest::newRow("form text area") << "Form" << "Text Area" << QStringList{"<textarea></textarea>", "cols", "rows"};
    QTest::newRow("vb navigator") << "VB" << "NAVIGATOR"
                                  << QStringList{"navigator.appCodeName", "navigator.appName", "navigator.appVersion",
                                                 "navigator.javaEnabled", "navigator.mimeTypes", "plugin",
                                                 "navigator.plugins"};
}

void TestTagTrees::firstChildren()
{
    QFETCH(QString, tree);
    QFETCH(QString, root);
    QFETCH(QStringList, children);
    for (TagTree part : treeParts(tree)) {
        for (std::size_t i = 0; i < part.size(); ++i) {
            if (part[i].parent >= 0 || text(part[i]) != root)
                continue;
            QStringList got;
            for (const TagTreeEntry& e : part) {
                if (e.parent == int(i) && got.size() < children.size())
                    got << text(e);
            }
            QCOMPARE(got, children);
            // The first root with this text settles the row. QFAIL below is reached when no part
            // holds such a root, which would otherwise pass in silence.
            return;
        }
    }
    QFAIL("root not found");
}

void TestTagTrees::wmlSnippets()
{
    const TagTree tree = FillTagTreeWml();
    int startTagsAlone = 0;
    for (std::size_t i = 0; i + 1 < tree.size(); ++i) {
        if (tree[i].parent >= 0)
            continue;
        // The first child of a root is a ready element in lower case: SELECT has a select start
        // tag and end tag, while 14 of the 44 roots have the start tag alone. The parent check
        // makes sure that the next entry is a child and not another root.
        const QString snippet = text(tree[i + 1]);
        const QString name = text(tree[i]).toLower();
        QCOMPARE(tree[i + 1].parent, int(i));
        QVERIFY(snippet.startsWith(QLatin1Char('<') + name + QLatin1Char('>')));
        if (snippet == QLatin1Char('<') + name + QLatin1Char('>'))
            ++startTagsAlone;
        else
            QCOMPARE(snippet, QStringLiteral("<%1></%1>").arg(name));
    }
    QCOMPARE(startTagsAlone, 14);
}

void TestTagTrees::vbLevels()
{
    const TagTree tree = FillTagTreeVb();
    int groups = 0, items = 0, deepest = 0;
    for (std::size_t i = 0; i < tree.size(); ++i) {
        groups += tree[i].image == ImageGroup;
        items += tree[i].image == ImageItem;
        deepest = std::max(deepest, depth(tree, i));
        // Climbs to the topmost ancestor instead of looking at the direct parent, so an event
        // entry is recognised at whatever depth it sits below EVENTS.
        if (tree[i].image == ImageItem && tree[i].parent >= 0) {
            // Every event entry is an attribute ready for its value.
            std::size_t r = i;
            while (tree[r].parent >= 0)
                r = std::size_t(tree[r].parent);
            if (tree[r].text == "EVENTS")
                QVERIFY(text(tree[i]).endsWith(QStringLiteral("=\"\"")));
        }
    }
    // 13 groups and 344 items make 357; with the 7 roots that gives the 364 nodes of the VB row in
    // shapes_data.
    QCOMPARE(groups, 13);
    QCOMPARE(items, 344);
    QCOMPARE(deepest, 4);
    const QStringList texts = allTexts({tree});
    QVERIFY(texts.contains(QStringLiteral("document.link.title")));
    QVERIFY(texts.contains(QStringLiteral("'Option Explicit")));
}

void TestTagTrees::vocabularies_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("labels");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("label");
    // A vocabulary can repeat an item that the tree has once. ASP:LABEL has 34 items, with Enabled
    // and EnableViewState repeated, against 32 children in the tree. SELECT in WML has 10 items
    // with class twice; the 9 different names and the snippet make its 10 children.
    QTest::addColumn<QStringList>("labelItems"); // the label's list from its start, repeats kept
    QTest::addColumn<int>("labelCount");
    QTest::newRow("asp.net") << "ASP.NET" << 38 << 1580 << "ASP:LABEL"
                             << QStringList{"Enabled", "EnableViewState", "Text", "AccessKey", "BackColor",
                                            "BorderColor", "BorderStyle", "BorderWidth", "CssClass", "Enabled",
                                            "EnableViewState"}
                             << 34;
    QTest::newRow("asp.net check box") << "ASP.NET" << 38 << 1580 << "ASP:CHECKBOX"
                                       << QStringList{"AutoPostBack", "Checked", "OnCheckedChanged", "TextAlign"} << 34;
    QTest::newRow("jsp") << "JSP" << 39 << 333 << "CLIENT:CLIENTTASKMODULE"
                         << QStringList{"border", "cellspacing", "cellspacing"} << 17;
    QTest::newRow("wml") << "WML" << 44 << 201 << "SELECT"
                         << QStringList{"class", "id", "iname", "ivalue", "multiple", "name", "title", "value",
                                        "class", "xml:lang"}
                         << 10;
}

void TestTagTrees::vocabularies()
{
    QFETCH(QString, name);
    QFETCH(int, labels);
    QFETCH(int, items);
    QFETCH(QString, label);
    QFETCH(QStringList, labelItems);
    QFETCH(int, labelCount);
    const LabelTable table = name == u"ASP.NET" ? AspNetPropertyTable()
                             : name == u"JSP"   ? JspAttributeTable()
                                                : WmlAttributeTable();
    QCOMPARE(int(table.size()), labels);
    QCOMPARE(int(vocabularyTexts(table).size()), items);
    QSet<QString> seen;
    for (const LabelItems& l : table) {
        const QString text = toQString(l.label);
        QCOMPARE(text, text.toUpper());
        QVERIFY(!seen.contains(text));
        seen.insert(text);
        if (text != label)
            continue;
        // labelCount is the full length, while labelItems may be just the start of the list. A
        // label with too few items stops here, before the loop below reads them by index.
        QCOMPARE(int(l.items.size()), labelCount);
        QStringList got;
        for (std::size_t i = 0; i < std::size_t(labelItems.size()); ++i)
            got << toQString(l.items[i]);
        QCOMPARE(got, labelItems);
    }
    // Without this, a row whose label isn't in the table would pass with its item checks skipped.
    QVERIFY(seen.contains(label));
}

// The names of a completion list that the correction list names.
QStringList completionTexts(const QString& list)
{
    if (list == u"ColdFusion-only tags")
        return vm::completion::FillCfmlTagList(true);
    if (list == u"JSP tags")
        return vm::completion::FillJspTagList();
    if (list == u"attributes")
        return vocabularyTexts(vm::completion::HtmlAttributeTable()) + vocabularyTexts(vm::completion::CfmlAttributeTable());
    if (list == u"values")
        return vocabularyTexts(vm::completion::AttributeValueTable());
    // An unknown list name gives no texts, and corrections then fails on its check for an empty
    // list.
    return {};
}

void TestTagTrees::corrections()
{
    // Each entry pairs a written form, which must be gone from its table, with corrected names,
    // which must be there.
    for (const NameCorrection& c : InsertedNameCorrections()) {
        const QString language = toQString(c.language);
        QStringList texts;
        // For Completion, language holds the name of a completion list and not a language. The
        // TagTree case joins the tree with the language's vocabulary, so a written form must be
        // absent from both, while a corrected name found in either one is enough.
        switch (c.table) {
        case NameTable::TagTree:
            texts = allTexts(ChooseLanguage(language).parts);
            if (language == u"ASP.NET")
                texts += vocabularyTexts(AspNetPropertyTable());
            if (language == u"JSP")
                texts += vocabularyTexts(JspAttributeTable());
            if (language == u"WML")
                texts += vocabularyTexts(WmlAttributeTable());
            break;
        case NameTable::LanguageCodes:
            for (std::string_view item : vm::elementdialogs::languageCodeItems())
                texts << toQString(item.substr(0, 2));
            break;
        case NameTable::Classification:
            for (std::string_view item : vm::elementdialogs::classificationItems())
                texts << toQString(item);
            break;
        case NameTable::Completion:
            texts = completionTexts(language);
            break;
        }
        // With no texts, the absence checks below would pass without testing anything.
        QVERIFY2(!texts.isEmpty(), c.written.data());
        const QString written = toQString(c.written);
        // A written form that ends in a hyphen stands for all names beginning with it, in the way
        // AlternatingItemStyle- would cover AlternatingItemStyle-BackColor. The corrected names
        // are then matched as prefixes too; without the hyphen, whole names are compared.
        const bool prefix = written.endsWith(QLatin1Char('-'));
        for (const QString& t : texts) {
            QVERIFY2(prefix ? !t.startsWith(written) : t != written, qPrintable(language + QStringLiteral(": ") + t));
        }
        for (std::string_view corrected : c.corrected) {
            // An empty corrected name is a slot without a replacement. If all slots are empty, the
            // entry asks just for the absence of the written form.
            if (corrected.empty())
                continue;
            const QString name = toQString(corrected);
            const bool present = std::any_of(texts.begin(), texts.end(), [&](const QString& t) {
                return prefix ? t.startsWith(name) : t == name;
            });
            QVERIFY2(present, qPrintable(language + QStringLiteral(": ") + name));
        }
    }
}

QTEST_APPLESS_MAIN(TestTagTrees)
#include "tst_tagtrees.moc"

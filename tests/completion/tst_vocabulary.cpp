/*
 * Pins the completion vocabulary row by row: each table row picks a filling function, passes it a
 * key where it takes one, and states the expected size, first entry, last entry, one inner entry
 * and hide flag. The rows all go through one dispatcher, so lists() needs no knowledge of which
 * function it is testing. A second test gathers tag names, attributes and attribute values into
 * one big list and checks that no name the tag panel corrects still occurs in it. The last test
 * ties the CSS "font:" values to the shared font family list.
 */
#include "completion/vocabulary.h"
#include "tagpanel/namecorrections.h"

#include <QtTest>

using namespace vm::completion;

namespace {

// Travels through the data table as a plain int and is cast back in lists(). A new enumerator
// needs its own case in fill(), which has no default branch.
enum class Filler { Html, Asp, Cfml, CfmlOnly, Jsp, Wml, WmlAttr, Attr, Value, CssProp, CssValue };

// The functions that yield a bare list return straight from the switch and leave *hidden false.
// The three that yield a FillResult break out instead, so that the hide flag and the items are
// both passed on. The key matters only for CssValue, WmlAttr, Attr and Value; the other fillers
// ignore it.
QStringList fill(Filler filler, const QString& key, bool* hidden)
{
    *hidden = false;
    FillResult r;
    switch (filler) {
    case Filler::Html: return FillHtmlTagList();
    case Filler::Asp: return FillAspTagList();
    case Filler::Cfml: return FillCfmlTagList(false);
    case Filler::CfmlOnly: return FillCfmlTagList(true);
    case Filler::Jsp: return FillJspTagList();
    case Filler::Wml: return FillWmlTagList();
    case Filler::CssProp: return FillCssPropertyList();
    case Filler::CssValue: return FillCssValueList(key);
    case Filler::WmlAttr: r = FillWmlAttributeList(key); break;
    case Filler::Attr: r = FillAttributeList(key); break;
    case Filler::Value: r = FillAttributeValueList(key); break;
    }
    *hidden = r.hide;
    return r.items;
}

} // namespace

// QtTest runs each private slot as a test, except that a slot ending in _data runs before its
// namesake and supplies the rows for it.
class TestVocabulary : public QObject {
    Q_OBJECT
private slots:
    void lists_data();
    void lists();
    void correctedNames_data();
    void correctedNames();
    void fontFamilies();
};

void TestVocabulary::lists_data()
{
    QTest::addColumn<int>("filler");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("innerAt");
    QTest::addColumn<QString>("inner");
    QTest::addColumn<bool>("hidden");

    // The streaming order must follow the addColumn calls above, and the types must match them
    // exactly, hence int(f) and the conversions to QString. innerAt counts from zero and has to
    // lie below count, except in rows with count 0, where -1 is just a filler.
    auto row = [](const char* name, Filler f, const QString& key, int count, const char* first,
                  const char* last, int innerAt, const QString& inner, bool hidden = false) {
        QTest::newRow(name) << int(f) << key << count << QString::fromUtf8(first) << QString::fromUtf8(last)
                            << innerAt << inner << hidden;
    };
    row("html tags", Filler::Html, {}, 95, "a", "xml", 17, "center");
    row("asp tags", Filler::Asp, {}, 133, "a", "var", 8, "asp:adrotator");
    row("cfml tags: center and cfreport twice", Filler::Cfml, {}, 195, "a", "var", 17, "center");
    // 100 + "cfchart"; the three misspelt tag names corrected in place
    row("cfml only: cfchart kept", Filler::CfmlOnly, {}, 101, "cfabort", "cfxml", 10, "cfchart");
    row("cfml only: cfcomponent", Filler::CfmlOnly, {}, 101, "cfabort", "cfxml", 15, "cfcomponent");
    // 45 - "detail_page"
    row("jsp tags", Filler::Jsp, {}, 44, "client:clienttaskmodule", "jsp:fallback", 10, "client:threadpostmodule");
    row("wml tags", Filler::Wml, {}, 44, "a", "wml", 7, "card");

    // Three spellings of one tag with identical expectations: the WML lookup ignores case.
    row("wml card", Filler::WmlAttr, "card", 9, "class", "xml:lang", 2, "newcontext");
    row("wml CARD", Filler::WmlAttr, "CARD", 9, "class", "xml:lang", 2, "newcontext");
    row("wml Card", Filler::WmlAttr, "Card", 9, "class", "xml:lang", 2, "newcontext");
    // "class" is expected at index 0 and again at index 8, so the 10 counts both. Removing
    // duplicates in the filling function would break this row.
    row("wml select: class twice", Filler::WmlAttr, "select", 10, "class", "xml:lang", 8, "class");
    row("wml meta: hyphenated", Filler::WmlAttr, "meta", 7, "class", "scheme", 3, "http-equiv");
    row("wml html: none", Filler::WmlAttr, "html", 0, "", "", -1, {}, true);

    row("div: ready-made style 17th", Filler::Attr, "Div", 18, "align", "title", 15, "style");
    row("caption: dir twice", Filler::Attr, "caption", 19, "align", "title", 4, "dir");
    row("td: height", Filler::Attr, "td", 32, "abbr", "title", 10, "height");
    row("th: align", Filler::Attr, "TH", 32, "abbr", "title", 1, "align");
    row("a: hreflang", Filler::Attr, "a", 24, "accesskey", "title", 4, "hreflang");
    row("area: class", Filler::Attr, "area", 29, "accesskey", "value", 2, "class");
    row("frame: class", Filler::Attr, "frame", 13, "bordercolor", "title", 1, "class");
    row("object: standby", Filler::Attr, "object", 33, "accesskey", "title", 12, "standby");
    row("img: dynsrc", Filler::Attr, "img", 33, "align", "title", 4, "dynsrc");
    row("applet: mayscript", Filler::Attr, "applet", 15, "align", "width", 10, "mayscript");
    row("ilayer: no trailing blanks", Filler::Attr, "ilayer", 21, "above", "z-index", 1, "background");
    row("input: longest", Filler::Attr, "input", 37, "accept", "title", 20, "width");
    row("jsp tag in any case", Filler::Attr, "jsp:UseBean", 5, "beanName", "type", 2, "id");
    row("jsp: detail_target split", Filler::Attr, "client:documentlistmodule", 19, "border", "thread_view_page", 7, "detail_target");
    row("cfml cfchart", Filler::Attr, "cfchart", 34, "borderbackgroundcolor", "yoffset", 30, "xaxistitle");
    // "bold font fontsize" split into three: 18 -> 20
    row("cfml cftextinput", Filler::Attr, "cftextinput", 20, "align", "width", 3, "font");
    // "name sort" split: 7 -> 8
    row("cfml cfregistry", Filler::Attr, "cfregistry", 8, "action", "variable", 4, "sort");
    row("cfml cfchartdata", Filler::Attr, "cfchartdata", 2, "item", "value", 0, "item");
    row("cfml cftree", Filler::Attr, "cftree", 19, "align", "width", 10, "hscroll");
    row("cfml cfcomponent", Filler::Attr, "cfcomponent", 1, "extends", "extends", 0, "extends");
    // An empty list and the hide flag are separate results. "cfif" gives no attributes but leaves
    // hide false, while "ASP:BUTTON2" below gives none and sets it.
    row("cfif: empty, no hand-off", Filler::Attr, "cfif", 0, "", "", -1, {}, false);
    row("asp:DataGrid reaches the ASP.NET table", Filler::Attr, "asp:DataGrid", 188, "AccessKey", "Width", 1, "AllowCustomPaging");
    row("ItemStyle", Filler::Attr, "ItemStyle", 19, "BackColor", "Wrap", 4, "CssClass");
    row("ASP:BUTTON2: empty and hidden", Filler::Attr, "ASP:BUTTON2", 0, "", "", -1, {}, true);
    // The key is not trimmed: "Div" finds 18 attributes above, but the same name with a leading
    // blank finds nothing and hides.
    row("blank around a name", Filler::Attr, " div", 0, "", "", -1, {}, true);

    row("align", Filler::Value, "Align", 12, "top", "absbottom", 8, "texttop");
    row("lang", Filler::Value, "lang", 58, "af Africaans", "zu Zulu", 32, "mk Macedonian");
    // "hccept" corrected; "audio/x-mpeg,audio/x-waw" split: 51 stays (no split here)
    row("type: repeats kept", Filler::Value, "type", 51, "string", "bean", 5, "accept");
    row("type: date twice", Filler::Value, "TYPE", 51, "string", "bean", 40, "date");
    // "audio/x-mpeg,audio/x-waw" split in two: 25 -> 26
    row("accept", Filler::Value, "accept", 26, "text/html", "image/x-portable-bitmap", 11, "audio/x-pn-realaudio");
    row("accept: wav", Filler::Value, "accept", 26, "text/html", "image/x-portable-bitmap", 13, "audio/x-wav");
    // "Cache-Control" appended: 7 -> 8
    row("http-equiv", Filler::Value, "http-equiv", 8, "Content-Type", "Cache-Control", 6, "Reply-to");
    // The hyphen and underscore spellings are separate keys with separate lists, 8 entries against
    // 1.
    row("http_equiv", Filler::Value, "http_equiv", 1, "Cache-Control", "Cache-Control", 0, "Cache-Control");
    row("name: vnd", Filler::Value, "name", 26, "Content-Type", "DC.Description", 3, "vnd.up.markable");
    row("sqltype", Filler::Value, "sqltype", 26, "ARRAY", "VARCHAR", 23, "TINYINT");
    row("content: command first", Filler::Value, "content", 6, "Add from list...", "false", 1, "max-age=");
    row("bgcolor: none, hidden", Filler::Value, "bgcolor", 0, "", "", -1, {}, true);
    row("RepeatDirections: none", Filler::Value, "RepeatDirections", 0, "", "", -1, {}, true);

    row("css properties", Filler::CssProp, {}, 21, "background:", "z-index:", 3, "font:");
    row("css color", Filler::CssValue, "color:", 20, "Choose Color...", "transparent", 1, "-------------");
    row("css font-family", Filler::CssValue, "font-family:", 6, "\"Courier New\", Courier, monospace",
        "Arial , Helvetica, sans-serif", 1, "\"MS Serif\",\"New York\", serif");
    row("css font-weight keeps names", Filler::CssValue, "font-weight:", 7, "extra-light", "extra-bold", 4, "demi-bold");
    // This key is written without a colon, unlike the other CSS keys that find values. CSS keys
    // are matched as written, so "color" without its colon and "Color:" with a capital both come
    // back empty below.
    row("css font-generic", Filler::CssValue, "font-generic", 5, "serif", "fantasy", 2, "monospace");
    // CSS lists carry no hide flag, so even the empty ones expect hidden to be false.
    row("css z-index: none", Filler::CssValue, "z-index:", 0, "", "", -1, {});
    row("css Color: case matters", Filler::CssValue, "Color:", 0, "", "", -1, {});
    row("css color without colon", Filler::CssValue, "color", 0, "", "", -1, {});
}

void TestVocabulary::lists()
{
    QFETCH(int, filler);
    QFETCH(QString, key);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, innerAt);
    QFETCH(QString, inner);
    QFETCH(bool, hidden);

    bool hide = false;
    const QStringList items = fill(Filler(filler), key, &hide);
    // Size comes first because QCOMPARE leaves the function on failure; first(), last() and at()
    // below then never run on a list shorter than the row promises.
    QCOMPARE(items.size(), count);
    QCOMPARE(hide, hidden);
    // An empty list has no first or last entry to read, and innerAt is -1 in these rows.
    if (count == 0)
        return;
    QCOMPARE(items.first(), first);
    QCOMPARE(items.last(), last);
    QCOMPARE(items.at(innerAt), inner);
}

void TestVocabulary::correctedNames_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QStringList>("everything");
    // Built once and attached to every row; QStringList shares its data implicitly, so the rows do
    // not each hold a full copy.
    QStringList all = FillHtmlTagList() + FillAspTagList() + FillCfmlTagList(false) + FillCfmlTagList(true)
        + FillJspTagList() + FillWmlTagList();
    // The table labels serve only as keys. The names come back through the filling functions, so
    // what is checked is what those functions return and not the raw table.
    for (const auto& entry : HtmlAttributeTable())
        all += FillAttributeList(vm::tagpanel::toQString(entry.label)).items;
    for (const auto& entry : CfmlAttributeTable())
        all += FillAttributeList(vm::tagpanel::toQString(entry.label)).items;
    for (const auto& entry : AttributeValueTable())
        all += FillAttributeValueList(vm::tagpanel::toQString(entry.label)).items;
    // Only corrections for the tag tree become rows. The wrong spelling doubles as the row name,
    // and newRow takes a C string, so written has to be null-terminated.
    for (const auto& c : vm::tagpanel::InsertedNameCorrections()) {
        if (c.table == vm::tagpanel::NameTable::TagTree)
            QTest::newRow(c.written.data()) << vm::tagpanel::toQString(c.written) << all;
    }
}

// The tag panel's corrections hold in what completion inserts too (the lists' own corrections
// are checked with the tag trees).
void TestVocabulary::correctedNames()
{
    QFETCH(QString, written);
    QFETCH(QStringList, everything);
    // A wrong spelling that ends in a hyphen stands for a whole family of names. Written as
    // "abc-", it would reject "abc-d" but not "abc"; written as "abc", it would reject only "abc"
    // itself.
    const bool prefix = written.endsWith(u'-');
    for (const QString& name : everything)
        QVERIFY2(prefix ? !name.startsWith(written) : name != written, qPrintable(name));
}

void TestVocabulary::fontFamilies()
{
    QStringList fonts = FillCssValueList(QStringLiteral("font:"));
    // This comparison covers order as well as content, and must precede the next line, because
    // removeDuplicates() edits the list in place and returns how many entries it dropped.
    QCOMPARE(fonts, cssFontFamilies());
    QCOMPARE(fonts.removeDuplicates(), 0);
    for (const QString& f : fonts)
        QVERIFY2(!f.contains(u'['), qPrintable(f));
}

QTEST_MAIN(TestVocabulary)
#include "tst_vocabulary.moc"

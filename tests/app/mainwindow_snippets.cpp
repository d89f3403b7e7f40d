// Markup from the menus, the format tool bar and the public quick-tag keys, byte for byte
// through the real hand-off into an offscreen document.
#include "app/formtargets.h"
#include "app/quicktags.h"
#include "app/snippets.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "support/pagetext.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QMdiArea>
#include <QTest>

using namespace vm::app;

// Applies markup from several command sources to a real document window and compares the whole
// text, caret and selection with a pattern. For each row of markup_data(), markup() prepares the
// text, script() queues the dialog answers and run() calls the command; the order matters, since a
// dialog may open during the call. Separate tests cover the quick tag that opens a dialog, the
// point-to-size mapping and the font element. init() gives each row its own untitled active
// document.
class SnippetsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void markup_data();
    void markup();
    void namedAnchorOpensItsDialog_data();
    void namedAnchorOpensItsDialog();
    void fontSizeValue_data();
    void fontSizeValue();
    void fontElement();

private:
    // These three are created in this order and released in reverse, because the host works on the
    // area.
    std::unique_ptr<vm::test::TestHome> m_home;
    std::unique_ptr<QMdiArea> m_area;
    std::unique_ptr<DocumentHost> m_host;
};

namespace {
// The image tag is cut inside the src quotes, so that rows can put the caret mark between the
// halves.
const QString kImg = QStringLiteral(R"(<img name="" src=")");
const QString kImgRest = QStringLiteral(R"(" width="32" height="32" alt="Image" style="background-color: #ffffff")");

// The document's text and caret offset ("|" marks the caret in expectations).
QString textWithCaret(EditorControl* editor)
{
    const QString text = vm::test::pageText(*editor);
    const EditorRange sel = editor->GetSel(false);
    int offset = 0;
    for (int line = 0; line < sel.EndLineNo; ++line) {
        const int next = int(text.indexOf(QLatin1Char('\n'), offset));
        // With no further line feed, the offset stops at the end of the text.
        offset = next < 0 ? int(text.size()) : next + 1;
    }
    return text.left(offset + sel.EndColNo) + u'|' + text.mid(offset + sel.EndColNo);
}

// Sends a row to the entry point named by its source. The menu, bar and special lookups are
// dereferenced unchecked, so their keys must exist; unknown keys are tried only through
// runQuickTag().
void run(const QString& source, const QString& key)
{
    if (source == u"menu")
        applySnippet(*menuSnippet(key));
    else if (source == u"bar")
        applySnippet(*formatBarSnippet(key));
    else if (source == u"font")
        runFontListEntry(key);
    else if (source == u"special")
        applySnippet(*specialCharacterSnippet(key));
    else if (source == u"qtbar")
        runQuickTag(QuickTagForm::ToolBar, key, nullptr);
    else if (source == u"qtpub")
        runQuickTag(QuickTagForm::Public, key, nullptr);
    else if (source == u"highlight")
        InsertHighlightColor(nullptr);
}

// Queues an answer just for the commands that ask something. Other rows queue nothing, and
// "<cancel>" stands for a dismissed dialog.
void script(vm::test::ScriptedDialogs& dialogs, const QString& source, const QString& key, const QString& answer)
{
    const bool cancel = answer == u"<cancel>";
    // An empty answer and a cancelled dialog are different inputs: an empty string against no
    // value at all.
    if (source == u"qtbar" && key == u"qt9")
        dialogs.expectInput(cancel ? std::nullopt : std::optional<QString>(answer), QStringLiteral("Specify URL"));
    else if (source == u"qtbar" && (key == u"qt10" || key == u"qt11"))
        dialogs.expectOpenFile(cancel ? QStringList() : QStringList{answer});
    else if (source == u"highlight") {
        const QStringList rgb = answer.split(u',');
        // The colour parts are read only when there is an answer; "<cancel>" splits into a single
        // part, so rgb[1] would not exist.
        dialogs.expectColor(cancel ? std::nullopt
                                   : std::optional<QColor>(QColor(rgb[0].toInt(), rgb[1].toInt(), rgb[2].toInt())));
    }
}
}

void SnippetsTest::init()
{
    m_home = std::make_unique<vm::test::TestHome>();
    m_area = std::make_unique<QMdiArea>();
    m_host = std::make_unique<DocumentHost>(m_area.get(), m_area.get());
    // markup() and the anchor test fetch this page through ActiveDocument().
    QVERIFY(NewDocumentWindow());
}

void SnippetsTest::cleanup()
{
    // The host goes before the area it was given.
    m_host.reset();
    m_area.reset();
    m_home.reset();
}

// Patterns are written with CR LF and adapted by markup(), so one row serves both line ends and
// each selection.
void SnippetsTest::markup_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("answer");
    // "$" stands for the selected text, "|" for the caret (none: the text stays unchanged,
    // the selection still selected). Line ends are CR LF and follow the document.
    QTest::addColumn<QString>("expected");

    QTest::newRow("menu Bold") << "menu" << "mnuFStyle(1)" << "" << "<b>$|</b>";
    QTest::newRow("bar Bold") << "bar" << "Bold" << "" << "<strong>$|</strong>";
    // There is no "$" in this pattern, so the attribute replaces the selected text.
    QTest::newRow("menu Font Size +2") << "menu" << "mnuFSize(10)" << "" << R"( size="+2"|)";
    QTest::newRow("menu Applet") << "menu" << "mnuMedia4" << ""
        << "<applet width=\"128\" height=\"128\" code=\"source\" codebase=\"Applet_base_URL\" hspace=\"\" "
           "align=\"center\" vspace=\"\">\r\n<param name=\"name\" value=\"your_value\">Message for browsers "
           "without Java support\r\n</applet>|";
    // Here the selection is kept but moved behind the new element, with the caret between the
    // tags.
    QTest::newRow("menu Table") << "menu" << "mnut(1)" << "" << "<table>|</table>$";
    QTest::newRow("menu TD") << "menu" << "mnut(4)" << "" << "<td>&nbsp;|</td>$";
    QTest::newRow("menu Link Script") << "menu" << "mnuSc(4)" << ""
        << R"(<SCRIPT TYPE="text/javascript" LANGUAGE="javascript" src="|">$</SCRIPT>)";
    QTest::newRow("menu Server-Side Include") << "menu" << "mnuSc(3)" << "" << R"(<!--#include virtual="|" -->$)";
    QTest::newRow("menu DT") << "menu" << "mnudl(3)" << "" << "<dt>$|</dt>";
    QTest::newRow("menu Definition List") << "menu" << "mnudl(1)" << ""
        << "<dl>\r\n  <dt>Item_1</dt>\r\n  <dd>Item_11</dd>\r\n</dl>|";
    QTest::newRow("bar Left") << "bar" << "Left" << "" << R"(<div align="left">$|</div>)";
    QTest::newRow("bar QuickTags face") << "bar" << "QuickTags" << "" << "<!-- $| -->";
    // The same key differs by form: the tool bar leaves the caret inside href, the public form
    // leaves it after the link text.
    QTest::newRow("bar qt5") << "qtbar" << "qt5" << "" << R"(<a href="|">$</a>)";
    QTest::newRow("public qt5") << "qtpub" << "qt5" << "" << R"(<a href="">$|</a>)";
    // The image is qt6 on the tool bar but qt7 on the public form; the two remaining pairings are
    // tested in namedAnchorOpensItsDialog().
    QTest::newRow("bar qt6 image") << "qtbar" << "qt6" << "" << kImg + "|" + kImgRest + "$>";
    QTest::newRow("public qt7 image") << "qtpub" << "qt7" << "" << kImg + "|" + kImgRest + "$>";
    QTest::newRow("qt3 rule") << "qtbar" << "qt3" << ""
        << R"($<hr align="center" width="100%" size="1" color="#000000">|)";
    QTest::newRow("qt9 answered") << "qtbar" << "qt9" << "http://www.example.org/a b.css"
        << "<STYLE TYPE=\"text/css\">\r\n<!--\r\n@import url('http://www.example.org/a b.css');\r\n-->\r\n</STYLE>|";
    // An empty address must leave the document alone, just as cancelling does.
    QTest::newRow("qt9 empty") << "qtbar" << "qt9" << "" << "$";
    QTest::newRow("qt9 cancelled") << "qtbar" << "qt9" << "<cancel>" << "$";
    // The public form asks for nothing and inserts the rule with an empty url().
    QTest::newRow("public qt9") << "qtpub" << "qt9" << ""
        << "<STYLE TYPE=\"text/css\">\r\n<!--\r\n@import url();\r\n-->\r\n</STYLE>|";
    // The page is untitled: the file's full path.
    QTest::newRow("qt10 file") << "qtbar" << "qt10" << "/tmp/a b/main.css"
        << R"(<LINK REL="stylesheet" TYPE="text/css" HREF="/tmp/a b/main.css|" TITLE="">$)";
    // Characters special in an attribute are escaped: & becomes &amp; and the quote becomes
    // &quot;.
    QTest::newRow("qt10 file with & and \"") << "qtbar" << "qt10" << "/tmp/R&D/a\"b.css"
        << R"(<LINK REL="stylesheet" TYPE="text/css" HREF="/tmp/R&amp;D/a&quot;b.css|" TITLE="">$)";
    QTest::newRow("qt10 cancelled") << "qtbar" << "qt10" << "<cancel>" << "$";
    QTest::newRow("qt11 file") << "qtbar" << "qt11" << "/srv/x/Menu.JS"
        << R"(<SCRIPT TYPE="text/javascript" LANGUAGE="javascript" src="/srv/x/Menu.JS">$</SCRIPT>|)";
    QTest::newRow("public qt11") << "qtpub" << "qt11" << ""
        << R"(<SCRIPT TYPE="text/javascript" LANGUAGE="javascript" src="|">$</SCRIPT>)";
    QTest::newRow("public qt12") << "qtpub" << "qt12" << "" << "<!-- $| -->";
    // An unknown key is ignored, with text and selection left as they were.
    QTest::newRow("public unknown") << "qtpub" << "qt13" << "" << "$";
    QTest::newRow("font0") << "font" << "font0" << "" << "<font>$|</font>";
    QTest::newRow("font1") << "font" << "font1" << "" << R"(face="Times New Roman, Times, serif"$|)";
    QTest::newRow("fontcc") << "font" << "fontcc" << "" << "$";
    QTest::newRow("sc6") << "special" << "sc6" << "" << "&pound;|";
    QTest::newRow("highlight ABCDEF") << "highlight" << "" << "171,205,239"
        << R"(<span style="background-color: #ABCDEF">$|</span>)";
    // Each colour part takes two digits, so 0,0,255 gives 0000FF with its leading zeros.
    QTest::newRow("highlight blue") << "highlight" << "" << "0,0,255"
        << R"(<span style="background-color: #0000FF">$|</span>)";
    QTest::newRow("highlight cancelled") << "highlight" << "" << "<cancel>" << "$";
}

// Runs each row six times: two line ends by three selections, namely none, one word and two lines.
void SnippetsTest::markup()
{
    QFETCH(QString, source);
    QFETCH(QString, key);
    QFETCH(QString, answer);
    QFETCH(QString, expected);

    DocumentWindow* doc = ActiveDocument();
    QVERIFY(doc);
    for (const auto lineEnd : {vm::textfile::LineEnd::LF, vm::textfile::LineEnd::CRLF}) {
        const QString eol = lineEnd == vm::textfile::LineEnd::LF ? QStringLiteral("\n") : QStringLiteral("\r\n");
        for (const QString& selection : {QString(), QStringLiteral("word"), QStringLiteral("one") + eol + "two"}) {
            // Names the failing combination, since the row name alone does not tell the six passes
            // apart.
            const QString context = QStringLiteral("eol %1, selection \"%2\"").arg(eol.size()).arg(selection);
            vm::textfile::Format format;
            format.lineEnd = lineEnd;
            doc->cdm1->setFileFormat(format);
            // The letters x and y enclose the selection, so a character too many or too few at
            // either edge shows up.
            doc->cdm1->SetText(QStringLiteral("top") + eol + "x" + selection + "y");
            const bool twoLines = selection.contains(eol);
            // Start line and column, then end line and column, counted from zero. "word" gives 1,1
            // to 1,5, and the two-line selection ends after "two" at 2,3.
            doc->cdm1->SetSel({1, 1, twoLines ? 2 : 1, twoLines ? 3 : 1 + int(selection.size())});

            vm::test::ScriptedDialogs dialogs;
            script(dialogs, source, key, answer);
            run(source, key);
            QVERIFY2(dialogs.pending() == 0, qPrintable(context));

            QString want = expected;
            // For Bold with "word" and LF, the pattern becomes "<b>word|</b>" and the full text
            // "top\nx<b>word|</b>y".
            want.replace(QStringLiteral("\r\n"), eol).replace(u'$', selection);
            if (want.contains(u'|')) {
                QCOMPARE(textWithCaret(doc->cdm1), QStringLiteral("top") + eol + "x" + want + "y");
            } else {
                // Without a caret mark nothing may have changed, so the original selection is
                // checked as well.
                QVERIFY2(vm::test::pageText(*doc->cdm1) == QStringLiteral("top") + eol + "x" + want + "y", qPrintable(context));
                QCOMPARE(vm::test::selectionText(*doc->cdm1), selection);
            }
        }
    }
}

void SnippetsTest::namedAnchorOpensItsDialog_data()
{
    QTest::addColumn<bool>("toolBarForm");
    QTest::addColumn<QString>("key");
    QTest::newRow("tool bar qt7") << true << "qt7";
    QTest::newRow("public qt6") << false << "qt6";
}

// Replaces the frmHW4 dialog with a function that records the text it is handed, then runs the
// quick tag over a selection.
void SnippetsTest::namedAnchorOpensItsDialog()
{
    QFETCH(bool, toolBarForm);
    QFETCH(QString, key);
    // Tells a dialog that was never opened from one opened with empty text, which is the expected
    // result.
    QString prepared = QStringLiteral("<not opened>");
    FormTargets::instance().setOpener(QStringLiteral("frmHW4"), [&](const QString& text) { prepared = text; });
    DocumentWindow* doc = ActiveDocument();
    doc->cdm1->SetText(QStringLiteral("a top b"));
    // Selects "top", so text passed on by mistake would be visible in the check.
    doc->cdm1->SetSel({0, 2, 0, 5});
    runQuickTag(toolBarForm ? QuickTagForm::ToolBar : QuickTagForm::Public, key, nullptr);
    // The opener refers to a local variable, so it must be removed before this function returns.
    FormTargets::instance().setOpener(QStringLiteral("frmHW4"), {});
    // The dialog takes the selection into its box itself, through the memory rule.
    QCOMPARE(prepared, QString());
    // Opening the dialog must not alter the page.
    QCOMPARE(vm::test::pageText(*doc->cdm1), QStringLiteral("a top b"));
}

void SnippetsTest::fontSizeValue_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("value");
    QTest::newRow("8") << 8.0 << 1;
    QTest::newRow("12") << 12.0 << 3;
    // Must give the same 3 as 12 points, which is what rounding a half to the even number yields.
    QTest::newRow("12.5 to even") << 12.5 << 3;
    QTest::newRow("13") << 13.0 << 1;
    QTest::newRow("17 tie to smaller") << 17.0 << 4;
    QTest::newRow("21") << 21.0 << 5;
    QTest::newRow("27") << 27.0 << 6;
    // Exactly between two sizes the smaller wins: 30 gives 6, while 31 already gives 7.
    QTest::newRow("30 tie") << 30.0 << 6;
    QTest::newRow("31") << 31.0 << 7;
    QTest::newRow("36") << 36.0 << 7;
    // Sizes beyond the top of the scale stay at 7.
    QTest::newRow("100") << 100.0 << 7;
}

void SnippetsTest::fontSizeValue()
{
    QFETCH(double, points);
    QFETCH(int, value);
    // The full qualification is needed, because inside the class the plain name finds this test
    // method first.
    QCOMPARE(vm::app::fontSizeValue(points), value);
}

// All attributes at once: 12 points become size 3, and 171,205,239 becomes #ABCDEF.
void SnippetsTest::fontElement()
{
    FontChoice choice;
    choice.family = QStringLiteral("DejaVu Sans");
    choice.pointSize = 12;
    choice.bold = true;
    choice.italic = true;
    choice.color = QColor(171, 205, 239);
    const Snippet s = fontElementWrap(choice);
    QCOMPARE(s.text, QStringLiteral(R"(<font face="DejaVu Sans" size="3" color="#ABCDEF"><b><i>)"));
    // Closing tags mirror the opening order, so the elements nest properly.
    QCOMPARE(s.suffix, QStringLiteral("</i></b></font>"));
    // The count covers the whole suffix, 15 characters here, leading from the end of the closing
    // tags back to their start.
    QCOMPARE(s.back, int(s.suffix.size()));
}

// Provides main() and the QApplication behind the document windows.
QTEST_MAIN(SnippetsTest)
#include "mainwindow_snippets.moc"

/*
 * Plays scripted keystrokes into a real editor and checks which completion list is open, what it
 * marks, what a choice writes, where the caret lands and which form is asked for. Each test gets a
 * fresh frame, dialog script and recording services; document() then adds a page with a
 * controller, and play() drives it. Form and preview requests end in the recording services, while
 * colour, file and message dialogs are answered from the script. Those answers have to be queued
 * before play() reaches the key that asks, and cleanup fails if one is left unused.
 */
#include "completion/completioncontroller.h"
#include "completion/choices.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "support/pagetext.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"
#include "syntax/registerlanguages.h"

#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QtTest>

using namespace vm::completion;
using vm::test::ScriptedDialogs;

namespace {

// Answers the controller's requests from plain lists and notes what was asked, so a test can
// compare it afterwards.
class RecordingServices : public CompletionServices {
public:
    // Targets outside this list are refused by openForm(), which then records nothing.
    QStringList registered = {QStringLiteral("frmKolor"), QStringLiteral("frmcontentlist"), QStringLiteral("frmCssPerc")};
    QStringList opened; // "target argument"
    int previews = 0;
    QStringList functions = {QStringLiteral("strlen"), QStringLiteral("strpos"), QStringLiteral("substr")};
    // Parallel to the functions: the signature at an index belongs to the function at the same
    // index. A test may replace either list before the key that opens the PHP list.
    QStringList signatures = {QStringLiteral("int strlen(string s)"), QStringLiteral("int strpos(string h, string n)"),
                              QStringLiteral("string substr(string s, int start)")};

    bool openForm(const QString& target, const QString& argument) override
    {
        if (!registered.contains(target))
            return false;
        // Trimming drops the blank when there is no argument: frmKolor is recorded bare,
        // frmCssPerc with a percent sign as "frmCssPerc %".
        opened << (target + u' ' + argument).trimmed();
        return true;
    }
    void previewDocument() override { ++previews; }
    QStringList phpFunctions() const override { return functions; }
    QStringList phpSignatures() const override { return signatures; }
};

// The widget owns the area and the host, so the plain pointers stay valid as long as the frame. It
// has to be shown, because isVisible() is false for any child of a hidden window.
struct Frame {
    QWidget widget;
    QMdiArea* area;
    DocumentHost* host;
    Frame()
    {
        area = new QMdiArea(&widget);
        area->resize(900, 600);
        host = new DocumentHost(area, &widget);
        widget.resize(900, 600);
        widget.show();
    }
};

const char* const kListNames[] = {"lstTag", "lstTag2", "lstTag3", "lstCSS", "lstCSSvalue", "lstCSS3", "lstPhp1"};

// Joins the names of all open lists with commas. If a list stayed open when the next one appeared,
// the result would be two names and the comparison with one would fail.
QString visibleList(CompletionController* c)
{
    QStringList names;
    for (const char* name : kListNames) {
        auto* list = c->parent()->findChild<QListWidget*>(QLatin1String(name));
        if (list && list->isVisible())
            names << QLatin1String(name);
    }
    return names.join(u',');
}

// Returns the first open list in the order of kListNames, or null when none is open, which callers
// must check.
QListWidget* activeList(CompletionController* c)
{
    for (const char* name : kListNames) {
        auto* list = c->parent()->findChild<QListWidget*>(QLatin1String(name));
        if (list && list->isVisible())
            return list;
    }
    return nullptr;
}

// Sends the list's signal directly, without a real mouse. A failed check here leaves only this
// helper; play() goes on with the rest of the script although the test is marked as failed.
void doubleClickCurrent(CompletionController* c)
{
    QListWidget* list = activeList(c);
    QVERIFY(list);
    QVERIFY(list->currentItem());
    emit list->itemDoubleClicked(list->currentItem());
}

// Types `script` into the editor: plain characters as typed text, {Name} as a key or action.
void play(DocumentWindow* doc, CompletionController* c, const QString& script)
{
    static const QHash<QString, Qt::Key> keys = {
        {"Enter", Qt::Key_Return}, {"Esc", Qt::Key_Escape}, {"Down", Qt::Key_Down}, {"Up", Qt::Key_Up},
        {"BS", Qt::Key_Backspace}, {"F4", Qt::Key_F4}, {"F12", Qt::Key_F12}, {"Left", Qt::Key_Left},
        {"Tab", Qt::Key_Tab}, {"Right", Qt::Key_Right},
    };
    for (int i = 0; i < script.size(); ++i) {
        // A brace counts as a token only when letters or digits and a closing brace follow at
        // once. So "{ }" in a CSS script is typed as three characters, while "{F4}" is a key.
        static const QRegularExpression token(QStringLiteral("^\\{([A-Za-z0-9]+)\\}"));
        const QRegularExpressionMatch m = token.match(QStringView(script).mid(i));
        if (m.hasMatch()) {
            // Stops on the closing brace, and the loop's own step moves past it. In "<{Esc}" the
            // token starts at 1 and is five long, so end is 5 and the next index is 6.
            const int end = i + int(m.capturedLength()) - 1;
            const QString name = m.captured(1);
            i = end;
            if (keys.contains(name))
                QTest::keyClick(doc->cdm1, keys.value(name));
            else if (name == u"Gt") { // ">" as a keyboard types it: Shift, then the key
                // Shift arrives as a key press of its own before the character. Stepping over an
                // existing ">" must survive it, although other keys such as Right end that state.
                QTest::keyPress(doc->cdm1, Qt::Key_Shift);
                QTest::keyClick(doc->cdm1, Qt::Key_Greater, Qt::ShiftModifier);
                QTest::keyRelease(doc->cdm1, Qt::Key_Shift);
            }
            else if (name == u"Dbl")
                doubleClickCurrent(c);
            else if (name == u"Click")
                QTest::mouseClick(doc->cdm1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
            else if (name == u"FocusOut")
                emit doc->cdm1->SCN_FOCUSOUT();
            else if (name == u"Scroll") // the view followed the caret
                emit doc->cdm1->dismiss();
            else if (name == u"Wheel") {
                // An angle delta of -120 is one notch of a common wheel, turned downwards. The
                // event goes to the viewport, where a real one would arrive.
                QWheelEvent wheel(QPointF(5, 5), doc->cdm1->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(),
                                  QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(doc->cdm1->viewport(), &wheel);
            }
            else
                QFAIL(qPrintable("unknown key " + name));
            continue;
        }
        const QString text(script.at(i));
        // Key code 0 with the character as text makes this pure text input, independent of a
        // keyboard layout.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(doc->cdm1, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
        QApplication::sendEvent(doc->cdm1, &release);
    }
}

// Expected texts are written with \n, so the editor's \r\n is reduced to that first.
QString documentText(DocumentWindow* doc)
{
    return vm::test::pageText(*doc->cdm1).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

class TestPopups : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keys_data();
    void keys();
    void quotes_data();
    void quotes();
    void choices_data();
    void choices();
    void fonts();
    void documentClosedUnderTheDialog_data();
    void documentClosedUnderTheDialog();
    void fontJoin_data();
    void fontJoin();
    void undoRestores_data();
    void undoRestores();
    void rightClickWithListOpen();
    void php_data();
    void php();
    void previewKey();

private:
    // Makes a page with the given language and text, puts the caret at its end and attaches a
    // controller, which m_controller then points to.
    DocumentWindow* document(const QString& language, const QString& text);

    // One home folder serves the whole run, whereas the frame, dialogs and services are made anew
    // for each test.
    vm::test::TestHome m_home;
    std::unique_ptr<Frame> m_frame;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::shared_ptr<RecordingServices> m_services;
    // Belongs to the page made last: with two documents open, the first one's controller is no
    // longer reachable here. It is valid only after document() has run in the current test.
    CompletionController* m_controller = nullptr;
};

void TestPopups::initTestCase()
{
    // Languages are registered once, before the first SetLanguage() call.
    RegisterEditorLanguages();
}

void TestPopups::init()
{
    m_frame = std::make_unique<Frame>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    // New services for each test, so the recorded forms and the preview count start empty.
    m_services = std::make_shared<RecordingServices>();
}

void TestPopups::cleanup()
{
    // Typed text leaves pages changed. Confirming the close beforehand matters here, since the
    // scripted dialogs are gone before the frame is torn down and could not answer a question.
    for (DocumentWindow* doc : m_frame->host->documentWindows())
        doc->setCloseConfirmed(true);
    QCOMPARE(m_dialogs->pending(), 0);
    m_dialogs.reset();
    m_frame.reset();
}

DocumentWindow* TestPopups::document(const QString& language, const QString& text)
{
    DocumentWindow* doc = NewDocumentWindow();
    doc->cdm1->SetLanguage(language);
    doc->cdm1->SetText(text);
    // Lines and columns count from 0, so the caret goes to the last line, at the column equal to
    // its length.
    const int last = doc->cdm1->LineCount() - 1;
    doc->cdm1->SetCaretPos(last, doc->cdm1->GetLineLength(last));
    doc->cdm1->setFocus();
    // Attached after language and text are set, so the controller meets the prepared text as
    // already present and only the script as typing.
    m_controller = new CompletionController(doc, m_services);
    return doc;
}

// "list" is the open list after the script, empty for none; "selected" is its marked row, empty
// when nothing is marked; "result" is the page text.
void TestPopups::keys_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("result");

    QTest::newRow("< in HTML") << "HTML" << "" << "<" << "lstTag" << "a" << "<";
    QTest::newRow("< in PHP") << "PHP" << "" << "<" << "lstTag" << "a" << "<";
    QTest::newRow("< in JSP") << "JSP" << "" << "<cl" << "lstTag" << "client:clienttaskmodule" << "<cl";
    QTest::newRow("< in XML") << "XML" << "" << "<" << "" << "" << "<";
    QTest::newRow("< in Perl") << "Perl" << "" << "<" << "" << "" << "<";
    QTest::newRow("< in CSS") << "CSS" << "" << "<" << "" << "" << "<";
    // Holds the same data as the first row. keys() recognises the row by its name and lowers the
    // language to "html", so renaming it would lose the case being tested.
    QTest::newRow("language in other case") << "HTML" << "" << "<" << "lstTag" << "a" << "<";
    QTest::newRow("{ opens nothing") << "CSS" << "p" << "{" << "" << "" << "p{";
    QTest::newRow("blank after {") << "CSS" << "p" << "{ " << "lstCSS" << "background:" << "p{ ";
    QTest::newRow("} ends the rule") << "CSS" << "p" << "{ }" << "" << "" << "p{ }";
    QTest::newRow("blank after }") << "CSS" << "p" << "{ } " << "" << "" << "p{ } ";
    // The list opens, but without a mark. A list opened by key must not turn the next Enter into a
    // choice, as the row with F4 and Enter confirms.
    QTest::newRow("F4 in CSS: no selection") << "CSS" << "p{" << "{F4}" << "lstCSS" << "" << "p{";
    QTest::newRow("{ in HTML") << "HTML" << "p" << "{ " << "" << "" << "p{ ";
    QTest::newRow("typing narrows") << "HTML" << "" << "<ta" << "lstTag" << "table" << "<ta";
    QTest::newRow("narrowing ignores case") << "HTML" << "" << "<TEXTA" << "lstTag" << "textarea" << "<TEXTA";
    QTest::newRow("a miss closes") << "HTML" << "" << "<tax" << "" << "" << "<tax";
    // After "<tr" the backspace leaves "<t", and the mark moves to table, the match for the
    // shorter text.
    QTest::newRow("backspace re-selects") << "HTML" << "" << "<tr{BS}" << "lstTag" << "table" << "<t";
    QTest::newRow("backspace past the opening") << "HTML" << "" << "<{BS}" << "" << "" << "";
    QTest::newRow("Esc") << "HTML" << "" << "<{Esc}" << "" << "" << "<";
    QTest::newRow("down moves, caret stays") << "HTML" << "" << "<{Down}" << "lstTag" << "abbr" << "<";
    // A tag list marks its first row ready for Enter. Lists that open after a blank behave
    // differently, as the rows below show.
    QTest::newRow("< then Enter chooses the first") << "HTML" << "" << "<{Enter}" << "" << "" << "<a></a>";
    QTest::newRow("> hides") << "HTML" << "" << "<b>" << "" << "" << "<b>";
    QTest::newRow("blank opens attributes") << "HTML" << "" << "<img " << "lstTag2" << "align" << "<img ";
    // The attribute list opened by a blank shows a marked row, yet Enter still ends the line. Only
    // after Down or further typing does Enter choose, so ordinary line breaks inside a tag are not
    // swallowed.
    QTest::newRow("blank then Enter ends the line") << "HTML" << "" << "<img {Enter}" << "" << "" << "<img \n";
    QTest::newRow("blank, Down, Enter: second attribute") << "HTML" << "" << "<img {Down}{Enter}" << "" << "" << "<img alt=\"\"";
    QTest::newRow("blank outside a tag") << "HTML" << "text" << " " << "" << "" << "text ";
    QTest::newRow("WML attributes") << "WML" << "" << "<card " << "lstTag2" << "class" << "<card ";
    QTest::newRow("duplicates shown once") << "HTML" << "" << "<caption d" << "lstTag2" << "dir" << "<caption d";
    QTest::newRow("Enter in lstCSS ends the line") << "CSS" << "p" << "{ {Enter}" << "" << "" << "p{ \n";
    QTest::newRow("F4 then Enter ends the line") << "CSS" << "p{" << "{F4}{Enter}" << "" << "" << "p{\n";
    // Choosing text-align by double click opens its value list at once. That list counts as
    // untouched, so Enter breaks the line and writes no value.
    QTest::newRow("Enter in a fresh value list ends the line") << "CSS" << "p" << "{ text-a{Dbl}{Enter}" << "" << "" << "p{ text-align: \n";
    QTest::newRow("Enter in the PHP list, nothing marked") << "PHP" << "" << "{F4}{Enter}" << "" << "" << "\n";
    QTest::newRow("Left closes and moves") << "HTML" << "" << "<{Left}" << "" << "" << "<";
    QTest::newRow("click closes") << "HTML" << "" << "<{Click}" << "" << "" << "<";
    // A view that scrolls because typing moved the caret keeps the list, in contrast to the wheel
    // and the click, which close it.
    QTest::newRow("scroll from typing keeps the list") << "HTML" << "" << "<t{Scroll}" << "lstTag" << "table" << "<t";
    QTest::newRow("wheel closes") << "HTML" << "" << "<{Wheel}" << "" << "" << "<";
    QTest::newRow("focus loss closes") << "HTML" << "" << "<{FocusOut}" << "" << "" << "<";
    QTest::newRow("tab closes") << "HTML" << "" << "<{Tab}" << "" << "" << "<\t";
    QTest::newRow("separator is skipped") << "CSS" << "p" << "{ font-si{Dbl}{Down}{Down}" << "lstCSSvalue" << "smaller" << "p{ font-size: ";
}

void TestPopups::keys()
{
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(QString, script);
    QFETCH(QString, list);
    QFETCH(QString, selected);
    QFETCH(QString, result);

    // The lower-case name must find the same language as the registered spelling.
    if (QByteArray(QTest::currentDataTag()) == "language in other case")
        language = language.toLower();
    DocumentWindow* doc = document(language, text);
    play(doc, m_controller, script);
    QCOMPARE(visibleList(m_controller), list);
    // A row that is current but not selected counts as unmarked and is compared as empty text.
    if (QListWidget* shown = activeList(m_controller))
        QCOMPARE(shown->currentItem() && shown->currentItem()->isSelected() ? shown->currentItem()->text() : QString(), selected);
    QCOMPARE(documentText(doc), result);
    // The lists must leave the focus in the editor, or the next keys would miss it. No focus at
    // all is accepted too, as happens when the window is not active.
    QCOMPARE(QApplication::focusWidget() == doc->cdm1 || !QApplication::focusWidget(), true);
}

// The text is already in the page and a single blank is typed after it; "opens" says whether the
// attribute list must appear.
void TestPopups::quotes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("opens");
    // A blank inside an open quote belongs to the value, so no attribute list may open.
    QTest::newRow("inside a quoted value") << "<img alt=\"a" << false;
    QTest::newRow("inside single quotes") << "<img alt='a" << false;
    QTest::newRow("after the closing quote") << "<img alt=\"a b\"" << true;
    // The emoji takes two UTF-16 units but four UTF-8 bytes, the accented letter one unit but two
    // bytes. Mixing up the two ways of counting would look for the tag in the wrong place.
    QTest::newRow("emoji and accent before the tag") << QStringLiteral("\U0001F600\u00e9<img") << true;
    // The line is 2,097,152 characters long before the tag, but the tag itself is close to the
    // caret and must still be found.
    QTest::newRow("tag in a 2 MB line") << QString(2 * 1024 * 1024, u'x') + "<img" << true;
    // The "<" lies 5005 characters before the caret, beyond 4096, so the tag is not found and no
    // list opens.
    QTest::newRow("tag farther back than 4 KB") << "<img " + QString(5000, u'y') << false;
}

void TestPopups::quotes()
{
    QFETCH(QString, text);
    QFETCH(bool, opens);
    DocumentWindow* doc = document(QStringLiteral("HTML"), text);
    play(doc, m_controller, QStringLiteral(" "));
    QCOMPARE(visibleList(m_controller), opens ? QStringLiteral("lstTag2") : QString());
    // The attribute list must have been opened for the tag name without its bracket.
    if (opens)
        QCOMPARE(doc->KojTag, QStringLiteral("img"));
}

// "caret" is a column on the first line, "form" the recorded requests joined by semicolons, and
// "list" the list left open after the script.
void TestPopups::choices_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("list");

    QTest::newRow("table") << "HTML" << "" << "<tab{Enter}" << "<table></table>" << 6 << "" << "";
    // The caret goes to 6, right after "<table" and before ">", so attributes can be typed next.
    QTest::newRow("br") << "HTML" << "" << "<br{Enter}" << "<br>" << 3 << "" << "";
    // Column 19 lies before "?>", the two-character end of the declaration.
    QTest::newRow("xml declaration") << "HTML" << "" << "<xml{Enter}" << "<?xml version=\"1.0\"?>" << 19 << "" << "";
    QTest::newRow("directive") << "HTML" << "" << "<dir{Enter}" << "<!>" << 2 << "" << "";
    QTest::newRow("asp:button") << "ASP" << "" << "<asp:button{Enter}" << "<asp:button id=\"\" runat=\"server\"></asp:button>" << 32 << "" << "";
    QTest::newRow("cfoutput") << "CFML" << "" << "<cfoutput{Enter}" << "<cfoutput>" << 9 << "" << "";
    QTest::newRow("jrun:if") << "JSP" << "" << "<jrun:if{Enter}" << "<jrun:if>" << 8 << "" << "";
    // The text is 11 characters long and the caret stands at 10, between the quotes, ready for the
    // value.
    QTest::newRow("alt") << "HTML" << "" << "<img alt{Enter}" << "<img alt=\"\"" << 10 << "" << "";
    // The caret is between the quotes as for alt, but this attribute has known values, so their
    // list opens as well.
    QTest::newRow("align offers values") << "HTML" << "" << "<img ali{Enter}" << "<img align=\"\"" << 12 << "" << "lstTag3";
    QTest::newRow("lang value: its code") << "HTML" << "" << "<p lang{Enter}af{Enter}" << "<p lang=\"af\"" << 11 << "" << "";
    QTest::newRow("value by Down") << "HTML" << "" << "<p align{Enter}{Down}{Enter}" << "<p align=\"top\"" << 13 << "" << "";
    // The quotes stay empty, because the form is only asked for and recorded here.
    QTest::newRow("bgcolor opens the colour form") << "HTML" << "" << "<body bgcolor{Enter}" << "<body bgcolor=\"\"" << 15 << "frmKolor" << "";
    QTest::newRow("content list") << "HTML" << "" << "<meta content{Enter}Add{Enter}" << "<meta content=\"\"" << 15 << "frmcontentlist value" << "";
    QTest::newRow("ready-made style") << "HTML" << "" << "<div style={Enter}"
        << "<div style=\"position:absolute; left:10px; top:10px; width:132px; height:32px; z-index:1; overflow: auto; "
           "visibility: visible; background-image: url(image.jpg); border: 1px solid #000000; background-color: #FFFFFF;\""
        << 214 << "" << "";
    QTest::newRow("css value") << "CSS" << "p" << "{ text-a{Dbl}cen{Dbl}" << "p{ text-align: center;" << 22 << "" << "";
    // The list shows demi-bold while the page receives 600; the next row checks that bold is
    // written as the word.
    QTest::newRow("font-weight writes its number") << "CSS" << "p" << "{ font-w{Dbl}demi-b{Dbl}" << "p{ font-weight: 600;" << 20 << "" << "";
    QTest::newRow("bold stays bold") << "CSS" << "p" << "{ font-w{Dbl}bold{Dbl}" << "p{ font-weight: bold;" << 21 << "" << "";
    // The first double click takes font-size, the second its first value. That value only asks for
    // the form with the unit %, so nothing more is written to the page.
    QTest::newRow("percentage") << "CSS" << "p" << "{ font-si{Dbl}{Dbl}" << "p{ font-size: " << 14 << "frmCssPerc %" << "";
    QTest::newRow("length") << "CSS" << "p" << "{ width{Dbl}L{Dbl}" << "p{ width: " << 10 << "frmCssPerc px" << "";
    QTest::newRow("colour") << "CSS" << "p" << "{ color{Dbl}{Dbl}" << "p{ color: #FF8000;" << 18 << "" << "";
    // The property stays in the page without a value when the colour dialog is cancelled.
    QTest::newRow("colour cancelled") << "CSS" << "p" << "{ color{Dbl}{Dbl}" << "p{ color: " << 10 << "" << "";
    // The page is saved as page.html beside the pictures folder.
    QTest::newRow("image") << "CSS" << "p" << "{ background:{Dbl}{Dbl}" << "p{ background: url('pictures/photo.JPG');" << 41 << "" << "";
    // The path stands in single quotes, so the apostrophe gets a backslash, while the ampersand
    // stays as it is in CSS.
    QTest::newRow("image with a blank and a quote") << "CSS" << "p" << "{ background:{Dbl}{Dbl}"
        << "p{ background: url('pictures/Bob\\'s & my photo.JPG');" << 53 << "" << "";
    QTest::newRow("src: the path from the page") << "HTML" << "" << "<img src{Enter}" << "<img src=\"pictures/photo.JPG\"" << 28 << "" << "";
    // In an HTML attribute the ampersand and the double quotes become entities, which keeps a
    // quote in the file name from ending the value.
    QTest::newRow("src with & and \" in the name") << "HTML" << "" << "<img src{Enter}"
        << "<img src=\"pictures/R&amp;D &quot;1&quot;.png\"" << 44 << "" << "";
    QTest::newRow("file cancelled") << "HTML" << "" << "<img src{Enter}" << "<img src=\"\"" << 10 << "" << "";
    // The caret goes to 7, between the parentheses after "strpos(".
    QTest::newRow("php function") << "PHP" << "" << "{F4}strp{Dbl}" << "strpos()" << 7 << "" << "";
    QTest::newRow("php function narrowed, Enter") << "PHP" << "" << "{F4}strp{Enter}" << "strpos()" << 7 << "" << "";
    // Nothing is marked when the list opens, so one Down marks the first function, strlen.
    QTest::newRow("Down in the PHP list, Enter") << "PHP" << "" << "{F4}{Down}{Enter}" << "strlen()" << 7 << "" << "";
    QTest::newRow("property narrowed, Enter") << "CSS" << "p" << "{ text-a{Enter}" << "p{ text-align: " << 15 << "" << "lstCSSvalue";
    QTest::newRow("property by Down, Enter") << "CSS" << "p{" << "{F4}{Down}{Enter}" << "p{background: " << 14 << "" << "lstCSSvalue";
    QTest::newRow("css value narrowed, Enter") << "CSS" << "p" << "{ text-a{Dbl}cen{Enter}" << "p{ text-align: center;" << 22 << "" << "";
    // The choice leaves the caret at 3, before the ">" already written. Typing ">" moves it to 4
    // and inserts nothing.
    QTest::newRow("> after a tag steps over") << "HTML" << "" << "<h1{Enter}{Gt}" << "<h1></h1>" << 4 << "" << "";
    QTest::newRow("> after a double-click choice") << "HTML" << "" << "<b{Dbl}{Gt}" << "<b></b>" << 3 << "" << "";
    QTest::newRow("> after br") << "HTML" << "" << "<br{Enter}{Gt}" << "<br>" << 4 << "" << "";
    // Right and Left bring the caret back to column 3, but the step-over has lapsed, so a second
    // ">" is inserted.
    QTest::newRow("> after another key") << "HTML" << "" << "<h1{Enter}{Right}{Left}{Gt}" << "<h1>></h1>" << 4 << "" << "";
    // The next character is "?", not ">", so the typed one is inserted and the caret moves from 19
    // to 20.
    QTest::newRow("> after xml: no > to step over") << "HTML" << "" << "<xml{Enter}{Gt}" << "<?xml version=\"1.0\">?>" << 20 << "" << "";
}

// The row's name decides which dialog answer is queued and what is checked at the end, so names
// and conditions must change together.
void TestPopups::choices()
{
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(QString, script);
    QFETCH(QString, result);
    QFETCH(int, caret);
    QFETCH(QString, form);
    QFETCH(QString, list);

    const QByteArray tag = QTest::currentDataTag();
    // 255, 128, 0 is FF, 80, 00 in hexadecimal, which gives the #FF8000 expected in the page.
    if (tag == "colour")
        m_dialogs->expectColor(QColor(255, 128, 0));
    if (tag == "colour cancelled")
        m_dialogs->expectColor(std::nullopt);
    if (tag == "image" || tag == "src: the path from the page")
        m_dialogs->expectOpenFile({m_home.path() + QStringLiteral("/pictures/photo.JPG")});
    if (tag == "image with a blank and a quote")
        m_dialogs->expectOpenFile({m_home.path() + QStringLiteral("/pictures/Bob's & my photo.JPG")});
    if (tag == "src with & and \" in the name")
        m_dialogs->expectOpenFile({m_home.path() + QStringLiteral("/pictures/R&D \"1\".png")});
    // An empty list of files is the answer for a cancelled dialog.
    if (tag == "file cancelled")
        m_dialogs->expectOpenFile({});
    DocumentWindow* doc = document(language, text);
    // The caption gives the page a path, so a picture in the folder beside it is written as
    // pictures/photo.JPG. Without it the full path would be written, as undoRestores() expects for
    // an untitled page.
    if (tag.startsWith("image") || tag.startsWith("src"))
        doc->setCaption(m_home.path() + QStringLiteral("/page.html"));
    play(doc, m_controller, script);
    QCOMPARE(documentText(doc), result);
    // Start and end are equal: the choice must leave a bare caret and no selection.
    QCOMPARE(doc->cdm1->GetSel(false), (EditorRange{0, caret, 0, caret}));
    QCOMPARE(m_services->opened.join(u';'), form);
    QCOMPARE(visibleList(m_controller), list);
    // Covers the rows whose names begin with a small "php", both of which choose strpos; its
    // signature must appear in the panel.
    if (tag.startsWith("php"))
        QCOMPARE(m_frame->host->panelText(3), QStringLiteral("int strpos(string h, string n)"));
}

// The document is closed under the colour or file dialog (its unsaved text discarded); what
// is chosen then goes nowhere, not into the document that is active after it.
void TestPopups::documentClosedUnderTheDialog_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("script");
    QTest::newRow("colour") << "CSS" << "{ color{Dbl}{Dbl}";
    QTest::newRow("file") << "HTML" << "<img src{Enter}";
}

void TestPopups::documentClosedUnderTheDialog()
{
    QFETCH(QString, language);
    QFETCH(QString, script);
    // The second document() call makes m_controller the controller of the page that will be
    // closed, while this one only waits to be activated.
    DocumentWindow* other = document(QStringLiteral("HTML"), QStringLiteral("<p>other</p>"));
    QPointer<DocumentWindow> doc = document(language, QStringLiteral("p"));
    // The changed state makes closing ask, so the message dialog is answered while the colour or
    // file dialog is still up.
    doc->state().Dirty = true;
    if (language == "CSS")
        m_dialogs->expectColor(QColor(255, 128, 0));
    else
        m_dialogs->expectOpenFile({m_home.path() + QStringLiteral("/pictures/photo.JPG")});
    // Runs while the dialog is open. Activating the other page makes it the one a careless write
    // to the active document would hit.
    m_dialogs->whileAsked([doc, other] {
        qobject_cast<QMdiSubWindow*>(doc->parentWidget())->close();
        DocumentHost::instance()->activate(other);
    });
    m_dialogs->expectMessage(vm::MsgAnswer::No, "has changed");
    play(doc, m_controller, script);
    // The window is closed but its object still exists when play() returns, so its state can be
    // read.
    QVERIFY(doc->isClosed());
    QCOMPARE(documentText(other), QStringLiteral("<p>other</p>"));
}

void TestPopups::fonts()
{
    DocumentWindow* doc = document(QStringLiteral("CSS"), QStringLiteral("p"));
    play(doc, m_controller, QStringLiteral("{ font:{Dbl}"));
    QCOMPARE(visibleList(m_controller), QStringLiteral("lstCSS3"));
    QListWidget* fonts = activeList(m_controller);
    QCOMPARE(fonts->selectedItems().size(), 0);
    // Enter with nothing marked writes nothing.
    play(doc, m_controller, QStringLiteral("{Enter}"));
    QCOMPARE(documentText(doc), QStringLiteral("p{ font: "));
    QCOMPARE(visibleList(m_controller), QString());

    // Removing the blank and typing it again brings back the property list, now after the first
    // "font:". The page therefore holds the property twice, which is why only its end is compared
    // below.
    play(doc, m_controller, QStringLiteral("{BS} "));
    // reopen through the property list
    play(doc, m_controller, QStringLiteral("font:{Dbl}"));
    fonts = activeList(m_controller);
    // The list depends on the fonts installed on the machine, and joining needs two families.
    if (!fonts || fonts->count() < 2)
        QSKIP("fewer than two font families installed");
    fonts->item(0)->setSelected(true);
    fonts->item(1)->setSelected(true);
    // The joined text comes from the function that fontJoin() checks by itself, so this test does
    // not depend on particular font names.
    const QString expected = fontFamiliesText({fonts->item(0)->text(), fonts->item(1)->text()});
    play(doc, m_controller, QStringLiteral("{Enter}"));
    QVERIFY(documentText(doc).endsWith(QStringLiteral("font: ") + expected));
    // After the families the value list opens for the rest of the property, starting at serif.
    QCOMPARE(visibleList(m_controller), QStringLiteral("lstCSSvalue"));
    QCOMPARE(activeList(m_controller)->currentItem()->text(), QStringLiteral("serif"));
}

// Each name is followed by a comma and a blank, the last one too, so more can be added directly
// behind it.
void TestPopups::fontJoin_data()
{
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << QStringList() << "";
    QTest::newRow("plain names") << QStringList{"Arial", "Helvetica", "Courier", "Times", "Verdana", "Geneva"}
                                 << "Arial, Helvetica, Courier, Times, Verdana, Geneva, ";
    // Quotes make "Serif" the name of a font; without them CSS would read it as the generic
    // family.
    QTest::newRow("others quoted") << QStringList{"Arial", "DejaVu Sans", "Serif"} << "Arial, \"DejaVu Sans\", \"Serif\", ";
    QTest::newRow("case matters") << QStringList{"arial"} << "\"arial\", ";
}

void TestPopups::fontJoin()
{
    QFETCH(QStringList, marked);
    QFETCH(QString, text);
    QCOMPARE(fontFamiliesText(marked), text);
}

// "chosen" is the page after the choice, "typed" the page after one Undo, which is the text as it
// stood before Enter.
void TestPopups::undoRestores_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("file");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("typed");
    QTest::newRow("tag") << "<tab{Enter}" << false << "<table></table>" << "<tab";
    // An untitled page: the file's full path, written as @.
    QTest::newRow("src and its file name") << "<img src{Enter}" << true << "<img src=\"@\"" << "<img src";
    QTest::newRow("background and its file name") << "<body backg{Enter}" << true << "<body background=\"@\"" << "<body backg";
    QTest::newRow("src, file cancelled") << "<img src{Enter}" << false << "<img src=\"\"" << "<img src";
}

// Undo takes back one choice, with everything it wrote, and no more.
void TestPopups::undoRestores()
{
    QFETCH(QString, script);
    QFETCH(bool, file);
    QFETCH(QString, chosen);
    QFETCH(QString, typed);
    const QString picture = m_home.path() + QStringLiteral("/pictures/photo.JPG");
    chosen.replace(u'@', picture);
    if (file)
        m_dialogs->expectOpenFile({picture});
    else if (script.contains(u"src"))
        m_dialogs->expectOpenFile({});
    DocumentWindow* doc = document(QStringLiteral("HTML"), QString());
    play(doc, m_controller, script);
    QCOMPARE(documentText(doc), chosen);
    // A single step has to remove both the attribute and the file name written after it.
    doc->cdm1->Undo();
    QCOMPARE(documentText(doc), typed);
}

void TestPopups::rightClickWithListOpen()
{
    DocumentWindow* doc = document(QStringLiteral("HTML"), QString());
    QSignalSpy menus(m_frame->host, &DocumentHost::editMenuRequested);
    // The press itself closes the list, so by the time the menu is considered no list is open. The
    // host therefore asks about the state at the last press.
    m_frame->host->completionListOpen = [](DocumentWindow* d) { return completionFor(d)->listOpenAtLastPress(); };
    play(doc, m_controller, QStringLiteral("<"));
    QTest::mouseClick(doc->cdm1->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    // The first right click is used up by closing the list; only the second, with nothing open,
    // may ask for the menu.
    QCOMPARE(menus.size(), 0);
    QCOMPARE(visibleList(m_controller), QString());
    QTest::mouseClick(doc->cdm1->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(menus.size(), 1);
}

void TestPopups::php_data()
{
    QTest::addColumn<QStringList>("functions");
    QTest::addColumn<QStringList>("signatures");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("panel");
    const QStringList names = {"strlen", "substr"};
    QTest::newRow("parallel lists") << names << QStringList{"int strlen(string s)", "string substr(string s)"}
                                    << "" << "string substr(string s)";
    // The second function has no signature at index 1, so choosing it leaves the panel with the
    // size it showed before.
    QTest::newRow("signatures one short") << names << QStringList{"int strlen(string s)"} << "" << "1.5 KB";
    // No list opens without functions, and the panel carries the reason instead.
    QTest::newRow("no functions") << QStringList() << QStringList() << ""
                                  << "No PHP functions: data/phpfunc.dat is missing or unreadable";
}

void TestPopups::php()
{
    QFETCH(QStringList, functions);
    QFETCH(QStringList, signatures);
    QFETCH(QString, list);
    QFETCH(QString, panel);
    m_services->functions = functions;
    m_services->signatures = signatures;
    DocumentWindow* doc = document(QStringLiteral("PHP"), QString());
    // A size is put in the panel first, so the test can tell a replaced text from one left alone.
    m_frame->host->setPanelText(3, QStringLiteral("1.5 KB"));
    play(doc, m_controller, QStringLiteral("{F4}"));
    if (!functions.isEmpty()) {
        QCOMPARE(visibleList(m_controller), QStringLiteral("lstPhp1"));
        QCOMPARE(activeList(m_controller)->currentRow(), -1);
        play(doc, m_controller, QStringLiteral("sub{Dbl}"));
        QCOMPARE(documentText(doc), QStringLiteral("substr()"));
    }
    QCOMPARE(visibleList(m_controller), list);
    QCOMPARE(m_frame->host->panelText(3), panel);
    // Hide-all takes a signature away and leaves the size.
    m_controller->hideAll();
    // A text ending in KB stays; a signature or the message about missing functions is cleared.
    QCOMPARE(m_frame->host->panelText(3), panel.endsWith(u"KB") ? panel : QString());
}

// F12 requests one preview even in a language where "<" opens no list, and it leaves no character
// in the page.
void TestPopups::previewKey()
{
    DocumentWindow* doc = document(QStringLiteral("Perl"), QString());
    play(doc, m_controller, QStringLiteral("{F12}"));
    QCOMPARE(m_services->previews, 1);
    QCOMPARE(documentText(doc), QString());
}

QTEST_MAIN(TestPopups)
#include "tst_popups.moc"

/*
 * Tests the tag panel in a plain splitter beside a document area, without the main window. Before
 * each test a new frame, panel and document are built; the tests then pick a tree node, list entry
 * or tab, mostly by calling the panel's click handlers directly, and compare the text that lands
 * in the document or in the panel's own boxes. Page texts are written with marks: "|" is the caret
 * and "[...]" a selection. setMarkedText turns the marks into a real selection before an action,
 * and markedText puts the caret mark back into the result.
 */
#include "app/formtargets.h"
#include "app/tagpanel.h"
#include "app/tagpanelfill.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "support/pagetext.h"
#include "support/testhome.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSplitter>
#include <QStringListModel>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

using vm::app::TagPanel;

namespace {

// "root|child" (or "root") below the top level of a tree.
QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& path)
{
    // The path is matched part by part against the text of column 0, and the first match wins.
    // "A|href" finds the top-level node "A", then its child "href".
    const QStringList parts = path.split(QLatin1Char('|'));
    QTreeWidgetItem* item = nullptr;
    for (int i = 0; i < tree->topLevelItemCount() && !item; ++i) {
        if (tree->topLevelItem(i)->text(0) == parts.first())
            item = tree->topLevelItem(i);
    }
    for (int p = 1; item && p < parts.size(); ++p) {
        QTreeWidgetItem* next = nullptr;
        for (int c = 0; c < item->childCount() && !next; ++c) {
            if (item->child(c)->text(0) == parts.at(p))
                next = item->child(c);
        }
        // A part without a match leaves null here, which ends the loop, so an incomplete path
        // gives null and not the deepest node found.
        item = next;
    }
    return item;
}

int countNodes(QTreeWidget* tree)
{
    int n = 0;
    // The iterator visits nodes of every level, and yields null after the last one.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++n;
    return n;
}

// Text with "|" for the caret, or "[...]" around the selection.
void setMarkedText(EditorControl* editor, QString marked)
{
    // The text must hold either a "|" or a pair of brackets.
    const qsizetype open = marked.indexOf(QLatin1Char('['));
    qsizetype from = marked.indexOf(QLatin1Char('|'));
    qsizetype to = from;
    if (open >= 0) {
        from = open;
        // One less, because the "[" before it is about to go. In "<a[x.htm]>" the brackets are at
        // 2 and 8: the selection becomes 2 to 7 of "<ax.htm>", which is "x.htm". The second remove
        // relies on the first having been done.
        to = marked.indexOf(QLatin1Char(']')) - 1;
        marked.remove(open, 1);
        marked.remove(to, 1);
    } else {
        marked.remove(from, 1);
    }
    editor->SetText(marked);
    const auto position = [&marked](qsizetype offset) {
        const QString before = marked.left(offset);
        const int line = int(before.count(QLatin1Char('\n')));
        return std::pair(line, int(offset - (before.lastIndexOf(QLatin1Char('\n')) + 1)));
    };
    const auto [l1, c1] = position(from);
    const auto [l2, c2] = position(to);
    editor->SetSel({l1, c1, l2, c2});
}

// The document's text with "\n" line ends and "|" at the caret.
QString markedText(EditorControl* editor)
{
    QStringList lines;
    for (int i = 0; i < editor->LineCount(); ++i)
        lines << editor->GetLine(i);
    const EditorRange sel = editor->GetSel(false);
    // Only the end of the selection is marked, so text that is still selected looks the same as a
    // bare caret behind it.
    lines[sel.EndLineNo].insert(sel.EndColNo, QLatin1Char('|'));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// The handlers take their input from the current item or the boxes, so a test sets those first and
// then calls the handler. The documents are real ones, which lets undo and closing be tested too.
class TestTagPanel : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void insertion_data();
    void insertion();
    void nothingWithoutDocumentOrNode_data();
    void nothingWithoutDocumentOrNode();
    void languageChosenTwice();
    void formAndXmlFillOnce();
    void gripClampsAndResets();
    void headTab();
    void phpTab();
    void emptyInsertButtonsKeepSelection();

private:
    void chooseLanguage(const QString& language);
    // One home serves the whole run, while the widgets below are built anew for each test.
    vm::test::TestHome m_home;
    // Owns the splitter, and through it the panel and the area, so deleting the frame in cleanup
    // ends them as well. The pointers below are set again by the next init.
    QWidget* m_frame = nullptr;
    QMdiArea* m_area = nullptr;
    DocumentHost* m_host = nullptr;
    TagPanel* m_panel = nullptr;
    DocumentWindow* m_doc = nullptr;
};

void TestTagPanel::init()
{
    m_frame = new QWidget;
    auto* splitter = new QSplitter(m_frame);
    m_panel = new TagPanel;
    m_area = new QMdiArea;
    splitter->addWidget(m_panel);
    splitter->addWidget(m_area);
    splitter->resize(900, 600);
    m_host = new DocumentHost(m_area, m_frame);
    m_frame->resize(900, 600);
    m_frame->show();
    // Nothing else fills the list in this set-up, and chooseLanguage looks its entries up there.
    m_panel->FillLanguageTree();
    m_doc = NewDocumentWindow();
    QVERIFY(m_doc);
}

void TestTagPanel::cleanup()
{
    delete m_frame;
    m_frame = nullptr;
}

void TestTagPanel::chooseLanguage(const QString& language)
{
    QTreeWidgetItem* item = findNode(m_panel->TVCon, language);
    // This item belongs to no tree and lives only until the call returns. It lets a test choose a
    // language that could not be clicked in the list.
    QTreeWidgetItem extra(QStringList{language}); // a text the list does not offer
    m_panel->TVCon_Click(item ? item : &extra);
}

void TestTagPanel::insertion_data()
{
    QTest::addColumn<QString>("language"); // "Form" for the form tree
    QTest::addColumn<QString>("node"); // "root|child"
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("html attribute") << "HTML" << "A|href" << "<a|>" << "<a href=\"|\">";
    // The selected text becomes the attribute's value, and a space is put before the name because
    // the tag has none there.
    QTest::newRow("html attribute around selection") << "HTML" << "A|href" << "<a[x.htm]>" << "<a href=\"x.htm|\">";
    QTest::newRow("html xml") << "HTML" << "XML" << "|" << "<?xml version=\"1.0\"|?>";
    QTest::newRow("html directive") << "HTML" << "DIRECTIVE" << "x|" << "x<!|>";
    // Rows whose text is the same before and after are nodes that insert nothing when
    // double-clicked.
    QTest::newRow("html tag root") << "HTML" << "A" << "x|" << "x|";
    QTest::newRow("cfml root item") << "CFML" << "cfif" << "<cfif|>" << "<cfif cfif=\"|\">";
    QTest::newRow("cfml tag root") << "CFML" << "cfabort" << "x|" << "x|";
    // Here the name goes in alone, without ="", and replaces the selection.
    QTest::newRow("jsp bare name") << "JSP" << "JSP:USEBEAN|beanName" << "[old]" << "beanName|";
    QTest::newRow("asp.net root") << "ASP.NET" << "ASP:BUTTON" << "x|" << "x|";
    QTest::newRow("wml snippet") << "WML" << "CARD|<card></card>" << "|" << "<card></card>|";
    QTest::newRow("vb event") << "VB" << "EVENTS|onScroll=\"\"" << "|" << "onScroll=\"\"|";
    QTest::newRow("vb group") << "VB" << "WINDOW|history" << "x|" << "x|";
    QTest::newRow("css word") << "CSS" << "Tags|text" << "p { |" << "p { text: |";
    QTest::newRow("css group") << "CSS" << "Tags" << "x|" << "x|";
    QTest::newRow("css link")
        << "CSS" << "Link CSS" << "|"
        << "<LINK REL=\"stylesheet\" TYPE=\"text/css\" HREF=\"your.css\" TITLE=\"your_title\">\n|";
    // The space already in the tag is not doubled; the next two rows have none at that place and
    // get one.
    QTest::newRow("form attribute") << "Form" << "Form|name" << "<form |>" << "<form name=\"\"|>";
    QTest::newRow("form attribute after another") << "Form" << "Form|method" << "<form action=\"\"|>"
                                                  << "<form action=\"\" method=\"\"|>";
    QTest::newRow("form attribute over a selection") << "Form" << "Form|name" << "<form[x]>" << "<form name=\"\"|>";
    // The column before the insertion is 2 here and 3 in the next row. Both must give the same
    // result, with the caret between the two tags.
    QTest::newRow("text area, even column") << "Form" << "Text Area|<textarea></textarea>" << "ab|"
                                            << "ab<textarea>|</textarea>";
    QTest::newRow("text area, odd column") << "Form" << "Text Area|<textarea></textarea>" << "abc|"
                                           << "abc<textarea>|</textarea>";
    QTest::newRow("list, odd column") << "Form" << "List/Menu|<select></select>" << "a|" << "a<select>|</select>";
    // The selection is kept and wrapped, with the caret behind it and before the closing tag.
    QTest::newRow("list around selection") << "Form" << "List/Menu|<select></select>" << "[<option>]"
                                           << "<select><option>|</select>";
    // Unlike the text area and the list, the form leaves the caret inside its opening tag, where
    // an attribute would go.
    QTest::newRow("form snippet") << "Form" << "Form|<form></form>" << "|" << "<form|></form>";
    QTest::newRow("form root") << "Form" << "Form" << "x|" << "x|";
}

void TestTagPanel::insertion()
{
    QFETCH(QString, language);
    QFETCH(QString, node);
    QFETCH(QString, before);
    QFETCH(QString, after);

    setMarkedText(m_doc->cdm1, before);
    QTreeWidget* tree = m_panel->TVTags;
    if (language == u"Form") {
        // Showing the tab also fills the form tree, so this has to come before the node is looked
        // up.
        m_panel->showTab(TagPanel::TabForm);
        tree = m_panel->TR1;
    } else {
        chooseLanguage(language);
    }
    QTreeWidgetItem* item = findNode(tree, node);
    QVERIFY2(item, qPrintable(node));
    tree->setCurrentItem(item);
    if (language == u"Form")
        m_panel->TR1_DblClick();
    else
        m_panel->TVTags_DblClick();
    QCOMPARE(markedText(m_doc->cdm1), after);
    // One insertion is one edit: a single undo brings the text back.
    if (after != before) {
        // Rows that insert nothing are left out, since there is no insertion to take back.
        // Stripping the marks from "<a[x.htm]>" gives "<ax.htm>", the text as it was set.
        m_doc->cdm1->Undo();
        QString original = before;
        original.remove(QRegularExpression(QStringLiteral("[|\\[\\]]")));
        QCOMPARE(vm::test::pageText(*m_doc->cdm1), original);
    }
}

void TestTagPanel::nothingWithoutDocumentOrNode_data()
{
    QTest::addColumn<QString>("language");
    for (const char* name : {"HTML", "CFML", "CSS", "JSP", "WML", "ASP.NET", "Form"})
        QTest::newRow(name) << name;
}

void TestTagPanel::nothingWithoutDocumentOrNode()
{
    QFETCH(QString, language);
    QTreeWidget* tree = m_panel->TVTags;
    if (language == u"Form") {
        m_panel->showTab(TagPanel::TabForm);
        tree = m_panel->TR1;
    } else {
        chooseLanguage(language);
    }
    const auto doubleClick = [&] {
        if (language == u"Form")
            m_panel->TR1_DblClick();
        else
            m_panel->TVTags_DblClick();
    };
    // No current node.
    setMarkedText(m_doc->cdm1, QStringLiteral("[abc]"));
    // With no current node the selected "abc" must survive: a handler that replaced the selection
    // with nothing would empty the page.
    tree->setCurrentItem(nullptr);
    doubleClick();
    QCOMPARE(vm::test::pageText(*m_doc->cdm1), QStringLiteral("abc"));
    // No document: a node that would insert something changes nothing and does not fail.
    QTreeWidgetItem* root = tree->topLevelItem(tree->topLevelItemCount() - 1);
    // Takes the last child of the last top-level node, or that node itself when it has no
    // children.
    tree->setCurrentItem(root->childCount() ? root->child(root->childCount() - 1) : root);
    m_doc->setCloseConfirmed(true);
    m_area->closeAllSubWindows();
    QCoreApplication::processEvents();
    QVERIFY(!ActiveDocument());
    // There is no page left to compare, so the check is that these three calls return.
    doubleClick();
    m_panel->cmdInsert_Click();
    m_panel->cmdPHP_Click();
}

void TestTagPanel::languageChosenTwice()
{
    chooseLanguage(QStringLiteral("CSS"));
    // The second choice has to replace the tree and not add to it: 4 top-level nodes and 395 in
    // all, as after one choice.
    chooseLanguage(QStringLiteral("CSS"));
    QCOMPARE(m_panel->TVTags->topLevelItemCount(), 4);
    QCOMPARE(countNodes(m_panel->TVTags), 395);
    QCOMPARE(m_panel->Label1->text(), QStringLiteral("Language: CSS"));
    QCOMPARE(m_panel->mode(), vm::tagpanel::TagTreeMode::Css);
    // A click beside the entries changes nothing.
    m_panel->TVCon_Click(nullptr);
    QCOMPARE(countNodes(m_panel->TVTags), 395);
    // The list is filled once.
    m_panel->FillLanguageTree();
    QCOMPARE(m_panel->TVCon->topLevelItemCount(), 6);
}

void TestTagPanel::formAndXmlFillOnce()
{
    int schemaFills = 0, xslFills = 0;
    // The first hook adds a node and the second adds none, so the counts below show that filling
    // happens once even when the tree stays empty afterwards.
    TagPanel::setXmlReferenceHooks({[&](QTreeWidget* tree) {
                                        ++schemaFills;
                                        tree->addTopLevelItem(new QTreeWidgetItem(QStringList{"XML"}));
                                    },
                                    [&](QTreeWidget*) { ++xslFills; },
                                    {}});
    m_panel->ST1->setCurrentIndex(TagPanel::TabForm); // by the tab's own signal
    QCOMPARE(countNodes(m_panel->TR1), 254);
    m_panel->showTab(TagPanel::TabForm); // already current
    m_panel->ST1->setCurrentIndex(TagPanel::TabTags);
    m_panel->showTab(TagPanel::TabForm);
    // Coming back to the tab must leave 254 nodes; a second fill would double them.
    QCOMPARE(countNodes(m_panel->TR1), 254);
    m_panel->showTab(TagPanel::TabXml);
    m_panel->showTab(TagPanel::TabXml);
    m_panel->ST1->setCurrentIndex(TagPanel::TabTags);
    m_panel->showTab(TagPanel::TabXml);
    QCOMPARE(schemaFills, 1);
    QCOMPARE(xslFills, 1);
    // The hooks hold references to the two local counters, so they are taken out before the
    // counters go.
    TagPanel::setXmlReferenceHooks({});
}

void TestTagPanel::gripClampsAndResets()
{
    QCOMPARE(m_panel->pane(), static_cast<QWidget*>(m_panel));
    // The width is held between 215 and 400: 100 becomes 215, 1000 becomes 400, and 300 is kept.
    // The last pair leaves the panel at 300 for the drag below.
    for (const auto& [asked, got] : {std::pair(100, 215), std::pair(1000, 400), std::pair(300, 300)}) {
        m_panel->setPanelWidth(asked);
        QCOMPARE(m_panel->panelWidth(), got);
    }
    // A drag beyond the limit holds the panel at it.
    QWidget* grip = reinterpret_cast<QWidget*>(m_panel->picMove);
    const QPointF inGrip(2, grip->height() / 2);
    const QPointF global = grip->mapToGlobal(inGrip);
    QMouseEvent press(QEvent::MouseButtonPress, inGrip, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grip, &press);
    // Local and global positions move by the same 500, so the drag asks for far more than the 100
    // left between 300 and the limit.
    QMouseEvent move(QEvent::MouseMove, inGrip + QPointF(500, 0), global + QPointF(500, 0), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grip, &move);
    QCOMPARE(m_panel->panelWidth(), 400);
    QMouseEvent release(QEvent::MouseButtonRelease, inGrip, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grip, &release);
    // The release comes first, so the double-click starts with no drag going on. It takes the
    // panel from 400 back to 215.
    QTest::mouseDClick(grip, Qt::LeftButton, {}, inGrip.toPoint());
    QCOMPARE(m_panel->panelWidth(), 215);
    QCOMPARE(grip->toolTip(), QStringLiteral("Double-Click to reset size"));
    QCOMPARE(m_panel->imtbClose->toolTip(), QStringLiteral("Close Tag Panel"));
}

void TestTagPanel::headTab()
{
    // Selects the entry by its exact text, runs the click handler and returns what it wrote. An
    // unknown kind would give a null item, and so no current entry.
    const auto pick = [this](const QString& kind) {
        m_panel->lstmetatags->setCurrentItem(m_panel->lstmetatags->findItems(kind, Qt::MatchExactly).value(0));
        m_panel->lstmetatags_Click();
        return m_panel->rtMisc->toPlainText();
    };
    QString opened;
    // Records the mode instead of opening a window. This kind leaves its content blank and asks
    // for "frmcontentlist" with "meta".
    vm::app::FormTargets::instance().setOpener(QStringLiteral("frmcontentlist"),
                                               [&opened](const QString& mode) { opened = mode; });
    QCOMPARE(pick(QStringLiteral("classification")), QStringLiteral("<meta name=\"classification\" content=\" \">"));
    QCOMPARE(opened, QStringLiteral("meta"));
    // Replaces the recording opener with one that does nothing, which also drops the reference to
    // the local string.
    vm::app::FormTargets::instance().setOpener(QStringLiteral("frmcontentlist"), [](const QString&) {});
    QVERIFY(pick(QStringLiteral("rating")).endsWith(QStringLiteral("--> ")));
    QCOMPARE(pick(QStringLiteral("DC.Title")), QStringLiteral("<meta name=\"DC.Title\" content=\"Velmorane\">"));
    QCOMPARE(m_panel->lstmetatags->count(), 23);
    QCOMPARE(m_panel->Combo1->currentText(), QStringLiteral("None"));
    // The argument is the index in the combo box: 5 writes windows-1253, 0 ("None") empties the
    // box, and 11 writes ks_c_5601-1987.
    m_panel->Combo1_Click(5);
    QVERIFY(m_panel->rtMisc->toPlainText().endsWith(QStringLiteral("charset=windows-1253\">")));
    m_panel->Combo1_Click(0);
    QVERIFY(m_panel->rtMisc->toPlainText().isEmpty());
    m_panel->Combo1_Click(11);
    setMarkedText(m_doc->cdm1, QStringLiteral("|"));
    m_panel->cmdInsert_Click();
    QCOMPARE(markedText(m_doc->cdm1),
             QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" content=\"text/html; charset=ks_c_5601-1987\">|"));
}

void TestTagPanel::phpTab()
{
    QStringListModel names({"abs", "chr"});
    // One signature for two names, so "chr" in row 1 has no partner in this list.
    QStringListModel signatures({"number abs(number)"});
    m_panel->setPhpLists(&names, &signatures);
    m_panel->lstPhp1->setCurrentIndex(names.index(0));
    m_panel->lstPhp1_Click();
    QCOMPARE(m_panel->rtfPHP->toPlainText(), QStringLiteral("abs=\nnumber abs(number)"));
    QTextCursor cursor(m_panel->rtfPHP->document());
    // charFormat() describes the character before the cursor, so position 1 tests the "a" of
    // "abs". At 0 there would be no character before it.
    cursor.setPosition(1);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
    // A name past the end of the signatures shows no signature.
    m_panel->lstPhp1->setCurrentIndex(names.index(1));
    m_panel->lstPhp1_Click();
    QCOMPARE(m_panel->rtfPHP->toPlainText(), QStringLiteral("chr=\n"));
    setMarkedText(m_doc->cdm1, QStringLiteral("x = |;"));
    m_panel->cmdPHP_Click();
    // The name is inserted with its own brackets and the caret between them; the missing signature
    // makes no difference.
    QCOMPARE(markedText(m_doc->cdm1), QStringLiteral("x = chr(|);"));
}

void TestTagPanel::emptyInsertButtonsKeepSelection()
{
    setMarkedText(m_doc->cdm1, QStringLiteral("[keep]"));
    m_panel->rtMisc->clear();
    // Inserting an empty text over a selection would delete it, so both buttons must do nothing
    // while their box is empty.
    m_panel->cmdInsert_Click();
    m_panel->rtdtd->clear();
    m_panel->cmdInsertXml_Click();
    QCOMPARE(vm::test::pageText(*m_doc->cdm1), QStringLiteral("keep"));
    // The box holds a non-breaking space, which has to reach the page as an ordinary one. "keep"
    // is still selected from the steps above, so the new text replaces it.
    m_panel->rtdtd->setPlainText(QStringLiteral("<xsl:value-of\u00A0select=\".\"/>"));
    m_panel->cmdInsertXml_Click();
    QCOMPARE(markedText(m_doc->cdm1), QStringLiteral("<xsl:value-of select=\".\"/>|"));
}

QTEST_MAIN(TestTagPanel)
#include "tagpanel_panel.moc"

// The XML tab of the running main window: the two reference trees, the pane and Insert.
#include "app/frmmain.h"
#include "app/startup.h"
#include "app/tagpanel.h"
#include "app/tagpanelfill.h"
#include "app/tagpanelxml.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "platform/text/textfile.h"
#include "support/pagetext.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"
#include "tagpanel/tagtree.h"
#include "xmlref/schemareference.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <stdexcept>

using namespace vm::app;

namespace {

// Walks the tree depth first, parents before children, and includes items inside closed groups, so
// the list's size is that of the whole tree and not of the rows in view.
QList<QTreeWidgetItem*> allItems(QTreeWidget* tree)
{
    QList<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        items << *it;
    return items;
}

// Finds an item by the number stored under TagIndexRole, not by its place in the walk. Returns
// null when no item carries it; an item without a number would read as 0.
QTreeWidgetItem* itemAt(QTreeWidget* tree, int index)
{
    for (QTreeWidgetItem* item : allItems(tree)) {
        if (item->data(0, TagIndexRole).toInt() == index)
            return item;
    }
    return nullptr;
}

} // namespace

class XmlTabTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstShowFillsBothTrees();
    void indexFollowsTableOrder();
    void clickShowsDefinitionOrSnippet();
    void insertConvertsSpacesAndLineEnds();
    void failingTextIsReportedAndNextClickWorks();

private:
    // A failed QVERIFY leaves only this helper, and the calling test runs on. The tree signals a
    // change only when the current item differs, so two clicks in a row need different indexes.
    void click(int index)
    {
        QTreeWidgetItem* item = itemAt(m_panel->TV4, index);
        QVERIFY(item);
        m_panel->TV4->setCurrentItem(item);   // shows it, as a click or the arrow keys do
    }
    std::unique_ptr<vm::test::TestHome> m_home;
    std::unique_ptr<frmMain> m_frame;
    TagPanel* m_panel = nullptr;
};

void XmlTabTest::init()
{
    m_home = std::make_unique<vm::test::TestHome>();
    m_frame = std::make_unique<frmMain>();
    loadMainWindow(*m_frame, QString());
    m_frame->show();
    m_panel = activeTagPanel();
    QVERIFY(m_panel);
    m_frame->setTagPanelVisible(true);
    // The tab is shown here for the first time, so firstShowFillsBothTrees() starts with the trees
    // already filled.
    m_panel->showTab(TagPanel::TabXml);
}

void XmlTabTest::cleanup()
{
    // The text source outlives a test, and a check that fails midway would otherwise leave the
    // throwing source in place for the next one.
    setSchemaTextSource({});
    m_frame.reset();
    m_home.reset();
}

void XmlTabTest::firstShowFillsBothTrees()
{
    QTreeWidget* tree = m_panel->TV4;
    QCOMPARE(allItems(tree).size(), 187);
    QCOMPARE(tree->topLevelItemCount(), 2);
    QVERIFY(tree->topLevelItem(0)->isExpanded());
    for (int i = 0; i < tree->topLevelItem(0)->childCount(); ++i)
        QVERIFY(!tree->topLevelItem(0)->child(i)->isExpanded());
    QVERIFY(!tree->topLevelItem(1)->isExpanded());
    QVERIFY(tree->selectedItems().isEmpty());
    QVERIFY(!tree->currentItem());

    m_panel->showTab(TagPanel::TabTags);
    m_panel->showTab(TagPanel::TabXml);
    // A second filling on return to the tab would double this to 374.
    QCOMPARE(allItems(tree).size(), 187);
}

void XmlTabTest::indexFollowsTableOrder()
{
    // Rows are numbered in table order even where a later row hangs under an earlier group.
    QTreeWidget tree;
    // The first column names the parent's row, -1 for none: a1 (row 3) belongs to a (row 1), b1
    // (row 4) to b (row 2).
    static constexpr vm::tagpanel::TagTreeEntry kTable[] = {
        {-1, "r", "root", 16}, {0, {}, "a", 17}, {0, {}, "b", 17}, {1, {}, "a1", 19}, {2, {}, "b1", 19},
    };
    // Numbering starts at 10, so rows 0 to 4 become 10 to 14. Walking the tree meets 10, 11, 13,
    // 12, 14, so counting during the walk would give other numbers.
    attachTagTree(&tree, {kTable}, 10);
    QCOMPARE(tree.topLevelItem(0)->child(0)->child(0)->text(0), QStringLiteral("a1"));
    QCOMPARE(tree.topLevelItem(0)->child(0)->child(0)->data(0, TagIndexRole).toInt(), 13);
    QCOMPARE(tree.topLevelItem(0)->child(1)->data(0, TagIndexRole).toInt(), 12);
    QCOMPARE(tree.topLevelItem(0)->child(1)->child(0)->data(0, TagIndexRole).toInt(), 14);
}

void XmlTabTest::clickShowsDefinitionOrSnippet()
{
    QPlainTextEdit* pane = m_panel->rtdtd;
    // toRawText() keeps no-break spaces, which toPlainText() would turn into plain ones; in return
    // its paragraph separators have to be made line feeds here.
    auto paneText = [pane] { return pane->document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')); };
    auto paneShows = [](const std::optional<QString>& text) {
        QString lines = text.value_or(QString());
        lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        return lines;
    };
    click(48);
    QCOMPARE(paneText(), paneShows(vm::xmlref::referenceTextByName("ShowXsdComplexTypeAll")));
    click(47); // a group changes nothing
    QCOMPARE(paneText(), paneShows(vm::xmlref::referenceTextByName("ShowXsdComplexTypeAll")));
    click(157);
    QCOMPARE(pane->toPlainText(), QStringLiteral("<xsl:choose></xsl:choose>"));
}

void XmlTabTest::insertConvertsSpacesAndLineEnds()
{
    DocumentWindow* doc = ActiveDocument();
    QVERIFY(doc);
    vm::textfile::Format format;
    format.lineEnd = vm::textfile::LineEnd::LF;
    doc->cdm1->setFileFormat(format);
    doc->cdm1->SetText(QStringLiteral("a\nxSELy\nb"));
    // With the buffer cleared after SetText(), the single Undo() at the end can take back nothing
    // but the insert, which thus has to be one step.
    doc->cdm1->ClearUndoBuffer();
    doc->cdm1->SetSel({1, 1, 1, 4});

    click(138); // attrDecls
    QTest::mouseClick(m_panel->cmdInsertXml, Qt::LeftButton);

    QString inserted = *vm::xmlref::referenceTextByName("ShowXsdGroupAttrDecls");
    inserted.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QCOMPARE(vm::test::pageText(*doc->cdm1), QStringLiteral("a\nx") + inserted + QStringLiteral("y\nb"));
    const auto caret = doc->cdm1->GetSel(true);
    QCOMPARE(caret.StartLineNo, caret.EndLineNo);
    QCOMPARE(caret.StartLineNo, 10);
    QCOMPARE(caret.StartColNo, 0);

    doc->cdm1->Undo();
    QCOMPARE(vm::test::pageText(*doc->cdm1), QStringLiteral("a\nxSELy\nb"));
}

void XmlTabTest::failingTextIsReportedAndNextClickWorks()
{
    click(152);
    setSchemaTextSource([](int) -> std::optional<QString> { throw std::runtime_error("out of memory"); });
    {
        vm::test::ScriptedDialogs dialogs;
        dialogs.expectMessage(vm::MsgAnswer::OK, QStringLiteral("out of memory"));
        click(48);
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(dialogs.requests().size(), 1);
        QCOMPARE(dialogs.requests().first().buttons, vm::MsgButtons::OK);
        QVERIFY(dialogs.requests().first().title.isEmpty());
    }
    QCOMPARE(m_panel->rtdtd->toPlainText(), QString()); // emptied before the failure, kept so
    setSchemaTextSource({});
    // Index 48 is still current after the failure, so the next click takes another item.
    click(2);
    QVERIFY(m_panel->rtdtd->toPlainText().startsWith(QStringLiteral("<xs:element name=\"schema\" id=\"schema\">")));
}

QTEST_MAIN(XmlTabTest)
#include "tagpanel_xmltab.moc"

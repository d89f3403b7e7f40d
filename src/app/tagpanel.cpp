/*
 * Builds a side panel with five tabs that put markup into the active document. The Tags, Form and
 * PHP tabs get a TagInsertion from the rules in vm::tagpanel, which apply() carries out; the Head
 * and XML tabs first fill an editable box, whose Insert button puts its text at the caret. Trees
 * are filled late, when a language is chosen or a tab is shown. The current panel, its factory and
 * the XML hooks are state of the whole file, not of one panel. The grip on the right edge changes
 * the width through setPanelWidth().
 */
#include "app/tagpanel.h"

#include "app/formtargets.h"
#include "app/tagpanelfill.h"
#include "document/documentwindow.h"
#include "document/documents.h"
#include "document/insertion.h"
#include "editor/editorcontrol.h"
#include "platform/windows/viewfollow.h"
#include "tagpanel/formtree.h"
#include "tagpanel/headelements.h"
#include "tagpanel/insertionrules.h"
#include "tagpanel/languages.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStringListModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using vm::tagpanel::TagInsertion;

// Q_INIT_RESOURCE declares a function of its own and cannot be used inside a namespace, so this
// helper stands outside vm::app.
static void initTagPanelResources()
{
    Q_INIT_RESOURCE(tagpanelicons);
}

namespace vm::app {
namespace {

// Turns null by itself when the panel is destroyed, so activeTagPanel() can notice and ask the
// factory for a new one.
QPointer<TagPanel> g_panel;
std::function<TagPanel*()> g_panelFactory;
// Empty until setXmlReferenceHooks() is called, which is why each hook is tested before it is
// called.
XmlReferenceHooks g_xmlHooks;

// Carries out what the insertion rules decided. The suffix and the caret offset count for a wrap
// only, and Nothing leaves the document as it is.
void apply(const TagInsertion& insertion)
{
    switch (insertion.kind) {
    case TagInsertion::Kind::Nothing:
        break;
    case TagInsertion::Kind::Insert:
        InsertTextAtCaret(insertion.text);
        break;
    case TagInsertion::Kind::Wrap:
        WrapSelection(insertion.text, insertion.suffix, insertion.back);
        break;
    }
}

// The tree is made without a parent; the layout it is added to gives it one. With the header
// hidden, the accessible name is what tells a screen reader what the list holds.
QTreeWidget* makeTree(const QString& accessibleName)
{
    auto* tree = new QTreeWidget;
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setIconSize(QSize(16, 16));
    tree->setUniformRowHeights(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setAccessibleName(accessibleName);
    return tree;
}

QPushButton* makeInsertButton()
{
    auto* button = new QPushButton(QObject::tr("Insert"));
    button->setAutoDefault(false);
    return button;
}

QHBoxLayout* rightAligned(QWidget* widget)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(widget);
    return row;
}

QVBoxLayout* pageLayout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    return layout;
}

} // namespace

TagPanel::TagPanel(QWidget* parent) : QWidget(parent)
{
    initTagPanelResources();
    // The panel built last is the one activeTagPanel() returns.
    g_panel = this;

    ST1 = new QTabWidget;
    ST1->setTabPosition(QTabWidget::South);
    // Five tabs share the narrow panel: no scroll arrows, compact tabs.
    ST1->tabBar()->setUsesScrollButtons(false);
    ST1->tabBar()->setExpanding(false);
    ST1->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 6px; min-width: 0px; }"));
    // The order of these calls sets the tab indexes, so it has to match the constants that
    // tabEntry() and ST1_Click() compare with.
    ST1->addTab(buildTagsTab(), tr("Tags"));
    ST1->addTab(buildHeadTab(), tr("Head"));
    ST1->addTab(buildFormTab(), tr("Form"));
    ST1->addTab(buildXmlTab(), tr("XML"));
    ST1->addTab(buildPhpTab(), tr("PHP"));
    // Connected after the tabs are in, because adding the first one already changes the current
    // tab. The start tab gets its focus entry from updateFocusProxy() at the end of the
    // constructor.
    connect(ST1, &QTabWidget::currentChanged, this, [this] { ST1_Click(); });

    imtbClose = new QToolButton;
    imtbClose->setIcon(QIcon(QStringLiteral(":/tagpanel/close.svg")));
    imtbClose->setIconSize(QSize(16, 16));
    imtbClose->setAutoRaise(true);
    imtbClose->setToolTip(tr("Close Tag Panel"));
    imtbClose->setAccessibleName(tr("Close Tag Panel"));
    connect(imtbClose, &QToolButton::clicked, this, &TagPanel::closeRequested);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(rightAligned(imtbClose));
    column->addWidget(ST1, 1);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 2, 0, 2);
    outer->setSpacing(2);
    outer->addLayout(column, 1);
    // Made after the tabs, the grip on the right edge comes after them in the Tab order.
    picMove = new TagPanelGrip(this);
    outer->addWidget(picMove);

    setMinimumWidth(kMinimumWidth);
    updateFocusProxy();
}

TagPanel::~TagPanel() = default;

QWidget* TagPanel::buildTagsTab()
{
    auto* page = new QWidget;
    auto* layout = pageLayout(page);
    Label1 = new QLabel(tr("Language"));
    TVCon = makeTree(tr("Language"));
    TVCon->setRootIsDecorated(false);
    // A provisional height; FillLanguageTree() replaces it once the rows are known.
    TVCon->setFixedHeight(73);
    Label2 = new QLabel(tr("Double-click to insert"));
    TVTags = makeTree(tr("Double-click to insert"));
    layout->addWidget(Label1);
    layout->addWidget(TVCon);
    layout->addWidget(Label2);
    layout->addWidget(TVTags, 1);

    // Following the current item and pressing Enter lead to the same handler, which returns at
    // once when there is no current item.
    vm::followCurrentItem(TVCon, this, [this] { TVCon_Click(TVCon->currentItem()); });
    onEnter(TVCon, [this] { TVCon_Click(TVCon->currentItem()); });
    connect(TVTags, &QTreeWidget::itemDoubleClicked, this, [this] { TVTags_DblClick(); });
    onEnter(TVTags, [this] { TVTags_DblClick(); });
    return page;
}

QWidget* TagPanel::buildHeadTab()
{
    auto* page = new QWidget;
    auto* layout = pageLayout(page);
    Label3 = new QLabel(tr("Charset"));
    Combo1 = new QComboBox;
    Combo1->setAccessibleName(tr("Charset"));
    // The rows keep the order of the table, because Combo1_Click() hands the bare row number to
    // charsetElement().
    for (const vm::tagpanel::CharsetEntry& entry : vm::tagpanel::CharsetTable())
        Combo1->addItem(vm::tagpanel::toQString(entry.caption));
    Label36 = new QLabel(tr("Link & Metatags"));
    lstmetatags = new QListWidget;
    lstmetatags->setAccessibleName(tr("Link & Metatags"));
    for (std::string_view kind : vm::tagpanel::MetaTagKinds())
        lstmetatags->addItem(vm::tagpanel::toQString(kind));
    lstmetatags->setFixedHeight(145);
    rtMisc = new QPlainTextEdit;
    rtMisc->setAccessibleName(tr("Element"));
    cmdInsert = makeInsertButton();
    layout->addWidget(Label3);
    layout->addWidget(Combo1);
    layout->addWidget(Label36);
    layout->addWidget(lstmetatags);
    layout->addWidget(rtMisc, 1);
    layout->addLayout(rightAligned(cmdInsert));

    // The activated signal comes from a choice by the user, even of the entry already shown, so
    // picking it again restores an element that was edited in the box.
    connect(Combo1, &QComboBox::activated, this, &TagPanel::Combo1_Click);
    connect(lstmetatags, &QListWidget::itemClicked, this, [this] { lstmetatags_Click(); });
    onEnter(lstmetatags, [this] { lstmetatags_Click(); });
    connect(cmdInsert, &QPushButton::clicked, this, &TagPanel::cmdInsert_Click);
    return page;
}

QWidget* TagPanel::buildFormTab()
{
    auto* page = new QWidget;
    auto* layout = pageLayout(page);
    Label6 = new QLabel(tr("Form elements:"));
    TR1 = makeTree(tr("Form elements:"));
    layout->addWidget(Label6);
    layout->addWidget(TR1, 1);
    connect(TR1, &QTreeWidget::itemDoubleClicked, this, [this] { TR1_DblClick(); });
    onEnter(TR1, [this] { TR1_DblClick(); });
    return page;
}

QWidget* TagPanel::buildXmlTab()
{
    auto* page = new QWidget;
    auto* layout = pageLayout(page);
    Label4 = new QLabel(tr("XML & XSL Schema references:"));
    TV4 = makeTree(tr("XML & XSL Schema references:"));
    rtdtd = new QPlainTextEdit;
    rtdtd->setAccessibleName(tr("Reference text"));
    rtdtd->setLineWrapMode(QPlainTextEdit::NoWrap); // indented markup reads as code
    cmdInsertXml = makeInsertButton();
    layout->addWidget(Label4);
    layout->addWidget(TV4, 1);
    layout->addWidget(rtdtd, 1);
    layout->addLayout(rightAligned(cmdInsertXml));
    vm::followCurrentItem(TV4, this, [this] { TV4_Click(); });
    // Enter on the current node shows it too, for keyboard users.
    connect(TV4, &QTreeWidget::itemActivated, this, [this] { TV4_Click(); });
    connect(cmdInsertXml, &QPushButton::clicked, this, &TagPanel::cmdInsertXml_Click);
    return page;
}

QWidget* TagPanel::buildPhpTab()
{
    auto* page = new QWidget;
    auto* layout = pageLayout(page);
    Label5 = new QLabel(tr("PHP Functions:"));
    lstPhp1 = new QListView;
    lstPhp1->setAccessibleName(tr("PHP Functions:"));
    lstPhp1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstPhp1->setUniformItemSizes(true);
    QFont boldNames = lstPhp1->font();
    boldNames.setBold(true);
    lstPhp1->setFont(boldNames);
    rtfPHP = new QTextEdit;
    rtfPHP->setReadOnly(true);
    rtfPHP->setLineWrapMode(QTextEdit::NoWrap);
    rtfPHP->setAccessibleName(tr("Function help"));
    cmdPHP = makeInsertButton();
    layout->addWidget(Label5);
    layout->addWidget(lstPhp1, 1);
    layout->addWidget(rtfPHP, 1);
    layout->addLayout(rightAligned(cmdPHP));
    connect(lstPhp1, &QListView::doubleClicked, this, [this] { cmdPHP_Click(); });
    onEnter(lstPhp1, [this] { cmdPHP_Click(); });
    connect(cmdPHP, &QPushButton::clicked, this, &TagPanel::cmdPHP_Click);
    return page;
}

// Makes the panel an event filter of the view and remembers the action. eventFilter() stops at the
// first entry for a view, so a second registration for the same one would not run.
void TagPanel::onEnter(QWidget* view, std::function<void()> action)
{
    view->installEventFilter(this);
    m_enterActions.append({view, std::move(action)});
}

bool TagPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (const auto& [view, action] : std::as_const(m_enterActions)) {
                if (view == watched) {
                    action();
                    // The key counts as used up, so the view does not act on it as well.
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TagPanel::focusNextPrevChild(bool next)
{
    // A tab page that held the focus is hiding: keep the focus on the tab bar so it does
    // not fall into a document window and make that one active; the new page takes it next.
    QWidget* focus = QApplication::focusWidget();
    // An ordinary Tab move starts from a visible widget and goes on to the base class; this branch
    // is for a focus widget inside the panel that has just been hidden.
    if (focus && isAncestorOf(focus) && !focus->isVisible() && ST1->tabBar()->isVisible()) {
        ST1->tabBar()->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void TagPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The width is not stored: every run starts narrow; hiding keeps the width of the run.
    if (!m_shownOnce) {
        m_shownOnce = true;
        ResetTagPanelWidth();
    }
}

void TagPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Left to Qt, the focus would pass to whichever editor comes next and make its document
    // the active one; the active document takes it instead.
    DocumentWindow* document = ActiveDocument();
    // A spontaneous hide comes from the window system, for example when the window is minimized,
    // and leaves the focus alone.
    if (!event->spontaneous() && document && document->cdm1 && isAncestorOf(QApplication::focusWidget()))
        document->cdm1->setFocus(Qt::OtherFocusReason);
}

// Climbs from the panel to the widget that sits directly in a splitter, which can be the panel or
// a container around it. With no splitter above, the panel itself is the pane. The casts are there
// because callers resize the result of this const method.
QWidget* TagPanel::pane() const
{
    for (QWidget* w = const_cast<TagPanel*>(this); w; w = w->parentWidget()) {
        if (qobject_cast<QSplitter*>(w->parentWidget()))
            return w;
    }
    return const_cast<TagPanel*>(this);
}

int TagPanel::panelWidth() const
{
    return pane()->width();
}

// Clamps first, so the grip can pass whatever the pointer or the arrow keys give, even a negative
// width.
void TagPanel::setPanelWidth(int width)
{
    width = std::clamp(width, kMinimumWidth, kMaximumWidth);
    QWidget* p = pane();
    // The limits go on the pane, so dragging the splitter's own handle keeps to them too.
    p->setMinimumWidth(kMinimumWidth);
    p->setMaximumWidth(kMaximumWidth);
    auto* splitter = qobject_cast<QSplitter*>(p->parentWidget());
    // Outside a splitter there are no neighbours to share the space with, so the pane is simply
    // resized.
    if (!splitter) {
        p->resize(width, p->height());
        return;
    }
    QList<int> sizes = splitter->sizes();
    const int index = splitter->indexOf(p);
    int total = 0;
    for (int s : sizes)
        total += s;
    // Before the first layout the splitter has no sizes yet; it keeps the proportion then.
    const int rest = total > width ? total - width : 4 * width;
    // The other panes share the rest equally: with three panes, a total of 1000 and a width of
    // 200, each of the other two gets 400. With no sizes yet, the rest is 800 for the same width.
    // The std::max keeps the divisor at 1 when the pane is alone.
    for (int i = 0; i < sizes.size(); ++i)
        sizes[i] = i == index ? width : rest / std::max(1, int(sizes.size()) - 1);
    splitter->setSizes(sizes);
}

void TagPanel::FillLanguageTree()
{
    // Filled once; later calls leave the entries and the current language alone.
    if (TVCon->topLevelItemCount() != 0)
        return;
    QList<QTreeWidgetItem*> items;
    for (std::string_view name : vm::tagpanel::LanguageListEntries()) {
        auto* item = new QTreeWidgetItem(QStringList{vm::tagpanel::toQString(name)});
        item->setIcon(0, tagNodeIcon(vm::tagpanel::ImageLanguage));
        item->setData(0, TagImageRole, int(vm::tagpanel::ImageLanguage));
        items << item;
    }
    TVCon->addTopLevelItems(items);
    // Every language stays in view without scrolling.
    const int rows = TVCon->topLevelItemCount();
    // The rows share one height, so the first stands for them all: 8 rows of 18 pixels with a
    // frame of 1 give 144 + 2 + 2 = 148.
    TVCon->setFixedHeight(rows * TVCon->sizeHintForRow(0) + 2 * TVCon->frameWidth() + 2);
}

// ST1_Click() runs either way, directly or through the change signal, so a tree that is still
// empty gets its filling even when its tab is already in front.
void TagPanel::showTab(int index)
{
    if (ST1->currentIndex() == index)
        ST1_Click(); // no change signal for the current tab
    else
        ST1->setCurrentIndex(index);
}

// The tab is shown before the focus moves, because the entry widget has to be visible to take it.
void TagPanel::enterTab(int index)
{
    showTab(index);
    if (QWidget* entry = tabEntry(index))
        entry->setFocus(Qt::OtherFocusReason);
}

// On the Tags tab the tag tree is the entry once a language has filled it; until then the language
// list is. An unknown index gives null, which makes enterTab() leave the focus alone and
// updateFocusProxy() clear the proxy.
QWidget* TagPanel::tabEntry(int index) const
{
    switch (index) {
    case TabTags: return TVTags->topLevelItemCount() != 0 ? TVTags : TVCon;
    case TabHead: return Combo1;
    case TabForm: return TR1;
    case TabXml: return TV4;
    case TabPhp: return lstPhp1;
    default: return nullptr;
    }
}

// Has to run after a tab change and after a language choice, since both can change which widget
// tabEntry() names.
void TagPanel::updateFocusProxy()
{
    setFocusProxy(tabEntry(ST1->currentIndex()));
}

// The view does not take ownership of its model, so the names have to outlive their use here.
// Signatures are matched to names by row, so both lists need the same order. Following starts
// after setModel(), which gives the view a new selection model.
void TagPanel::setPhpLists(QStringListModel* names, QStringListModel* signatures)
{
    lstPhp1->setModel(names);
    m_phpSignatures = signatures;
    vm::followCurrentItem(lstPhp1, this, [this] { lstPhp1_Click(); });
}

// Replaces the hooks for the whole file, not just for one panel.
void TagPanel::setXmlReferenceHooks(XmlReferenceHooks hooks)
{
    g_xmlHooks = std::move(hooks);
}

void TagPanel::TVCon_Click(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString language = item->text(0);
    const vm::tagpanel::LanguageChoice choice = vm::tagpanel::ChooseLanguage(language);
    // Updates are off while the old tree goes and the new one comes, so no half-filled state is
    // painted.
    TVTags->setUpdatesEnabled(false);
    clearTagTree(TVTags);
    // The mode has to change together with the tree, because TVTags_DblClick() uses it to turn a
    // node into markup.
    m_mode = choice.mode;
    attachTagTree(TVTags, choice.parts);
    TVTags->setUpdatesEnabled(true);
    Label1->setText(tr("Language: ") + language);
    // The tag tree may just have gone from empty to filled, which moves the tab's entry widget.
    updateFocusProxy();
}

void TagPanel::TVTags_DblClick()
{
    const QTreeWidgetItem* item = TVTags->currentItem();
    // Without an active document there is nowhere to insert, so the double-click does nothing.
    if (!ActiveDocument() || !item)
        return;
    apply(vm::tagpanel::tagTreeInsertion(m_mode, tagNodeImage(item), item->text(0)));
}

void TagPanel::TR1_DblClick()
{
    const QTreeWidgetItem* item = TR1->currentItem();
    DocumentWindow* document = ActiveDocument();
    if (!document || !item)
        return;
    // The rules also get the text around the selection on its first and last line. With "abc"
    // selected in <p>abc</p>, columns 3 to 6, before is <p> and after is </p>.
    const EditorRange selection = document->cdm1->GetSel(true);
    const QString before = document->cdm1->GetLine(selection.StartLineNo).left(selection.StartColNo);
    const QString after = document->cdm1->GetLine(selection.EndLineNo).mid(selection.EndColNo);
    apply(vm::tagpanel::formTreeInsertion(tagNodeImage(item), item->text(0), before, after));
}

// A special node leaves the text box to the hook, an item node shows its own text, and other nodes
// leave the box unchanged.
void TagPanel::TV4_Click()
{
    const QTreeWidgetItem* item = TV4->currentItem();
    if (!item)
        return;
    const int image = tagNodeImage(item);
    if (image == vm::tagpanel::ImageSpecial) {
        if (g_xmlHooks.showSchemaDefinition)
            g_xmlHooks.showSchemaDefinition(TV4, rtdtd);
    } else if (image == vm::tagpanel::ImageItem) {
        rtdtd->setPlainText(item->text(0));
    }
}

void TagPanel::cmdInsertXml_Click()
{
    // Takes what the box holds now, including edits by the user. An empty result leaves the
    // document untouched.
    const QString text = vm::tagpanel::xmlPaneInsertText(rtdtd->toPlainText());
    if (!text.isEmpty())
        InsertTextAtCaret(text);
}

void TagPanel::lstmetatags_Click()
{
    const QListWidgetItem* item = lstmetatags->currentItem();
    if (!item)
        return;
    const QString kind = item->text();
    // This kind opens a form and still goes on to fill the box below.
    if (kind == u"classification")
        openFormTarget(QStringLiteral("frmcontentlist"), QStringLiteral("meta"));
    // A kind without an element empties the box, so no text of the entry before stays behind.
    rtMisc->setPlainText(vm::tagpanel::UbMeta(kind, m_productSite).value_or(QString()));
}

void TagPanel::Combo1_Click(int index)
{
    rtMisc->setPlainText(vm::tagpanel::charsetElement(index));
}

void TagPanel::cmdInsert_Click()
{
    // The Head tab shares the XML pane's text rule, despite that function's name.
    const QString text = vm::tagpanel::xmlPaneInsertText(rtMisc->toPlainText());
    if (!text.isEmpty())
        InsertTextAtCaret(text);
}

void TagPanel::lstPhp1_Click()
{
    const QModelIndex index = lstPhp1->currentIndex();
    auto* names = qobject_cast<QStringListModel*>(lstPhp1->model());
    if (!index.isValid() || !names)
        return;
    // The row number picks the help, and missing signatures count as an empty list.
    const vm::tagpanel::PhpHelp help = vm::tagpanel::phpHelpText(
        names->stringList(), m_phpSignatures ? m_phpSignatures->stringList() : QStringList(), index.row());
    rtfPHP->clear();
    QTextCursor cursor(rtfPHP->document());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // A copy, because replace() changes the string in place and help is const.
    QString name = help.name;
    cursor.insertText(name.replace(QStringLiteral("\r\n"), QStringLiteral("\n")), bold);
    // The explicit plain format keeps the bold of the name from running on into the signature.
    cursor.insertText(help.signature, QTextCharFormat());
}

void TagPanel::cmdPHP_Click()
{
    const QModelIndex index = lstPhp1->currentIndex();
    // With no current row the rule gets an empty name, and its answer decides what happens.
    apply(vm::tagpanel::phpInsertion(index.isValid() ? index.data().toString() : QString()));
}

// Fills the XML and Form trees when their tab is shown and they are still empty, so they cost
// nothing before. If the hooks are not set yet, the XML tree stays empty and is tried again on a
// later visit.
void TagPanel::ST1_Click()
{
    const int index = ST1->currentIndex();
    updateFocusProxy();
    if (index == TabXml && TV4->topLevelItemCount() == 0) {
        if (g_xmlHooks.fillSchemaTree)
            g_xmlHooks.fillSchemaTree(TV4);
        if (g_xmlHooks.fillXslTree)
            g_xmlHooks.fillXslTree(TV4);
    } else if (index == TabForm && TR1->topLevelItemCount() == 0) {
        attachTagTree(TR1, {vm::tagpanel::FillFormElementTree()});
    }
}

// The panel is also the grip's parent and deletes it, so the plain pointer stays valid as long as
// the grip does.
TagPanelGrip::TagPanelGrip(TagPanel* panel) : QWidget(panel), m_panel(panel)
{
    setCursor(Qt::SplitHCursor);
    setToolTip(tr("Double-Click to reset size"));
    setAccessibleName(tr("Tag panel size grip"));
    setAccessibleDescription(tr("Left and Right arrows set the panel's width, Home resets it"));
    // The Tab key reaches the grip, while a click on it does not take the focus from the editor.
    setFocusPolicy(Qt::TabFocus);
    setFixedWidth(5);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void TagPanelGrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    // Screen coordinates are needed because the grip moves along with the edge it drags; a
    // position inside the grip would shift with every resize.
    m_pressX = qRound(event->globalPosition().x());
    m_pressWidth = m_panel->panelWidth();
}

void TagPanelGrip::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || event->buttons() != Qt::LeftButton)
        return;
    // Worked out from the press, not from the last move: pressed at 500 with a width of 200, a
    // pointer at 530 gives 230. Pulling past a limit and back therefore leaves no offset.
    m_panel->setPanelWidth(m_pressWidth + qRound(event->globalPosition().x()) - m_pressX);
}

void TagPanelGrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

// Qt sends the second press of a double-click here instead of to mousePressEvent(), so moving on
// with the button down does not drag the width just reset.
void TagPanelGrip::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    m_panel->ResetTagPanelWidth();
}

void TagPanelGrip::keyPressEvent(QKeyEvent* event)
{
    constexpr int kStep = 10;
    // An arrow key moves the edge by 10 pixels, or by 50 with Ctrl held; setPanelWidth() keeps the
    // result within the limits.
    const int step = event->modifiers() & Qt::ControlModifier ? 5 * kStep : kStep;
    switch (event->key()) {
    case Qt::Key_Left: m_panel->setPanelWidth(m_panel->panelWidth() - step); break;
    case Qt::Key_Right: m_panel->setPanelWidth(m_panel->panelWidth() + step); break;
    case Qt::Key_Home: m_panel->ResetTagPanelWidth(); break;
    // Other keys go to the base class, which ignores them so that the parent can handle them.
    default: QWidget::keyPressEvent(event); return;
    }
}

void TagPanelGrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The highlight colour is what shows that the grip has the keyboard focus.
    const QColor dots = palette().color(hasFocus() ? QPalette::Highlight : QPalette::Mid);
    const int x = width() / 2;
    // Seven dots of 2 by 2 pixels, 4 apart, centred on half the height.
    for (int y = height() / 2 - 12; y <= height() / 2 + 12; y += 4)
        painter.fillRect(x - 1, y, 2, 2, dots);
}

// The factory's return value is not used, because the panel's constructor sets g_panel. The result
// is null when no factory is set or it builds no panel, so callers have to test it.
TagPanel* activeTagPanel()
{
    if (!g_panel && g_panelFactory)
        g_panelFactory();
    return g_panel;
}

// Only stores the factory; it runs when activeTagPanel() is called and no panel exists.
void setTagPanelFactory(std::function<TagPanel*()> factory)
{
    g_panelFactory = std::move(factory);
}

} // namespace vm::app

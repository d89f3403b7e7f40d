/*
 * Runs the wizard window: four stacked pages work on one menu model, and each edit from the item
 * page changes the model first, then refresh() redraws the tree, script view and buttons from it.
 * Tree items carry model node indexes, so a selection leads straight back to its node. New items
 * arrive through a callback from a modeless dialog, so the menu may have changed since the button
 * was pressed. The generate page fetches the combined state through currentState() when it needs
 * it.
 */
#include "wizards/menu/frmmenuwizard.h"

#include "platform/windows/dialogservice.h"
#include "platform/windows/viewrows.h"
#include "wizards/menu/frmmenunaslov.h"
#include "wizards/menu/generatepage.h"
#include "wizards/menu/lookcontrols.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vm::menu {

namespace {

// Not an owner. QPointer falls back to null when the window is destroyed, and closeEvent() clears
// it earlier still, so instance() can't hand out a window that is going away.
QPointer<frmMenuWizard> g_window;

// The values are page indexes in fmMain, so the constructor must add the pages in this order.
enum Page { ItemsPage, LayoutPage, ColoursPage, GeneratePage };

// The tree's pictures: a bar for a top item, a pop-up for each submenu level.
QIcon paintNodeIcon(MenuNodeKind kind)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor dark(0x00, 0x80, 0xC0);
    const QColor light(0xBA, 0xD1, 0xEB);
    p.setPen(dark);
    switch (kind) {
    case MenuNodeKind::Top:
        p.fillRect(1, 4, 14, 7, dark);
        p.fillRect(3, 6, 4, 3, Qt::white);
        p.fillRect(9, 6, 4, 3, Qt::white);
        break;
    case MenuNodeKind::Level1:
        // With a one-pixel pen drawRect covers one pixel more than its width and height, so 10 by
        // 13 outlines exactly the 11 by 14 area filled here. Level2 does the same with 8 by 9
        // around 9 by 10.
        p.fillRect(3, 1, 11, 14, light);
        p.drawRect(3, 1, 10, 13);
        // Draws two lines, at y 4 and 8; the next step, 12, is past the limit.
        for (int y = 4; y <= 11; y += 4)
            p.drawLine(5, y, 11, y);
        break;
    case MenuNodeKind::Level2:
        p.fillRect(5, 4, 9, 10, light);
        p.drawRect(5, 4, 8, 9);
        p.drawLine(7, 7, 11, 7);
        p.drawLine(7, 10, 11, 10);
        p.setBrush(dark);
        p.drawPolygon(QPolygon({QPoint(1, 6), QPoint(4, 8), QPoint(1, 10)}));
        break;
    }
    return QIcon(pixmap);
}

QIcon nodeIcon(MenuNodeKind kind)
{
    // A local static is painted on the first call, when the application object that QPixmap needs
    // already exists, and the icons are then shared by later refreshes.
    static const QIcon icons[] = {paintNodeIcon(MenuNodeKind::Top), paintNodeIcon(MenuNodeKind::Level1),
                                  paintNodeIcon(MenuNodeKind::Level2)};
    // Relies on Top, Level1 and Level2 being numbered 1, 2 and 3, in the order of the array.
    return icons[int(kind) - 1];
}

// Works on a copy, so the model's script keeps its CR LF. Each pair shrinks to one character,
// which means offsets into the script don't fit the view until they are converted, as
// refuseSecondSubmenu() does.
QString viewText(const QString& script)
{
    return QString(script).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}

frmMenuWizard::frmMenuWizard(QWidget* owner) : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("frmMenuWizard"));
    setWindowTitle(QStringLiteral("Navigation Menu Wizard"));
    // An accepted close deletes the window, and the menu model with it. A close that is ignored
    // deletes nothing.
    setAttribute(Qt::WA_DeleteOnClose);

    // Must come before buildItemsPage(), which puts this object's formatting frame on its first
    // tab.
    m_look = new MenuLookControls(this);
    fmMain = new QStackedWidget(this);
    fmMain->setObjectName(QStringLiteral("fmMain"));
    fmMain->addWidget(buildItemsPage());
    fmMain->addWidget(page(m_look->layoutPage(),
                           {pageButton(QStringLiteral("&Back..."), ItemsPage),
                            pageButton(QStringLiteral("&Next..."), ColoursPage), cancelButton()}));
    fmMain->addWidget(page(m_look->colourPage(),
                           {pageButton(QStringLiteral("&Back..."), LayoutPage),
                            pageButton(QStringLiteral("&Next..."), GeneratePage), cancelButton()}));
    // The page gets a callback instead of a copy of the state, so it sees the menu as it is at the
    // moment it asks.
    m_generate = new MenuGeneratePage([this] { return currentState(); }, this);
    fmMain->addWidget(page(m_generate, {pageButton(QStringLiteral("&Back..."), ColoursPage), cancelButton()}));
    fmMain->setCurrentIndex(ItemsPage);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fmMain);
    resize(780, 600); // room for the generate page's wrapped explanation
    // The model is still empty here, so this leaves Next, Clear All and the item buttons disabled.
    refresh();
}

frmMenuWizard::~frmMenuWizard() = default;

frmMenuWizard* frmMenuWizard::instance(QWidget* owner, bool* created)
{
    // Has to be read before the window is made below, or it would report false for a new one. With
    // a window already open, `owner` is not used.
    if (created)
        *created = !g_window;
    if (!g_window)
        g_window = new frmMenuWizard(owner);
    return g_window;
}

frmMenuWizard* frmMenuWizard::current() { return g_window; }

frmMenuNaslov* frmMenuWizard::addMenusDialog() const { return m_dialog; }

QWidget* frmMenuWizard::buildItemsPage()
{
    auto* body = new QWidget(this);
    auto* treeLabel = new QLabel(QStringLiteral("Menu Tree View:"), body);
    TGM = new QTreeWidget(body);
    TGM->setObjectName(QStringLiteral("TGM"));
    TGM->setAccessibleName(QStringLiteral("Menu Tree View"));
    TGM->setHeaderHidden(true);
    TGM->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TGM->setSelectionMode(QAbstractItemView::SingleSelection);
    TGM->setMinimumWidth(200);
    treeLabel->setBuddy(TGM);

    // Made without a parent; addTab() below takes ownership.
    rtm = new QPlainTextEdit;
    rtm->setObjectName(QStringLiteral("rtm"));
    rtm->setAccessibleName(QStringLiteral("Script"));
    rtm->setReadOnly(true);
    rtm->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(9);
    rtm->setFont(mono);
    TabStrip1 = new QTabWidget(body);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->addTab(m_look->formattingFrame(), QStringLiteral("Formatting"));
    TabStrip1->addTab(rtm, QStringLiteral("Script"));

    // The wizard is only the first parent: adding the buttons to a page's layout moves them to
    // that page's widget.
    const auto button = [this](const QString& caption, const char* name, void (frmMenuWizard::*slot)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    Command1 = button(QStringLiteral("Add &Menu..."), "Command1", &frmMenuWizard::addMenu);
    Command2 = button(QStringLiteral("Add &SubMenu..."), "Command2", &frmMenuWizard::addSubMenu);
    cmdRenIme = button(QStringLiteral("&Rename..."), "cmdRenIme", &frmMenuWizard::rename);
    cmdLink = button(QStringLiteral("&Edit Link..."), "cmdLink", &frmMenuWizard::editLink);
    cmdClear = button(QStringLiteral("&Clear All"), "cmdClear", &frmMenuWizard::clearAll);
    cmdNext = pageButton(QStringLiteral("&Next..."), LayoutPage);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));

    auto* column = new QVBoxLayout;
    for (QPushButton* b : {Command1, Command2, cmdRenIme, cmdLink, cmdClear})
        column->addWidget(b);
    column->addStretch(1);
    column->addWidget(cmdNext);
    column->addWidget(cancelButton());

    auto* treeColumn = new QVBoxLayout;
    treeColumn->addWidget(treeLabel);
    treeColumn->addWidget(TGM, 1);
    auto* layout = new QHBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(treeColumn, 2);
    layout->addWidget(TabStrip1, 3);
    layout->addLayout(column);

    // Covers selection changes by the user. refresh() blocks this signal and calls updateButtons()
    // itself.
    connect(TGM, &QTreeWidget::itemSelectionChanged, this, &frmMenuWizard::updateButtons);
    return body;
}

QWidget* frmMenuWizard::page(QWidget* body, const QList<QPushButton*>& buttons)
{
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* b : buttons)
        row->addWidget(b);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body, 1);
    layout->addLayout(row);
    return page;
}

// Switches pages without any check; what keeps an empty menu on the first page is cmdNext being
// disabled by updateButtons().
QPushButton* frmMenuWizard::pageButton(const QString& caption, int target)
{
    auto* b = new QPushButton(caption, this);
    connect(b, &QPushButton::clicked, this, [this, target] { fmMain->setCurrentIndex(target); });
    return b;
}

QPushButton* frmMenuWizard::cancelButton()
{
    auto* b = new QPushButton(QStringLiteral("Cancel"), this);
    // Numbered by the buttons made so far, so the four pages get cmdCancel0 to cmdCancel3 in the
    // order they are built.
    b->setObjectName(QStringLiteral("cmdCancel%1").arg(cmdCancel.size()));
    connect(b, &QPushButton::clicked, this, [this] {
        // Deleting is harmless when no dialog was ever opened, and the QPointer then reads null,
        // so dialog() would build a new one.
        delete m_dialog.data();
        close();
    });
    cmdCancel.append(b);
    return b;
}

MenuState frmMenuWizard::currentState() const
{
    MenuState state;
    state.itemScript = m_model.PisiScript();
    state.topItems = m_model.topRows();
    state.look = m_look->snapshot();
    // The generate page's own fields are laid over the look snapshot, so its widgets win for
    // those. The pointer is null until the constructor has made that page.
    if (m_generate) {
        m_generate->fillLook(state.look);
        state.previewMode = m_generate->previewMode();
    }
    return state;
}

frmMenuNaslov* frmMenuWizard::dialog()
{
    // Built on first use and then kept, since OK merely hides it. Capturing `this` in the callback
    // relies on the dialog not outliving the wizard, which closeEvent() ensures by deleting it.
    if (!m_dialog) {
        m_dialog = new frmMenuNaslov(this, [this](AddMode mode, const QString& caption, const QString& link,
                                                  const QVector<MenuRow>& rows) {
            confirmed(mode, caption, link, rows);
        });
    }
    return m_dialog;
}

void frmMenuWizard::addMenu()
{
    KojiMenu = int(AddMode::TopItem);
    dialog()->showFor(AddMode::TopItem);
}

// Checks the selection itself instead of relying on the button state. An item that already has a
// submenu is refused before the dialog opens, so the user doesn't type rows in vain.
void frmMenuWizard::addSubMenu()
{
    const int node = selectedNode();
    if (node < 0 || m_model.nodes().at(node).kind != MenuNodeKind::Level1)
        return;
    if (m_model.nodes().at(node).hasSubmenu) {
        refuseSecondSubmenu(node);
        return;
    }
    // The submenu goes to this item, whatever is selected when the dialog's OK is pressed.
    m_level2Target = m_model.nodes().at(node).id;
    KojiMenu = int(AddMode::Level2);
    dialog()->showFor(AddMode::Level2);
}

// Called by the dialog on OK. It goes by the mode passed in, not by KojiMenu.
void frmMenuWizard::confirmed(AddMode mode, const QString& caption, const QString& link,
                              const QVector<MenuRow>& rows)
{
    if (mode == AddMode::TopItem) {
        m_model.addTopItem(caption, link, rows);
        refresh(m_model.NodeCount() - 1);
        return;
    }
    // The model judges the target again because the dialog is modeless: while it was open the menu
    // could be cleared, or the item could be given a submenu. The id is turned back into an index
    // only where one is needed.
    switch (m_model.SB2Menu(m_level2Target, rows)) {
    case MenuModel::Level2Result::Added:
        refresh(m_model.NodeCount() - 1);
        break;
    case MenuModel::Level2Result::AlreadyHasSubmenu:
        refuseSecondSubmenu(m_model.indexOfId(m_level2Target));
        break;
    // Both end without a message or a refresh, so the tree and script view stay as they were.
    case MenuModel::Level2Result::TargetGone:
    case MenuModel::Level2Result::NoRows:
        break;
    }
}

void frmMenuWizard::refuseSecondSubmenu(int node)
{
    // The script view shows the array that is already there.
    if (const auto header = m_model.level2HeaderSpan(node)) {
        // The selection below is set in rtm, so its tab is brought forward first.
        TabStrip1->setCurrentWidget(rtm);
        const QString script = m_model.PisiScript();
        // The header span counts CR LF as two characters, the view as one. Converting the text
        // before the header gives the view position: for "ab", CR LF, "cd", CR LF the script
        // offset is 8 and the view position 6. The length is converted the same way.
        const int start = int(viewText(script.left(header->first)).size());
        // textCursor() returns a copy, so the selection shows only once setTextCursor() hands it
        // back.
        QTextCursor cursor = rtm->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + int(viewText(script.mid(header->first, header->second)).size()),
                           QTextCursor::KeepAnchor);
        rtm->setTextCursor(cursor);
        rtm->setFocus();
    }
    vm::dialogs().message(this, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QString(),
                          QStringLiteral("It is possible to add level 2 SubMenu only once."));
}

void frmMenuWizard::rename()
{
    const int node = selectedNode();
    if (node < 0)
        return;
    const std::optional<QString> answer = vm::dialogs().input(
        this, QStringLiteral("Menu Item Caption:"), QStringLiteral("Rename Menu Item"), m_model.nodes().at(node).caption);
    // Without an answer the model is not touched, and if it turns the caption down nothing is
    // redrawn. The same node stays selected after a change.
    if (answer && m_model.rename(node, *answer))
        refresh(node);
}

void frmMenuWizard::editLink()
{
    const int node = selectedNode();
    if (node < 0)
        return;
    // Only the prompt depends on this; both submenu levels share the second wording.
    const bool top = m_model.nodes().at(node).kind == MenuNodeKind::Top;
    const std::optional<QString> answer = vm::dialogs().input(
        this, top ? QStringLiteral("Current Item Link:") : QStringLiteral("SubMenu Item Link:"),
        QStringLiteral("Edit Link"), m_model.link(node));
    if (answer && m_model.setLink(node, *answer))
        refresh(node);
}

void frmMenuWizard::clearAll()
{
    // An empty menu has nothing to lose, so no question is asked.
    if (m_model.isEmpty())
        return;
    if (vm::dialogs().message(this, vm::MsgIcon::Question, vm::MsgButtons::OKCancel, QStringLiteral("Remove Items"),
                              QStringLiteral("Remove all menu items?"))
        != vm::MsgAnswer::OK)
        return;
    m_model.clearAll();
    refresh();
}

int frmMenuWizard::selectedNode() const
{
    const QList<QTreeWidgetItem*> selected = TGM->selectedItems();
    // The tree allows a single selection, so the first entry is the only one. The number is the
    // node index that refresh() stored in the item.
    return selected.isEmpty() ? -1 : selected.first()->data(0, Qt::UserRole).toInt();
}

void frmMenuWizard::refresh(int focusNode)
{
    // The old selection must be read before the tree is emptied below.
    const int keep = focusNode >= 0 ? focusNode : selectedNode();
    // Without this, rebuilding the tree would run updateButtons() on a half-filled tree.
    const QSignalBlocker block(TGM);
    vm::emptyView(TGM);
    QVector<QTreeWidgetItem*> items;
    const QVector<MenuNode>& nodes = m_model.nodes();
    items.reserve(nodes.size());
    for (int i = 0; i < nodes.size(); ++i) {
        const MenuNode& node = nodes.at(i);
        // Needs parents listed before their children, because items.at() can only reach items
        // already made. For parents -1, 0, 1 the second node goes under the first and the third
        // under the second.
        auto* item = node.parent < 0 ? new QTreeWidgetItem(TGM) : new QTreeWidgetItem(items.at(node.parent));
        item->setText(0, node.caption);
        item->setIcon(0, nodeIcon(node.kind));
        item->setData(0, Qt::UserRole, i);
        if (node.kind == MenuNodeKind::Top) {
            QFont bold = item->font(0);
            bold.setBold(true);
            item->setFont(0, bold);
        }
        items.append(item);
    }
    TGM->expandAll();
    // The kept index can be out of date: after clearAll() an old selection of 4 meets an empty
    // list and nothing is selected.
    if (keep >= 0 && keep < items.size()) {
        TGM->setCurrentItem(items.at(keep));
        TGM->scrollToItem(items.at(keep));
    }
    const QString script = viewText(m_model.PisiScript());
    // Setting the text resets the cursor and scroll position, so it is done only when the script
    // has changed.
    if (rtm->toPlainText() != script)
        rtm->setPlainText(script);
    updateButtons();
}

void frmMenuWizard::updateButtons()
{
    const bool hasNodes = !m_model.isEmpty();
    const int node = selectedNode();
    cmdNext->setEnabled(hasNodes);
    cmdClear->setEnabled(hasNodes);
    cmdRenIme->setEnabled(node >= 0);
    cmdLink->setEnabled(node >= 0);
    // Stays enabled for a level-1 item that already has a submenu; addSubMenu() then explains the
    // refusal.
    Command2->setEnabled(node >= 0 && m_model.nodes().at(node).kind == MenuNodeKind::Level1);
}

bool frmMenuWizard::confirmClose()
{
    if (m_model.isEmpty())
        return true;
    // Anything but Yes keeps the window open.
    return vm::dialogs().message(this, vm::MsgIcon::Question, vm::MsgButtons::YesNo, QString(),
                                 QStringLiteral("Exit Menu Wizard?"))
        == vm::MsgAnswer::Yes;
}

void frmMenuWizard::closeEvent(QCloseEvent* event)
{
    if (!confirmClose()) {
        event->ignore();
        return;
    }
    // The dialog goes now, so its OK can't reach a wizard that is closing.
    delete m_dialog.data();
    // The constructor is public, so a wizard not made by instance() must leave the registered one
    // alone.
    if (g_window == this)
        g_window.clear(); // the next opening starts afresh, even before this one is deleted
    event->accept();
}

}

/*
 * Builds a two-level pop-up menu in memory and turns it into the JavaScript arrays of its
 * submenus. One node list holds top and submenu items together, and each array record names its
 * owner and items by index into that list, so indexes hold until the lists are cleared. Adding a
 * top item runs in a fixed order, staging, appending, then attaching the submenu, with working
 * members carrying values between the steps. Most edits and lookups turn a row number within one
 * kind into a node index through nthRow.
 */
#include "wizards/menu/menumodel.h"

#include "wizards/menu/menuescape.h"

#include <algorithm>
#include <utility>

namespace vm::menu {

namespace {

bool isSubmenuKind(MenuNodeKind kind) { return kind != MenuNodeKind::Top; }

// Each item becomes three values in one flat array: caption, link and a 1 or 0 for a further
// submenu. The comma leads every row but the first, so none is left before the closing bracket,
// where older JavaScript rejects it.
void appendEntryRow(QString& out, const MenuNode& node, bool first)
{
    if (!first)
        out += QLatin1Char(',');
    out += QLatin1Char('"');
    out += scriptString(node.caption);
    out += QLatin1String("\",\"");
    out += scriptString(node.link);
    out += QLatin1String(node.hasSubmenu ? "\",1\r\n" : "\",0\r\n");
}

void appendHeader(QString& out, const QString& name)
{
    out += QLatin1String("mn");
    out += name;
    out += QLatin1String(" = new Array\r\n(\r\n");
}

const QLatin1String kClosing(")\r\n\r\n");

}

int MenuModel::indexOfId(int id) const
{
    for (int i = 0; i < m_nodes.size(); ++i) {
        if (m_nodes.at(i).id == id)
            return i;
    }
    return -1;
}

// Top items get no row here, since the arrays hold submenu items only. A top item shows up just
// through its number in an array name, such as mn2.
QString MenuModel::PisiScript() const
{
    QString script;
    script.reserve(m_nodes.size() * 32 + m_arrays.size() * 32);
    for (const MenuArray& array : m_arrays) {
        appendHeader(script, array.name);
        for (int i = 0; i < array.items.size(); ++i)
            appendEntryRow(script, m_nodes.at(array.items.at(i)), i == 0);
        script += kClosing;
    }
    return script;
}

// Replays PisiScript's output and measures it on the way, so both must add the same pieces in the
// same order or the offset drifts. If scriptString leaves the texts unchanged, a lone item A with
// a new level-2 submenu gives mn1 a 20-character header, a 10-character row and a 5-character
// closing, so the header of mn1_1 starts at 35 with length 22.
std::optional<std::pair<int, int>> MenuModel::level2HeaderSpan(int node) const
{
    QString before;
    for (const MenuArray& array : m_arrays) {
        const qsizetype start = before.size();
        appendHeader(before, array.name);
        // A top item owns an array too, so the kind test limits the result to level-2 headers.
        // Testing the owner first keeps an index outside the list from reaching at().
        if (array.owner == node && m_nodes.at(node).kind == MenuNodeKind::Level1)
            return std::make_pair(int(start), int(before.size() - start));
        for (int i = 0; i < array.items.size(); ++i)
            appendEntryRow(before, m_nodes.at(array.items.at(i)), i == 0);
        before += kClosing;
    }
    return std::nullopt;
}

QVector<MenuTopItem> MenuModel::topRows() const
{
    QVector<MenuTopItem> rows;
    for (const MenuNode& node : m_nodes) {
        if (node.kind == MenuNodeKind::Top)
            rows.append({node.caption, node.link});
    }
    return rows;
}

QVector<MenuRow> MenuModel::submenuRows() const
{
    QVector<MenuRow> rows;
    for (const MenuNode& node : m_nodes) {
        if (isSubmenuKind(node.kind))
            rows.append({node.caption, node.link});
    }
    return rows;
}

// The node index must be valid. With nodes Top, Level1, Level1, Top, Level1, node 4 has two
// submenu nodes before it and gets position 2. rowNode is the inverse and takes submenu position 2
// back to node 4.
int MenuModel::itemPosition(int node) const
{
    const bool top = isTopNode(node);
    int position = 0;
    for (int i = 0; i < node; ++i) {
        if (isTopNode(i) == top)
            ++position;
    }
    return position;
}

int MenuModel::rowNode(bool top, int position) const
{
    return nthRow(top, position, [](const MenuNode&) { return true; });
}

int MenuModel::captionedRow(bool top, const QString& caption, int position) const
{
    const int node = rowNode(top, position);
    return node >= 0 && m_nodes.at(node).caption == caption ? node : -1;
}

template <typename Match> int MenuModel::nthRow(bool top, int occurrence, Match match) const
{
    if (occurrence < 0)
        return -1;
    for (int i = 0; i < m_nodes.size(); ++i) {
        // The countdown comes last in the condition, so it runs only for rows that match. With
        // occurrence 1, the first match compares 1 and leaves 0, and the second match is returned.
        if (isTopNode(i) == top && match(m_nodes.at(i)) && occurrence-- == 0)
            return i;
    }
    return -1;
}

void MenuModel::addTopItem(const QString& caption, const QString& link, const QVector<MenuRow>& rows)
{
    // Checked before staging, because GlavniMenu would otherwise append a top item that SB1Menu
    // then leaves without an array.
    if (rows.isEmpty())
        return;
    MnuCapt(caption, link);
    GlavniMenu();
    SB1Menu(rows);
}

// m_entryText doubles as the flag that an item is staged. An empty caption clears it but keeps the
// previous caption and link, which GlavniMenu reads only when the flag is set.
QString MenuModel::MnuCapt(const QString& caption, const QString& link)
{
    m_entryText.clear();
    if (!caption.isEmpty()) {
        m_entryText = QLatin1Char('"') + caption + QStringLiteral("\",\"") + link + QStringLiteral("\",1");
        m_nodeCaption = caption;
        m_pendingLink = link;
    }
    return m_entryText;
}

// The count is raised first, so the first top item gets tag 1, and appendArray uses the same count
// to tag its level-1 items. Clearing the text uses up the staged item, so a second call appends
// nothing.
void MenuModel::GlavniMenu()
{
    if (m_entryText.isEmpty())
        return;
    ++m_topItemCount;
    m_newTop = appendNode(MenuNodeKind::Top, m_nodeCaption, -1, QString::number(m_topItemCount));
    m_nodes[m_newTop].link = m_pendingLink;
    m_entryText.clear();
}

void MenuModel::SB1Menu(const QVector<MenuRow>& rows)
{
    // Only right after GlavniMenu: a level-1 submenu always belongs to a new top item.
    if (m_newTop < 0 || rows.isEmpty())
        return;
    const int top = std::exchange(m_newTop, -1);
    appendArray(top, MenuNodeKind::Level1, rows);
}

// Counts back from the end of the list, so it must run before any other node is added: with 5
// nodes and 2 rows it fills nodes 3 and 4. More rows than nodes makes first negative and changes
// nothing.
void MenuModel::DezivSBM1(const QVector<MenuRow>& rows)
{
    const int first = int(m_nodes.size() - rows.size());
    for (int i = 0; i < rows.size() && first >= 0; ++i)
        m_nodes[first + i].link = rows.at(i).link;
}

// Takes an id because an index could point at a different item after clearAll and a refill. The
// first failing check decides the result, so a target with a submenu reports that even when rows
// is empty.
MenuModel::Level2Result MenuModel::SB2Menu(int targetId, const QVector<MenuRow>& rows)
{
    const int target = indexOfId(targetId);
    if (target < 0 || m_nodes.at(target).kind != MenuNodeKind::Level1)
        return Level2Result::TargetGone;
    if (m_nodes.at(target).hasSubmenu)
        return Level2Result::AlreadyHasSubmenu;
    if (rows.isEmpty())
        return Level2Result::NoRows;
    PromeniJedan(target);
    appendArray(target, MenuNodeKind::Level2, rows);
    return Level2Result::Added;
}

void MenuModel::PromeniJedan(int node)
{
    MenuNode& item = m_nodes[node];
    if (item.kind != MenuNodeKind::Level1)
        return;
    item.hasSubmenu = true;
    // The node's own caption and position are passed, so the match lands on this node. setLink
    // could not do this, since it refuses an empty link.
    PromLinkSB(item.caption, QString(), itemPosition(node));
}

int MenuModel::appendNode(MenuNodeKind kind, const QString& caption, int parent, const QString& tag)
{
    MenuNode node;
    node.kind = kind;
    node.caption = caption;
    node.parent = parent;
    node.tag = tag;
    node.id = m_nextId++;
    m_nodes.append(node);
    return int(m_nodes.size() - 1);
}

// The owner's tag names the array: the third level-1 item of top item 2 is tagged 2_3 and can
// later own array 2_3. Links are filled in last, once the new nodes end the list.
void MenuModel::appendArray(int owner, MenuNodeKind kind, const QVector<MenuRow>& rows)
{
    MenuArray array;
    array.name = m_nodes.at(owner).tag;
    array.owner = owner;
    for (int i = 0; i < rows.size(); ++i) {
        const QString tag = kind == MenuNodeKind::Level1
            ? QStringLiteral("%1_%2").arg(m_topItemCount).arg(i + 1)
            : QString();
        array.items.append(appendNode(kind, rows.at(i).caption, owner, tag));
    }
    m_arrays.append(array);
    DezivSBM1(rows);
}

bool MenuModel::setRowText(bool top, const QString& caption, int position, QString MenuNode::*field,
                           const QString& text)
{
    const int node = captionedRow(top, caption, position);
    if (node < 0)
        return false;
    m_nodes[node].*field = text;
    return true;
}

bool MenuModel::PromImeGM(const QString& caption, const QString& newCaption, int position)
{
    return setRowText(true, caption, position, &MenuNode::caption, newCaption);
}

bool MenuModel::PromNaslovSB(const QString& caption, const QString& newCaption, int position)
{
    return setRowText(false, caption, position, &MenuNode::caption, newCaption);
}

bool MenuModel::PromLinkGM(const QString& caption, const QString& newLink, int position)
{
    return setRowText(true, caption, position, &MenuNode::link, newLink);
}

bool MenuModel::PromLinkSB(const QString& caption, const QString& newLink, int position)
{
    return setRowText(false, caption, position, &MenuNode::link, newLink);
}

QString MenuModel::NadjiLinkGM(const QString& caption, int position) const
{
    const int node = captionedRow(true, caption, position);
    return node < 0 ? QString() : m_nodes.at(node).link;
}

QString MenuModel::NadjiLinkSB(const QString& caption, int position) const
{
    const int node = captionedRow(false, caption, position);
    return node < 0 ? QString() : m_nodes.at(node).link;
}

bool MenuModel::rename(int node, const QString& newCaption)
{
    if (node < 0 || node >= m_nodes.size() || newCaption.isEmpty())
        return false;
    const QString caption = m_nodes.at(node).caption;
    const int position = itemPosition(node);
    return isTopNode(node) ? PromImeGM(caption, newCaption, position)
                           : PromNaslovSB(caption, newCaption, position);
}

bool MenuModel::setLink(int node, const QString& newLink)
{
    if (node < 0 || node >= m_nodes.size() || newLink.isEmpty())
        return false;
    const QString caption = m_nodes.at(node).caption;
    const int position = itemPosition(node);
    return isTopNode(node) ? PromLinkGM(caption, newLink, position) : PromLinkSB(caption, newLink, position);
}

QString MenuModel::link(int node) const
{
    if (node < 0 || node >= m_nodes.size())
        return QString();
    const QString& caption = m_nodes.at(node).caption;
    const int position = itemPosition(node);
    return isTopNode(node) ? NadjiLinkGM(caption, position) : NadjiLinkSB(caption, position);
}

// The number counts only rows with this caption, while NadjiLinkGM counts all top rows. For
// captions A, B, A, occurrence 1 of A is the third row, but NadjiLinkGM with A and 1 meets B and
// returns an empty string.
QString MenuModel::NadjiLinkGMNovo(const QString& caption, int occurrence) const
{
    const int node = nthRow(true, occurrence, [&](const MenuNode& n) { return n.caption == caption; });
    return node < 0 ? QString() : m_nodes.at(node).link;
}

QString MenuModel::NadjiLinkSBNovo(const QString& caption, int occurrence) const
{
    const int node = nthRow(false, occurrence, [&](const MenuNode& n) { return n.caption == caption; });
    return node < 0 ? QString() : m_nodes.at(node).link;
}

QString MenuModel::FindSBNaslov(int position) const
{
    const int node = rowNode(false, position);
    return node < 0 ? QString() : m_nodes.at(node).caption;
}

int MenuModel::ZameniSBNaslov(const QString& caption, const QString& newCaption)
{
    if (newCaption.isEmpty())
        return 0;
    int renamed = 0;
    for (MenuNode& node : m_nodes) {
        if (isSubmenuKind(node.kind) && node.caption == caption) {
            node.caption = newCaption;
            ++renamed;
        }
    }
    return renamed;
}

int MenuModel::KolkoLinkGMNovo(const QString& link) const
{
    return int(std::count_if(m_nodes.cbegin(), m_nodes.cend(),
                             [&](const MenuNode& n) { return n.kind == MenuNodeKind::Top && n.link == link; }));
}

int MenuModel::KolkoLinkSBNovo(const QString& link) const
{
    return int(std::count_if(m_nodes.cbegin(), m_nodes.cend(),
                             [&](const MenuNode& n) { return isSubmenuKind(n.kind) && n.link == link; }));
}

int MenuModel::FindLink(const QString& link) const
{
    const int node = nthRow(true, 0, [&](const MenuNode& n) { return n.link == link; });
    return node < 0 ? -1 : itemPosition(node);
}

int MenuModel::FindLinkSB(const QString& link) const { return FindLinkSBNovo(link, 0); }

int MenuModel::FindLinkSBNovo(const QString& link, int occurrence) const
{
    const int node = nthRow(false, occurrence, [&](const MenuNode& n) { return n.link == link; });
    return node < 0 ? -1 : itemPosition(node);
}

// m_nextId keeps counting, so an id handed out earlier cannot match a new node in indexOfId.
void MenuModel::clearAll()
{
    m_nodes.clear();
    m_arrays.clear();
    m_topItemCount = 0;
    m_newTop = -1;
}

}

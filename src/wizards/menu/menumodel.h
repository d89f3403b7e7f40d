#pragma once

// The items of a navigation menu as the wizard builds them: top items, each with its level-1
// submenu, and at most one level-2 submenu per level-1 item. Nodes are only ever appended;
// the tree, the top rows, the submenu rows and the item script are all views of them, so an
// edit always reaches the selected item itself, even among items that read the same.

#include "wizards/menu/menustate.h"

#include <QString>
#include <QVector>

#include <optional>
#include <utility>

namespace vm::menu {

// The numbers match the tree's pictures.
enum class MenuNodeKind { Top = 1, Level1 = 2, Level2 = 3 };

// A row of the Add Menus grid.
struct MenuRow {
    QString caption;
    QString link;
};

struct MenuNode {
    MenuNodeKind kind = MenuNodeKind::Top;
    QString caption; // as typed
    QString link;    // as typed
    int parent = -1; // node index, -1 for a top item
    QString tag;     // top number "n" or "n_i" of a level-1 item; empty for level 2
    bool hasSubmenu = false; // a level-1 item whose level-2 array exists
    int id = 0;      // never reused, not even after clearAll()
};

// One item array of the script: "mn" + name, its items in submenu order.
struct MenuArray {
    QString name;
    int owner = -1;     // the node whose submenu it is
    QVector<int> items; // node indexes
};

class MenuModel {
public:
    enum class Level2Result { Added, AlreadyHasSubmenu, TargetGone, NoRows };

    const QVector<MenuNode>& nodes() const { return m_nodes; }
    const QVector<MenuArray>& arrays() const { return m_arrays; }
    int NodeCount() const { return int(m_nodes.size()); }
    int TopItemCount() const { return m_topItemCount; }
    bool isEmpty() const { return m_nodes.isEmpty(); }

    // Node index of an id, -1 once the node is gone.
    int indexOfId(int id) const;

    // The item script: one array per submenu, in the order they were added.
    QString PisiScript() const;
    // Where the header of `node`'s level-2 array stands in PisiScript(): offset and length.
    std::optional<std::pair<int, int>> level2HeaderSpan(int node) const;

    // The top rows and submenu rows, each in node order (the item position is the row).
    QVector<MenuTopItem> topRows() const;
    QVector<MenuRow> submenuRows() const;
    // Row of `node` among the nodes of its kind (top items, or submenu items of both levels).
    int itemPosition(int node) const;

    // A top item with its level-1 submenu, as the dialog's OK adds it: MnuCapt, GlavniMenu,
    // SB1Menu. Nothing is added without a caption or without rows.
    void addTopItem(const QString& caption, const QString& link, const QVector<MenuRow>& rows);

    // Stages the top item; returns its entry text, empty when the caption is.
    QString MnuCapt(const QString& caption, const QString& link);
    // Appends the staged top item as a node; nothing when MnuCapt staged none.
    void GlavniMenu();
    // The level-1 array of the top item just appended.
    void SB1Menu(const QVector<MenuRow>& rows);
    // The links of the submenu items just appended (the last rows.size() nodes).
    void DezivSBM1(const QVector<MenuRow>& rows);
    // The level-2 submenu of the level-1 node with this id, checked again here: it may have
    // received one or have been cleared away since it was chosen.
    Level2Result SB2Menu(int targetId, const QVector<MenuRow>& rows);
    // Marks a level-1 node as having a submenu: flag 1 and an empty link.
    void PromeniJedan(int node);

    // Rename and Edit Link: the row at `position` changes only when its caption is `caption`.
    bool PromImeGM(const QString& caption, const QString& newCaption, int position);
    bool PromNaslovSB(const QString& caption, const QString& newCaption, int position);
    bool PromLinkGM(const QString& caption, const QString& newLink, int position);
    bool PromLinkSB(const QString& caption, const QString& newLink, int position);
    QString NadjiLinkGM(const QString& caption, int position) const;
    QString NadjiLinkSB(const QString& caption, int position) const;

    // The selected node's caption or link, through the members above.
    bool rename(int node, const QString& newCaption);
    bool setLink(int node, const QString& newLink);
    QString link(int node) const;

    // Lookups over the rows that tell duplicates apart by occurrence.
    // Link of the n-th (from 0) top / submenu row captioned `caption`; empty when none.
    QString NadjiLinkGMNovo(const QString& caption, int occurrence) const;
    QString NadjiLinkSBNovo(const QString& caption, int occurrence) const;
    // Caption of the submenu row at `position`; empty when none.
    QString FindSBNaslov(int position) const;
    // Renames every submenu item captioned `caption`; the number renamed.
    int ZameniSBNaslov(const QString& caption, const QString& newCaption);
    // Number of top / submenu rows holding exactly `link`.
    int KolkoLinkGMNovo(const QString& link) const;
    int KolkoLinkSBNovo(const QString& link) const;
    // Row of the first top / submenu row holding `link`; -1 when none.
    int FindLink(const QString& link) const;
    int FindLinkSB(const QString& link) const;
    // Row of the n-th (from 0) submenu row holding `link`; -1 when none.
    int FindLinkSBNovo(const QString& link, int occurrence) const;

    // Back to the empty menu: the next top item is mn1 again.
    void clearAll();

private:
    bool isTopNode(int node) const { return m_nodes.at(node).kind == MenuNodeKind::Top; }
    // Node index of the row at `position` among top or submenu nodes; -1 when none.
    int rowNode(bool top, int position) const;
    // That node when its caption is `caption`, else -1.
    int captionedRow(bool top, const QString& caption, int position) const;
    // Sets a caption or link of the row at `position` when its caption is `caption`.
    bool setRowText(bool top, const QString& caption, int position, QString MenuNode::*field, const QString& text);
    // Node index of the n-th row of a kind that satisfies `match`.
    template <typename Match> int nthRow(bool top, int occurrence, Match match) const;
    int appendNode(MenuNodeKind kind, const QString& caption, int parent, const QString& tag);
    void appendArray(int owner, MenuNodeKind kind, const QVector<MenuRow>& rows);

    QVector<MenuNode> m_nodes;
    QVector<MenuArray> m_arrays;
    int m_topItemCount = 0;
    int m_nextId = 1;
    // Working values of one confirmation of the dialog.
    QString m_entryText;
    QString m_nodeCaption;
    QString m_pendingLink;
    int m_newTop = -1; // the top node GlavniMenu appended, until SB1Menu gives it its array
};

}

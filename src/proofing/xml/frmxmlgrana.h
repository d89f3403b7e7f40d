#pragma once

#include <QHash>
#include <QSet>
#include <QWidget>

class DocumentWindow;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vm::proofing {

// "XML Tree View": the current document's file as a searchable tree.
class frmXmlGrana : public QWidget {
    Q_OBJECT
public:
    // Shows the one window (built for `doc` when new); "modal" blocks the program.
    static frmXmlGrana* showFor(DocumentWindow* doc, bool modal);
    static frmXmlGrana* instance();

    QTreeWidget* trvXML = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdTreeSearch = nullptr;
    QLabel* Label1 = nullptr;

    void BuildXmlTreeView(DocumentWindow* doc);
    void search();
    // Nodes the searches marked so far.
    const QSet<QTreeWidgetItem*>& marked() const { return m_marked; }
    const QList<QTreeWidgetItem*>& nodesInOrder() const { return m_order; }

private:
    frmXmlGrana();
    void showPosition(QTreeWidgetItem* item);

    QHash<QTreeWidgetItem*, int> m_positions;
    QList<QTreeWidgetItem*> m_order;
    QSet<QTreeWidgetItem*> m_marked;
};

}

#pragma once

#include "proofing/xml/xmltree.h"

#include <QElapsedTimer>
#include <QModelIndex>
#include <QTimer>
#include <QWidget>

#include <memory>

class DocumentWindow;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeView;

namespace vm::proofing {

class XmlTreeModel;

// "XML Tree View": the current document's file as a searchable tree.
class frmXmlGrana : public QWidget {
    Q_OBJECT
public:
    // Shows the one window (built for `doc` when new); "modal" blocks the program.
    static frmXmlGrana* showFor(DocumentWindow* doc, bool modal);
    static frmXmlGrana* instance();
    ~frmXmlGrana() override;

    QTreeView* trvXML = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdTreeSearch = nullptr;
    QLabel* Label1 = nullptr;
    QProgressBar* prgLoad = nullptr; // shown while a large document is read

    // Starts reading the document; a small one is in the tree on return, a large one is read
    // in slices from the event loop (see isLoading()).
    void BuildXmlTreeView(DocumentWindow* doc);
    bool isLoading() const { return bool(m_reader); }
    void search();
    XmlTreeModel* model() const { return m_model; }

private:
    frmXmlGrana();
    void readSlice(int busyMs);
    void readSliceOf(int busyMs);
    void searchTree();
    // Memory ran out: the tree goes back to its root and the user is told.
    void outOfMemory();
    void setLoading(bool loading);
    void showPosition(const QModelIndex& index);

    XmlTreeModel* m_model = nullptr;
    std::unique_ptr<XmlTreeReader> m_reader;
    QString m_rootName;
    QTimer m_nextSlice;
    QElapsedTimer m_sinceSlice;
    bool m_painted = false;       // the window was painted once
    bool m_awaitingPaint = false; // the next slice waits for that first paint
};

}

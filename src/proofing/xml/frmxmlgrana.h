#pragma once

#include "proofing/xml/xmltree.h"

#include <QModelIndex>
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
    // Shows the one window (built for `doc` when new); "modal" blocks the program. None when
    // the reading was refused at once (the window closed).
    static frmXmlGrana* showFor(DocumentWindow* doc, bool modal);
    static frmXmlGrana* instance();
    ~frmXmlGrana() override;

    QTreeView* trvXML = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdTreeSearch = nullptr;
    QLabel* Label1 = nullptr;
    QProgressBar* prgLoad = nullptr; // shown while a large document is read

    // Starts reading the document; a small one is in the tree on return, the rest of a large
    // one is read on the XML worker thread while the window goes on answering (see isLoading()).
    void BuildXmlTreeView(DocumentWindow* doc);
    bool isLoading() const { return bool(m_load); }
    void search();
    XmlTreeModel* model() const { return m_model; }

private:
    struct Load;
    frmXmlGrana();
    void readOnWorker();
    void showRead(const std::shared_ptr<Load>& load, bool done, int percent);
    void finishRead();
    void stopLoad();
    void searchTree();
    // Memory ran out, or the memory rule said `why` before reading: the user is told and the
    // window closes, so that the view chosen again reads anew.
    void outOfMemory(const QString& why = QString());
    // The reading given up, `text` said: the window closes.
    void giveUp(const QString& text);
    void setLoading(bool loading);
    void showPosition(const QModelIndex& index);

    XmlTreeModel* m_model = nullptr;
    std::shared_ptr<Load> m_load; // the reading in hand, shared with the worker
    QString m_rootName;
};

}

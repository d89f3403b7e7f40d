#pragma once

// The tag panel that fills the main window's picBar: the tabs Tags, Head, Form, XML and PHP, the
// grip that sets its width and the close cross. The rules behind each choice live in
// src/tagpanel; the panel only reads its controls and hands the result to the document.

#include "tagpanel/tagtree.h"

#include <QWidget>

#include <functional>

class QAbstractItemModel;
class QComboBox;
class QLabel;
class QListView;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStringListModel;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vm::app {

class TagPanelGrip;

// What the XML reference part plugs into the XML tab. Until it does, the tab stays empty.
struct XmlReferenceHooks {
    std::function<void(QTreeWidget* tree)> fillSchemaTree;
    std::function<void(QTreeWidget* tree)> fillXslTree;
    // Shows the definition of the selected schema node in the pane.
    std::function<void(QTreeWidget* tree, QPlainTextEdit* pane)> showSchemaDefinition;
};

class TagPanel : public QWidget {
    Q_OBJECT
public:
    explicit TagPanel(QWidget* parent = nullptr);
    ~TagPanel() override;

    enum Tab { TabTags = 0, TabHead, TabForm, TabXml, TabPhp };

    static constexpr int kMinimumWidth = 215;
    static constexpr int kMaximumWidth = 400;

    // The pane whose width the grip sets: the panel's ancestor in the main window's splitter.
    QWidget* pane() const;
    int panelWidth() const;
    // Clamped to [kMinimumWidth, kMaximumWidth].
    void setPanelWidth(int width);
    void ResetTagPanelWidth() { setPanelWidth(kMinimumWidth); }

    // Fills the language list when it is empty.
    void FillLanguageTree();
    vm::tagpanel::TagTreeMode mode() const { return m_mode; }

    // Makes a tab current and runs the tab-change step also when it was current already.
    void showTab(int index);
    // Shows a tab and gives the focus to its chooser (tabEntry).
    void enterTab(int index);
    // The control a tab is used from first: its tree or list; on the Tags tab the language
    // list until a language fills the tag tree. The panel's focus proxy is the current one's.
    QWidget* tabEntry(int index) const;

    // The PHP names and their signatures, row by row.
    void setPhpLists(QStringListModel* names, QStringListModel* signatures);
    void setProductSite(const QString& site) { m_productSite = site; }
    static void setXmlReferenceHooks(XmlReferenceHooks hooks);

    // A refresh of the tabs that nothing needs: the trees fill themselves. It does nothing.
    void OsveziTabove() {}

    // Handlers, callable by the main window as by the controls.
    void TVCon_Click(QTreeWidgetItem* item);
    void TVTags_DblClick();
    void TR1_DblClick();
    void TV4_Click();
    void cmdInsertXml_Click();
    void lstmetatags_Click();
    void Combo1_Click(int index);
    void cmdInsert_Click();
    void lstPhp1_Click();
    void cmdPHP_Click();
    void ST1_Click();

    // Tags tab.
    QTabWidget* ST1 = nullptr;
    QLabel* Label1 = nullptr;
    QTreeWidget* TVCon = nullptr;
    QLabel* Label2 = nullptr;
    QTreeWidget* TVTags = nullptr;
    // Head tab.
    QLabel* Label3 = nullptr;
    QComboBox* Combo1 = nullptr;
    QLabel* Label36 = nullptr;
    QListWidget* lstmetatags = nullptr;
    QPlainTextEdit* rtMisc = nullptr;
    QPushButton* cmdInsert = nullptr;
    // Form tab.
    QLabel* Label6 = nullptr;
    QTreeWidget* TR1 = nullptr;
    // XML tab.
    QLabel* Label4 = nullptr;
    QTreeWidget* TV4 = nullptr;
    QPlainTextEdit* rtdtd = nullptr;
    QPushButton* cmdInsertXml = nullptr;
    // PHP tab.
    QLabel* Label5 = nullptr;
    QListView* lstPhp1 = nullptr;
    QTextEdit* rtfPHP = nullptr;
    QPushButton* cmdPHP = nullptr;
    // Frame.
    TagPanelGrip* picMove = nullptr;
    QToolButton* imtbClose = nullptr;

signals:
    // The close cross was pressed; the main window hides the panel.
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildTagsTab();
    QWidget* buildHeadTab();
    QWidget* buildFormTab();
    QWidget* buildXmlTab();
    QWidget* buildPhpTab();
    void onEnter(QWidget* view, std::function<void()> action);
    void updateFocusProxy();

    vm::tagpanel::TagTreeMode m_mode = vm::tagpanel::TagTreeMode::Plain;
    QStringListModel* m_phpSignatures = nullptr;
    QString m_productSite;
    QList<QPair<QWidget*, std::function<void()>>> m_enterActions;
    bool m_shownOnce = false;
};

// The column-resize strip on the panel's right edge: a drag sets the width, a double-click
// resets it. From the keyboard the arrows set the width and Home resets it.
class TagPanelGrip : public QWidget {
    Q_OBJECT
public:
    explicit TagPanelGrip(TagPanel* panel);
    QSize sizeHint() const override { return {5, 40}; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }
    void paintEvent(QPaintEvent* event) override;

private:
    TagPanel* m_panel;
    int m_pressX = 0;
    int m_pressWidth = 0;
    bool m_dragging = false;
};

// The panel of the running main window, built on first use, or null.
TagPanel* activeTagPanel();
// How activeTagPanel() builds the panel; set by the main window's installer.
void setTagPanelFactory(std::function<TagPanel*()> factory);

} // namespace vm::app

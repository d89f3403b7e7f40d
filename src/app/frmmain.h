#pragma once

// The main window: a QMainWindow holding the tag panel shell `picBar` and the MDI area in a
// splitter, the menus, tool bars 1 and 2 and the status bar SB1.
//
// Extension points for the other parts of the main window:
// - Menus are built from tables (vm::app::MenuRow, menutable.h). Top-level menus exist in
//   bar order: mnuFileTop, mnuEditTop, mnuSearchTop, mnuInsertTop, mnuFormatTop,
//   mnuViewTop, mnuToolsTop, mnuWindowTop, mnuHelpTop. Add rows with addMenuRows(menu,
//   rows, before) and their handlers with setHandler(key, fn); a row whose handler is not
//   registered is shown disabled. "form:<target>" handlers open vm::app::FormTargets
//   ("form:<target>|<argument>" hands the target an argument).
//   File rows wait for their owners' handler keys: mnuFile_Import, mnuFile_Mail, mnuFile_DV,
//   mnuFile_Print, mnuFile_Code, mnuFile_PP, mnuFile_PSetup; mnuPrev0 is an empty sub-menu.
//   Run code when a menu opens with setMenuOpenHook(menu, fn). Enable states follow the
//   document state; call refreshEnableStates() after changing what a rule reads.
// - Tool bars: toolAction(key) gives a button of Toolbar1/Toolbar2 ("Open", "BrziB"...).
//   setHandler("tb:<key>", fn) replaces what a button does.
// - Tag panel: setTagPanelWidget(widget) fills picBar; setTagPanelVisible(bool) sets the
//   panel, the View item "mnuView1", the "BrziB" button and the stored Qvik together and
//   emits tagPanelVisibilityChanged. phpFunctions()/phpSignatures() hold the PHP lists.
// - Close: tool windows that may refuse the shut-down register addCloseQuery(owner, ask);
//   closeProceeding() is emitted once every query and every document agreed, before
//   anything closes.
// - Start-up: installers of other parts are listed in startup.cpp (kExtensionInstallers).
// - Editor settings applied to every window: call EditorSettingsChanged() (documentwindow.h)
//   after storing new settings, so each window re-applies them when it is next activated.

#include "app/menutable.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class DocumentHost;
class DocumentWindow;
class QLabel;
#include <QMdiArea>
class QSplitter;
class QStringListModel;
class QToolBar;
class QToolButton;

namespace vm::app {
class StatusBarPanels;
}

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The document of the current sub-window, or null.
    DocumentWindow* ActiveForm() const;
    DocumentHost* documentHost() const { return m_host; }
    QMdiArea* mdiArea() const { return m_area; }

    // Menus.
    QMenu* menu(const QString& objectName) const;
    QAction* action(const QString& objectName) const;
    void addMenuRows(const QString& menuObjectName, vm::app::MenuRows rows, const QString& beforeObjectName = {});
    void setHandler(const QString& key, std::function<void()> handler);
    bool hasHandler(const QString& key) const;
    void setMenuOpenHook(const QString& menuObjectName, std::function<void()> hook);
    vm::app::EnableState enableState() const;
    void refreshEnableStates();
    // While one lives, refreshEnableStates() only notes that a refresh is due; the last one to
    // go runs it once. Building the menus registers hundreds of rows and handlers.
    class RefreshBatch {
    public:
        explicit RefreshBatch(frmMain& frame);
        ~RefreshBatch();
        RefreshBatch(const RefreshBatch&) = delete;
        RefreshBatch& operator=(const RefreshBatch&) = delete;

    private:
        QPointer<frmMain> m_frame;
    };
    // Runs the handler of a key ("mnuFile_Save", "tb:Open"...). False when none is registered.
    bool runHandler(const QString& key);

    // Tool bars.
    QToolBar* Toolbar1 = nullptr;
    QToolBar* Toolbar2 = nullptr;
    // Gives the format tool bar ("Toolbar4") a row of its own.
    void SetFormatBandFlag();
    QAction* toolAction(const QString& key) const;
    QToolButton* openButton() const { return m_openButton; }

    // Status bar.
    vm::app::StatusBarPanels* SB1 = nullptr;
    void OsveziKB();

    // Tag panel.
    QWidget* picBar = nullptr;
    void setTagPanelWidget(QWidget* widget);
    void setTagPanelVisible(bool visible);
    // The same without storing Qvik: start-up only reads the stored visibility.
    void showTagPanel(bool visible);
    bool tagPanelVisible() const;
    // The PHP lists, read from the program's data folder when first asked for (the tag panel
    // or a completion list), not at start-up.
    QStringListModel* phpFunctions() const;
    QStringListModel* phpSignatures() const;

    // Font-list entry ("font0".."font16") and quick tag ("qt1".."qt12", public form) by key;
    // other keys do nothing.
    void QFont(const QString& koji);
    void Qquick(const QString& gde);

    // Syntax sub-menu.
    QMenu* syntaxMenu() const;
    void MarkCurrentLanguage();
    void chooseLanguage(int index);

    // Frees the seven editor keys that the Edit menu's shortcuts use.
    void Unregisterdugme();
    // Opens a file handed over by a second start: an open window comes to the front,
    // else a new window. False when it could not be opened.
    bool openHandedOverFile(const QString& path);
    // True while a close of the main window is under way.
    bool isClosing() const { return m_closing; }
    // A question asked at shut-down, before the documents, in registration order; `ask`
    // returns false to stop the shut-down with nothing closed. An owner that is a hidden
    // widget has nothing to lose and is not asked; a destroyed owner drops its query. Once
    // everything agreed, a widget owner that said yes is hidden without a close event, so
    // its own close question is not asked a second time.
    void addCloseQuery(QObject* owner, std::function<bool()> ask);

signals:
    void tagPanelVisibilityChanged(bool visible);
    // Every document agreed to close: release what the close tears down (menu skin...).
    void closeProceeding();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolbars();
    void buildStatusBar();
    void rebuildRecentMenu();
    void editMenuAboutToShow();
    QAction* addRow(QMenu* menu, const vm::app::MenuRow& row, bool holder, QAction* before);
    void applyEnable(QAction* action, const vm::app::EnableState& state) const;
    void setRule(QAction* action, vm::app::EnableRule rule);
    void setHandlerKey(QAction* action, const QString& key);

    QPointer<QMdiArea> m_area;
    QSplitter* m_splitter = nullptr;
    DocumentHost* m_host = nullptr;
    QToolButton* m_openButton = nullptr;
    QMenu* m_recentMenu = nullptr;
    QStringListModel* m_phpFunctions = nullptr;
    QStringListModel* m_phpSignatures = nullptr;
    mutable bool m_phpListsRead = false;
    void readPhpLists() const;
    QHash<QString, QMenu*> m_menus;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QAction*> m_toolActions;
    // What enables each ruled action: its rule and the handler it needs, if any. Kept here
    // rather than as object properties, whose lookup by name the frequent refresh would pay.
    struct EnableEntry {
        vm::app::EnableRule rule = vm::app::EnableRule::Always;
        QString handler;
        bool ruled = false;
    };
    QHash<const QAction*, EnableEntry> m_enable;
    QHash<QString, std::function<void()>> m_handlers;
    QHash<QString, QList<std::function<void()>>> m_openHooks;
    struct CloseQuery {
        QPointer<QObject> owner;
        std::function<bool()> ask;
    };
    QList<CloseQuery> m_closeQueries;
    bool m_closing = false;
    int m_refreshBatches = 0;
    bool m_refreshDue = false;
};

// The main window, once created.
frmMain* mainWindow();

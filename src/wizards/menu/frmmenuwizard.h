#pragma once

// "Navigation Menu Wizard": the item tree and its buttons, the look pages and the generate
// page, one after the other. One instance, owned by the main window; closing it discards the
// menu, so the next opening starts from the design values.

#include "wizards/menu/menuinput.h"
#include "wizards/menu/menumodel.h"
#include "wizards/menu/menustate.h"

#include <QPointer>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;

namespace vm::menu {

class MenuGeneratePage;
class MenuLookControls;
class frmMenuNaslov;

class frmMenuWizard : public QWidget {
    Q_OBJECT
public:
    explicit frmMenuWizard(QWidget* owner);
    ~frmMenuWizard() override;

    // The open window, or a new one owned by `owner` (`created` tells which).
    static frmMenuWizard* instance(QWidget* owner, bool* created = nullptr);
    static frmMenuWizard* current();

    const MenuModel& model() const { return m_model; }
    // What the generators read: the item script, the top items and the look.
    MenuState currentState() const;
    // The Add Menus dialog, while it exists.
    frmMenuNaslov* addMenusDialog() const;
    MenuGeneratePage* generatePage() const { return m_generate; }

    // Asks "Exit Menu Wizard?" when the menu has items; true when the window may close.
    bool confirmClose();

    // What the Add Menus dialog adds on OK: 1 a top item, 3 a level-2 submenu.
    int KojiMenu = 0;

    QStackedWidget* fmMain = nullptr;
    QTreeWidget* TGM = nullptr;
    QTabWidget* TabStrip1 = nullptr;
    QPlainTextEdit* rtm = nullptr;
    QPushButton* Command1 = nullptr;  // Add Menu
    QPushButton* Command2 = nullptr;  // Add SubMenu
    QPushButton* cmdRenIme = nullptr; // Rename
    QPushButton* cmdLink = nullptr;   // Edit Link
    QPushButton* cmdClear = nullptr;  // Clear All
    QPushButton* cmdNext = nullptr;   // to the layout page
    QList<QPushButton*> cmdCancel;    // one per page

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildItemsPage();
    QWidget* page(QWidget* body, const QList<QPushButton*>& buttons);
    QPushButton* pageButton(const QString& caption, int target);
    QPushButton* cancelButton();

    void addMenu();
    void addSubMenu();
    void refuseSecondSubmenu(int node);
    void rename();
    void editLink();
    void clearAll();
    void confirmed(AddMode mode, const QString& caption, const QString& link, const QVector<MenuRow>& rows);
    frmMenuNaslov* dialog();
    // Selected node index, -1 when none.
    int selectedNode() const;
    // Shows the model again: tree, script view and buttons; `focusNode` is selected and shown.
    void refresh(int focusNode = -1);
    void updateButtons();

    MenuModel m_model;
    MenuLookControls* m_look = nullptr;
    MenuGeneratePage* m_generate = nullptr;
    QPointer<frmMenuNaslov> m_dialog;
    int m_level2Target = 0; // id of the level-1 node a level-2 submenu goes to
};

}

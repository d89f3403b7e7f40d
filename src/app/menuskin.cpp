#include "app/menuskin.h"

#include "app/menuicons.h"
#include "document/documentwindow.h"
#include "document/recentfiles.h"
#include "settings/registrylayout.h"
#include "settings/regsettings.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

namespace vm::app {

QString WindowListCaption(const QString& caption)
{
    QString text = caption.size() > 32 ? caption.left(32) + QStringLiteral("...") : caption;
    return text.remove(u'&');
}

QString windowListItemText(int n, const QString& caption)
{
    return QStringLiteral("&%1 )  %2").arg(n).arg(WindowListCaption(caption));
}

QString menuStyleSheet(bool officeXP, bool buttonHighlight)
{
    QString sheet;
    if (officeXP) {
        // The gutter is the left border of every item, so it runs down the whole menu.
        sheet += QStringLiteral(
            "QMenu { background: #fcfcf9; border: 1px solid #8a867a; padding: 1px; }"
            "QMenu::item { background: transparent; color: #1a1a1a; padding: 4px 28px 4px 8px;"
            " border-left: 26px solid #ebe9e2; border-top: 1px solid transparent; border-bottom: 1px solid transparent;"
            " border-right: 1px solid transparent; }"
            "QMenu::item:disabled { color: #9d9d9d; }"
            "QMenu::icon { position: absolute; left: 5px; }"
            "QMenu::separator { height: 5px; margin: 0px; border-left: 26px solid #ebe9e2;"
            " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fcfcf9, stop:0.4 #fcfcf9,"
            " stop:0.41 #c5c2b8, stop:0.6 #c5c2b8, stop:0.61 #fcfcf9, stop:1 #fcfcf9); }"
            "QMenu::indicator { left: 6px; width: 14px; height: 14px; }");
    }
    if (buttonHighlight && !officeXP)
        // Styling the items takes their layout over too: keep room for the icons.
        sheet += QStringLiteral("QMenu::item { padding: 4px 28px 4px 30px; border: 1px solid transparent; }"
                                "QMenu::icon { position: absolute; left: 6px; }"
                                "QMenu::separator { height: 1px; background: palette(mid); margin: 3px 4px; }");
    if (buttonHighlight)
        sheet += QStringLiteral("QMenu::item:selected:enabled { background: #dfe8f6; color: #1a1a1a;"
                                " border-top: 1px solid #316ac5; border-bottom: 1px solid #316ac5;"
                                " border-right: 1px solid #316ac5; }");
    else if (officeXP)
        sheet += QStringLiteral("QMenu::item:selected:enabled { background: #316ac5; color: #ffffff; }");
    // Never empty: Qt 6.4 keeps stale widgets in its style-sheet cache when a sheet is removed
    // and set again later, and crashes on the next repolish.
    if (sheet.isEmpty())
        sheet = QStringLiteral("/* plain menus */");
    return sheet;
}

MenuStyle storedMenuStyle()
{
    MenuStyle style;
    style.officeXP = regBool(GetRegSetting(reg::App, reg::SectionMenus, reg::XPStyle, QStringLiteral("True")), true);
    style.buttonHighlight = regInt(GetRegSetting(reg::App, reg::SectionMenus, reg::BTStyle, QStringLiteral("0")), 0) != 0;
    return style;
}

namespace {
constexpr char kStyledMenu[] = "vmStyledMenu";
constexpr char kWatchedMenu[] = "vmWatchedMenu";

// The look goes on each menu as it first opens, never on the application: a sheet there would
// put every widget of the program through style-sheet matching for rules only menus have.
// Polishing reaches every menu of a window when the window first shows, opened or not, so
// the sheet waits for aboutToShow, which comes before the menu lays its items out. A menu
// that carries a sheet of its own keeps it.
class MenuSheets : public QObject {
public:
    QString sheet;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto* menu = qobject_cast<QMenu*>(watched); menu && !menu->property(kWatchedMenu).toBool()) {
                menu->setProperty(kWatchedMenu, true);
                connect(menu, &QMenu::aboutToShow, this, [this, menu] {
                    if (menu->styleSheet().isEmpty())
                        style(menu);
                });
            }
        }
        return false;
    }
    void style(QMenu* menu) const
    {
        menu->setProperty(kStyledMenu, true);
        menu->setStyleSheet(sheet);
    }
};

MenuSheets* menuSheets()
{
    static QPointer<MenuSheets> sheets;
    if (!sheets && qApp) {
        sheets = new MenuSheets;
        sheets->setParent(qApp);
        qApp->installEventFilter(sheets);
    }
    return sheets;
}
}

void applyMenuStyle(const MenuStyle& style)
{
    MenuSheets* sheets = menuSheets();
    const QString sheet = menuStyleSheet(style.officeXP, style.buttonHighlight);
    // Setting the same sheet again would repolish every menu for nothing.
    if (!sheets || sheets->sheet == sheet)
        return;
    sheets->sheet = sheet;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->property(kStyledMenu).toBool())
            sheets->style(menu);
    }
}

QString appliedMenuStyleSheet()
{
    const MenuSheets* sheets = menuSheets();
    return sheets ? sheets->sheet : QString();
}

bool setMenuStyle(const MenuStyle& style)
{
    applyMenuStyle(style);
    const bool xp = SaveRegSetting(reg::App, reg::SectionMenus, reg::XPStyle, regBoolText(style.officeXP));
    const bool bt = SaveRegSetting(reg::App, reg::SectionMenus, reg::BTStyle,
                                   style.buttonHighlight ? QStringLiteral("1") : QStringLiteral("0"));
    return xp && bt;
}

void buildWindowListMenu(QMenu* menu, QMdiArea* area)
{
    menu->clear();
    if (!area)
        return;
    QMdiSubWindow* active = area->currentSubWindow();
    int n = 0;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->isHidden() || !qobject_cast<DocumentWindow*>(sub->widget()))
            continue;
        QAction* item = menu->addAction(windowListItemText(++n, sub->widget()->windowTitle()));
        item->setObjectName(QStringLiteral("winFORM:%1").arg(n - 1));
        item->setCheckable(true);
        item->setChecked(sub == active);
        QPointer<QMdiSubWindow> target(sub);
        QPointer<QMdiArea> where(area);
        QObject::connect(item, &QAction::triggered, menu, [target, where] {
            if (target && where)
                where->setActiveSubWindow(target);
        });
    }
}

void buildPreviewInMenu(QMenu* menu, const PreviewInActions& actions)
{
    menu->clear();
    QAction* edit = menu->addAction(QStringLiteral("&Edit Programs List..."));
    edit->setObjectName(QStringLiteral("progList"));
    QObject::connect(edit, &QAction::triggered, menu, [f = actions.editList] { if (f) f(); });
    menu->addSeparator();
    QAction* browser = menu->addAction(menuPictureIcon(kProgsPicture), QStringLiteral("&Default Browser...\tF12"));
    browser->setObjectName(QStringLiteral("progDefault"));
    QObject::connect(browser, &QAction::triggered, menu, [f = actions.preview] { if (f) f(0, QString()); });
    int k = 0;
    for (const ProgramEntry& program : LoadProgramsList()) {
        QAction* item = menu->addAction(program.name);
        item->setObjectName(QStringLiteral("progProgs%1").arg(k++));
        QObject::connect(item, &QAction::triggered, menu,
                         [f = actions.preview, path = program.path] { if (f) f(1, path); });
    }
}

}

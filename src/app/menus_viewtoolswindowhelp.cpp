/*
 * Builds the View, Tools, Window and Help menus, the preview entries, the format toolbar and the
 * item icons, and works out the layout for tiled windows. Each menu step adds rows from constant
 * tables and then registers handlers under the keys in those rows. A view option exists in three
 * places, the widget or editor, the stored setting and the menu tick; the toggle helpers read the
 * first and bring the other two into line. installViewToolsWindowHelp() fixes the order, with
 * icons and enable states last because they need the finished menus.
 */
#include "app/menus_viewtoolswindowhelp.h"

#include "app/formtargets.h"
#include "app/frmaeditb.h"
#include "app/frmmain.h"
#include "app/frmsplash.h"
#include "app/menuicons.h"
#include "app/menus_insertformat.h"
#include "app/menuskin.h"
#include "app/preview.h"
#include "app/productinfo.h"
#include "app/quicktags.h"
#include "app/toolbar4.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "platform/files/paths.h"
#include "platform/system/failurereport.h"
#include "platform/system/shellopen.h"
#include "platform/windows/busycursor.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/nestedloop.h"
#include "platform/windows/toolbarkeys.h"
#include "settings/editorappearance.h"
#include "settings/registrylayout.h"
#include "settings/regsettings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

namespace vm::app {
namespace {

using R = EnableRule;

// The final true marks the rows that carry a tick. setTick() depends on it, since
// QAction::setChecked() does nothing on an action that isn't checkable.
const MenuRow kViewRows[] = {
    {"mnuView1", "&Tag Panel", "", "mnuView1", R::Document, 0, true},
    {"mnuView2", "-", "", ""},
    {"mnuView3", "Toolbars", "", ""},
    {"mnutoolb1", "&Tools", "", "mnutoolb1", R::Always, 1, true},
    {"mnutoolb2", "&Format", "", "mnutoolb2", R::Always, 1, true},
    {"mnuView4", "&Status Bar", "", "mnuView4", R::Document, 0, true},
    {"mnuView5", "-", "", ""},
    {"mnuView6", "&Left Margin", "", "mnuView6", R::Document, 0, true},
    {"mnuView7", "Line &Numbers", "", "mnuView7", R::Document, 0, true},
    {"mnuView8", "-", "", ""},
    {"mnuView9", "&Window Properties...", "", ""},
    {"mnuWP1", "&Customize...", "F5", "mnuWP1", R::Document, 1},
    {"mnuWP2", "&Reset Colors", "", "mnuWP2", R::Always, 1},
};

// Tools is split into tables around mnuTools9, which is in none of them and serves as the anchor
// in installTools().
const MenuRow kToolsBeforeSort[] = {
    {"mnuTools1", "&FTP...", "", "form:frmFTP2", R::Document},
    {"mnuTools2", "-", "", ""},
    {"mnuTools3", "Wi&zards", "", ""},
    {"mnuWiz1", "&Style Sheet...", "", "form:frmCSS2", R::Always, 1},
    {"mnuToolsmnuWiz2", "&DHTML Menu...", "", "form:frmMenuWizard", R::Always, 1},
};
const MenuRow kToolsCount[] = {
    {"mnuTools6", "-", "", ""},
    {"mnuTools7", "&Word Count...", "", "form:frmWordCountScript", R::Document},
    {"mnuTools8", "&List Directory...", "", "form:frmListDir", R::Document},
};
// The ten macro rows pair with the loop in installTools(), which registers mnuPlayM1 to
// mnuPlayM10; another row needs a higher loop bound too. The two option rows name the same form
// and differ only in the number after the bar.
const MenuRow kToolsAfterSort[] = {
    {"mnuTools10", "-", "", ""},
    {"mnuTools11", "&Record Quick Macro...", "", "mnuTools11", R::Document},
    {"mnuTools12", "&Play Quick Macro", "", "", R::Macros},
    {"mnuPlayM1", "Macro &1", "", "mnuPlayM1", macroItem(1), 1},
    {"mnuPlayM2", "Macro &2", "", "mnuPlayM2", macroItem(2), 1},
    {"mnuPlayM3", "Macro &3", "", "mnuPlayM3", macroItem(3), 1},
    {"mnuPlayM4", "Macro &4", "", "mnuPlayM4", macroItem(4), 1},
    {"mnuPlayM5", "Macro &5", "", "mnuPlayM5", macroItem(5), 1},
    {"mnuPlayM6", "Macro &6", "", "mnuPlayM6", macroItem(6), 1},
    {"mnuPlayM7", "Macro &7", "", "mnuPlayM7", macroItem(7), 1},
    {"mnuPlayM8", "Macro &8", "", "mnuPlayM8", macroItem(8), 1},
    {"mnuPlayM9", "Macro &9", "", "mnuPlayM9", macroItem(9), 1},
    {"mnuPlayM10", "Macro 1&0", "", "mnuPlayM10", macroItem(10), 1},
    {"mnuTools13", "-", "", ""},
    {"mnuTools14", "Sp&elling...", "F7", "form:frmRtfSpell", R::Document},
    {"mnuTools15", "-", "", ""},
    {"mnuTools16", "&Options", "", ""},
    {"mnuOpt1", "&Spelling...", "", "form:frmOpcijeNovo|0", R::Always, 1},
    {"mnuOpt2", "Tidy...", "", "form:frmOpcijeNovo|1", R::Always, 1},
};

// mnuWindowList has no rows below it because its entries are built each time it opens. Close,
// Minimize and Restore can stay enabled without a document: their handlers then walk an empty
// list.
const MenuRow kWindowRows[] = {
    {"mnuWindow1", "&Cascade", "", "mnuWindow1", R::Document},
    {"mnuWindow2", "Tile &Horizontal", "", "mnuWindow2", R::Document},
    {"mnuWindow3", "Tile &Vertical", "", "mnuWindow3", R::Document},
    {"mnuWindow4", "&Arrange Icons", "", "mnuWindow4", R::Document},
    {"mnuWindow5", "-", "", ""},
    {"mnuWindow6", "All &Windows", "", ""},
    {"mnuW1", "&Close", "", "mnuW1", R::Always, 1},
    {"mnuW2", "&Minimize", "", "mnuW2", R::Always, 1},
    {"mnuW3", "Ma&ximize", "", "mnuW3", R::Document, 1},
    {"mnuW4", "&Restore", "", "mnuW4", R::Always, 1},
    {"mnuWindow7", "-", "", ""},
    {"mnuWindow8", "&Menu Style", "", ""},
    {"mnuxp1", "&OfficeXP", "", "mnuxp1", R::Always, 1, true},
    {"mnuxp2", "&Button Highlight", "", "mnuxp2", R::Always, 1, true},
    {"mnuWindow9", "-", "", ""},
    {"mnuWindowList", "&In Use", "", ""},
};

// The web-site row's caption is completed from the product information.
const MenuRow kHelpRows[] = {
    {"mnuHelp1", "&Contents...", "", "mnuHelp1"},
    {"mnuHelp2", "-", "", ""},
    {"mnuHelp3", "&Visit", "", "mnuHelp3"},
    {"mnuHelp4", "-", "", ""},
    {"mnuHelp5", "&About", "", "mnuHelp5"},
};

// The fallback serves twice, as the text for a missing setting and as the bool handed to
// regBool(). The comparison is case-sensitive, so only the exact text True counts as true.
bool storedBool(QLatin1String name, const char* fallback)
{
    return regBool(GetRegSetting(reg::App, reg::SectionData, name, QString::fromLatin1(fallback)),
                   QLatin1String(fallback) == QLatin1String("True"));
}

// Writes to the same section that storedBool() reads, so the ticks find the new value when the
// menu next opens.
void store(QLatin1String name, bool value)
{
    SaveRegSetting(reg::App, reg::SectionData, name, regBoolText(value));
}

// An unknown item name is skipped without a word. Setting the tick this way makes Qt emit
// toggled() but not triggered().
void setTick(frmMain& frame, const char* name, bool on)
{
    if (QAction* a = frame.action(QLatin1String(name)))
        a->setChecked(on);
}

// Creation order keeps the result independent of which window was used last, so tiling twice gives
// the same layout. The caller gets its own list and can close windows while walking it.
QList<QMdiSubWindow*> documentSubWindows(QMdiArea* area)
{
    QList<QMdiSubWindow*> subs;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
        if (qobject_cast<DocumentWindow*>(sub->widget()))
            subs << sub;
    return subs;
}

void toggleBar(frmMain& frame, QWidget* bar, const char* item, QLatin1String value)
{
    if (!bar)
        return;
    // isHidden() tells whether the bar itself was hidden. isVisible() would also be false for a
    // bar that is merely inside a window not shown yet, and the toggle would then go the wrong
    // way.
    const bool show = bar->isHidden();
    bar->setVisible(show);
    setTick(frame, item, show);
    store(value, show);
}

// Flips an option of the current editor, stores it and ticks its item.
void toggleEditorOption(frmMain& frame, EditorOption option, const char* item, QLatin1String value)
{
    DocumentWindow* doc = frame.ActiveForm();
    if (!doc)
        return;
    // The new value is the opposite of what this editor has now, not of the stored one, so a click
    // always changes something visible in the current document.
    const bool on = !doc->cdm1->GetOption(option);
    doc->cdm1->SetOption(option, on);
    store(value, on);
    setTick(frame, item, on);
}

void installView(frmMain& frame)
{
    frame.addMenuRows(QStringLiteral("mnuViewTop"), kViewRows);
    // Needs the rows to be in place, since it sets ticks on their actions. It is copied into the
    // menu hook below because the local variable ends with installView().
    auto ticksFromStore = [&frame] {
        setTick(frame, "mnuView6", storedBool(reg::LeftMargin, "True"));
        setTick(frame, "mnuView7", storedBool(reg::Numbering, "True"));
        setTick(frame, "mnutoolb1", storedBool(reg::BarTool, "True"));
        setTick(frame, "mnutoolb2", storedBool(reg::BarFormat, "True"));
        setTick(frame, "mnuView4", storedBool(reg::StatusBar, "True"));
        // The panel's tick shows the panel, not a stored value that may be stale.
        setTick(frame, "mnuView1", frame.tagPanelVisible());
    };
    ticksFromStore();
    frame.setMenuOpenHook(QStringLiteral("mnuViewTop"), [&frame, ticksFromStore] {
        if (frame.ActiveForm())
            ticksFromStore();
    });
    // Qt flips a checkable action before its handler runs. Without a document the panel doesn't
    // change, so the tick is put back: with the panel hidden, the click sets the tick and this
    // branch clears it again.
    frame.setHandler(QStringLiteral("mnuView1"), [&frame] {
        if (frame.ActiveForm())
            frame.setTagPanelVisible(!frame.tagPanelVisible());
        else
            setTick(frame, "mnuView1", frame.tagPanelVisible());
    });
    frame.setHandler(QStringLiteral("mnuView4"), [&frame] {
        if (frame.ActiveForm())
            toggleBar(frame, frame.statusBar(), "mnuView4", reg::StatusBar);
    });
    frame.setHandler(QStringLiteral("mnutoolb1"), [&frame] { toggleBar(frame, frame.Toolbar2, "mnutoolb1", reg::BarTool); });
    // The bar is looked up at each click because installFormatBar() creates it only after
    // installView() has run. If it isn't found, toggleBar() returns without storing anything.
    frame.setHandler(QStringLiteral("mnutoolb2"), [&frame] {
        toggleBar(frame, frame.findChild<QToolBar*>(QStringLiteral("Toolbar4")), "mnutoolb2", reg::BarFormat);
    });
    frame.setHandler(QStringLiteral("mnuView6"), [&frame] {
        toggleEditorOption(frame, EditorOption::DisplayLeftMargin, "mnuView6", reg::LeftMargin);
    });
    frame.setHandler(QStringLiteral("mnuView7"), [&frame] {
        toggleEditorOption(frame, EditorOption::LineNumbering, "mnuView7", reg::Numbering);
    });
    frame.setHandler(QStringLiteral("mnuWP1"), [&frame] {
        if (DocumentWindow* doc = frame.ActiveForm())
            doc->OpcijeSc();
    });
    frame.setHandler(QStringLiteral("mnuWP2"), [&frame] {
        if (dialogs().message(&frame, MsgIcon::Question, MsgButtons::YesNo, QStringLiteral("Window Properties"),
                              QStringLiteral("Reset window colors to default values?"))
            != MsgAnswer::Yes)
            return;
        // The stored colors are deleted before the editor is loaded again, otherwise the old
        // values would be read back. An answer other than Yes leaves everything as it was.
        DeleteRegSetting(reg::App, reg::SectionColorsReset, QString());
        EditorSettingsChanged();
        if (DocumentWindow* doc = frame.ActiveForm())
            LoadEditorSettings(*doc->cdm1);
    });
}

// The order of the calls is the order on screen. Three tables go in at the anchor mnuTools9,
// giving items 1 to 3, 4 to 5 and 6 to 8; the last call has no anchor and puts 10 to 16 at the
// end. The anchor must already be in the menu.
void installTools(frmMain& frame)
{
    const QString sort = QStringLiteral("mnuTools9");
    frame.addMenuRows(QStringLiteral("mnuToolsTop"), kToolsBeforeSort, sort);
    frame.addMenuRows(QStringLiteral("mnuToolsTop"), toolsHtmlXmlRows(), sort);
    frame.addMenuRows(QStringLiteral("mnuToolsTop"), kToolsCount, sort);
    frame.addMenuRows(QStringLiteral("mnuToolsTop"), kToolsAfterSort);
    frame.setHandler(QStringLiteral("mnuTools11"), [&frame] {
        if (DocumentWindow* doc = ActiveDocument())
            doc->Snimaj();
        // Refreshed after Snimaj() returns, so the bar's macro items reflect the state it leaves
        // behind. The bar is searched for here because it is created later than this handler.
        if (auto* bar = frame.findChild<FormatToolBar*>(QStringLiteral("Toolbar4")))
            bar->updateMacroItems();
    });
    // The number is captured by value, since the loop variable is gone when an item is clicked.
    // The key is built from it, so n = 10 gives mnuPlayM10, matching the table.
    for (int n = 1; n <= 10; ++n)
        frame.setHandler(QStringLiteral("mnuPlayM%1").arg(n), [n] {
            if (DocumentWindow* doc = ActiveDocument())
                doc->Igraj(n);
        });
}

void installWindow(frmMain& frame)
{
    frame.addMenuRows(QStringLiteral("mnuWindowTop"), kWindowRows);
    QMdiArea* area = frame.mdiArea();
    frame.setHandler(QStringLiteral("mnuWindow1"), [area] { area->cascadeSubWindows(); });
    frame.setHandler(QStringLiteral("mnuWindow2"), [area] { tileWindows(area, true); });
    frame.setHandler(QStringLiteral("mnuWindow3"), [area] { tileWindows(area, false); });
    frame.setHandler(QStringLiteral("mnuWindow4"), [area] { arrangeIcons(area); });
    frame.setHandler(QStringLiteral("mnuW1"), [area] {
        // Each window asks its own question; a cancelled one stays and the walk goes on.
        for (QMdiSubWindow* sub : documentSubWindows(area))
            sub->close();
    });
    frame.setHandler(QStringLiteral("mnuW2"), [area] {
        for (QMdiSubWindow* sub : documentSubWindows(area))
            sub->showMinimized();
    });
    // Acts on the current window alone, whereas the neighbouring items walk all document windows.
    frame.setHandler(QStringLiteral("mnuW3"), [area] {
        if (QMdiSubWindow* sub = area->currentSubWindow())
            sub->showMaximized();
    });
    frame.setHandler(QStringLiteral("mnuW4"), [area] {
        for (QMdiSubWindow* sub : documentSubWindows(area))
            sub->showNormal();
    });

    // Menu style: the start-up applies it, the ticks show it.
    const MenuStyle style = storedMenuStyle();
    setTick(frame, "mnuxp1", style.officeXP);
    setTick(frame, "mnuxp2", style.buttonHighlight);
    frame.setMenuOpenHook(QStringLiteral("mnuWindowTop"), [&frame] {
        if (!frame.ActiveForm())
            return;
        const MenuStyle stored = storedMenuStyle();
        setTick(frame, "mnuxp1", stored.officeXP);
        setTick(frame, "mnuxp2", stored.buttonHighlight);
    });
    // Reads both ticks because setMenuStyle() takes the two choices together: with OfficeXP
    // ticked, clicking Button Highlight sends true for both. Qt has already flipped the clicked
    // tick by then. The actions are used unchecked, so the rows must have been added first.
    auto applyTicks = [&frame] {
        MenuStyle chosen;
        chosen.officeXP = frame.action(QStringLiteral("mnuxp1"))->isChecked();
        chosen.buttonHighlight = frame.action(QStringLiteral("mnuxp2"))->isChecked();
        setMenuStyle(chosen);
    };
    frame.setHandler(QStringLiteral("mnuxp1"), applyTicks);
    frame.setHandler(QStringLiteral("mnuxp2"), applyTicks);

    // Rebuilt on every opening, so windows opened or closed since the last time are taken into
    // account.
    if (QMenu* inUse = frame.menu(QStringLiteral("mnuWindowList")))
        QObject::connect(inUse, &QMenu::aboutToShow, inUse, [inUse, area] { buildWindowListMenu(inUse, area); });
}

// Opens with the busy pointer while the launcher may still refuse; a refusal is shown
// with the normal pointer.
void openBusy(const QString& file, const QString& title, QWidget* owner)
{
    // Declared outside the block because the result is needed after BusyCursor has been destroyed
    // at the closing brace.
    bool opened = false;
    {
        BusyCursor busy;
        opened = ShellExecuteWithErrors(file, 10, QString(), QString(), QStringLiteral("open"), owner, title);
    }
    if (!opened)
        ReportFailure(currentError(), title, owner, file);
}

void installHelp(frmMain& frame)
{
    frame.addMenuRows(QStringLiteral("mnuHelpTop"), kHelpRows);
    const ProductInfo& info = productInfo();
    // Replaces the whole caption, so the text in kHelpRows shows only until this line has run.
    if (QAction* visit = frame.action(QStringLiteral("mnuHelp3")))
        visit->setText(QStringLiteral("&Visit ") + info.siteName);
    frame.setHandler(QStringLiteral("mnuHelp1"), [&frame] { openBusy(helpDocumentPath(), QStringLiteral("Contents"), &frame); });
    frame.setHandler(QStringLiteral("mnuHelp3"), [&frame] {
        openBusy(productInfo().siteUrl, productInfo().siteName, &frame);
    });
    frame.setHandler(QStringLiteral("mnuHelp5"), [&frame] {
        // The dialog lives on the stack and is destroyed when runModal() returns; Qt then removes
        // it from its parent, so the frame doesn't delete it a second time.
        frmSplash about(&frame);
        vm::runModal(about);
    });
}

void installPreview(frmMain& frame)
{
    frame.setHandler(QStringLiteral("mnuFile_DV"), [&frame] { mnuPBrows(0, QString(), &frame); });
    if (QMenu* previewIn = frame.menu(QStringLiteral("mnuPrev0"))) {
        // The submenu is filled anew on each opening, so changes made through the list dialog are
        // seen the next time. The callbacks capture only the frame, not the local actions object.
        QObject::connect(previewIn, &QMenu::aboutToShow, previewIn, [previewIn, &frame] {
            PreviewInActions actions;
            actions.editList = [&frame] {
                frmAEditB list(&frame);
                vm::runModal(list);
            };
            actions.preview = [&frame](int item, const QString& program) { mnuPBrows(item, program, &frame); };
            buildPreviewInMenu(previewIn, actions);
        });
    }
}

// The frame is the bar's parent and owns it. Macro items are refreshed on both document signals,
// since either can change what the active document offers.
void installFormatBar(frmMain& frame)
{
    auto* bar = new FormatToolBar(&frame);
    frame.addToolBar(bar);
    vm::letKeysIntoToolBar(bar);
    frame.SetFormatBandFlag();
    QObject::connect(frame.documentHost(), &DocumentHost::documentStateChanged, bar, &FormatToolBar::updateMacroItems);
    // Queued: the closing window is still the current one while the count changes.
    QObject::connect(frame.documentHost(), &DocumentHost::documentCountChanged, bar, &FormatToolBar::updateMacroItems,
                     Qt::QueuedConnection);
}

// Covers only actions that exist at this moment; an item added later gets no icon from here. Table
// rows without a matching action are skipped.
void installIcons(frmMain& frame)
{
    int count = 0;
    const MenuIconRow* rows = MenuIconTable(&count);
    for (int i = 0; i < count; ++i)
        if (QAction* a = frame.action(menuObjectName(QLatin1String(rows[i].itemKey))))
            a->setIcon(menuPictureIcon(rows[i].picture));
}

} // namespace

// Turns an indexed key into the name the action is found under: mnut(1) becomes mnut1. A key
// without parentheses comes back unchanged.
QString menuObjectName(const QString& itemKey)
{
    QString name = itemKey;
    return name.remove(u'(').remove(u')');
}

// Cuts the area into strips, stacked for horizontal and side by side otherwise. Each strip ends
// where the next begins, so rounding leaves no gap: a height of 100 for three windows gives edges
// 0, 33, 66 and 100, so heights of 33, 33 and 34. A count of zero or less, or an empty area, gives
// an empty list.
QList<QRect> tileRects(const QRect& area, int count, bool horizontal)
{
    QList<QRect> rects;
    if (count <= 0 || area.isEmpty())
        return rects;
    const int span = horizontal ? area.height() : area.width();
    for (int i = 0; i < count; ++i) {
        const int from = span * i / count;
        const int to = span * (i + 1) / count;
        rects << (horizontal ? QRect(area.left(), area.top() + from, area.width(), to - from)
                             : QRect(area.left() + from, area.top(), to - from, area.height()));
    }
    return rects;
}

// Hidden and minimized windows are left out before the strips are counted, so they take up no
// space. A maximized window is restored first so that the new geometry applies to its normal
// state.
void tileWindows(QMdiArea* area, bool horizontal)
{
    QList<QMdiSubWindow*> open;
    for (QMdiSubWindow* sub : documentSubWindows(area))
        if (sub->isVisible() && !sub->isMinimized())
            open << sub;
    const QList<QRect> rects = tileRects(area->viewport()->rect(), int(open.size()), horizontal);
    for (int i = 0; i < open.size(); ++i) {
        if (open[i]->isMaximized())
            open[i]->showNormal();
        open[i]->setGeometry(rects[i]);
    }
}

// Lines up the minimized windows along the bottom edge in creation order, each starting where the
// previous one ends. With a viewport 600 high and two icons of 160 by 30, they land at 0, 570 and
// 160, 570.
void arrangeIcons(QMdiArea* area)
{
    int x = 0;
    const int bottom = area->viewport()->height();
    for (QMdiSubWindow* sub : documentSubWindows(area)) {
        if (!sub->isMinimized())
            continue;
        const QSize size = sub->size();
        sub->move(x, bottom - size.height());
        x += size.width();
    }
}

// Only the compiled help file is tested for; the HTML path is returned as it is, and openBusy()
// deals with a page that can't be opened.
QString helpDocumentPath()
{
    const QDir data(paths::programDataDir());
    const QString chm = data.filePath(QStringLiteral("Pralix.chm"));
    return QFileInfo::exists(chm) ? chm : data.filePath(QStringLiteral("help/Pralix.html"));
}

bool installViewToolsWindowHelp(frmMain& frame)
{
    installPreview(frame);
    installView(frame);
    installTools(frame);
    installWindow(frame);
    installHelp(frame);
    installFormatBar(frame);
    installIcons(frame);
    // Runs once all rows and handlers are in place, so the enable rules are applied to the
    // complete menus.
    frame.refreshEnableStates();
    return true;
}

}

// Inside frmMain this member hides Qt's class of the same name, so code there has to write ::QFont
// to reach the class.
void frmMain::QFont(const QString& koji) { vm::app::runFontListEntry(koji); }

// Passes the window along as the last argument and fixes the form to Public; the tag text goes
// through unchanged.
void frmMain::Qquick(const QString& gde) { vm::app::runQuickTag(vm::app::QuickTagForm::Public, gde, this); }

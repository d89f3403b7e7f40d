/*
 * Builds the Format tool bar from constant tables and carries out its commands. Each button and
 * menu entry has a string key; a click passes that key to formatBarButtonClick or
 * formatBarItemClick, which insert a snippet, open a form target or act on the active document.
 * The same keys index the bar's button and item maps, through which the enabled states are
 * updated. Those states depend on which form targets are registered and on how many macros there
 * are.
 */
#include "app/toolbar4.h"

#include "app/formtargets.h"
#include "app/menuicons.h"
#include "app/quicktags.h"
#include "app/snippets.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/insertion.h"
#include "editor/editorcommands.h"
#include "editor/editorcontrol.h"

#include <QMenu>
#include <QToolButton>

namespace vm::app {
namespace {

using S = FormatBarEntry::Style;

// Each row is a caption and a key. The caption "-" makes a separator, which still needs a key of
// its own because it is stored in the item map too.
constexpr FormatBarItem kFontItems[] = {
    {"<font></font>", "font0"},
    {"Times New Roman, Times, serif", "font1"},
    {"Arial, Helvetica, sans-serif", "font2"},
    {"Georgia, Times New Roman, Times, serif", "font3"},
    {"Verdana, Arial, Helvetica, sans-serif", "font4"},
    {"Geneva, Arial, Helvetica, sans-serif", "font5"},
    {"Courier New, Courier, mono", "font6"},
    {"Customize...", "fontcc"},
    {"-", "cbfdg"},
    {"<BR>", "font7"},
    {"<P>", "font8"},
    {"<PRE>", "font9"},
    {"<BLOCKQU0TE>", "font10"},
    {"H1", "font11"},
    {"H2", "font12"},
    {"H3", "font13"},
    {"H4", "font14"},
    {"H5", "font15"},
    {"H6", "font16"},
};
constexpr FormatBarItem kQuickTagItems[] = {
    {"&DIV", "qt1"},           {"&SPAN", "qt2"},       {"&Horizontal Rule", "qt3"}, {"&Email", "qt4"},
    {"&URL", "qt5"},           {"Named &Anchor", "qt7"}, {"&Image Placeholder", "qt6"}, {"&New CSS", "qt8"},
    {"Imp&ort CSS", "qt9"},    {"&Link CSS", "qt10"},  {"Link &JS", "qt11"},
};
constexpr FormatBarItem kSpecialItems[] = {
    {"&Non-Breaking Space", "sc2"},
    {"&Left Quote", "sc3"},
    {"&Right Quote", "sc4"},
    {"&Em-Dash", "sc5"},
    {"&Pound \u00A3", "sc6"},
    {"E&uro \u20AC", "sc7"},
    {"&Yen \u00A5", "sc8"},
    {"&Copyright \u00A9", "sc9"},
    {"Re&gistered Trade Mark \u00AE", "sc10"},
    {"&Trade Mark", "sc11"},
};
constexpr FormatBarItem kPlayItems[] = {
    {"Macro &1", "m1"}, {"Macro &2", "m2"}, {"Macro &3", "m3"}, {"Macro &4", "m4"}, {"Macro &5", "m5"},
    {"Macro &6", "m6"}, {"Macro &7", "m7"}, {"Macro &8", "m8"}, {"Macro &9", "m9"}, {"Macro 1&0", "m10"},
};
constexpr FormatBarItem kTidyItems[] = {
    {"Tidy HTML", "ch1"}, {"-", "ccc"}, {"Tidy XML", "ch2"}, {"Validate XML", "ch3"}, {"XML Tree View", "ch4"},
};

// The bar from left to right: key, tool tip, style, picture number and, for drop-downs, the menu's
// rows. Separators leave the other columns blank, as the constructor reads nothing but their
// style.
constexpr FormatBarEntry kEntries[] = {
    {"Bold", "Bold", S::Push, 8, {}},
    {"Italic", "Italic", S::Push, 9, {}},
    {"Underline", "Underline", S::Push, 10, {}},
    {"", "", S::Separator, 0, {}},
    {"Left", "Left", S::Push, 11, {}},
    {"Center", "Center", S::Push, 12, {}},
    {"Right", "Right", S::Push, 13, {}},
    {"Justify", "Justify", S::Push, 110, {}},
    {"", "", S::Separator, 0, {}},
    {"Bullets", "Bullets", S::Push, 120, {}},
    {"Numbers", "Numbers", S::Push, 121, {}},
    {"", "", S::Separator, 0, {}},
    {"FontColor", "ForeColor", S::Push, 127, {}},
    {"HighlightColor", "Highlight Color", S::Push, 124, {}},
    {"Font", "Font", S::DropDown, 122, kFontItems},
    {"", "", S::Separator, 0, {}},
    {"QuickTags", "QuickTags", S::DropDown, 140, kQuickTagItems},
    {"Special", "Special Characters", S::DropDown, 138, kSpecialItems},
    {"", "", S::Separator, 0, {}},
    {"Record", "Record Quick Macros", S::Push, 133, {}},
    {"Play", "Play Quick Macros", S::DropDown, 134, kPlayItems},
    {"", "", S::Separator, 0, {}},
    {"Tidy", "Check Code", S::DropDown, 142, kTidyItems},
};

// Links a button or menu key to the form target it opens. updateTargets walks the same rows, so
// adding one here also ties that control's enabled state to its target.
struct TargetRow {
    const char* key;
    const char* target;
};
constexpr TargetRow kTargets[] = {
    {"Font", "frmTagColor"},     {"Bullets", "frmBullet"}, {"Numbers", "frmNumber"}, {"Special", "frmCharSpec"},
    {"fontcc", "frmFontGen"},    {"qt7", "frmHW4"},        {"ch1", "fHTMLTidy"},     {"ch2", "CH2"},
    {"ch3", "CH3"},              {"ch4", "frmXmlGrana"},
};

// "m1".."m10" -> 1..10, else 0.
int macroNumber(const QString& key)
{
    if (!key.startsWith(u'm'))
        return 0;
    bool ok = false;
    const int n = key.mid(1).toInt(&ok);
    // Rebuilding the key from the number rejects other spellings: "m01" parses as 1 but differs
    // from "m1", so it gives 0. Zero also serves callers as false, which lets them test and use
    // the number in one condition.
    return ok && n >= 1 && n <= 10 && key == QStringLiteral("m%1").arg(n) ? n : 0;
}

} // namespace


QString formatBarTarget(const QString& key)
{
    // Accepts the target's own name as well as the key: both "Bullets" and "frmBullet" give
    // "frmBullet". Anything else gives an empty string.
    for (const TargetRow& row : kTargets)
        if (key == QLatin1String(row.target) || key == QLatin1String(row.key))
            return QLatin1String(row.target);
    return {};
}

void formatBarButtonClick(const QString& key, QWidget* parent)
{
    // Snippets are tried first, so a key that has one is inserted and does not reach the branches
    // below. A key that matches nothing is ignored.
    if (const auto snippet = formatBarSnippet(key)) {
        applySnippet(*snippet);
    } else if (key == u"HighlightColor") {
        InsertHighlightColor(parent);
    } else if (key == u"FontColor") {
        InsertFontColor();
    } else if (key == u"Font" || key == u"Bullets" || key == u"Numbers" || key == u"Special") {
        openFormTarget(formatBarTarget(key));
    } else if (key == u"Record") {
        if (DocumentWindow* doc = ActiveDocument())
            doc->Snimaj();
    } else if (key == u"Play") {
        // The face of the Play button plays the first macro through an editor command; the
        // numbered entries of its menu go through formatBarItemClick instead.
        if (DocumentWindow* doc = ActiveDocument())
            doc->cdm1->ExecuteCmd(EditorCmdPlayMacro1);
    }
}

void formatBarItemClick(const QString& key, QWidget* parent)
{
    // The menus share this one handler, so the key alone decides what happens and the first
    // matching branch wins. Keys must therefore stay unique across all the menus.
    if (fontListSnippet(key)) {
        runFontListEntry(key);
    } else if (key == u"fontcc") {
        openFormTarget(formatBarTarget(key));
    } else if (key == u"ch4") {
        // The tool bar's tree view is modal; the menu's is not.
        openFormTarget(formatBarTarget(key), QStringLiteral("modal"));
    } else if (const int n = macroNumber(key)) {
        // Without an active document the click does nothing, but the key still counts as handled
        // and the later branches are not tried.
        if (DocumentWindow* doc = ActiveDocument())
            doc->Igraj(n);
    } else if (const auto special = specialCharacterSnippet(key)) {
        applySnippet(*special);
    } else if (quickTagNeed(QuickTagForm::ToolBar, key) != QuickTagNeed::Unknown) {
        runQuickTag(QuickTagForm::ToolBar, key, parent);
    } else if (key == u"ch1" || key == u"ch2" || key == u"ch3") {
        // These three open their form only while a document is active; "ch4" above has no such
        // condition.
        if (ActiveDocument())
            openFormTarget(formatBarTarget(key));
    }
}

FormatToolBar::FormatToolBar(QWidget* parent) : QToolBar(QStringLiteral("Format"), parent)
{
    setObjectName(QStringLiteral("Toolbar4"));
    setIconSize(QSize(16, 16));
    for (const FormatBarEntry& entry : kEntries) {
        if (entry.style == S::Separator) {
            addSeparator();
            continue;
        }
        const QString key = QLatin1String(entry.key);
        auto* button = new QToolButton(this);
        // The action carries the icon, tool tip, enabled state and click of the button. The button
        // owns it, so both go away together.
        auto* face = new QAction(programIcon(ImageList::ToolBar, entry.picture), QLatin1String(entry.toolTip), button);
        face->setObjectName(key);
        face->setToolTip(QLatin1String(entry.toolTip));
        button->setDefaultAction(face);
        button->setAccessibleName(QLatin1String(entry.toolTip));
        connect(face, &QAction::triggered, this, [this, key] {
            // window() is asked at click time, so the parent passed on is the window that holds
            // the bar then, not the one at construction.
            formatBarButtonClick(key, window());
            // Stopping a recording adds a macro.
            if (key == u"Record")
                updateMacroItems();
        });
        if (entry.style == S::DropDown) {
            auto* menu = new QMenu(button);
            for (const FormatBarItem& item : entry.items) {
                if (QLatin1String(item.caption) == QLatin1String("-")) {
                    m_items.insert(QLatin1String(item.key), menu->addSeparator());
                    continue;
                }
                const QString itemKey = QLatin1String(item.key);
                // Captions are read as UTF-8 because some hold signs such as the pound or euro;
                // the keys are plain ASCII.
                QAction* action = menu->addAction(QString::fromUtf8(item.caption));
                action->setObjectName(itemKey);
                connect(action, &QAction::triggered, this, [this, itemKey] { formatBarItemClick(itemKey, window()); });
                m_items.insert(itemKey, action);
            }
            button->setMenu(menu);
            // Splits the button: the face triggers its own action and the arrow opens the menu.
            // "Font", for example, opens its form from the face and lists fonts under the arrow.
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
        addWidget(button);
        m_buttons.insert(key, button);
    }
    // Targets may be registered after the bar is built, so the states are worked out again on each
    // change. The direct calls below set the starting states and must follow the loop, since they
    // look the controls up in the filled maps.
    connect(&FormTargets::instance(), &FormTargets::changed, this, &FormatToolBar::updateTargets);
    updateTargets();
    updateMacroItems();
}

// An unknown key gives null, so callers check the result before using it.
QToolButton* FormatToolBar::button(const QString& key) const { return m_buttons.value(key); }
QAction* FormatToolBar::item(const QString& key) const { return m_items.value(key); }

void FormatToolBar::updateMacroItems()
{
    // No active document counts as no macros. With 3 macros, Play and "m1" to "m3" are enabled and
    // "m4" to "m10" disabled; more than 10 are treated as 10, the number of menu entries.
    const int count = ActiveDocument() ? qBound(0, DocumentWindow::macroCount(), 10) : 0;
    if (QToolButton* play = button(QStringLiteral("Play")))
        play->defaultAction()->setEnabled(count > 0);
    for (int n = 1; n <= 10; ++n)
        if (QAction* action = item(QStringLiteral("m%1").arg(n)))
            action->setEnabled(n <= count);
}

void FormatToolBar::updateTargets()
{
    for (const TargetRow& row : kTargets) {
        const QString key = QLatin1String(row.key);
        const bool ready = hasFormTarget(QLatin1String(row.target));
        // A key may name a menu entry or a button, so both maps are tried and the one without it
        // is skipped. "ch1" is found as an entry, "Bullets" as a button.
        if (QAction* action = item(key))
            action->setEnabled(ready);
        // A drop-down's face stays usable so its list can still open.
        if (QToolButton* b = button(key); b && !b->menu())
            b->defaultAction()->setEnabled(ready);
    }
}

}

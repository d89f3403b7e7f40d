/*
 * Fills the Insert and Format menus from constant tables and registers what their items do; the
 * HTML and XML rows are only handed out, for the Tools menu. A row's handler key decides the
 * route: if menuSnippet() knows the key, its snippet is applied, while a few other keys get a
 * handler by name in installInsertFormatMenus(). Handlers ask for the active document when they
 * run, so they act on whichever one is active then. Tag-panel handlers may be registered later,
 * when FormTargets reports a change.
 */
#include "app/menus_insertformat.h"

#include "app/formtargets.h"
#include "app/frmmain.h"
#include "app/quicktags.h"
#include "app/snippets.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/insertion.h"
#include "editor/editorcommands.h"
#include "editor/editorcontrol.h"
#include "platform/windows/dialogservice.h"

#include <QMenu>

namespace vm::app {
namespace {

using R = EnableRule;

// Order matters: a row ending in 1 belongs to the nearest heading above it, so mnuMedia1 to
// mnuMedia5 sit under mnuInsert7 and must move with it. The fourth column is the key used for
// handlers and snippets, which can differ from the item name: item mnut1 has the key mnut(1).
const MenuRow kInsertRows[] = {
    {"mnuInsert1", "&Tags && Objects...", "", "tagPanel0", R::Document},
    {"mnuInsert2", "&Head Elements...", "", "tagPanel1", R::Document},
    {"mnuInsert3", "&XML Schema References...", "", "tagPanel3", R::Document},
    {"mnuInsert4", "&PHP Functions...", "", "tagPanel4", R::Document},
    {"mnuInsert5", "-", "", ""},
    {"mnuInsert6", "&Image...", "", "form:frmHW1", R::Document},
    {"mnuInsert7", "&Media", "", "", R::Always},
    {"mnuMedia1", "&Flash...", "", "form:frmHW2", R::Always, 1},
    {"mnuMedia2", "ActiveX", "", "mnuMedia2", R::Always, 1},
    {"mnuMedia3", "PlugIn", "", "mnuMedia3", R::Always, 1},
    {"mnuMedia4", "Applet", "", "mnuMedia4", R::Always, 1},
    {"mnuMedia5", "&Sound...", "", "form:frmHW7", R::Always, 1},
    {"mnuInsert8", "-", "", ""},
    {"mnuInsert9", "Ta&ble...", "", "form:frmHW5", R::Document},
    {"mnuInsert10", "Table &Objects", "", "", R::Always},
    {"mnut1", "&Table", "", "mnut(1)", R::Always, 1},
    {"mnut2", "T&R", "", "mnut(2)", R::Always, 1},
    {"mnut3", "T&H", "", "mnut(3)", R::Always, 1},
    {"mnut4", "T&D", "", "mnut(4)", R::Always, 1},
    {"mnut5", "&Caption", "", "mnut(5)", R::Always, 1},
    {"mnuInsert11", "La&yer", "", "form:frmHW9", R::Document},
    {"mnuInsert12", "&Form Objects...", "", "tagPanel2", R::Document},
    {"mnuInsert13", "&Script Objects", "", "", R::Always},
    {"mnuSc1", "&Script...", "", "mnuSc(1)", R::Always, 1},
    {"mnuSc2", "&NoScript", "", "mnuSc(2)", R::Always, 1},
    {"mnuSc3", "S&erver-Side Include", "", "mnuSc(3)", R::Always, 1},
    {"mnuSc4", "&Link Script", "", "mnuSc(4)", R::Always, 1},
    {"mnuSc5", "-", "", "", R::Always, 1},
    {"mnuSc6", "&Other...", "", "form:frmJavaSCadd", R::Always, 1},
    {"mnuInsert14", "-", "", ""},
    {"mnuInsert15", "Hyperlin&k...", "", "form:frmHW3", R::Document},
    {"mnuInsert16", "Named &Anchor...", "", "form:frmHW4", R::Document},
    {"mnuInsert17", "&Date && Time...", "", "form:frmKalendar", R::Document},
    {"mnuInsert18", "Hori&zontal Rule...", "", "form:frmHW6", R::Document},
    {"mnuInsert19", "Marq&uee...", "", "form:frmHW8", R::Document},
    {"mnuInsert20", "-", "", ""},
    {"mnuInsert21", "Spe&cial Character...", "", "form:frmCharSpec", R::Document},
    {"mnuInsert22", "S&nippet...", "", "mnuInsert22", R::Document},
    {"mnuInsert23", "Simp&le Text...", "", "mnuInsert23", R::Document},
    {"mnuInsert24", "Inse&rt to Selection...", "", "form:frmInsertChar", R::Document},
};

// The number in a key is the item's position, separators included, not the value in its caption.
// mnuFSize8 is a separator, so +1 has the key mnuFSize(9) and -1 has mnuFSize(14); a renumbered
// key would look up another snippet or none. The table ends in a separator to set these rows apart
// from mnuFormat13, the anchor they are added at.
const MenuRow kFormatRows[] = {
    {"mnuFormat1", "&Font...", "", "form:frmTagColor"},
    {"mnuFormat2", "Font &Style", "", ""},
    {"mnuFStyle1", "&Bold", "Ctrl+B", "mnuFStyle(1)", R::Always, 1},
    {"mnuFStyle2", "&Italic", "Ctrl+I", "mnuFStyle(2)", R::Always, 1},
    {"mnuFStyle3", "&Underline", "", "mnuFStyle(3)", R::Always, 1},
    {"mnuFStyle4", "-", "", "", R::Always, 1},
    {"mnuFStyle5", "&Strikethrough", "", "mnuFStyle(5)", R::Always, 1},
    {"mnuFStyle6", "&Teletype", "", "mnuFStyle(6)", R::Always, 1},
    {"mnuFStyle7", "&Emphasis", "", "mnuFStyle(7)", R::Always, 1},
    {"mnuFStyle8", "St&rong", "", "mnuFStyle(8)", R::Always, 1},
    {"mnuFStyle9", "-", "", "", R::Always, 1},
    {"mnuFStyle10", "&Code", "", "mnuFStyle(10)", R::Always, 1},
    {"mnuFStyle11", "&Variable", "", "mnuFStyle(11)", R::Always, 1},
    {"mnuFStyle12", "S&ample", "", "mnuFStyle(12)", R::Always, 1},
    {"mnuFStyle13", "&Keyboard", "", "mnuFStyle(13)", R::Always, 1},
    {"mnuFStyle14", "-", "", "", R::Always, 1},
    {"mnuFStyle15", "Citati&on", "", "mnuFStyle(15)", R::Always, 1},
    {"mnuFStyle16", "&Definition", "", "mnuFStyle(16)", R::Always, 1},
    {"mnuFStyle17", "De&leted", "", "mnuFStyle(17)", R::Always, 1},
    {"mnuFStyle18", "I&nserted", "", "mnuFStyle(18)", R::Always, 1},
    {"mnuFormat3", "Font Si&ze", "", ""},
    {"mnuFSize1", "&1", "", "mnuFSize(1)", R::Always, 1},
    {"mnuFSize2", "&2", "", "mnuFSize(2)", R::Always, 1},
    {"mnuFSize3", "&3", "", "mnuFSize(3)", R::Always, 1},
    {"mnuFSize4", "&4", "", "mnuFSize(4)", R::Always, 1},
    {"mnuFSize5", "&5", "", "mnuFSize(5)", R::Always, 1},
    {"mnuFSize6", "&6", "", "mnuFSize(6)", R::Always, 1},
    {"mnuFSize7", "&7", "", "mnuFSize(7)", R::Always, 1},
    {"mnuFSize8", "-", "", "", R::Always, 1},
    {"mnuFSize9", "+&1", "", "mnuFSize(9)", R::Always, 1},
    {"mnuFSize10", "+&2", "", "mnuFSize(10)", R::Always, 1},
    {"mnuFSize11", "+&3", "", "mnuFSize(11)", R::Always, 1},
    {"mnuFSize12", "+&4", "", "mnuFSize(12)", R::Always, 1},
    {"mnuFSize13", "-", "", "", R::Always, 1},
    {"mnuFSize14", "-&1", "", "mnuFSize(14)", R::Always, 1},
    {"mnuFSize15", "-&2", "", "mnuFSize(15)", R::Always, 1},
    {"mnuFSize16", "-&3", "", "mnuFSize(16)", R::Always, 1},
    {"mnuFormat4", "Font &Color...", "Ctrl+K", "mnuFormat4"},
    {"mnuFormat5", "-", "", ""},
    {"mnuFormat6", "&Unordered List", "", ""},
    {"mnuun1", "&Format Selection", "", "mnuun1", R::Document, 1},
    {"mnuun2", "&Custom...", "", "form:frmBullet", R::Always, 1},
    {"mnuFormat7", "&Ordered List", "", ""},
    {"mnuor1", "&Format Selection", "", "mnuor1", R::Document, 1},
    {"mnuor2", "&Custom", "", "form:frmNumber", R::Always, 1},
    {"mnuFormat8", "&Definition List", "", ""},
    {"mnudl1", "L&ist", "", "mnudl(1)", R::Always, 1},
    {"mnudl2", "D&L", "", "mnudl(2)", R::Always, 1},
    {"mnudl3", "D&T", "", "mnudl(3)", R::Always, 1},
    {"mnudl4", "&DD", "", "mnudl(4)", R::Always, 1},
    {"mnuFormat9", "-", "", ""},
    {"mnuFormat10", "&Indent", "", "mnuFormat10"},
    {"mnuFormat11", "Outd&ent", "", "mnuFormat11"},
    {"mnuFormat12", "-", "", ""},
};

// mnuTools4 and mnuTools5 are top-level headings of Tools. installTools() adds this table between
// its own rows mnuTools1 to mnuTools3 and mnuTools6 to mnuTools8, so the item numbers run on
// across the tables.
const MenuRow kToolsHtmlXmlRows[] = {
    {"mnuTools4", "&HTML", "", ""},
    {"mnuHtm0", "&Page Properties...", "", "form:frmHW0", R::Always, 1},
    {"mnuHtmS", "-", "", "", R::Always, 1},
    {"mnuHtm1", "&Extract Text", "", "form:ConvertHtmlToText", R::Document, 1},
    {"mnuHtm2", "&Convert to XHTML...", "", "form:TidhtoMLErr", R::Always, 1},
    {"mnuHtm3", "-", "", "", R::Always, 1},
    {"mnuHtm4", "&HTML Tidy...", "Ctrl+F11", "form:fHTMLTidy", R::Document, 1},
    {"mnuHtm5", "-", "", "", R::Always, 1},
    {"mnuHtm6", "C&olor Picker...", "", "form:frmKolor", R::Always, 1},
    {"mnuHtm7", "&Image Mapper...", "", "form:frmPicHotspot", R::Always, 1},
    {"mnuTools5", "&XML", "", ""},
    {"mnuXml1", "&Validate XML...", "", "form:CH3", R::Document, 1},
    {"mnuXml2", "&XML Tidy...", "Ctrl+F9", "form:CH2", R::Document, 1},
    {"mnutc", "-", "", "", R::Always, 1},
    {"mnuXml3", "&Tree View...", "", "form:frmXmlGrana", R::Document, 1},
};

// Tag-panel tabs of Insert items 1-4 and 12.
constexpr std::pair<const char*, int> kTagPanelItems[] = {
    {"tagPanel0", 0}, {"tagPanel1", 1}, {"tagPanel3", 3}, {"tagPanel4", 4}, {"tagPanel2", 2}};

// Passes the tag pair to the active document's UbaciList1(), but only once a selection is known to
// exist. Without a document it returns silently; a document without a selection gets the message.
void listFromSelection(QWidget* parent, const QString& open, const QString& close)
{
    DocumentWindow* doc = ActiveDocument();
    if (!doc)
        return;
    if (!doc->cdm1->hasSelectedText()) {
        dialogs().message(parent, MsgIcon::Exclamation, MsgButtons::OK, QString(),
                          QStringLiteral("Select text you want to format."));
        return;
    }
    doc->UbaciList1(open, close);
}

// The panel's tabs come with the tag panel: until it registers "tagPanelTab" the rows stay
// disabled.
void registerTagPanelItems(frmMain& frame)
{
    // The first test waits for the form target. The second ends later calls early: the five
    // handlers are set together, so tagPanel0 stands for all of them.
    if (!hasFormTarget(QStringLiteral("tagPanelTab")) || frame.hasHandler(QStringLiteral("tagPanel0")))
        return;
    for (const auto& [key, tab] : kTagPanelItems) {
        // The tab number is copied by an init-capture because C++17 doesn't let a lambda capture a
        // structured binding directly, and the handler runs after the loop has ended.
        frame.setHandler(QLatin1String(key), [&frame, tab = tab] {
            if (!frame.ActiveForm())
                return;
            frame.setTagPanelVisible(true);
            // The tab number travels as text and comes from the key's pair, not from the menu
            // position: mnuInsert12 has the key tagPanel2 and sends 2.
            openFormTarget(QStringLiteral("tagPanelTab"), QString::number(tab));
        });
    }
}

// Sets a handler for each row whose key has a snippet and passes over the others, so a whole table
// can be handed in unfiltered. The snippet is copied into the handler because the lookup result is
// gone after each turn of the loop.
void registerSnippetRows(frmMain& frame, MenuRows rows)
{
    for (const MenuRow& row : rows) {
        const QString key = QLatin1String(row.handler);
        if (const auto snippet = menuSnippet(key))
            frame.setHandler(key, [s = *snippet] { applySnippet(s); });
    }
}

} // namespace

// The table has static storage, so its rows stay valid while the program runs.
MenuRows toolsHtmlXmlRows() { return kToolsHtmlXmlRows; }

// A missing document and a missing selection are treated alike: both give the message, unlike
// listFromSelection(), which stays silent without a document. The parent is used for the message
// only; the command goes to the active document.
void indentSelection(bool indent, QWidget* parent)
{
    DocumentWindow* doc = ActiveDocument();
    if (!doc || !doc->cdm1->hasSelectedText()) {
        dialogs().message(parent, MsgIcon::Information, MsgButtons::OK, QString(), QStringLiteral("Selection required."));
        return;
    }
    doc->cdm1->ExecuteCmd(indent ? EditorCmdIndent : EditorCmdOutdent);
}

// Several handlers capture the frame by reference, so it must outlive them. There is no failure
// path: the result is true whenever the call returns.
bool installInsertFormatMenus(frmMain& frame)
{
    frame.addMenuRows(QStringLiteral("mnuInsertTop"), kInsertRows);
    frame.addMenuRows(QStringLiteral("mnuFormatTop"), kFormatRows, QStringLiteral("mnuFormat13"));

    registerSnippetRows(frame, kInsertRows);
    registerSnippetRows(frame, kFormatRows);
    frame.setHandler(QStringLiteral("mnuInsert22"), [] {
        if (DocumentWindow* doc = ActiveDocument())
            doc->InsSnippet();
    });
    frame.setHandler(QStringLiteral("mnuInsert23"), [] {
        if (DocumentWindow* doc = ActiveDocument())
            doc->InsText();
    });
    frame.setHandler(QStringLiteral("mnuFormat4"), [] { InsertFontColor(); });
    frame.setHandler(QStringLiteral("mnuFormat10"), [&frame] { indentSelection(true, &frame); });
    frame.setHandler(QStringLiteral("mnuFormat11"), [&frame] { indentSelection(false, &frame); });
    frame.setHandler(QStringLiteral("mnuun1"), [&frame] {
        listFromSelection(&frame, QStringLiteral("<ul>"), QStringLiteral("</ul>"));
    });
    frame.setHandler(QStringLiteral("mnuor1"), [&frame] {
        listFromSelection(&frame, QStringLiteral("<ol>"), QStringLiteral("</ol>"));
    });
    // Tried at once in case the target is already registered, then again on each change signal, so
    // the tag panel may start before or after the menus. With frame as context object, Qt drops
    // the connection when the window is destroyed, which the captured reference needs.
    registerTagPanelItems(frame);
    QObject::connect(&FormTargets::instance(), &FormTargets::changed, &frame,
                     [&frame] { registerTagPanelItems(frame); });
    return true;
}

}

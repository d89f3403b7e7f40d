/*
 * Fills the File, Edit and Search menus and parts of Format and Tools. Constant row tables
 * describe the items; installFileEditSearch gives them to the frame, then ties handler names to
 * functions. A row's action text is the link: it is the name given to setHandler, or starts with
 * "form:" for a form target. Handlers that work on a document look it up when they run, mostly
 * through onEditor, onDocument or onSelection, so one installation serves whichever document is
 * active.
 */
#include "app/menus_fileeditsearch.h"

#include "app/formtargets.h"
#include "app/frmmain.h"
#include "app/toolwindowopener.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/insertchardialog.h"
#include "editor/editorcontrol.h"
#include "platform/windows/dialogservice.h"
#include "settings/registrylayout.h"
#include "settings/regsettings.h"

#include <QMdiSubWindow>

namespace vm::app {
namespace {
using R = EnableRule;

// A row reads key, caption, shortcut and action, then optionally an enable rule and a level. Rows
// with level 1 stand directly under their heading, so order matters: mnuFile_Mail and mnuFile_DV
// follow mnuSend0, whose own action is empty. A caption of "-" is a separator. Action and handler
// name are plain strings, so renaming one without the other breaks the link and the compiler does
// not notice.
const MenuRow kFileRows[] = {
    {"mnuFile_New", "&New...", "Ctrl+N", "form:frmOther"},
    {"mf1", "-", "", ""},
    {"mnuFile_Open", "&Open...", "Ctrl+O", "mnuFile_Open"},
    {"mnuFile_Import", "Import As &HTML...", "", "mnuFile_Import", R::Document},
    {"mnuFile_Close", "&Close", "Ctrl+W", "mnuFile_Close", R::Document},
    {"mnuFile_Reopen", "&Reopen", "", "", R::Never},
    {"mf2", "-", "", ""},
    {"mnuFile_Save", "&Save", "Ctrl+S", "mnuFile_Save", R::Dirty},
    {"mnuFile_SaveAs", "Save &As...", "", "mnuFile_SaveAs", R::Document},
    {"mnuFile_Revert", "Re&vert", "", "mnuFile_Revert", R::Dirty},
    {"mf3", "-", "", ""},
    {"mnuFile_Snippet", "Save Se&lection As Snippet...", "", "mnuFile_Snippet", R::Selection},
    {"mnuFile_Template", "Save As &Template", "", "mnuFile_Template", R::Document},
    {"mf4", "-", "", ""},
    {"mnuSend0", "S&end To", "", "", R::Document},
    {"mnuFile_Mail", "&Mail Recipient...", "", "mnuFile_Mail", R::Document, 1},
    {"mnuFile_DV", "&Default Viewer", "", "mnuFile_DV", R::Document, 1},
    {"mnuPrev0", "Previe&w In", "", "", R::Document},
    {"mf6", "-", "", ""},
    {"mnuFile_Print", "&Print...", "Ctrl+P", "mnuFile_Print", R::Document},
    {"mnuFile_Code", "Print Co&de...", "", "mnuFile_Code", R::Document},
    {"mnuFile_PP", "Pr&int Preview...", "", "mnuFile_PP", R::Document},
    {"mnuFile_PSetup", "Page Set&up...", "", "mnuFile_PSetup", R::Document},
    {"mf7", "-", "", ""},
    {"mnuExit", "E&xit", "", "mnuExit"},
};

// The undo and clipboard rows have rules of their own, finer than R::Document, so they can be
// disabled while a document is open. Their handlers still cope with no document, as onEditor
// checks for one.
const MenuRow kEditRows[] = {
    {"mnuEdit1", "&Undo", "Ctrl+Z", "mnuEdit1", R::CanUndo},
    {"mnuEdit2", "&Redo", "Ctrl+Y", "mnuEdit2", R::CanRedo},
    {"mnuEdit3", "-", "", ""},
    {"mnuEdit4", "Cu&t", "Ctrl+X", "mnuEdit4", R::CanCut},
    {"mnuEdit5", "&Copy", "Ctrl+C", "mnuEdit5", R::CanCopy},
    {"mnuEdit6", "&Paste", "Ctrl+V", "mnuEdit6", R::CanPaste},
    {"mnuEdit7", "&Delete", "Del", "mnuEdit7", R::Selection},
    {"mnuEdit8", "Delete &Blank Lines", "Shift+Del", "mnuEdit8", R::Document},
    {"mnuEdit9", "-", "", ""},
    {"mnuEdit10", "Repeat &Next Command", "Ctrl+R", "mnuEdit10", R::Document},
    {"mnuEdit11", "-", "", ""},
    {"mnuEdit12", "S&elect", "", "", R::Document},
    {"mnuSel_Line", "&Line", "", "mnuSel_Line", R::Document, 1},
    {"mnuSel_All", "&All", "Ctrl+A", "mnuSel_All", R::Document, 1},
    {"mnuEdit13", "-", "", ""},
    {"mnuEdit14", "D&ivider", "", "", R::Document},
    {"mnuDiv1", "&Show", "Ctrl+F8", "mnuDiv1", R::Document, 1},
    {"mnuDiv2", "&Hide", "", "mnuDiv2", R::Document, 1},
    {"mnuDiv3", "Hide &All", "", "mnuDiv3", R::Document, 1},
    {"mnuEdit15", "B&ookmark", "", "", R::Document},
    {"mnuBook1", "&Toggle", "Ctrl+F2", "mnuBook1", R::Document, 1},
    {"mnuBook2", "&ClearAll", "", "mnuBook2", R::Document, 1},
    {"mnuEdit16", "Show &Whitespaces", "", "mnuEdit16", R::Document, 0, true},
    {"mnuEdit17", "-", "", ""},
    {"mnuEdit18", "Syntax", "", ""},
};

// A single "&" marks the access key and "&&" shows one ampersand: "Find && &Replace..." reads
// "Find & Replace..." with R as its key. mnuFind3 opens a form and has no rule, so it is not tied
// to an open document here.
const MenuRow kSearchRows[] = {
    {"mnuFind1", "&Find...", "Ctrl+F", "mnuFind1", R::Document},
    {"mnuFind2", "Find && &Replace...", "Ctrl+H", "mnuFind2", R::Document},
    {"mnuFind3", "&Multiple Find && Replace", "", "form:frmMultiFind"},
    {"mnuFind4", "-", "", ""},
    {"mnuFind5", "Find &Next", "F3", "mnuFind5", R::Document},
    {"mnuFind6", "Find Next &Word...", "Ctrl+F3", "mnuFind6", R::Document},
    {"mnuFind7", "-", "", ""},
    {"mnuFind8", "Find &Previous", "Shift+F3", "mnuFind8", R::Document},
    {"mnuFind9", "Find Previous W&ord", "Shift+Ctrl+F3", "mnuFind9", R::Document},
    {"mnuFind10", "-", "", ""},
    {"mnuFind11", "&GoTo Line...", "Ctrl+G", "mnuFind11", R::Document},
    {"mnuFind12", "GoTo &Bookmark", "", "", R::Document},
    {"mnuS1", "&First", "Shift+Ctrl+F1", "mnuS1", R::Document, 1},
    {"mnuS2", "&Last", "Shift+Ctrl+F2", "mnuS2", R::Document, 1},
    {"mnuS3", "&Next", "F2", "mnuS3", R::Document, 1},
    {"mnuS4", "&Previous", "Shift+F2", "mnuS4", R::Document, 1},
};

// The commands ask for a document only. The selection is checked on the click, by onSelection,
// which tells the user what is needed. The tab heading has the rule R::Whitespace, which its two
// rows do not repeat.
const MenuRow kFormatCaseRows[] = {
    {"mnuFormat13", "C&hange Case", "", "", R::Document},
    {"mnucc1", "&UPPERCASE", "", "mnucc1", R::Document, 1},
    {"mnucc2", "&lowercase", "Ctrl+U", "mnucc2", R::Document, 1},
    {"mnucc3", "Capitalize", "", "mnucc3", R::Document, 1},
    {"mnuFormat14", "&Tab Conversion", "", "", R::Whitespace},
    {"mnutab1", "TABs to Spaces", "", "mnutab1", R::Document, 1},
    {"mnutab2", "&Spaces to TABs", "", "mnutab2", R::Document, 1},
};

// The two rows differ in the number their handlers pass to Sortiraj: 1 for case sensitive, 2 for
// the other.
const MenuRow kToolsSortRows[] = {
    {"mnuTools9", "&Sort Text", "", "", R::Document},
    {"mnuSort1", "&Case Sensitive", "", "mnuSort1", R::Document, 1},
    {"mnuSort2", "&Non Case sensitive", "", "mnuSort2", R::Document, 1},
};

// The caption comes first, then the lower-case name: "C/C++" goes with "c/c++".
const SyntaxRow kSyntaxRows[] = {
    {"None", ""},          {"ASP", "asp"},     {"Basic", "basic"},   {"C/C++", "c/c++"},
    {"CSS", "css"},        {"CFML", "cfml"},   {"Delphi", "delphi"}, {"HTML", "html"},
    {"Java", "java"},      {"JavaScript", "javascript"},             {"JSP", "jsp"},
    {"LaTex", "latex"},    {"Pascal", "pascal"}, {"Perl", "perl"},   {"PHP", "php"},
    {"Python", "python"},  {"SQL", "sql"},     {"XML", "xml"},       {"WML", "wml"},
};

// Null when no document is active, so callers must test it. Ask again on each use rather than
// keeping the result, because the active document can change or close.
EditorControl* editor()
{
    DocumentWindow* doc = ActiveDocument();
    return doc ? doc->cdm1 : nullptr;
}

// Runs `fn` on the current document's editor, when there is one.
std::function<void()> onEditor(std::function<void(EditorControl*)> fn)
{
    // `fn` is copied into the closure, but the editor is looked up on each run. With no document
    // the command silently does nothing.
    return [fn] {
        if (EditorControl* e = editor())
            fn(e);
    };
}

// Makes a handler from a command number. Both numbers are captured by value, and the editor gets
// -1 when the caller names no argument.
std::function<void()> command(int number, int argument = -1)
{
    return onEditor([number, argument](EditorControl* e) { e->ExecuteCmd(number, argument); });
}

// The counterpart of onEditor for work done by the document window rather than its editor.
std::function<void()> onDocument(std::function<void(DocumentWindow*)> fn)
{
    return [fn] {
        if (DocumentWindow* doc = ActiveDocument())
            fn(doc);
    };
}

// Change case and tab conversion need a selection.
std::function<void()> onSelection(std::function<void(DocumentWindow*)> fn)
{
    return [fn] {
        DocumentWindow* doc = ActiveDocument();
        // No document and no selected text end the same way: the message is shown and `fn` is not
        // called.
        if (!doc || !doc->cdm1->hasSelectedText()) {
            // Without a host the box is shown with no parent window.
            DocumentHost* host = DocumentHost::instance();
            vm::dialogs().message(host ? host->frame() : nullptr, vm::MsgIcon::Information, vm::MsgButtons::OK,
                                  QString(), QStringLiteral("Selection required."));
            return;
        }
        fn(doc);
    };
}
}

// The span points into a static table, so it stays valid after the call.
std::span<const SyntaxRow> syntaxRows() { return kSyntaxRows; }

// The closures hold `frame` by reference, and the frmInsertChar opener sits in the shared
// FormTargets, so `frame` must outlive them all.
void installFileEditSearch(frmMain& frame)
{
    frame.addMenuRows(QStringLiteral("mnuFileTop"), kFileRows);
    frame.addMenuRows(QStringLiteral("mnuEditTop"), kEditRows);
    frame.addMenuRows(QStringLiteral("mnuSearchTop"), kSearchRows);
    frame.addMenuRows(QStringLiteral("mnuFormatTop"), kFormatCaseRows);
    frame.addMenuRows(QStringLiteral("mnuToolsTop"), kToolsSortRows);

    // File.
    frame.setHandler(QStringLiteral("mnuFile_Open"), [] {
        // An active document runs its own open command; with none, the general open dialog takes
        // over.
        if (DocumentWindow* doc = ActiveDocument())
            doc->mnuFileOpen();
        else
            MainOpenDialog();
    });
    // The close goes through the sub-window and its close event, which can be refused, so the
    // document may still be open afterwards. The current sub-window can be null and is tested too.
    frame.setHandler(QStringLiteral("mnuFile_Close"), [&frame] {
        if (ActiveDocument())
            if (QMdiSubWindow* sub = frame.mdiArea()->currentSubWindow())
                sub->close();
    });
    frame.setHandler(QStringLiteral("mnuFile_Save"), onDocument([](DocumentWindow* d) { d->mnuFileSave(); }));
    frame.setHandler(QStringLiteral("mnuFile_SaveAs"), onDocument([](DocumentWindow* d) { d->mnuFileSaveAs(); }));
    frame.setHandler(QStringLiteral("mnuFile_Revert"), onDocument([](DocumentWindow* d) { d->FRevert(); }));
    frame.setHandler(QStringLiteral("mnuFile_Snippet"), onDocument([](DocumentWindow* d) { d->mnuFileSnippet(); }));
    frame.setHandler(QStringLiteral("mnuFile_Template"), onDocument([](DocumentWindow* d) { d->mnuFileTemplate(); }));
    // Sends the frame a close event, as its title bar button does, so the frame can still refuse
    // to go.
    frame.setHandler(QStringLiteral("mnuExit"), [&frame] { frame.close(); });

    // Edit.
    frame.setHandler(QStringLiteral("mnuEdit1"), onEditor([](EditorControl* e) { e->Undo(); }));
    frame.setHandler(QStringLiteral("mnuEdit2"), onEditor([](EditorControl* e) { e->Redo(); }));
    frame.setHandler(QStringLiteral("mnuEdit4"), onEditor([](EditorControl* e) { e->Cut(); }));
    frame.setHandler(QStringLiteral("mnuEdit5"), onEditor([](EditorControl* e) { e->Copy(); }));
    frame.setHandler(QStringLiteral("mnuEdit6"), onEditor([](EditorControl* e) { e->Paste(); }));
    // Deleting is replacing the selection with an empty string; the callback ignores the selection
    // it is handed.
    frame.setHandler(QStringLiteral("mnuEdit7"), onEditor([](EditorControl* e) {
        e->ReplaceSelection(vm::memorybudget::Step::Delete, [](const AskedSelection&) { return QString(); });
    }));
    frame.setHandler(QStringLiteral("mnuEdit8"), command(EditorCmdDeleteBlankLines));
    frame.setHandler(QStringLiteral("mnuEdit10"), command(EditorCmdRepeatNextCommand));
    // The refresh follows the toggle, so that the menu states are worked out from the editor's new
    // state. It runs even when there is no editor.
    frame.setHandler(QStringLiteral("mnuEdit16"), [&frame] {
        if (EditorControl* e = editor())
            e->ExecuteCmd(EditorCmdToggleWhitespace);
        frame.refreshEnableStates();
    });
    frame.setHandler(QStringLiteral("mnuSel_Line"), command(EditorCmdSelectLine));
    frame.setHandler(QStringLiteral("mnuSel_All"), command(EditorCmdSelectAll));
    // The argument tells the three rows apart: 1 shows, 2 hides and 3 hides all.
    frame.setHandler(QStringLiteral("mnuDiv1"), onDocument([](DocumentWindow* d) { d->dajDiv(1); }));
    frame.setHandler(QStringLiteral("mnuDiv2"), onDocument([](DocumentWindow* d) { d->dajDiv(2); }));
    frame.setHandler(QStringLiteral("mnuDiv3"), onDocument([](DocumentWindow* d) { d->dajDiv(3); }));
    // The left margin is switched on after every toggle, even one that removes a bookmark. Clear
    // All below puts the stored setting back.
    frame.setHandler(QStringLiteral("mnuBook1"), onEditor([](EditorControl* e) {
        e->ExecuteCmd(EditorCmdToggleBookmark);
        e->SetDisplayLeftMargin(true);
    }));
    frame.setHandler(QStringLiteral("mnuBook2"), onEditor([](EditorControl* e) {
        // Lines count from 0, and each one is cleared whether or not it has a bookmark, so the
        // work grows with the length of the document.
        for (int line = 0; line < e->LineCount(); ++line)
            e->SetBookmark(line, false);
        // With the bookmarks gone, the margin goes back to the user's stored choice; "True" is the
        // default passed for a missing value.
        e->SetDisplayLeftMargin(vm::regBool(
            vm::GetRegSetting(vm::reg::App, vm::reg::SectionData, vm::reg::LeftMargin, QStringLiteral("True")), true));
    }));

    // Search.
    frame.setHandler(QStringLiteral("mnuFind1"), onEditor([](EditorControl* e) {
        // Find takes two commands, sent in this order to the same editor; the other search
        // handlers send one.
        e->ExecuteCmd(EditorCmdFind);
        e->ExecuteCmd(EditorCmdFindSecondStep);
    }));
    frame.setHandler(QStringLiteral("mnuFind2"), command(EditorCmdReplace));
    frame.setHandler(QStringLiteral("mnuFind5"), command(EditorCmdFindNext));
    frame.setHandler(QStringLiteral("mnuFind6"), command(EditorCmdFindNextWord));
    frame.setHandler(QStringLiteral("mnuFind8"), command(EditorCmdFindPrevious));
    frame.setHandler(QStringLiteral("mnuFind9"), command(EditorCmdFindPreviousWord));
    // The -1 equals the default of command(), so no line number is given here.
    frame.setHandler(QStringLiteral("mnuFind11"), command(EditorCmdGoToLine, -1));
    frame.setHandler(QStringLiteral("mnuS1"), command(EditorCmdFirstBookmark));
    frame.setHandler(QStringLiteral("mnuS2"), command(EditorCmdLastBookmark));
    frame.setHandler(QStringLiteral("mnuS3"), command(EditorCmdNextBookmark));
    frame.setHandler(QStringLiteral("mnuS4"), command(EditorCmdPreviousBookmark));

    // Format and Tools.
    frame.setHandler(QStringLiteral("mnucc1"), onSelection([](DocumentWindow* d) { d->cdm1->ExecuteCmd(EditorCmdUppercase); }));
    frame.setHandler(QStringLiteral("mnucc2"), onSelection([](DocumentWindow* d) { d->cdm1->ExecuteCmd(EditorCmdLowercase); }));
    // Capitalizing is done by the document window, while upper and lower case are commands of the
    // editor.
    frame.setHandler(QStringLiteral("mnucc3"), onSelection([](DocumentWindow* d) { d->SlovoCap(); }));
    frame.setHandler(QStringLiteral("mnutab1"), onSelection([](DocumentWindow* d) { d->cdm1->ExecuteCmd(EditorCmdTabsToSpaces); }));
    frame.setHandler(QStringLiteral("mnutab2"), onSelection([](DocumentWindow* d) { d->cdm1->ExecuteCmd(EditorCmdSpacesToTabs); }));
    // The dialog is asked for inside the opener, so installing the menus does not touch it.
    FormTargets::instance().setOpener(QStringLiteral("frmInsertChar"), [&frame](const QString&) {
        bringToolWindowToFront(InsertCharDialog::instance(&frame));
    });
    // Sorting goes through onDocument, so unlike the case and tab commands it is started without a
    // selection check here.
    frame.setHandler(QStringLiteral("mnuSort1"), onDocument([](DocumentWindow* d) { d->Sortiraj(1); }));
    frame.setHandler(QStringLiteral("mnuSort2"), onDocument([](DocumentWindow* d) { d->Sortiraj(2); }));
}

}

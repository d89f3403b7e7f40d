#include "editor/compiledlanguage.h"
#include "editor/editorcontrol.h"
#include "editor/editordialogs.h"
#include "editor/editorproperties.h"
#include "editor/genericlexer.h"
#include "editor/macrorecorder.h"
#include "editor/pagesearch.h"
#include "editor/selectedline.h"
#include "editor/textops.h"
#include "editor/wordrule.h"
#include "platform/text/lettercase.h"
#include "platform/text/pagetext.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/workprogress.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

namespace {
using SB = QsciScintillaBase;

QString tr(const char* text) { return QCoreApplication::translate("EditorControl", text); }

// Over the window that asked (the Find dialog when its button ran the search), which has the
// focus back afterwards: keys typed next belong to it, not to the page.
void showMessage(EditorControl* editor, vm::MsgIcon icon, const QString& text)
{
    QWidget* active = QApplication::activeWindow();
    const QPointer<QWidget> asker = active && active != editor->window() ? active : nullptr;
    vm::dialogs().message(asker ? asker.data() : editor, icon, vm::MsgButtons::OK, QString(), text);
    if (asker)
        asker->activateWindow();
}
}

// Runs the commands of the table; a friend of EditorControl.
class EditorCommandRunner {
public:
    using Handler = bool (*)(EditorControl&, int argument);
    enum Kind { Engine, Facade, Dialog };
    struct Entry {
        int number;
        const char* name;
        Handler handler;
        Kind kind;
    };
    static const std::vector<Entry>& table();
    static const Entry* find(int number);

    static bool send(EditorControl& e, unsigned int message)
    {
        e.runEngineMessage(message);
        return true;
    }
    static bool newLine(EditorControl& e, int);
    static bool toggleOvertype(EditorControl& e, int)
    {
        e.setOverwriteMode(!e.overwriteMode());
        e.applyOption(EditorOption::OvertypeCaret);
        return true;
    }
    // Each piece of a rectangular or multiple selection alone; the memory rule was asked for the
    // command.
    static bool transformSelection(EditorControl& e, QString (*transform)(EditorControl&, const QString&))
    {
        e.replaceSelectionAsked([&](const AskedSelection& selection) {
            return std::optional<QString>(transform(e, selection.text()));
        });
        return true;
    }
    // A rewrite of the selection's text alone, made on a worker under the progress window: over a
    // large selection it takes seconds. An unchanged text leaves the page as it was. A rectangle
    // or several selections are rewritten in place, piece by piece.
    // `seen`, on the worker, is given the selection's bytes and those that take their place.
    using Seen = std::function<void(QByteArrayView selection, QByteArrayView made)>;
    static bool rewriteApart(EditorControl& e, const QString& label, QString (*rewrite)(const QString&),
                             const Seen& seen = {})
    {
        if (!e.hasSelectedText())
            return true;
        e.ReplaceSelectionApartIfMade(vm::memorybudget::Step::Rewrite, label, true,
                                      [rewrite, &seen](const QByteArray& selection, const std::atomic<bool>&) -> std::optional<QByteArray> {
                                          const QString before = vm::pagetext::text(selection);
                                          const QString after = rewrite(before);
                                          if (after == before)
                                              return std::nullopt;
                                          QByteArray made = vm::pagetext::bytes(after);
                                          if (seen)
                                              seen(selection, made);
                                          return made;
                                      });
        return true;
    }
    // The column the selection, or the piece of it under way, starts at, counted as the editor
    // counts columns from the line's start: a TAB before it reaches its stop.
    static int startColumn(EditorControl& e)
    {
        const long start = e.m_pieceUnderWay ? e.m_pieceUnderWay->start : e.SendScintilla(SB::SCI_GETSELECTIONSTART);
        return int(e.SendScintilla(SB::SCI_GETCOLUMN, start));
    }
    static bool indentLines(EditorControl& e, int delta);
    // The lines the selection touches go to the clipboard: a line may be the whole page.
    static bool lineCut(EditorControl& e, int)
    {
        const long first = e.SendScintilla(SB::SCI_LINEFROMPOSITION, e.SendScintilla(SB::SCI_GETSELECTIONSTART));
        const long last = e.SendScintilla(SB::SCI_LINEFROMPOSITION, e.SendScintilla(SB::SCI_GETSELECTIONEND));
        // The line after the last starts at the end of the text.
        const long bytes = e.SendScintilla(SB::SCI_POSITIONFROMLINE, last + 1) - e.SendScintilla(SB::SCI_POSITIONFROMLINE, first);
        return e.copyIfRoom(vm::memorybudget::Step::Cut, bytes, [&e] { e.SendScintilla(SB::SCI_LINECUT); });
    }
    static bool selectLine(EditorControl& e, int);
    static bool findWord(EditorControl& e, bool forward);
    static bool repeatSearch(EditorControl& e, bool forward);
    static bool goToLine(EditorControl& e, int argument);
    static bool repeatNext(EditorControl& e, int);
    static bool deleteBlankLines(EditorControl& e, int);
    static bool bookmarkJump(EditorControl& e, int which);
    static bool recordMacro(EditorControl& e, int);
    static bool playMacro(EditorControl& e, int slot);
};

bool EditorCommandRunner::newLine(EditorControl& e, int)
{
    const int before = int(e.SendScintilla(SB::SCI_LINEFROMPOSITION, e.SendScintilla(SB::SCI_GETCURRENTPOS)));
    e.SendScintilla(SB::SCI_BEGINUNDOACTION);
    e.SendScintilla(SB::SCI_NEWLINE);
    // Mode 2 indents once more after a line that ends in a scope word.
    if (e.GetOption(EditorOption::AutoIndentMode) == 2) {
        const QString previous = e.GetLine(before).trimmed();
        bool opens = previous.endsWith(u'{');
        if (auto* generic = qobject_cast<GenericLexer*>(e.lexer()); generic && !opens) {
            const QStringList words = previous.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            opens = !words.isEmpty() && generic->compiled().isScopeOpenWord(words.last().toUtf8());
        }
        if (opens) {
            const int line = before + 1;
            const int indent = int(e.SendScintilla(SB::SCI_GETLINEINDENTATION, line));
            e.SendScintilla(SB::SCI_SETLINEINDENTATION, line, long(indent + e.tabWidth()));
            e.SendScintilla(SB::SCI_GOTOPOS, e.SendScintilla(SB::SCI_GETLINEINDENTPOSITION, line));
        }
    }
    e.SendScintilla(SB::SCI_ENDUNDOACTION);
    return true;
}

bool EditorCommandRunner::indentLines(EditorControl& e, int delta)
{
    const EditorRange r = e.GetSel(true);
    int last = r.EndLineNo;
    if (last > r.StartLineNo && r.EndColNo == 0)
        --last;
    const int width = e.indentationWidth() > 0 ? e.indentationWidth() : e.tabWidth();
    e.SendScintilla(SB::SCI_BEGINUNDOACTION);
    for (int line = r.StartLineNo; line <= last; ++line) {
        const int indent = int(e.SendScintilla(SB::SCI_GETLINEINDENTATION, line));
        e.SendScintilla(SB::SCI_SETLINEINDENTATION, line, long(std::max(0, indent + delta * width)));
    }
    e.SendScintilla(SB::SCI_ENDUNDOACTION);
    return true;
}

bool EditorCommandRunner::selectLine(EditorControl& e, int)
{
    const int line = e.GetSel(false).EndLineNo;
    const long start = e.SendScintilla(SB::SCI_POSITIONFROMLINE, line);
    const long end = line + 1 < e.LineCount() ? e.SendScintilla(SB::SCI_POSITIONFROMLINE, line + 1)
                                              : e.SendScintilla(SB::SCI_GETLENGTH);
    e.SendScintilla(SB::SCI_SETSEL, start, end);
    return true;
}

bool EditorCommandRunner::findWord(EditorControl& e, bool forward)
{
    QString word;
    // The selected line is the text looked for, and is kept as the search's: asked first.
    if (selectedline::isOneLine(e)) {
        const std::optional<QString> selected = e.CopyText(vm::memorybudget::Step::SearchText, EditorControl::Copied::Selection);
        if (!selected)
            return false;
        word = *selected;
    }
    if (word.isEmpty()) {
        // The word at the caret, by the rule a whole-word search reads its edges with.
        const auto* all = reinterpret_cast<const char*>(e.SendScintilla(SB::SCI_GETCHARACTERPOINTER));
        const QByteArrayView page(all, e.SendScintilla(SB::SCI_GETLENGTH));
        const textops::ByteRange at = wordrule::wordAround(page, e.SendScintilla(SB::SCI_GETCURRENTPOS));
        if (at.end <= at.start)
            return false;
        word = vm::pagetext::text(page.sliced(at.start, at.end - at.start));
        e.SendScintilla(SB::SCI_SETSEL, long(at.start), long(at.end));
    }
    EditorGlobals::Search& s = EditorGlobals::instance().lastSearch();
    s.text = word;
    s.regularExpression = false;
    s.wholeWord = true;
    s.forward = forward;
    return e.FindNext(s, forward);
}

bool EditorCommandRunner::repeatSearch(EditorControl& e, bool forward)
{
    const EditorGlobals::Search& s = EditorGlobals::instance().lastSearch();
    if (s.text.isEmpty()) {
        EditorFindDialog::open(&e, false);
        return true;
    }
    return e.FindNext(s, forward);
}

bool EditorCommandRunner::goToLine(EditorControl& e, int argument)
{
    if (argument >= 0) {
        e.GoToLine(argument);
        return true;
    }
    const int current = e.GetSel(false).EndLineNo + 1;
    const auto answer = vm::dialogs().input(&e, tr("Line number (1 - %1):").arg(e.LineCount()), tr("Go To Line"),
                                            QString::number(current));
    if (!answer)
        return false;
    bool ok = false;
    const int line = answer->trimmed().toInt(&ok);
    if (!ok || line < 1) {
        showMessage(&e, vm::MsgIcon::Exclamation, tr("\"%1\" is not a line number.").arg(*answer));
        return false;
    }
    e.GoToLine(line - 1);
    return true;
}

bool EditorCommandRunner::repeatNext(EditorControl& e, int)
{
    const auto answer = vm::dialogs().input(&e, tr("Repeat the next command how many times?"), tr("Repeat"),
                                            QStringLiteral("2"));
    if (!answer)
        return false;
    bool ok = false;
    const int count = answer->trimmed().toInt(&ok);
    if (!ok || count < 1 || count > 100000) {
        showMessage(&e, vm::MsgIcon::Exclamation, tr("\"%1\" is not a count from 1 to 100000.").arg(*answer));
        return false;
    }
    e.m_repeatPending = count;
    return true;
}

bool EditorCommandRunner::deleteBlankLines(EditorControl& e, int)
{
    const QString label = tr("Deleting blank lines...");
    if (e.hasSelectedText())
        return e.PlainSelectionFor(tr("Delete Blank Lines")) && rewriteApart(e, label, textops::deleteBlankLines);
    // Whole lines go, so with nothing selected every line of the page; the caret then stays where
    // it was in the text, nothing selected: the next key or paste replaces nothing.
    long caret = e.SendScintilla(SB::SCI_GETCURRENTPOS);
    e.selectAll();
    rewriteApart(e, label, textops::deleteBlankLines, [&caret](QByteArrayView page, QByteArrayView made) {
        caret = long(textops::positionAfterLinesOut(page, made, caret));
    });
    e.SendScintilla(SB::SCI_GOTOPOS, caret);
    return true;
}

bool EditorCommandRunner::bookmarkJump(EditorControl& e, int which)
{
    const int mask = 1 << 8;
    const int lines = e.LineCount();
    const int current = e.GetSel(false).EndLineNo;
    long line = -1;
    switch (which) {
    case EditorCmdNextBookmark:
        line = e.SendScintilla(SB::SCI_MARKERNEXT, current + 1, long(mask));
        if (line < 0)
            line = e.SendScintilla(SB::SCI_MARKERNEXT, 0L, long(mask));
        break;
    case EditorCmdPreviousBookmark:
        line = current > 0 ? e.SendScintilla(SB::SCI_MARKERPREVIOUS, current - 1, long(mask)) : -1;
        if (line < 0)
            line = e.SendScintilla(SB::SCI_MARKERPREVIOUS, lines - 1, long(mask));
        break;
    case EditorCmdFirstBookmark:
        line = e.SendScintilla(SB::SCI_MARKERNEXT, 0L, long(mask));
        break;
    case EditorCmdLastBookmark:
        line = e.SendScintilla(SB::SCI_MARKERPREVIOUS, lines - 1, long(mask));
        break;
    }
    if (line < 0)
        return false;
    e.SetCaretPos(int(line), 0);
    return true;
}

bool EditorCommandRunner::recordMacro(EditorControl& e, int)
{
    EditorGlobals& globals = EditorGlobals::instance();
    if (e.m_recorder->isRecording()) {
        const EditorMacro macro = e.m_recorder->stop();
        return macro.isEmpty() || globals.addMacro(macro);
    }
    if (globals.macroCount() >= EditorGlobals::MacroSlots) {
        showMessage(&e, vm::MsgIcon::Exclamation,
                    tr("All ten macros are in use. Delete one on the Keys page of the editor properties "
                       "before recording another."));
        return false;
    }
    e.m_recorder->start();
    return true;
}

bool EditorCommandRunner::playMacro(EditorControl& e, int slot)
{
    const auto& macros = EditorGlobals::instance().macros();
    if (slot < 0 || slot >= macros.size() || e.m_recorder->isRecording())
        return false;
    EditorMacroRecorder::play(&e, macros[slot]);
    return true;
}

const std::vector<EditorCommandRunner::Entry>& EditorCommandRunner::table()
{
    using R = EditorCommandRunner;
    static const std::vector<Entry> entries = {
        {EditorCmdLineDown, "LineDown", [](EditorControl& e, int) { return send(e, SB::SCI_LINEDOWN); }, Engine},
        {EditorCmdLineUp, "LineUp", [](EditorControl& e, int) { return send(e, SB::SCI_LINEUP); }, Engine},
        {EditorCmdCharLeft, "CharLeft", [](EditorControl& e, int) { return send(e, SB::SCI_CHARLEFT); }, Engine},
        {EditorCmdCharRight, "CharRight", [](EditorControl& e, int) { return send(e, SB::SCI_CHARRIGHT); }, Engine},
        {EditorCmdWordLeft, "WordLeft", [](EditorControl& e, int) { return send(e, SB::SCI_WORDLEFT); }, Engine},
        {EditorCmdWordRight, "WordRight", [](EditorControl& e, int) { return send(e, SB::SCI_WORDRIGHT); }, Engine},
        {EditorCmdHome, "Home", [](EditorControl& e, int) { return send(e, SB::SCI_VCHOME); }, Engine},
        {EditorCmdLineEnd, "LineEnd", [](EditorControl& e, int) { return send(e, SB::SCI_LINEEND); }, Engine},
        {EditorCmdDocumentStart, "DocumentStart", [](EditorControl& e, int) { return send(e, SB::SCI_DOCUMENTSTART); }, Engine},
        {EditorCmdDocumentEnd, "DocumentEnd", [](EditorControl& e, int) { return send(e, SB::SCI_DOCUMENTEND); }, Engine},
        {EditorCmdPageUp, "PageUp", [](EditorControl& e, int) { return send(e, SB::SCI_PAGEUP); }, Engine},
        {EditorCmdPageDown, "PageDown", [](EditorControl& e, int) { return send(e, SB::SCI_PAGEDOWN); }, Engine},
        {EditorCmdLineDownExtend, "LineDownExtend", [](EditorControl& e, int) { return send(e, SB::SCI_LINEDOWNEXTEND); }, Engine},
        {EditorCmdLineUpExtend, "LineUpExtend", [](EditorControl& e, int) { return send(e, SB::SCI_LINEUPEXTEND); }, Engine},
        {EditorCmdCharLeftExtend, "CharLeftExtend", [](EditorControl& e, int) { return send(e, SB::SCI_CHARLEFTEXTEND); }, Engine},
        {EditorCmdCharRightExtend, "CharRightExtend", [](EditorControl& e, int) { return send(e, SB::SCI_CHARRIGHTEXTEND); }, Engine},
        {EditorCmdWordLeftExtend, "WordLeftExtend", [](EditorControl& e, int) { return send(e, SB::SCI_WORDLEFTEXTEND); }, Engine},
        {EditorCmdWordRightExtend, "WordRightExtend", [](EditorControl& e, int) { return send(e, SB::SCI_WORDRIGHTEXTEND); }, Engine},
        {EditorCmdHomeExtend, "HomeExtend", [](EditorControl& e, int) { return send(e, SB::SCI_VCHOMEEXTEND); }, Engine},
        {EditorCmdLineEndExtend, "LineEndExtend", [](EditorControl& e, int) { return send(e, SB::SCI_LINEENDEXTEND); }, Engine},
        {EditorCmdDocumentStartExtend, "DocumentStartExtend", [](EditorControl& e, int) { return send(e, SB::SCI_DOCUMENTSTARTEXTEND); }, Engine},
        {EditorCmdDocumentEndExtend, "DocumentEndExtend", [](EditorControl& e, int) { return send(e, SB::SCI_DOCUMENTENDEXTEND); }, Engine},
        {EditorCmdPageUpExtend, "PageUpExtend", [](EditorControl& e, int) { return send(e, SB::SCI_PAGEUPEXTEND); }, Engine},
        {EditorCmdPageDownExtend, "PageDownExtend", [](EditorControl& e, int) { return send(e, SB::SCI_PAGEDOWNEXTEND); }, Engine},
        {EditorCmdDeleteBack, "DeleteBack", [](EditorControl& e, int) { return send(e, SB::SCI_DELETEBACK); }, Engine},
        {EditorCmdDelete, "Delete", [](EditorControl& e, int) { return send(e, SB::SCI_CLEAR); }, Engine},
        {EditorCmdDeleteWordLeft, "DeleteWordLeft", [](EditorControl& e, int) { return send(e, SB::SCI_DELWORDLEFT); }, Engine},
        {EditorCmdDeleteWordRight, "DeleteWordRight", [](EditorControl& e, int) { return send(e, SB::SCI_DELWORDRIGHT); }, Engine},
        {EditorCmdNewLine, "NewLine", &R::newLine, Engine},
        {EditorCmdTab, "Tab", [](EditorControl& e, int) { return send(e, SB::SCI_TAB); }, Engine},
        {EditorCmdBackTab, "BackTab", [](EditorControl& e, int) { return send(e, SB::SCI_BACKTAB); }, Engine},
        {EditorCmdCancel, "Cancel", [](EditorControl& e, int) { return send(e, SB::SCI_CANCEL); }, Engine},
        {EditorCmdToggleOvertype, "ToggleOvertype", &R::toggleOvertype, Engine},
        {EditorCmdScrollLineDown, "ScrollLineDown", [](EditorControl& e, int) { return send(e, SB::SCI_LINESCROLLDOWN); }, Engine},
        {EditorCmdScrollLineUp, "ScrollLineUp", [](EditorControl& e, int) { return send(e, SB::SCI_LINESCROLLUP); }, Engine},
        {EditorCmdLineDownRectExtend, "LineDownRectExtend", [](EditorControl& e, int) { return send(e, SB::SCI_LINEDOWNRECTEXTEND); }, Engine},
        {EditorCmdLineUpRectExtend, "LineUpRectExtend", [](EditorControl& e, int) { return send(e, SB::SCI_LINEUPRECTEXTEND); }, Engine},
        {EditorCmdCharLeftRectExtend, "CharLeftRectExtend", [](EditorControl& e, int) { return send(e, SB::SCI_CHARLEFTRECTEXTEND); }, Engine},
        {EditorCmdCharRightRectExtend, "CharRightRectExtend", [](EditorControl& e, int) { return send(e, SB::SCI_CHARRIGHTRECTEXTEND); }, Engine},
        {EditorCmdHomeRectExtend, "HomeRectExtend", [](EditorControl& e, int) { return send(e, SB::SCI_VCHOMERECTEXTEND); }, Engine},
        {EditorCmdLineEndRectExtend, "LineEndRectExtend", [](EditorControl& e, int) { return send(e, SB::SCI_LINEENDRECTEXTEND); }, Engine},
        {EditorCmdPageUpRectExtend, "PageUpRectExtend", [](EditorControl& e, int) { return send(e, SB::SCI_PAGEUPRECTEXTEND); }, Engine},
        {EditorCmdPageDownRectExtend, "PageDownRectExtend", [](EditorControl& e, int) { return send(e, SB::SCI_PAGEDOWNRECTEXTEND); }, Engine},

        {EditorCmdUppercase, "Uppercase", [](EditorControl& e, int) {
             return rewriteApart(e, tr("Changing the case..."), [](const QString& t) { return vm::lettercase::upper(t); }); }, Facade},
        {EditorCmdTabsToSpaces, "TabsToSpaces", [](EditorControl& e, int) {
             return transformSelection(e, [](EditorControl& ed, const QString& t) {
                 return textops::expandTabs(t, ed.tabWidth(), startColumn(ed)); }); }, Facade},
        {EditorCmdOutdent, "Outdent", [](EditorControl& e, int) { return indentLines(e, -1); }, Facade},
        {EditorCmdUndo, "Undo", [](EditorControl& e, int) { e.Undo(); return true; }, Engine},
        {EditorCmdSpacesToTabs, "SpacesToTabs", [](EditorControl& e, int) {
             return transformSelection(e, [](EditorControl& ed, const QString& t) {
                 return textops::leadingSpacesToTabs(t, ed.tabWidth(), startColumn(ed)); }); }, Facade},
        {EditorCmdSelectLine, "SelectLine", &R::selectLine, Facade},
        {EditorCmdSelectAll, "SelectAll", [](EditorControl& e, int) { return send(e, SB::SCI_SELECTALL); }, Engine},
        {EditorCmdRedo, "Redo", [](EditorControl& e, int) { e.Redo(); return true; }, Engine},
        {EditorCmdPaste, "Paste", [](EditorControl& e, int) { e.Paste(); return true; }, Engine},
        {EditorCmdLowercase, "Lowercase", [](EditorControl& e, int) {
             return rewriteApart(e, tr("Changing the case..."), [](const QString& t) { return vm::lettercase::lower(t); }); }, Facade},
        {EditorCmdLineDelete, "LineDelete", [](EditorControl& e, int) { return send(e, SB::SCI_LINEDELETE); }, Engine},
        {EditorCmdLineCut, "LineCut", &R::lineCut, Engine},
        {EditorCmdIndent, "Indent", [](EditorControl& e, int) { return indentLines(e, 1); }, Facade},
        {EditorCmdFindSecondStep, "FindSecondStep", [](EditorControl& e, int) { e.SetFocus(); return true; }, Facade},
        {EditorCmdGoToLine, "GoToLine", &R::goToLine, Dialog},
        {EditorCmdReplace, "Replace", [](EditorControl& e, int) {
             EditorFindDialog::open(&e, true); return true; }, Dialog},
        {EditorCmdFindPreviousWord, "FindPreviousWord", [](EditorControl& e, int) { return findWord(e, false); }, Facade},
        {EditorCmdFindPrevious, "FindPrevious", [](EditorControl& e, int) { return repeatSearch(e, false); }, Facade},
        {EditorCmdFindNextWord, "FindNextWord", [](EditorControl& e, int) { return findWord(e, true); }, Facade},
        {EditorCmdFindNext, "FindNext", [](EditorControl& e, int) { return repeatSearch(e, true); }, Facade},
        {EditorCmdFind, "Find", [](EditorControl& e, int) {
             EditorFindDialog::open(&e, false); return true; }, Dialog},
        {EditorCmdToggleWhitespace, "ToggleWhitespace", [](EditorControl& e, int) {
             e.SendScintilla(SB::SCI_SETVIEWWS, long(e.WhitespaceVisible() ? SB::SCWS_INVISIBLE : SB::SCWS_VISIBLEALWAYS));
             return true; }, Facade},
        {EditorCmdRepeatNextCommand, "RepeatNextCommand", &R::repeatNext, Dialog},
        {EditorCmdDeleteBlankLines, "DeleteBlankLines", &R::deleteBlankLines, Facade},
        {EditorCmdCut, "Cut", [](EditorControl& e, int) { e.Cut(); return true; }, Engine},
        {EditorCmdCopy, "Copy", [](EditorControl& e, int) { e.Copy(); return true; }, Engine},
        {EditorCmdToggleBookmark, "ToggleBookmark", [](EditorControl& e, int) {
             const int line = e.GetSel(false).EndLineNo;
             e.SetBookmark(line, !e.GetBookmark(line));
             return true; }, Facade},
        {EditorCmdPreviousBookmark, "PreviousBookmark", [](EditorControl& e, int) { return bookmarkJump(e, EditorCmdPreviousBookmark); }, Facade},
        {EditorCmdNextBookmark, "NextBookmark", [](EditorControl& e, int) { return bookmarkJump(e, EditorCmdNextBookmark); }, Facade},
        {EditorCmdClearAllBookmarks, "ClearAllBookmarks", [](EditorControl& e, int) {
             e.SendScintilla(SB::SCI_MARKERDELETEALL, 8L); return true; }, Facade},
        {EditorCmdFirstBookmark, "FirstBookmark", [](EditorControl& e, int) { return bookmarkJump(e, EditorCmdFirstBookmark); }, Facade},
        {EditorCmdLastBookmark, "LastBookmark", [](EditorControl& e, int) { return bookmarkJump(e, EditorCmdLastBookmark); }, Facade},
        {EditorCmdRecordMacro, "RecordMacro", &R::recordMacro, Dialog},
        {214, "PlayMacro1", [](EditorControl& e, int) { return playMacro(e, 0); }, Dialog},
        {215, "PlayMacro2", [](EditorControl& e, int) { return playMacro(e, 1); }, Dialog},
        {216, "PlayMacro3", [](EditorControl& e, int) { return playMacro(e, 2); }, Dialog},
        {217, "PlayMacro4", [](EditorControl& e, int) { return playMacro(e, 3); }, Dialog},
        {218, "PlayMacro5", [](EditorControl& e, int) { return playMacro(e, 4); }, Dialog},
        {219, "PlayMacro6", [](EditorControl& e, int) { return playMacro(e, 5); }, Dialog},
        {220, "PlayMacro7", [](EditorControl& e, int) { return playMacro(e, 6); }, Dialog},
        {221, "PlayMacro8", [](EditorControl& e, int) { return playMacro(e, 7); }, Dialog},
        {222, "PlayMacro9", [](EditorControl& e, int) { return playMacro(e, 8); }, Dialog},
        {223, "PlayMacro10", [](EditorControl& e, int) { return playMacro(e, 9); }, Dialog},
        {EditorCmdProperties, "Properties", [](EditorControl& e, int) { return runEditorProperties(&e); }, Dialog},
    };
    return entries;
}

const EditorCommandRunner::Entry* EditorCommandRunner::find(int number)
{
    for (const Entry& entry : table())
        if (entry.number == number)
            return &entry;
    return nullptr;
}

QString editorCommandName(int number)
{
    if (number >= EditorCmdFirstRegistered)
        return QStringLiteral("Command %1").arg(number);
    const auto* entry = EditorCommandRunner::find(number);
    return entry ? QString::fromLatin1(entry->name) : QString();
}

QList<int> editorCommandNumbers()
{
    QList<int> out;
    for (const auto& entry : EditorCommandRunner::table())
        out.append(entry.number);
    return out;
}

bool EditorControl::ExecuteCmd(int command, int argument)
{
    const auto* entry = EditorCommandRunner::find(command);
    const qint64 asked = entry ? askedForCommand(command) : -1;
    if (asked < 0)
        return false;
    const bool recordAsCommand = entry->kind == EditorCommandRunner::Facade;
    if (recordAsCommand)
        m_recorder->beginFacadeCommand(command);
    const bool ok = entry->handler(*this, argument);
    if (recordAsCommand)
        m_recorder->endFacadeCommand();
    return ok;
}

bool EditorControl::runKeyCommand(int command)
{
    if (command >= EditorCmdFirstRegistered) {
        emit registeredCommand(command);
        return true;
    }
    return ExecuteCmd(command);
}

// ---- search -----------------------------------------------------------------------------

QByteArray EditorControl::lineEnd() const
{
    switch (const_cast<EditorControl*>(this)->SendScintilla(SCI_GETEOLMODE)) {
    case SC_EOL_CR:
        return "\r";
    case SC_EOL_LF:
        return "\n";
    default:
        return "\r\n";
    }
}

namespace {
// The search ready to run; when it cannot run, why is shown over the editor.
std::optional<PageSearch> prepareOrExplain(EditorControl* editor, const EditorGlobals::Search& search)
{
    QString error;
    auto prepared = PageSearch::prepare(search, QString::fromLatin1(editor->lineEnd()), &error);
    if (!prepared)
        showMessage(editor, vm::MsgIcon::Exclamation, error);
    return prepared;
}

// The text searched for as a message names it: a long one by its start.
QString named(const QString& searched)
{
    // A box is named as the page shows it, never by the character that holds its byte.
    const QString text = EditorControl::shownOutside(searched);
    constexpr qsizetype kShown = 80;
    if (text.size() <= kShown)
        return text;
    // Never half of a character written as two.
    return text.left(text.at(kShown - 1).isHighSurrogate() ? kShown - 1 : kShown) + QChar(0x2026);
}
}

bool EditorControl::FindNext(const EditorGlobals::Search& search, bool forward)
{
    const auto prepared = prepareOrExplain(this, search);
    if (!prepared)
        return false;
    const auto* all = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
    const QByteArrayView bytes(all, SendScintilla(SCI_GETLENGTH));
    std::optional<textops::ByteRange> found;
    {
        vm::WorkProgress progress(this, tr("Finding \"%1\"...").arg(named(search.text)), false);
        found = prepared->find(bytes, SendScintilla(SCI_GETSELECTIONSTART), SendScintilla(SCI_GETSELECTIONEND), forward,
                               [&progress](qint64 done, qint64 total) { progress.step(done, total); });
    }
    if (!found) {
        showMessage(this, vm::MsgIcon::Information, tr("Cannot find \"%1\".").arg(named(search.text)));
        return false;
    }
    SendScintilla(SCI_SETSEL, long(found->start), long(found->end));
    return true;
}

bool EditorControl::ReplaceNext(const EditorGlobals::Search& search)
{
    const auto prepared = prepareOrExplain(this, search);
    if (!prepared)
        return false;
    // The selection is matched whole, and replaced by a text made of it. A rectangle is no
    // match: a search selects one stretch.
    if (HasPieces())
        return FindNext(search, true);
    const std::optional<QString> copied = CopyText(vm::memorybudget::Step::Rewrite, Copied::Selection);
    if (!copied)
        return false;
    const QString& selected = *copied;
    // Writing the same text would still count as an edit and mark the page modified.
    if (const auto with = prepared->replacementOf(selected, ReplacePreserveCase()); with && *with != selected)
        SetSelText(*with);
    return FindNext(search, true);
}

namespace {
// Matches close together are replaced as one stretch of text: two undo records a match make the
// history of a large Replace All double in single calls of seconds. A stretch never takes in a
// marked line's start, a caret or anchor, or the top line's start: replacing that would move it.
constexpr qsizetype kJoinedGap = 256;         // most bytes between two joined matches
constexpr qsizetype kJoinedBytes = 1 << 20;   // most bytes one stretch spans

// Where the text is pinned: the positions above, sorted.
std::vector<qsizetype> pinnedPositions(EditorControl& editor)
{
    std::vector<qsizetype> at;
    for (long line = editor.SendScintilla(SB::SCI_MARKERNEXT, 0L, -1L); line >= 0;
         line = editor.SendScintilla(SB::SCI_MARKERNEXT, line + 1, -1L))
        at.push_back(editor.SendScintilla(SB::SCI_POSITIONFROMLINE, line));
    const long selections = editor.SendScintilla(SB::SCI_GETSELECTIONS);
    for (long n = 0; n < selections; ++n) {
        at.push_back(editor.SendScintilla(SB::SCI_GETSELECTIONNCARET, n));
        at.push_back(editor.SendScintilla(SB::SCI_GETSELECTIONNANCHOR, n));
    }
    at.push_back(editor.SendScintilla(SB::SCI_GETRECTANGULARSELECTIONCARET));
    at.push_back(editor.SendScintilla(SB::SCI_GETRECTANGULARSELECTIONANCHOR));
    const long top = editor.SendScintilla(SB::SCI_DOCLINEFROMVISIBLE, editor.SendScintilla(SB::SCI_GETFIRSTVISIBLELINE));
    at.push_back(editor.SendScintilla(SB::SCI_POSITIONFROMLINE, top));
    std::sort(at.begin(), at.end());
    return at;
}

// Whether the match [nextStart, nextEnd) joins the stretch [start, end) of earlier ones.
bool joinable(qsizetype start, qsizetype end, qsizetype nextStart, qsizetype nextEnd,
              const std::vector<qsizetype>& pinned)
{
    if (nextStart - end > kJoinedGap || nextEnd - start > kJoinedBytes)
        return false;
    const auto after = std::upper_bound(pinned.begin(), pinned.end(), end);
    return after == pinned.end() || *after > nextEnd;
}
}

int EditorControl::ReplaceAll(const EditorGlobals::Search& search)
{
    const auto prepared = prepareOrExplain(this, search);
    if (!prepared)
        return -1;
    // Its undo keeps the text it replaced: asked like any step that keeps memory.
    if (!roomFor(vm::memorybudget::Step::ReplaceAll, SendScintilla(SCI_GETLENGTH)))
        return -1;
    std::optional<vm::WorkProgress> progress(std::in_place, this, tr("Replacing \"%1\"...").arg(named(search.text)), false);
    // Found in the document's own bytes, never a copy of the whole: its progress shows at once.
    const auto* all = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
    const QByteArrayView bytes(all, SendScintilla(SCI_GETLENGTH));
    struct Edit {
        qsizetype start;
        qsizetype end;
        qsizetype withEnd; // in `replacements`, where the previous edit's text ends
    };
    // Pieces, not one block: a block doubling under millions of matches costs seconds of page
    // faults in one go.
    std::deque<Edit> edits;
    QByteArray replacements;
    bool found = false;
    // Finding is half the work, changing the text the other half.
    prepared->forEachReplacement(
        bytes, ReplacePreserveCase(),
        [&](textops::ByteRange at, const QByteArray* with) {
            found = true;
            // A match that already reads as its replacement is no change and is not counted.
            if (!with)
                return;
            replacements += *with;
            edits.push_back({at.start, at.end, replacements.size()});
        },
        [&](qint64 done, qint64 total) { progress->step(done, 2 * total); });
    if (found && edits.empty())
        return 0;
    // The most the page grows on the way, match by match: what it ends at unless a match shrinks it.
    qint64 growth = 0;
    qint64 highest = 0;
    for (qsizetype withEnd = 0; const Edit& edit : edits) {
        growth += (edit.withEnd - withEnd) - (edit.end - edit.start);
        withEnd = edit.withEnd;
        highest = std::max(highest, growth);
    }
    if (!growthRefusal(highest).isEmpty()) {
        progress.reset();
        roomToGrow(highest);
        return -1;
    }
    // A stretch of joined matches goes in before its old text comes out, but for the last
    // stretch's worth of room below the largest page.
    const bool inFirst = growthRefusal(highest + kJoinedBytes).isEmpty();

    if (edits.empty()) {
        progress.reset();
        showMessage(this, vm::MsgIcon::Information, tr("Cannot find \"%1\".").arg(named(search.text)));
        return 0;
    }
    const std::vector<qsizetype> pinned = pinnedPositions(*this);
    BulkEdit bulk(*this);
    SendScintilla(SCI_BEGINUNDOACTION);
    // Front to back with a running shift: Scintilla's line index updates cheaply only when
    // successive edits move forward.
    long shift = 0;
    qsizetype withStart = 0;
    for (std::size_t first = 0; first < edits.size();) {
        // The first match alone: Undo leaves the caret at the end of the first thing it restores.
        std::size_t last = first;
        while (first > 0 && last + 1 < edits.size() && joinable(edits[first].start, edits[last].end, edits[last + 1].start,
                                                   edits[last + 1].end, pinned))
            ++last;
        progress->step(bytes.size() + bytes.size() * qint64(first) / qint64(edits.size()), 2 * bytes.size());
        // The text between joined matches as it stands now, the matches' replacements between.
        const long from = long(edits[first].start) + shift;
        const long length = long(edits[last].end - edits[first].start);
        const QByteArray original(reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, from, length)),
                                  length);
        QByteArray with;
        for (std::size_t i = first; i <= last; ++i) {
            if (i > first)
                with += QByteArrayView(original).sliced(edits[i - 1].end - edits[first].start,
                                                        edits[i].start - edits[i - 1].end);
            with += QByteArrayView(replacements).sliced(withStart, edits[i].withEnd - withStart);
            withStart = edits[i].withEnd;
        }
        // Joined matches: the new text goes in before the old comes out, so that the page never
        // runs short of lines under the top line, which would scroll it.
        const bool joined = last > first && inFirst;
        SendScintilla(SCI_SETTARGETRANGE, from, joined ? from : from + length);
        SendScintilla(SCI_REPLACETARGET, long(with.size()), with.constData());
        if (joined)
            SendScintilla(SCI_DELETERANGE, from + long(with.size()), length);
        shift += long(with.size()) - length;
        first = last + 1;
    }
    SendScintilla(SCI_ENDUNDOACTION);
    return int(edits.size());
}

void EditorControl::GoToLine(int line)
{
    line = std::clamp(line, 0, LineCount() - 1);
    SetCaretPos(line, 0);
    SendScintilla(SCI_ENSUREVISIBLEENFORCEPOLICY, line);
}

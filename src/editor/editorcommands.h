#pragma once

#include <QList>
#include <QString>

// Editor command numbers, as run by EditorControl::ExecuteCmd and bound in the key table.
enum EditorCmd : int {
    EditorCmdUppercase = 125,
    EditorCmdTabsToSpaces = 126,
    EditorCmdOutdent = 127,
    EditorCmdUndo = 129,
    EditorCmdSpacesToTabs = 130,
    EditorCmdSelectLine = 136,
    EditorCmdSelectAll = 137,
    EditorCmdRedo = 139,
    EditorCmdPaste = 140,
    EditorCmdLowercase = 147,
    EditorCmdLineDelete = 160,
    EditorCmdLineCut = 161,
    EditorCmdIndent = 163,
    EditorCmdFindSecondStep = 167,
    EditorCmdGoToLine = 168,
    EditorCmdReplace = 169,
    EditorCmdFindPreviousWord = 173,
    EditorCmdFindPrevious = 174,
    EditorCmdFindNextWord = 175,
    EditorCmdFindNext = 176,
    EditorCmdFind = 178,
    EditorCmdToggleWhitespace = 185,
    EditorCmdRepeatNextCommand = 187,
    EditorCmdDeleteBlankLines = 193,
    EditorCmdCut = 197,
    EditorCmdCopy = 198,
    EditorCmdToggleBookmark = 204,
    EditorCmdPreviousBookmark = 205,
    EditorCmdNextBookmark = 206,
    EditorCmdClearAllBookmarks = 207,
    EditorCmdFirstBookmark = 208,
    EditorCmdLastBookmark = 209,
    EditorCmdRecordMacro = 213,
    EditorCmdPlayMacro1 = 214,
    EditorCmdPlayMacro10 = 223,
    EditorCmdProperties = 224,
    // Numbers from here up are not run by the editor: a bound key raises registeredCommand.
    EditorCmdFirstRegistered = 1000,
};

// Editor movement and editing commands that come from the editing engine itself; the key
// table binds them like the facade's own numbers. Numbers are ours, below 125.
enum EditorEngineCmd : int {
    EditorCmdLineDown = 1,
    EditorCmdLineUp,
    EditorCmdCharLeft,
    EditorCmdCharRight,
    EditorCmdWordLeft,
    EditorCmdWordRight,
    EditorCmdHome,
    EditorCmdLineEnd,
    EditorCmdDocumentStart,
    EditorCmdDocumentEnd,
    EditorCmdPageUp,
    EditorCmdPageDown,
    EditorCmdLineDownExtend,
    EditorCmdLineUpExtend,
    EditorCmdCharLeftExtend,
    EditorCmdCharRightExtend,
    EditorCmdWordLeftExtend,
    EditorCmdWordRightExtend,
    EditorCmdHomeExtend,
    EditorCmdLineEndExtend,
    EditorCmdDocumentStartExtend,
    EditorCmdDocumentEndExtend,
    EditorCmdPageUpExtend,
    EditorCmdPageDownExtend,
    EditorCmdDeleteBack,
    EditorCmdDelete,
    EditorCmdDeleteWordLeft,
    EditorCmdDeleteWordRight,
    EditorCmdNewLine,
    EditorCmdTab,
    EditorCmdBackTab,
    EditorCmdCancel,
    EditorCmdToggleOvertype,
    EditorCmdScrollLineDown,
    EditorCmdScrollLineUp,
    EditorCmdLastEngineCmd = EditorCmdScrollLineUp,
};

// The command table's names and numbers (engine, facade and dialog commands).
QString editorCommandName(int number);
QList<int> editorCommandNumbers();

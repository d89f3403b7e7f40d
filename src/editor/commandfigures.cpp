#include "editor/commandfigures.h"

#include "editor/editorcommands.h"

#include <Qsci/qsciscintillabase.h>

namespace {
using Step = vm::memorybudget::Step;
using SB = QsciScintillaBase;

// A command, the engine's message it sends (0: none, the command is the program's own), and
// its figure; text typed is a message of no command.
struct Figured {
    int command;
    unsigned int message;
    EditorCommandFigure figure;
};

// A command that changes the text and is missing here changes it unasked: the command walk test
// (tst_commandroom) finds it, from the keys and from a macro.
constexpr Figured kFigures[] = {
    {EditorCmdDeleteBack, SB::SCI_DELETEBACK, {Step::Delete}},
    {EditorCmdDelete, SB::SCI_CLEAR, {Step::Delete}},
    {EditorCmdDeleteWordLeft, SB::SCI_DELWORDLEFT, {Step::Delete}},
    {EditorCmdDeleteWordRight, SB::SCI_DELWORDRIGHT, {Step::Delete}},
    {EditorCmdNewLine, SB::SCI_NEWLINE, {Step::Delete}},
    {EditorCmdLineDelete, SB::SCI_LINEDELETE, {Step::Delete}},
    {0, SB::SCI_REPLACESEL, {Step::Delete}},
    {EditorCmdTab, SB::SCI_TAB, {Step::Indent}},
    {EditorCmdBackTab, SB::SCI_BACKTAB, {Step::Indent}},
    {EditorCmdIndent, 0, {Step::Indent}},
    {EditorCmdOutdent, 0, {Step::Indent}},
    {EditorCmdUppercase, 0, {Step::Rewrite}},
    {EditorCmdLowercase, 0, {Step::Rewrite}},
    {EditorCmdTabsToSpaces, 0, {Step::Rewrite}},
    {EditorCmdSpacesToTabs, 0, {Step::Rewrite}},
    {EditorCmdDeleteBlankLines, 0, {Step::Rewrite, true}},
};
}

std::optional<EditorCommandFigure> editorCommandFigure(int command)
{
    for (const Figured& figured : kFigures)
        if (command != 0 && figured.command == command)
            return figured.figure;
    return std::nullopt;
}

std::optional<EditorCommandFigure> engineMessageFigure(unsigned int message)
{
    for (const Figured& figured : kFigures)
        if (message != 0 && figured.message == message)
            return figured.figure;
    return std::nullopt;
}

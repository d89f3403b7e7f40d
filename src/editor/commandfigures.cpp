#include "editor/commandfigures.h"

#include "editor/editorcommands.h"

#include <iterator>

namespace {
using Step = vm::memorybudget::Step;

struct Figured {
    int command;
    EditorCommandFigure figure;
};

// A command that changes the text and is missing here changes it unasked: the command walk test
// (tst_commandroom) finds it.
constexpr Figured kFigures[] = {
    {EditorCmdDeleteBack, {Step::Delete}},
    {EditorCmdDelete, {Step::Delete}},
    {EditorCmdDeleteWordLeft, {Step::Delete}},
    {EditorCmdDeleteWordRight, {Step::Delete}},
    {EditorCmdNewLine, {Step::Delete}},
    {EditorCmdLineDelete, {Step::Delete}},
    {EditorCmdTab, {Step::Indent}},
    {EditorCmdBackTab, {Step::Indent}},
    {EditorCmdIndent, {Step::Indent}},
    {EditorCmdOutdent, {Step::Indent}},
    {EditorCmdUppercase, {Step::Rewrite}},
    {EditorCmdLowercase, {Step::Rewrite}},
    {EditorCmdTabsToSpaces, {Step::Rewrite}},
    {EditorCmdSpacesToTabs, {Step::Rewrite}},
    {EditorCmdDeleteBlankLines, {Step::Rewrite, true}},
};
}

std::optional<EditorCommandFigure> editorCommandFigure(int command)
{
    for (const Figured& figured : kFigures)
        if (figured.command == command)
            return figured.figure;
    return std::nullopt;
}

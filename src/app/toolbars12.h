#pragma once

#include <span>

namespace vm::app {

enum class ButtonStyle { Plain, DropDown, Check, Separator };

// One tool-bar button: its key (dispatch), tool tip, style and tool-bar picture number.
struct ToolButtonRow {
    const char* key;
    const char* toolTip;
    ButtonStyle style;
    int image;
};

// A drop-down item of a button.
struct ToolMenuRow {
    const char* key;
    const char* caption; // "-" is a separator
};

std::span<const ToolButtonRow> toolbar1Rows();
std::span<const ToolButtonRow> toolbar2Rows();
std::span<const ToolMenuRow> wizardMenuRows();

}

/*
 * Constant rows for two tool bars and the drop-down of one button, handed out as spans. The arrays
 * have static storage, so a span stays valid for the whole run and its size follows the
 * initialiser. The key is what dispatch goes by and the tool tip is only text, so the two may
 * differ.
 */
#include "app/toolbars12.h"

namespace vm::app {
namespace {
using S = ButtonStyle;

// Keys are matched as spelled: "Delet" is the key while "Delete" is only the tip, so correcting
// the key alone would cut it off from its handler.
const ToolButtonRow kToolbar1[] = {
    {"New", "New", S::Plain, 72},
    {"Open", "Open", S::DropDown, 75},
    {"Save", "Save", S::Plain, 74},
    {"", "", S::Separator, 0},
    {"Print", "Print", S::Plain, 56},
    {"PrintPreview", "Print Preview", S::Plain, 73},
    {"", "", S::Separator, 0},
    {"Cut", "Cut", S::Plain, 25},
    {"Copy", "Copy", S::Plain, 80},
    {"Paste", "Paste", S::Plain, 81},
    {"Delet", "Delete", S::Plain, 4},
    {"", "", S::Separator, 0},
    {"Undo", "Undo", S::Plain, 51},
    {"Redo", "Redo", S::Plain, 52},
    {"", "", S::Separator, 0},
    {"Find", "Find", S::Plain, 78},
    {"Replace", "Replace", S::Plain, 79},
};

// Separators carry keys of their own here, sep0 to sep3, so the style and not an empty key marks
// them.
const ToolButtonRow kToolbar2[] = {
    {"Spell", "Spelling", S::Plain, 82},
    {"Pismo", "Send Email", S::Plain, 88},
    {"FTP", "FTP", S::Plain, 97},
    {"sep0", "", S::Separator, 0},
    {"Tabela", "Insert Table", S::Plain, 86},
    {"InsImage", "Insert Picture", S::Plain, 90},
    {"Mapa", "Image Mapper", S::Plain, 96},
    {"Link", "Insert Hyperlink", S::Plain, 91},
    {"Sloj", "Insert Layer", S::Plain, 167},
    {"Boje", "Color Picker", S::Plain, 108},
    {"sep1", "", S::Separator, 0},
    {"Wizards", "Launch Wizard", S::DropDown, 101},
    {"BrziB", "Toggle Tag Panel", S::Check, 92},
    {"sep2", "", S::Separator, 0},
    {"PreviewB", "Default Browser Preview", S::Plain, 104},
    {"sep3", "", S::Separator, 0},
    {"Opcije", "Properties", S::Plain, 106},
};

// The numbers in the keys are not positions: w3 is the third row only because the separator takes
// the second.
const ToolMenuRow kWizards[] = {
    {"w1", "&Page Properties..."},
    {"", "-"},
    {"w3", "&CSS..."},
    {"w4", "&DHTML Menu..."},
};
}

std::span<const ToolButtonRow> toolbar1Rows() { return kToolbar1; }
std::span<const ToolButtonRow> toolbar2Rows() { return kToolbar2; }
std::span<const ToolMenuRow> wizardMenuRows() { return kWizards; }

}

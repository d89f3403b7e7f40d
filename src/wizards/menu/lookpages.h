#pragma once

// The widgets of the menu wizard's look controls, built page by page from a look's values.
// Behaviour is wired by MenuLookControls; these only lay the widgets out.

#include "wizards/menu/menulook.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;
class QWidget;

namespace vm::menu {

struct FormattingWidgets {
    QWidget* frame = nullptr;
    QButtonGroup* optAlign = nullptr; // ids 0 left, 1 centre, 2 right
    QComboBox* cmbName = nullptr;
    QComboBox* cmbSize = nullptr;
    QComboBox* cmbDeco = nullptr;
    QComboBox* cmbFW = nullptr;
    std::array<QCheckBox*, 4> boldItalic{}; // Check5 to Check8
};

inline constexpr int kNumberBoxCount = 8;

struct LayoutWidgets {
    QWidget* page = nullptr;
    QButtonGroup* optHorizontal = nullptr; // id 0 horizontal, 1 vertical
    QCheckBox* chkMwidth = nullptr;
    QLineEdit* txtMW = nullptr;
    std::array<QLineEdit*, kNumberBoxCount> numbers{}; // indexed by NumberBox
    QCheckBox* chkTrans = nullptr;
    QCheckBox* chkSep = nullptr;

    QLineEdit* number(NumberBox box) const { return numbers[std::size_t(box)]; }
};

// A colour text box and the swatch that opens the colour dialog for it.
struct ColourRow {
    QLineEdit* text = nullptr;
    QToolButton* swatch = nullptr;
};

struct ColourWidgets {
    QWidget* page = nullptr;
    std::array<ColourRow, 5> txtMM{};
    std::array<ColourRow, 4> txtSB1{};
    std::array<ColourRow, 4> txtSB2{};
    ColourRow txtSBBorder;
};

FormattingWidgets buildFormattingFrame(QWidget* owner, const MenuLook& look);
LayoutWidgets buildLayoutPage(QWidget* owner, const MenuLook& look);
ColourWidgets buildColourPage(QWidget* owner, const MenuLook& look);

// Paints a swatch with the colour its text names; other text leaves it as it was.
void paintSwatch(QToolButton* swatch, const QString& colourText);

} // namespace vm::menu

#pragma once

// What the Add Menus dialog decides without its widgets: the check of what the user entered.

#include "wizards/menu/menumodel.h"

#include <QString>
#include <QVector>

#include <optional>

namespace vm::menu {

// What the dialog adds on OK (the wizard's KojiMenu).
enum class AddMode { TopItem = 1, Level2 = 3 };

// The message that refuses the input, or nothing when it may be added. Rows are the submenu
// rows of the grid, the first one numbered 1.
std::optional<QString> menuInputError(AddMode mode, const QString& caption, const QVector<MenuRow>& rows);

// The text with its control characters (tabs, line breaks...) left out.
QString withoutControlCharacters(const QString& text);

}

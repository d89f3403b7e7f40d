#pragma once

// What the Add Menus dialog decides without its widgets: the link of a local file and the
// check of what the user entered.

#include "wizards/menu/menumodel.h"

#include <QString>
#include <QVector>

#include <optional>

namespace vm::menu {

// What the dialog adds on OK (the wizard's KojiMenu).
enum class AddMode { TopItem = 1, Level2 = 3 };

// Link to a chosen file: its name when relative, else a file URL. A drive-letter path keeps
// the old form (C:\My Site\a b.htm -> file:///C|/My%20Site/a%20b.htm).
QString localFileLink(const QString& path, bool relative);

// The message that refuses the input, or nothing when it may be added. Rows are the submenu
// rows of the grid, the first one numbered 1.
std::optional<QString> menuInputError(AddMode mode, const QString& caption, const QVector<MenuRow>& rows);

// The text with its control characters (tabs, line breaks...) left out.
QString withoutControlCharacters(const QString& text);

}

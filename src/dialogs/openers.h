#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace vm::elementdialogs {

// The names of the element dialogs, as menus and tool bars open them.
QStringList elementDialogNames();

// Shows the dialog `name`, created on first use and brought forward when open, prepared
// with `argument` where the dialog takes one. Returns it (null for an unknown name).
QWidget* openElementDialog(const QString& name, const QString& argument = {});

} // namespace vm::elementdialogs

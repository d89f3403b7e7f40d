#pragma once

#include <QString>

class QPrintDialog;
class QWidget;

namespace vm {

// Before a dialog takes a name to write to (Save As, templates, snippets, print to a file):
// the path rule first, so that nothing is asked about a file that will not be touched — a
// name it refuses (a link of another user on the way) is refused with its reason; then, for
// a file that is there, whether to replace it. False: the dialog stays open for another name.
bool confirmWriteTarget(QWidget* parent, const QString& path, const QString& title);

// Has the print dialog check a file to print to by confirmWriteTarget in place of its own
// check, which asks about replacing before the path rule is heard and opens the name by its
// path, following any link.
void checkPrintFileFirst(QPrintDialog* dialog);

}

#pragma once

#include "app/menutable.h"

#include <QList>
#include <QRect>
#include <QString>

class frmMain;
class QMdiArea;

namespace vm::app {

// Adds View, the rest of Tools, Window and Help, File > Preview In and Default Viewer, the
// format tool bar, the menu icons and the menu style to the main window.
bool installViewToolsWindowHelp(frmMain& frame);

// Rectangles for n windows in `area`: stacked full width (horizontal) or side by side.
QList<QRect> tileRects(const QRect& area, int count, bool horizontal);
void tileWindows(QMdiArea* area, bool horizontal);
// Minimised windows lined up along the bottom edge.
void arrangeIcons(QMdiArea* area);

// The help document: Pralix.chm in the program's data folder when present, else the HTML help.
QString helpDocumentPath();

// The object name of a menu item key of the icon table ("mnuEdit(1)" -> "mnuEdit1").
QString menuObjectName(const QString& itemKey);

}

#pragma once

#include "app/menutable.h"

class frmMain;
class QWidget;

namespace vm::app {

// Tools > HTML / XML, as data.
MenuRows toolsHtmlXmlRows();

// Adds the rows to the main window and registers their handlers.
bool installInsertFormatMenus(frmMain& frame);

// Indent (true) or outdent the selected lines; without a selection "Selection required.".
void indentSelection(bool indent, QWidget* parent);

}

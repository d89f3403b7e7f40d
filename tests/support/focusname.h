#pragma once

#include <QString>

namespace vm::test {

// The object name of the control that has the keyboard (its class name where it has none),
// a combo box's line standing for the box; empty when nothing has the keyboard.
QString focusName();

}

#pragma once

#include <QSize>

class QWidget;

namespace vm {

// For a window whose content needs more than `room` (the space inside its frame): puts what it
// shows (its layout, a main window's central widget, or its placed children) into a scroll area
// that fills the window, and sizes the window to the content as far as `room` allows, so every
// part stays in reach; the area follows the keyboard to the control that takes it. The content
// keeps the window's former minimum size. Whether the window was changed.
bool scrollContentLargerThan(QWidget* window, QSize room);

}

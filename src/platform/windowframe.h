#pragma once

#include <QSize>

class QWidget;

namespace vm {

// A title and a close box only: no minimise, maximise or help button, whatever the platform
// would give the window's type by default. Set before the first show (it changes the flags).
void setCloseOnlyFrame(QWidget* window);
// The same, at a size the user cannot change.
void setFixedFrame(QWidget* window, QSize size);

}

#pragma once

#include <QPixmap>

namespace corvalin::detail {
// 16 x 16 pictures drawn at run time, so no image files ship with the library.
QPixmap defaultColorPicture(); // a box crossed by a diagonal
QPixmap customColorPicture();  // a small colour wheel
}

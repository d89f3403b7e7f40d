#pragma once

#include <QIcon>

namespace vm::imagemap {

// A tool-bar icon of the image map editor: the theme's, else our bundled SVG.
QIcon imageMapIcon(const QString& name);

}

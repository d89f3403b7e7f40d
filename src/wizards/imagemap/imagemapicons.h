#pragma once

#include <QIcon>

namespace vm::imagemap {

// An icon of the image map editor by its theme name (vm::themeIcon), with the editor's own
// pictures ("imagemap-...") registered.
QIcon imageMapIcon(const QString& name);

}

#pragma once

#include <QIcon>
#include <QString>

namespace vm {

// The desktop theme's icon `name`, else the bundled "<name>.svg" of a tool's icon resource
// (each tool keeps its SVGs under a resource prefix of its own). A null icon when neither
// exists.
QIcon themeIcon(const QString& name);

}

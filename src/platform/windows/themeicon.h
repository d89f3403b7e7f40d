#pragma once

#include <QIcon>
#include <QString>

namespace vm {
// The desktop theme's icon of that name, else the bundled picture ":/icons/<name>.svg".
QIcon themeIcon(const QString& name);
}

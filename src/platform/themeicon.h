#pragma once

#include <QIcon>
#include <QString>

#include <functional>

namespace vm {
// The desktop theme's icon of that name, else the bundled picture ":/icons/<name>.svg".
QIcon themeIcon(const QString& name);
// An icon made by `resolve` when it is first drawn or measured; `knownNotNull` says the result
// is surely a picture, so a null check does not make it early.
QIcon deferredIcon(std::function<QIcon()> resolve, bool knownNotNull);
}

#pragma once

// The file set of a generated menu: four runtimes, three data scripts and the sample page,
// in the order they are written, and the stock pictures copied beside them.

#include "wizards/menu/menustate.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vm::menu {

struct MenuFile {
    QString name;
    QByteArray bytes;
};

// All eight files, built before any is written; nothing when a text cannot be built
// (*failure then says why). The page is pageName + ".htm".
std::optional<QList<MenuFile>> menuFileSet(const MenuState& state, const QString& pageName,
                                           QString* failure = nullptr);

// A generated text as file bytes, always ASCII: other characters become \uXXXX escapes in
// scripts (they only stand inside string literals there) and &#N; references in pages.
QByteArray menuFileBytes(const QString& name, const QString& text);

// The background pictures of the orientation, then the four always copied.
QStringList menuPictures(bool horizontal);

// A default page name, "menu_" and three digits; the same sequence in every run.
QString nextDefaultPageName();

} // namespace vm::menu

#pragma once

#include "tagpanel/tagtree.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <span>

namespace vm::tagpanel {

// The 23 link and meta element kinds of the Head tab, in list order.
Names MetaTagKinds();

// The element text of a kind (no line end), or nothing for any other text. `productSite` is the
// maker's address used by "generator" and "DC.Description". Opening the classification dialog
// for "classification" is the caller's part.
std::optional<QString> UbMeta(QStringView kind, const QString& productSite);

// The charset list of the Head tab: its caption and the charset it writes ("" for "None").
struct CharsetEntry {
    std::string_view caption;
    std::string_view charset;
};
std::span<const CharsetEntry> CharsetTable();

// The Content-Type element for the entry at `position`; empty for "None" or no entry.
QString charsetElement(int position);

} // namespace vm::tagpanel

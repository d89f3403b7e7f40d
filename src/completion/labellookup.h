#pragma once

#include "tagpanel/tagtree.h"

#include <QStringList>

namespace vm::completion {

QStringList namesToList(tagpanel::Names names);

// The entry whose label equals `key` exactly, or null.
const tagpanel::LabelItems* findLabel(tagpanel::LabelTable table, const QString& key);

} // namespace vm::completion

#pragma once

#include <QString>

#include <span>
#include <string_view>

namespace vm::elementdialogs {

// The site classifications in the order they are added (the list shows them sorted).
std::span<const std::string_view> classificationItems();

enum class ClassificationMode { Meta, Value };
// Meta mode writes the whole meta element; value mode the text alone.
QString classificationInsert(ClassificationMode mode, const QString& text);

} // namespace vm::elementdialogs

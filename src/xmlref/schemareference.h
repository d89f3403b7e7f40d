#pragma once

#include "xmlref/referencetext.h"

#include <QString>

#include <optional>
#include <span>
#include <string_view>

namespace vm::xmlref {

// One reference text of the XML Schema tree: the case number is the node's tree index - 1.
struct ReferenceTextEntry {
    int caseNumber;
    std::string_view name;
    RowTable rows;
};

// All 144, by case number.
std::span<const ReferenceTextEntry> referenceTexts();

// The definition shown for the schema tree node at `nodeIndex` (1-based, in fill order);
// none for the root, the group nodes and anything outside the schema tree.
std::optional<QString> schemaDefinitionText(int nodeIndex);

// The text of a generator by its name ("ShowXsdComplexTypeAll").
std::optional<QString> referenceTextByName(std::string_view name);

} // namespace vm::xmlref

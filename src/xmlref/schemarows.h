#pragma once

#include "xmlref/referencetext.h"

// Rows that many reference texts share.
namespace vm::xmlref::rows {

constexpr Row annotationRef(int depth)
{
    return el(depth, "xs:element", {"ref", "xs:annotation"}, {"minOccurs", "0"});
}

// An anonymous complex type; every complex type states `mixed`.
constexpr Row anonymousComplexType(int depth)
{
    return el(depth, "xs:complexType", {"mixed", "false"});
}

constexpr Row prohibited(int depth, std::string_view name)
{
    return el(depth, "xs:attribute", {"name", name}, {"use", "prohibited"});
}

constexpr Row enumeration(int depth, std::string_view value)
{
    return el(depth, "xs:enumeration", {"value", value});
}

} // namespace vm::xmlref::rows

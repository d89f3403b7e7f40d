/*
 * Defines the row tables for the simple types as compile-time data. Small builders produce the
 * shapes that recur, such as a restriction with one facet or with two bounds, and types that fit
 * none of them are written out row by row. Each row states its depth, and the renderer derives
 * nesting and end tags from that, so the order of rows matters as much as their depths. Tables can
 * splice in another table through an include row. The rows hold views of text and of other tables,
 * so whatever they refer to needs static storage.
 */
#pragma once

#include "xmlref/schemarows.h"

#include <array>

// Simple types: the built-in datatypes and the schema language's own value types.
namespace vm::xmlref::texts {

using namespace vm::xmlref::rows;

// The start tag of a built-in datatype carries its name twice.
constexpr Row builtInType(std::string_view name)
{
    // Types written with a plain el row instead, such as blockSet or formChoice, have a name but
    // no id.
    return el(0, "xs:simpleType", {"name", name}, {"id", name});
}

// A primitive datatype: anySimpleType with collapsed, fixed white space.
constexpr std::array<Row, 3> collapsedType(std::string_view name, std::string_view facetId)
{
    // Depths 0, 1 and 2 nest the three rows, so the facet is written as an empty tag and two end
    // tags follow. The facet id is passed in whole because a row only views its text; an id joined
    // here from the name would have no storage to outlive the call.
    return {builtInType(name), el(1, "xs:restriction", {"base", "xs:anySimpleType"}),
            el(2, "xs:whiteSpace", {"value", "collapse"}, {"fixed", "true"}, {"id", facetId})};
}

// A type restricted by one facet element.
constexpr std::array<Row, 3> facetType(std::string_view name, std::string_view base, std::string_view facet,
                                       std::string_view value, std::string_view facetId)
{
    // The facet's element name is a parameter, so one builder serves lower and upper bounds. It
    // has no place for a fixed attribute; a type that needs one, such as integer, is written out
    // by hand.
    return {builtInType(name), el(1, "xs:restriction", {"base", base}), el(2, facet, {"value", value}, {"id", facetId})};
}

// An integer type with both bounds.
constexpr std::array<Row, 4> boundedType(std::string_view name, std::string_view base, std::string_view min,
                                         std::string_view minId, std::string_view max, std::string_view maxId)
{
    // Both bounds have depth 2, which makes them siblings inside the restriction. They are passed
    // as text and written as given, so the limits of long need no integer type that can hold them.
    return {builtInType(name), el(1, "xs:restriction", {"base", base}),
            el(2, "xs:minInclusive", {"value", min}, {"id", minId}),
            el(2, "xs:maxInclusive", {"value", max}, {"id", maxId})};
}

// A token type defined by a pattern whose only content was an annotation.
constexpr std::array<Row, 3> patternType(std::string_view name, std::string_view base, std::string_view pattern,
                                         std::string_view patternId)
{
    // The one-line form writes the pattern as a start tag, a space and an end tag, where el would
    // give an empty tag.
    return {builtInType(name), el(1, "xs:restriction", {"base", base}),
            oneLine(2, "xs:pattern", {"value", pattern}, {"id", patternId})};
}

// A list type of at least one item.
constexpr std::array<Row, 5> listType(std::string_view name, std::string_view itemType, std::string_view minLengthId)
{
    // The restriction has no base attribute because the nested simpleType at depth 2 supplies the
    // base. Going back from depth 3 to 2 closes that type, so minLength belongs to the restriction
    // and not to the list.
    return {builtInType(name), el(1, "xs:restriction"), el(2, "xs:simpleType"), el(3, "xs:list", {"itemType", itemType}),
            el(2, "xs:minLength", {"value", "1"}, {"id", minLengthId})};
}

// A type that restricts its base by nothing.
constexpr std::array<Row, 2> plainRestriction(Row start, std::string_view base)
{
    // The caller passes the whole start row, at depth 0, and so decides about the id: ENTITY gets
    // one through builtInType, public does not. With no row below it, the restriction becomes an
    // empty tag.
    return {start, el(1, "xs:restriction", {"base", base})};
}

// The comment row stands first because it closes every open element; between the other rows it
// would end the type early. The union takes one member by name and one inline, so a value is a
// non-negative integer or the word "unbounded".
inline constexpr Row kSimpleTypeAllNNI[] = {
    comment("for maxOccurs"),
    el(0, "xs:simpleType", {"name", "allNNI"}),
    el(1, "xs:union", {"memberTypes", "xs:nonNegativeInteger"}),
    el(2, "xs:simpleType"),
    el(3, "xs:restriction", {"base", "xs:NMTOKEN"}),
    enumeration(4, "unbounded"),
};

inline constexpr auto kSimpleTypeAnyURI = collapsedType("anyURI", "anyURI.whiteSpace");
inline constexpr auto kSimpleTypeBase64Binary = collapsedType("base64Binary", "base64Binary.whiteSpace");

// The first member of the unions of blockSet and derivationSet, and of simpleDerivationSet.
inline constexpr Row kAllToken[] = {
    el(0, "xs:simpleType"),
    el(1, "xs:restriction", {"base", "xs:token"}),
    enumeration(2, "#all"),
};

// The include shifts depths 0, 1 and 2 of kAllToken to 2, 3 and 4, which makes it the first member
// of the union. The next row at depth 2 closes it and starts the second member, a list whose item
// type is written inline. A value is thus "#all" alone or a list of the three words.
inline constexpr Row kSimpleTypeBlockSet[] = {
    el(0, "xs:simpleType", {"name", "blockSet"}),
    el(1, "xs:union"),
    include(2, kAllToken),
    el(2, "xs:simpleType"),
    el(3, "xs:list"),
    el(4, "xs:simpleType"),
    el(5, "xs:restriction", {"base", "xs:derivationControl"}),
    enumeration(6, "extension"),
    enumeration(6, "restriction"),
    enumeration(6, "substitution"),
};

inline constexpr auto kSimpleTypeBoolean = collapsedType("boolean", "boolean.whiteSpace");
inline constexpr auto kSimpleTypeByte = boundedType("byte", "xs:short", "-128", "byte.minInclusive", "127",
                                                    "byte.maxInclusive");
inline constexpr auto kSimpleTypeDate = collapsedType("date", "date.whiteSpace");
inline constexpr auto kSimpleTypeDateTime = collapsedType("dateTime", "dateTime.whiteSpace");
inline constexpr auto kSimpleTypeDecimal = collapsedType("decimal", "decimal.whiteSpace");

// The other sets draw on these five words: blockSet, reducedDerivationControl and
// simpleDerivationSet each restrict this type to some of them. A word added there has to be
// present here as well.
inline constexpr Row kSimpleTypeDerivationControl[] = {
    el(0, "xs:simpleType", {"name", "derivationControl"}),
    el(1, "xs:restriction", {"base", "xs:NMTOKEN"}),
    enumeration(2, "substitution"),
    enumeration(2, "extension"),
    enumeration(2, "restriction"),
    enumeration(2, "list"),
    enumeration(2, "union"),
};

// The list names its item type in an attribute and has no rows below it, so it becomes an empty
// tag, unlike the list in blockSet.
inline constexpr Row kSimpleTypeDerivationSet[] = {
    el(0, "xs:simpleType", {"name", "derivationSet"}),
    el(1, "xs:union"),
    include(2, kAllToken),
    el(2, "xs:simpleType"),
    el(3, "xs:list", {"itemType", "xs:reducedDerivationControl"}),
};

inline constexpr auto kSimpleTypeDouble = collapsedType("double", "double.whiteSpace");
inline constexpr auto kSimpleTypeDuration = collapsedType("duration", "duration.whiteSpace");
inline constexpr auto kSimpleTypeENTITIES = listType("ENTITIES", "xs:ENTITY", "ENTITIES.minLength");
inline constexpr auto kSimpleTypeENTITY = plainRestriction(builtInType("ENTITY"), "xs:NCName");
inline constexpr auto kSimpleTypeFloat = collapsedType("float", "float.whiteSpace");

inline constexpr Row kSimpleTypeFormChoice[] = {
    el(0, "xs:simpleType", {"name", "formChoice"}),
    el(1, "xs:restriction", {"base", "xs:NMTOKEN"}),
    enumeration(2, "qualified"),
    enumeration(2, "unqualified"),
};

inline constexpr auto kSimpleTypeGDay = collapsedType("gDay", "gDay.whiteSpace");
inline constexpr auto kSimpleTypeGMonth = collapsedType("gMonth", "gMonth.whiteSpace");
inline constexpr auto kSimpleTypeGMonthDay = collapsedType("gMonthDay", "gMonthDay.whiteSpace");
inline constexpr auto kSimpleTypeGYear = collapsedType("gYear", "gYear.whiteSpace");
inline constexpr auto kSimpleTypeGYearMonth = collapsedType("gYearMonth", "gYearMonth.whiteSpace");
inline constexpr auto kSimpleTypeHexBinary = collapsedType("hexBinary", "hexBinary.whiteSpace");
inline constexpr auto kSimpleTypeID = plainRestriction(builtInType("ID"), "xs:NCName");
inline constexpr auto kSimpleTypeIDREF = plainRestriction(builtInType("IDREF"), "xs:NCName");
inline constexpr auto kSimpleTypeIDREFS = listType("IDREFS", "xs:IDREF", "IDREFS.minLength");
inline constexpr auto kSimpleTypeInt = boundedType("int", "xs:long", "-2147483648", "int.minInclusive", "2147483647",
                                                   "int.maxInclusive");

// Zero fraction digits, fixed, turn decimal into whole numbers, and the types derived from integer
// inherit that.
inline constexpr Row kSimpleTypeInteger[] = {
    builtInType("integer"),
    el(1, "xs:restriction", {"base", "xs:decimal"}),
    el(2, "xs:fractionDigits", {"value", "0"}, {"fixed", "true"}, {"id", "integer.fractionDigits"}),
};

// For "en-US" the first group takes "en" as two letters and the repeated group takes "-US". Each
// later part has one to eight letters, so a digit in it does not match.
inline constexpr auto kSimpleTypeLanguage = patternType(
    "language", "xs:token", "([a-zA-Z]{2}|[iI]-[a-zA-Z]+|[xX]-[a-zA-Z]{1,8})(-[a-zA-Z]{1,8})*", "language.pattern");
inline constexpr auto kSimpleTypeLong = boundedType("long", "xs:integer", "-9223372036854775808", "long.minInclusive",
                                                    "9223372036854775807", "long.maxInclusive");
// The doubled backslashes are C++ escapes; the text shown is \i\c*, a name-start character
// followed by any number of name characters. "a1" matches and "1a" does not.
inline constexpr auto kSimpleTypeName = patternType("Name", "xs:token", "\\i\\c*", "Name.pattern");

// The second row at depth 2 ends the first member, so "##any" and "##other" can only stand alone.
// The list of the second member has a union as its item type, which lets URIs mix with
// "##targetNamespace" and "##local".
inline constexpr Row kSimpleTypeNamespaceList[] = {
    el(0, "xs:simpleType", {"name", "namespaceList"}),
    el(1, "xs:union"),
    el(2, "xs:simpleType"),
    el(3, "xs:restriction", {"base", "xs:token"}),
    enumeration(4, "##any"),
    enumeration(4, "##other"),
    el(2, "xs:simpleType"),
    el(3, "xs:list"),
    el(4, "xs:simpleType"),
    el(5, "xs:union", {"memberTypes", "xs:anyURI"}),
    el(6, "xs:simpleType"),
    el(7, "xs:restriction", {"base", "xs:token"}),
    enumeration(8, "##targetNamespace"),
    enumeration(8, "##local"),
};

// The subtraction -[:] removes the colon from both character classes, so "a:b" is a Name but not
// an NCName.
inline constexpr auto kSimpleTypeNCName = patternType("NCName", "xs:Name", "[\\i-[:]][\\c-[:]]*", "NCName.pattern");
// The base already stops at 0, so lowering the upper bound to -1 excludes just the zero.
inline constexpr auto kSimpleTypeNegativeInteger = facetType("negativeInteger", "xs:nonPositiveInteger", "xs:maxInclusive",
                                                             "-1", "negativeInteger.maxInclusive");
// With no separate class for the first character, "1a" matches here although it is not a Name.
inline constexpr auto kSimpleTypeNMTOKEN = patternType("NMTOKEN", "xs:token", "\\c+", "NMTOKEN.pattern");
inline constexpr auto kSimpleTypeNMTOKENS = listType("NMTOKENS", "xs:NMTOKEN", "NMTOKENS.minLength");
inline constexpr auto kSimpleTypeNonNegativeInteger = facetType("nonNegativeInteger", "xs:integer", "xs:minInclusive",
                                                                "0", "nonNegativeInteger.minInclusive");
inline constexpr auto kSimpleTypeNonPositiveInteger = facetType("nonPositiveInteger", "xs:integer", "xs:maxInclusive",
                                                                "0", "nonPositiveInteger.maxInclusive");

// Written out because collapsedType would set "collapse" and fix it. The facet is not fixed here,
// which leaves token free to tighten "replace" to "collapse".
inline constexpr Row kSimpleTypeNormalizedString[] = {
    builtInType("normalizedString"),
    el(1, "xs:restriction", {"base", "xs:string"}),
    el(2, "xs:whiteSpace", {"value", "replace"}, {"id", "normalizedString.whiteSpace"}),
};

// A named table of its own, because the include row below keeps only a span; a builder call placed
// there would leave the span on a temporary, which a constexpr table cannot hold.
inline constexpr auto kNotationDefinition = collapsedType("NOTATION", "NOTATION.whiteSpace");

inline constexpr Row kSimpleTypeNOTATION[] = {
    comment("NOTATION cannot be used directly in a schema; rather a type must be derived from it by specifying "
            "at least one enumeration facet whose value is the name of a NOTATION declared in the schema."),
    include(0, kNotationDefinition),
};

inline constexpr auto kSimpleTypePositiveInteger = facetType("positiveInteger", "xs:nonNegativeInteger",
                                                             "xs:minInclusive", "1", "positiveInteger.minInclusive");
inline constexpr auto kSimpleTypePublic = plainRestriction(el(0, "xs:simpleType", {"name", "public"}), "xs:token");
inline constexpr auto kSimpleTypeQName = collapsedType("QName", "QName.whiteSpace");

inline constexpr Row kSimpleTypeReducedDerivationControl[] = {
    comment("A utility type, not for public use"),
    el(0, "xs:simpleType", {"name", "reducedDerivationControl"}),
    el(1, "xs:restriction", {"base", "xs:derivationControl"}),
    enumeration(2, "extension"),
    enumeration(2, "restriction"),
};

inline constexpr auto kSimpleTypeShort = boundedType("short", "xs:int", "-32768", "short.minInclusive", "32767",
                                                     "short.maxInclusive");

// As in blockSet, the include supplies the "#all" member. The second member restricts
// derivationControl directly and has no list row, so it takes a single word.
inline constexpr Row kSimpleTypeSimpleDerivationSet[] = {
    comment("#all or (possibly empty) subset of {restriction, union, list}; a utility type, not for public use"),
    el(0, "xs:simpleType", {"name", "simpleDerivationSet"}),
    el(1, "xs:union"),
    include(2, kAllToken),
    el(2, "xs:simpleType"),
    el(3, "xs:restriction", {"base", "xs:derivationControl"}),
    enumeration(4, "list"),
    enumeration(4, "union"),
    enumeration(4, "restriction"),
};

// The facet id ends in "preserve", unlike the "whiteSpace" endings elsewhere. From here the chain
// of bases runs to normalizedString and then token, with "preserve", "replace" and "collapse" in
// turn.
inline constexpr Row kSimpleTypeString[] = {
    builtInType("string"),
    el(1, "xs:restriction", {"base", "xs:anySimpleType"}),
    el(2, "xs:whiteSpace", {"value", "preserve"}, {"id", "string.preserve"}),
};

inline constexpr auto kSimpleTypeTime = collapsedType("time", "time.whiteSpace");

inline constexpr Row kSimpleTypeToken[] = {
    builtInType("token"),
    el(1, "xs:restriction", {"base", "xs:normalizedString"}),
    el(2, "xs:whiteSpace", {"value", "collapse"}, {"id", "token.whiteSpace"}),
};

// The unsigned types state only an upper bound, as the lower bound of 0 comes down from
// nonNegativeInteger through unsignedLong, unsignedInt and unsignedShort. The bound here is 2^8 -
// 1 = 255.
inline constexpr auto kSimpleTypeUnsignedByte = facetType("unsignedByte", "xs:unsignedShort", "xs:maxInclusive", "255",
                                                          "unsignedByte.maxInclusive");
inline constexpr auto kSimpleTypeUnsignedInt = facetType("unsignedInt", "xs:unsignedLong", "xs:maxInclusive",
                                                         "4294967295", "unsignedInt.maxInclusive");
inline constexpr auto kSimpleTypeUnsignedLong = facetType("unsignedLong", "xs:nonNegativeInteger", "xs:maxInclusive",
                                                          "18446744073709551615", "unsignedLong.maxInclusive");
inline constexpr auto kSimpleTypeUnsignedShort = facetType("unsignedShort", "xs:unsignedInt", "xs:maxInclusive",
                                                           "65535", "unsignedShort.maxInclusive");

} // namespace vm::xmlref::texts

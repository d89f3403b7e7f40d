/*
 * Pairs the nodes of the schema tree that have a text with a generator name and a row table, and
 * answers lookups into that table. A node index becomes a case number by subtracting one and is
 * found by binary search, while a name is found by a linear scan. Both lookups pass the rows they
 * find to renderReferenceText, which builds a new string on each call, and both return nothing on
 * a miss. The table is constexpr and is the only data kept here, so the calls need no setup and no
 * order.
 */
#include "xmlref/schemareference.h"

#include "xmlref/complextypetexts.h"
#include "xmlref/grouptexts.h"
#include "xmlref/simpletypetexts.h"

#include <algorithm>

namespace vm::xmlref {

namespace {

using namespace texts;

// Case number = tree index - 1; the cases of the root and the group nodes have no text.
constexpr ReferenceTextEntry kReferenceTexts[] = {
    {1, "ShowXsdInSchema", kInSchema},
    {3, "ShowXsdElementAll", kElementAll},
    {4, "ShowXsdElementAnnotation", kElementAnnotation},
    {5, "ShowXsdElementAny", kElementAny},
    {6, "ShowXsdElementAnyAttribute", kElementAnyAttribute},
    {7, "ShowXsdElementAppinfo", kElementAppinfo},
    {8, "ShowXsdElementAttribute", kElementAttribute},
    {9, "ShowXsdElementAttributeGroup", kElementAttributeGroup},
    {10, "ShowXsdElementChoice", kElementChoice},
    {11, "ShowXsdElementComplexContent", kElementComplexContent},
    {12, "ShowXsdElementComplexType", kElementComplexType},
    {13, "ShowXsdElementDocumentation", kElementDocumentation},
    {14, "ShowXsdElementElement", kElementElement},
    {15, "ShowXsdElementEnumeration", kElementEnumeration},
    {16, "ShowXsdElementExtension", kElementExtension},
    {17, "ShowXsdElementField", kElementField},
    {18, "ShowXsdElementFractionDigits", kElementFractionDigits},
    {19, "ShowXsdElementGroup", kElementGroup},
    {20, "ShowXsdElementImport", kElementImport},
    {21, "ShowXsdElementInclude", kElementInclude},
    {22, "ShowXsdElementKey", kElementKey},
    {23, "ShowXsdElementKeyref", kElementKeyref},
    {24, "ShowXsdElementLength", kElementLength},
    {25, "ShowXsdElementList", kElementList},
    {26, "ShowXsdElementMaxExclusive", kElementMaxExclusive},
    {27, "ShowXsdElementMaxInclusive", kElementMaxInclusive},
    {28, "ShowXsdElementMaxLength", kElementMaxLength},
    {29, "ShowXsdElementMinExclusive", kElementMinExclusive},
    {30, "ShowXsdElementMinInclusive", kElementMinInclusive},
    {31, "ShowXsdElementMinLength", kElementMinLength},
    {32, "ShowXsdElementNotation", kElementNotation},
    {33, "ShowXsdElementPattern", kElementPattern},
    {34, "ShowXsdElementRedefine", kElementRedefine},
    {35, "ShowXsdElementRestriction", kElementRestriction},
    {36, "ShowXsdElementSchema", kElementSchema},
    {37, "ShowXsdElementSelector", kElementSelector},
    {38, "ShowXsdElementSequence", kElementSequence},
    {39, "ShowXsdElementSimpleContent", kElementSimpleContent},
    {40, "ShowXsdElementSimpleType", kElementSimpleType},
    {41, "ShowXsdElementTotalDigits", kElementTotalDigits},
    {42, "ShowXsdElementUnion", kElementUnion},
    {43, "ShowXsdElementUnique", kElementUnique},
    {44, "ShowXsdElementWhiteSpace", kElementWhiteSpace},
    {47, "ShowXsdComplexTypeAll", kComplexTypeAll},
    {48, "ShowXsdComplexTypeAnnotated", kComplexTypeAnnotated},
    {49, "ShowXsdComplexTypeAnyType", kComplexTypeAnyType},
    {50, "ShowXsdComplexTypeAttribute", kComplexTypeAttribute},
    {51, "ShowXsdComplexTypeAttributeGroup", kComplexTypeAttributeGroup},
    {52, "ShowXsdComplexTypeAttributeGroupRef", kComplexTypeAttributeGroupRef},
    {53, "ShowXsdComplexTypeComplexRestrictionType", kComplexTypeComplexRestrictionType},
    {54, "ShowXsdComplexTypeComplexType", kComplexTypeComplexType},
    {55, "ShowXsdComplexTypeElement", kComplexTypeElement},
    {56, "ShowXsdComplexTypeExplicitGroup", kComplexTypeExplicitGroup},
    {57, "ShowXsdComplexTypeExtensionType", kComplexTypeExtensionType},
    {58, "ShowXsdComplexTypeFacet", kComplexTypeFacet},
    {59, "ShowXsdComplexTypeGroup", kComplexTypeGroup},
    {60, "ShowXsdComplexTypeGroupRef", kComplexTypeGroupRef},
    {61, "ShowXsdComplexTypeKeybase", kComplexTypeKeybase},
    {62, "ShowXsdComplexTypeLocalComplexType", kComplexTypeLocalComplexType},
    {63, "ShowXsdComplexTypeLocalElement", kComplexTypeLocalElement},
    {64, "ShowXsdComplexTypeLocalSimpleType", kComplexTypeLocalSimpleType},
    {65, "ShowXsdComplexTypeNamedAttributeGroup", kComplexTypeNamedAttributeGroup},
    {66, "ShowXsdComplexTypeNamedGroup", kComplexTypeNamedGroup},
    {67, "ShowXsdComplexTypeNoFixedFacet", kComplexTypeNoFixedFacet},
    {68, "ShowXsdComplexTypeNumFacet", kComplexTypeNumFacet},
    {69, "ShowXsdComplexTypeOpenAttrs", kComplexTypeOpenAttrs},
    {70, "ShowXsdComplexTypeRealGroup", kComplexTypeRealGroup},
    {71, "ShowXsdComplexTypeRestrictionType", kComplexTypeRestrictionType},
    {72, "ShowXsdComplexTypeSimpleExplicitGroup", kComplexTypeSimpleExplicitGroup},
    {73, "ShowXsdComplexTypeSimpleExtensionType", kComplexTypeSimpleExtensionType},
    {74, "ShowXsdComplexTypeSimpleRestrictionType", kComplexTypeSimpleRestrictionType},
    {75, "ShowXsdComplexTypeSimpleType", kComplexTypeSimpleType},
    {76, "ShowXsdComplexTypeTopLevelAttribute", kComplexTypeTopLevelAttribute},
    {77, "ShowXsdComplexTypeTopLevelComplexType", kComplexTypeTopLevelComplexType},
    {78, "ShowXsdComplexTypeTopLevelElement", kComplexTypeTopLevelElement},
    {79, "ShowXsdComplexTypeTopLevelSimpleType", kComplexTypeTopLevelSimpleType},
    {80, "ShowXsdComplexTypeWildcard", kComplexTypeWildcard},
    {82, "ShowXsdSimpleTypeAllNNI", kSimpleTypeAllNNI},
    {83, "ShowXsdSimpleTypeAnyURI", kSimpleTypeAnyURI},
    {84, "ShowXsdSimpleTypeBase64Binary", kSimpleTypeBase64Binary},
    {85, "ShowXsdSimpleTypeBlockSet", kSimpleTypeBlockSet},
    {86, "ShowXsdSimpleTypeBoolean", kSimpleTypeBoolean},
    {87, "ShowXsdSimpleTypeByte", kSimpleTypeByte},
    {88, "ShowXsdSimpleTypeDate", kSimpleTypeDate},
    {89, "ShowXsdSimpleTypeDateTime", kSimpleTypeDateTime},
    {90, "ShowXsdSimpleTypeDecimal", kSimpleTypeDecimal},
    {91, "ShowXsdSimpleTypeDerivationControl", kSimpleTypeDerivationControl},
    {92, "ShowXsdSimpleTypeDerivationSet", kSimpleTypeDerivationSet},
    {93, "ShowXsdSimpleTypeDouble", kSimpleTypeDouble},
    {94, "ShowXsdSimpleTypeDuration", kSimpleTypeDuration},
    {95, "ShowXsdSimpleTypeENTITIES", kSimpleTypeENTITIES},
    {96, "ShowXsdSimpleTypeENTITY", kSimpleTypeENTITY},
    {97, "ShowXsdSimpleTypeFloat", kSimpleTypeFloat},
    {98, "ShowXsdSimpleTypeFormChoice", kSimpleTypeFormChoice},
    {99, "ShowXsdSimpleTypeGDay", kSimpleTypeGDay},
    {100, "ShowXsdSimpleTypeGMonth", kSimpleTypeGMonth},
    {101, "ShowXsdSimpleTypeGMonthDay", kSimpleTypeGMonthDay},
    {102, "ShowXsdSimpleTypeGYear", kSimpleTypeGYear},
    {103, "ShowXsdSimpleTypeGYearMonth", kSimpleTypeGYearMonth},
    {104, "ShowXsdSimpleTypeHexBinary", kSimpleTypeHexBinary},
    {105, "ShowXsdSimpleTypeID", kSimpleTypeID},
    {106, "ShowXsdSimpleTypeIDREF", kSimpleTypeIDREF},
    {107, "ShowXsdSimpleTypeIDREFS", kSimpleTypeIDREFS},
    {108, "ShowXsdSimpleTypeInt", kSimpleTypeInt},
    {109, "ShowXsdSimpleTypeInteger", kSimpleTypeInteger},
    {110, "ShowXsdSimpleTypeLanguage", kSimpleTypeLanguage},
    {111, "ShowXsdSimpleTypeLong", kSimpleTypeLong},
    {112, "ShowXsdSimpleTypeName", kSimpleTypeName},
    {113, "ShowXsdSimpleTypeNamespaceList", kSimpleTypeNamespaceList},
    {114, "ShowXsdSimpleTypeNCName", kSimpleTypeNCName},
    {115, "ShowXsdSimpleTypeNegativeInteger", kSimpleTypeNegativeInteger},
    {116, "ShowXsdSimpleTypeNMTOKEN", kSimpleTypeNMTOKEN},
    {117, "ShowXsdSimpleTypeNMTOKENS", kSimpleTypeNMTOKENS},
    {118, "ShowXsdSimpleTypeNonNegativeInteger", kSimpleTypeNonNegativeInteger},
    {119, "ShowXsdSimpleTypeNonPositiveInteger", kSimpleTypeNonPositiveInteger},
    {120, "ShowXsdSimpleTypeNormalizedString", kSimpleTypeNormalizedString},
    {121, "ShowXsdSimpleTypeNOTATION", kSimpleTypeNOTATION},
    {122, "ShowXsdSimpleTypePositiveInteger", kSimpleTypePositiveInteger},
    {123, "ShowXsdSimpleTypePublic", kSimpleTypePublic},
    {124, "ShowXsdSimpleTypeQName", kSimpleTypeQName},
    {125, "ShowXsdSimpleTypeReducedDerivationControl", kSimpleTypeReducedDerivationControl},
    {126, "ShowXsdSimpleTypeShort", kSimpleTypeShort},
    {127, "ShowXsdSimpleTypeSimpleDerivationSet", kSimpleTypeSimpleDerivationSet},
    {128, "ShowXsdSimpleTypeString", kSimpleTypeString},
    {129, "ShowXsdSimpleTypeTime", kSimpleTypeTime},
    {130, "ShowXsdSimpleTypeToken", kSimpleTypeToken},
    {131, "ShowXsdSimpleTypeUnsignedByte", kSimpleTypeUnsignedByte},
    {132, "ShowXsdSimpleTypeUnsignedInt", kSimpleTypeUnsignedInt},
    {133, "ShowXsdSimpleTypeUnsignedLong", kSimpleTypeUnsignedLong},
    {134, "ShowXsdSimpleTypeUnsignedShort", kSimpleTypeUnsignedShort},
    {136, "ShowXsdGroupAllModel", kGroupAllModel},
    {137, "ShowXsdGroupAttrDecls", kGroupAttrDecls},
    {138, "ShowXsdGroupComplexTypeModel", kGroupComplexTypeModel},
    {139, "ShowXsdGroupDefRef", kGroupDefRef},
    {140, "ShowXsdGroupFacets", kGroupFacets},
    {141, "ShowXsdGroupIdentityConstraint", kGroupIdentityConstraint},
    {142, "ShowXsdGroupNestedParticle", kGroupNestedParticle},
    {143, "ShowXsdGroupOccurs", kGroupOccurs},
    {144, "ShowXsdGroupParticle", kGroupParticle},
    {145, "ShowXsdGroupRedefinable", kGroupRedefinable},
    {146, "ShowXsdGroupSchemaTop", kGroupSchemaTop},
    {147, "ShowXsdGroupSimpleDerivation", kGroupSimpleDerivation},
    {148, "ShowXsdGroupSimpleRestrictionModel", kGroupSimpleRestrictionModel},
    {149, "ShowXsdGroupTypeDefParticle", kGroupTypeDefParticle},
};

// The runs 1, 3 to 44, 47 to 80, 82 to 134 and 136 to 149 give 1 + 42 + 34 + 53 + 14 = 144
// entries. The skipped numbers 0, 2, 45, 46, 81 and 135 make up the rest of the 150 tree rows. An
// entry lost or added by mistake stops the build here, and a deliberate change has to adjust this
// number too.
static_assert(std::size(kReferenceTexts) == 144);
// The binary search in schemaDefinitionText relies on ascending case numbers; with an entry out of
// place some lookups would miss without any error. Equal neighbours pass this check, and the
// search would then return the first of them, so a new entry needs a number that is not yet used.
// The empty braces keep the default less-than comparison, and the member pointer restricts it to
// the case number.
static_assert(std::ranges::is_sorted(kReferenceTexts, {}, &ReferenceTextEntry::caseNumber));

} // namespace

// The span views the static array itself, so nothing is copied or rendered and the view stays
// valid as long as the program runs.
std::span<const ReferenceTextEntry> referenceTexts()
{
    return kReferenceTexts;
}

// Index 48 becomes case 47 and gives the text of kComplexTypeAll; index 46 becomes case 45, which
// has no entry, and gives nothing. An empty result is therefore an ordinary answer for some nodes
// of the tree, and callers have to expect it.
std::optional<QString> schemaDefinitionText(int nodeIndex)
{
    // Tree indexes start at 1 and case numbers at 0. The root at index 1 becomes case 0, which no
    // entry holds, and the XSL root at 151 becomes 150, one more than the last entry's 149.
    const int caseNumber = nodeIndex - 1;
    // This finds the first entry whose number is not less than the wanted one, which need not be a
    // match: for case 45 it stops at the entry for 47.
    const auto* it = std::ranges::lower_bound(kReferenceTexts, caseNumber, {}, &ReferenceTextEntry::caseNumber);
    // The end test has to come first, because case 150 and above yield the end pointer, which must
    // not be dereferenced. The second test rejects a mere neighbour; without it index 46 would
    // show the text of case 47. Index 0 becomes case -1, lands on the first entry and is rejected
    // the same way.
    if (it == std::end(kReferenceTexts) || it->caseNumber != caseNumber)
        return std::nullopt;
    return renderReferenceText(it->rows);
}

// Names are compared whole and with case, so a prefix or another spelling finds nothing, and
// neither does an empty name.
std::optional<QString> referenceTextByName(std::string_view name)
{
    // The entries are ordered by number and not by name, so a binary search would not work here.
    // The scan stops at the first match; names must stay distinct for every entry to be reachable.
    const auto* it = std::ranges::find(kReferenceTexts, name, &ReferenceTextEntry::name);
    if (it == std::end(kReferenceTexts))
        return std::nullopt;
    // An entry renders the same either way: "ShowXsdInSchema" here and node index 2 in
    // schemaDefinitionText both give the text of case 1.
    return renderReferenceText(it->rows);
}

} // namespace vm::xmlref

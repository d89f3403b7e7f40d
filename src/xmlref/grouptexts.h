/*
 * Holds the named model groups and attribute groups of the W3C schema for schemas, as row tables
 * built like those of the element declarations. Most members are references, so a group gives only
 * the choice or order and leaves the content to the element's own declaration. Groups also refer
 * to one another by name, as schemaTop does to redefinable, so renaming one means changing every
 * ref to it. Only allModel shares rows with the element tables; the other local declarations are
 * written out here again.
 */
#pragma once

#include "xmlref/elementtexts.h"

// The model and attribute groups of the schema language.
namespace vm::xmlref::texts {

// Gives no occurrence attributes, so the referenced element counts exactly once at that place. A
// reference that is optional or repeats has to be written with el, as the anyAttribute row in
// kGroupAttrDecls is.
constexpr Row elementRef(int depth, std::string_view ref)
{
    return el(depth, "xs:element", {"ref", ref});
}

// The included rows start at 0 and move down by 2, so the element lands beside the annotation and
// its deepest rows, at 7, come out at 9.
inline constexpr Row kGroupAllModel[] = {
    el(0, "xs:group", {"name", "allModel"}),
    el(1, "xs:sequence"),
    annotationRef(2),
    include(2, kAllModelElement),
};

// Attributes and attribute groups may mix in any order because the choice repeats. The wildcard
// stands outside it at depth 2, so it can come only last and at most once.
inline constexpr Row kGroupAttrDecls[] = {
    el(0, "xs:group", {"name", "attrDecls"}),
    el(1, "xs:sequence"),
    el(2, "xs:choice", {"minOccurs", "0"}, {"maxOccurs", "unbounded"}),
    el(3, "xs:element", {"name", "attribute"}, {"type", "xs:attribute"}),
    el(3, "xs:element", {"name", "attributeGroup"}, {"type", "xs:attributeGroupRef"}),
    el(2, "xs:element", {"ref", "xs:anyAttribute"}, {"minOccurs", "0"}),
};

// The third branch is the short form without a content element. Its particle is optional and
// attrDecls can match nothing, so an empty complexType is valid.
inline constexpr Row kGroupComplexTypeModel[] = {
    el(0, "xs:group", {"name", "complexTypeModel"}),
    el(1, "xs:choice"),
    elementRef(2, "xs:simpleContent"),
    elementRef(2, "xs:complexContent"),
    el(2, "xs:sequence"),
    el(3, "xs:group", {"ref", "xs:typeDefParticle"}, {"minOccurs", "0"}),
    el(3, "xs:group", {"ref", "xs:attrDecls"}),
};

// Neither attribute is required, since a definition uses name and a reference uses ref.
inline constexpr Row kGroupDefRef[] = {
    comment("for element, group and attributeGroup, which both define and reference"),
    el(0, "xs:attributeGroup", {"name", "defRef"}),
    el(1, "xs:attribute", {"name", "name"}, {"type", "xs:NCName"}),
    el(1, "xs:attribute", {"name", "ref"}, {"type", "xs:QName"}),
};

// Matches a single facet; the repetition comes from the unbounded reference in
// kGroupSimpleRestrictionModel. Each entry relies on a schema-level declaration of the same name.
inline constexpr Row kGroupFacets[] = {
    comment("We should use a substitution group for facets, but that's ruled out because it would allow users to "
            "add their own, which we're not ready for yet."),
    el(0, "xs:group", {"name", "facets"}),
    el(1, "xs:choice"),
    elementRef(2, "xs:minExclusive"),
    elementRef(2, "xs:minInclusive"),
    elementRef(2, "xs:maxExclusive"),
    elementRef(2, "xs:maxInclusive"),
    elementRef(2, "xs:totalDigits"),
    elementRef(2, "xs:fractionDigits"),
    elementRef(2, "xs:length"),
    elementRef(2, "xs:minLength"),
    elementRef(2, "xs:maxLength"),
    elementRef(2, "xs:enumeration"),
    elementRef(2, "xs:whiteSpace"),
    elementRef(2, "xs:pattern"),
};

inline constexpr Row kGroupIdentityConstraint[] = {
    comment("The three kinds of identity constraints, all with type of or derived from 'keybase'."),
    el(0, "xs:group", {"name", "identityConstraint"}),
    el(1, "xs:choice"),
    elementRef(2, "xs:unique"),
    elementRef(2, "xs:key"),
    elementRef(2, "xs:keyref"),
};

// Leaves out xs:all, which may not be nested inside another group; kGroupParticle is the same list
// with it.
inline constexpr Row kGroupNestedParticle[] = {
    el(0, "xs:group", {"name", "nestedParticle"}),
    el(1, "xs:choice"),
    el(2, "xs:element", {"name", "element"}, {"type", "xs:localElement"}),
    el(2, "xs:element", {"name", "group"}, {"type", "xs:groupRef"}),
    elementRef(2, "xs:choice"),
    elementRef(2, "xs:sequence"),
    elementRef(2, "xs:any"),
};

// With both attributes absent the defaults give exactly one occurrence. allNNI accepts a
// non-negative integer or the word "unbounded", which minOccurs does not.
inline constexpr Row kGroupOccurs[] = {
    comment("for all particles"),
    el(0, "xs:attributeGroup", {"name", "occurs"}),
    el(1, "xs:attribute", {"name", "minOccurs"}, {"type", "xs:nonNegativeInteger"}, {"use", "optional"},
       {"default", "1"}),
    el(1, "xs:attribute", {"name", "maxOccurs"}, {"type", "xs:allNNI"}, {"use", "optional"}, {"default", "1"}),
};

inline constexpr Row kGroupParticle[] = {
    el(0, "xs:group", {"name", "particle"}),
    el(1, "xs:choice"),
    el(2, "xs:element", {"name", "element"}, {"type", "xs:localElement"}),
    el(2, "xs:element", {"name", "group"}, {"type", "xs:groupRef"}),
    elementRef(2, "xs:all"),
    elementRef(2, "xs:choice"),
    elementRef(2, "xs:sequence"),
    elementRef(2, "xs:any"),
};

inline constexpr Row kGroupRedefinable[] = {
    comment("This group is for the elements which can self-redefine (see <redefine> below)."),
    el(0, "xs:group", {"name", "redefinable"}),
    el(1, "xs:choice"),
    elementRef(2, "xs:simpleType"),
    elementRef(2, "xs:complexType"),
    elementRef(2, "xs:group"),
    elementRef(2, "xs:attributeGroup"),
};

// Taking in redefinable adds its four elements to the three listed here, so seven kinds can stand
// at the top level.
inline constexpr Row kGroupSchemaTop[] = {
    comment("This group is for the elements which occur freely at the top level of schemas. All of their types "
            "are based on the \"annotated\" type by extension."),
    el(0, "xs:group", {"name", "schemaTop"}),
    el(1, "xs:choice"),
    el(2, "xs:group", {"ref", "xs:redefinable"}),
    elementRef(2, "xs:element"),
    elementRef(2, "xs:attribute"),
    elementRef(2, "xs:notation"),
};

// The restriction meant is the schema-level one, the last of the three in kElementRestriction.
inline constexpr Row kGroupSimpleDerivation[] = {
    el(0, "xs:group", {"name", "simpleDerivation"}),
    el(1, "xs:choice"),
    elementRef(2, "xs:restriction"),
    elementRef(2, "xs:list"),
    elementRef(2, "xs:union"),
};

// The sequence puts the nested base type before the facets.
inline constexpr Row kGroupSimpleRestrictionModel[] = {
    el(0, "xs:group", {"name", "simpleRestrictionModel"}),
    el(1, "xs:sequence"),
    el(2, "xs:element", {"name", "simpleType"}, {"type", "xs:localSimpleType"}, {"minOccurs", "0"}),
    el(2, "xs:group", {"ref", "xs:facets"}, {"minOccurs", "0"}, {"maxOccurs", "unbounded"}),
};

// Offers neither element nor any, so a complex type must wrap its elements in one of these groups.
inline constexpr Row kGroupTypeDefParticle[] = {
    comment("'complexType' uses this"),
    el(0, "xs:group", {"name", "typeDefParticle"}),
    el(1, "xs:choice"),
    el(2, "xs:element", {"name", "group"}, {"type", "xs:groupRef"}),
    elementRef(2, "xs:all"),
    elementRef(2, "xs:choice"),
    elementRef(2, "xs:sequence"),
};

} // namespace vm::xmlref::texts

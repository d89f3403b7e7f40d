/*
 * Constant tables that spell out XML Schema declarations row by row, an array for each named
 * complex type. The number opening a row is its nesting depth: a row belongs to the nearest
 * shallower row above it, so row order carries the structure. A restriction has to repeat the
 * child elements it keeps, which is why annotationRef recurs in those tables, while attributes are
 * inherited unless redeclared or prohibited. An extension lists just its additions. Being inline
 * constexpr, the arrays can be included by several sources and still be one definition.
 */
#pragma once

#include "xmlref/elementtexts.h"

// Named complex types of the schema language.
namespace vm::xmlref::texts {

// Depth traced: the attribute minOccurs is at 3, its simpleType at 4, the restriction at 5 and the
// values at 6. The next row drops back to 3, which makes maxOccurs a sibling of minOccurs. The
// values allow 0 or 1 for the first and just 1 for the second.
inline constexpr Row kComplexTypeAll[] = {
    comment("Only elements allowed inside"),
    el(0, "xs:complexType", {"name", "all"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:restriction", {"base", "xs:explicitGroup"}),
    el(3, "xs:group", {"ref", "xs:allModel"}),
    el(3, "xs:attribute", {"name", "minOccurs"}, {"use", "optional"}, {"default", "1"}),
    el(4, "xs:simpleType"),
    el(5, "xs:restriction", {"base", "xs:nonNegativeInteger"}),
    enumeration(6, "0"),
    enumeration(6, "1"),
    el(3, "xs:attribute", {"name", "maxOccurs"}, {"use", "optional"}, {"default", "1"}),
    el(4, "xs:simpleType"),
    el(5, "xs:restriction", {"base", "xs:allNNI"}),
    enumeration(6, "1"),
};

// Types that extend this one get the annotation child and the id attribute from here, so their
// tables carry no annotationRef row. Types that restrict have to repeat the annotation but still
// inherit id.
inline constexpr Row kComplexTypeAnnotated[] = {
    comment("This type is extended by all types which allow annotation other than <schema> itself"),
    el(0, "xs:complexType", {"name", "annotated"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:extension", {"base", "xs:openAttrs"}),
    el(3, "xs:sequence"),
    annotationRef(4),
    el(3, "xs:attribute", {"name", "id"}, {"type", "xs:ID"}),
};

// The one table here with mixed set to true, so text may stand between the children. anyAttribute
// is at depth 1, beside the sequence, because attribute declarations follow the content model and
// do not sit inside it.
inline constexpr Row kComplexTypeAnyType[] = {
    comment("Not the real urType, but as close an approximation as we can get in the XML representation"),
    el(0, "xs:complexType", {"name", "anyType"}, {"mixed", "true"}),
    el(1, "xs:sequence"),
    el(2, "xs:any", {"minOccurs", "0"}, {"maxOccurs", "unbounded"}, {"processContents", "strict"},
       {"namespace", "##any"}),
    el(1, "xs:anyAttribute", {"processContents", "strict"}, {"namespace", "##any"}),
};

// The default of "use" has to be one of the values listed at depth 6, here "optional". The name
// and ref attributes have no rows of their own; they come in through the defRef group.
inline constexpr Row kComplexTypeAttribute[] = {
    el(0, "xs:complexType", {"name", "attribute"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:extension", {"base", "xs:annotated"}),
    el(3, "xs:sequence"),
    el(4, "xs:element", {"name", "simpleType"}, {"minOccurs", "0"}, {"type", "xs:localSimpleType"}),
    el(3, "xs:attributeGroup", {"ref", "xs:defRef"}),
    el(3, "xs:attribute", {"name", "type"}, {"type", "xs:QName"}),
    el(3, "xs:attribute", {"name", "use"}, {"use", "optional"}, {"default", "optional"}),
    el(4, "xs:simpleType"),
    el(5, "xs:restriction", {"base", "xs:NMTOKEN"}),
    enumeration(6, "prohibited"),
    enumeration(6, "optional"),
    enumeration(6, "required"),
    el(3, "xs:attribute", {"name", "default"}, {"type", "xs:string"}),
    el(3, "xs:attribute", {"name", "fixed"}, {"type", "xs:string"}),
    el(3, "xs:attribute", {"name", "form"}, {"type", "xs:formChoice"}),
};

// Abstract, so an element cannot have this type itself. Two restrictions below make it concrete:
// attributeGroupRef keeps ref, and namedAttributeGroup keeps name.
inline constexpr Row kComplexTypeAttributeGroup[] = {
    el(0, "xs:complexType", {"name", "attributeGroup"}, {"abstract", "true"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:extension", {"base", "xs:annotated"}),
    el(3, "xs:group", {"ref", "xs:attrDecls"}),
    el(3, "xs:attributeGroup", {"ref", "xs:defRef"}),
};

// The reference form: ref becomes required and name is ruled out. The attrDecls group of the base
// is not repeated, so a reference cannot declare attributes of its own.
inline constexpr Row kComplexTypeAttributeGroupRef[] = {
    el(0, "xs:complexType", {"name", "attributeGroupRef"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:restriction", {"base", "xs:attributeGroup"}),
    el(3, "xs:sequence"),
    annotationRef(4),
    el(3, "xs:attribute", {"name", "ref"}, {"use", "required"}, {"type", "xs:QName"}),
    prohibited(3, "name"),
};

// The base offers a choice of two optional models. This table keeps the typeDefParticle branch and
// drops simpleRestrictionModel; the choice row goes too, as one branch is left.
inline constexpr Row kComplexTypeComplexRestrictionType[] = {
    el(0, "xs:complexType", {"name", "complexRestrictionType"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:restriction", {"base", "xs:restrictionType"}),
    el(3, "xs:sequence"),
    annotationRef(4),
    el(4, "xs:group", {"ref", "xs:typeDefParticle"}, {"minOccurs", "0"}),
    el(4, "xs:group", {"ref", "xs:attrDecls"}),
};

// The name has no "use", so it is optional at this level. The derived tables settle it:
// topLevelComplexType requires it and localComplexType prohibits it.
inline constexpr Row kComplexTypeComplexType[] = {
    el(0, "xs:complexType", {"name", "complexType"}, {"abstract", "true"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:extension", {"base", "xs:annotated"}),
    el(3, "xs:group", {"ref", "xs:complexTypeModel"}),
    oneLine(3, "xs:attribute", {"name", "name"}, {"type", "xs:NCName"}),
    oneLine(3, "xs:attribute", {"name", "mixed"}, {"type", "xs:boolean"}, {"use", "optional"}, {"default", "false"}),
    el(3, "xs:attribute", {"name", "abstract"}, {"type", "xs:boolean"}, {"use", "optional"}, {"default", "false"}),
    el(3, "xs:attribute", {"name", "final"}, {"type", "xs:derivationSet"}),
    el(3, "xs:attribute", {"name", "block"}, {"type", "xs:derivationSet"}),
};

// The comment is one string: the compiler joins adjacent literals, so the space ending each of the
// first two pieces is what separates the words. Note that final takes derivationSet while block
// takes blockSet. The choice at depth 4 admits a simpleType or a complexType child, or neither,
// but not both.
inline constexpr Row kComplexTypeElement[] = {
    comment("The element element can be used either at the top level to define an element-type binding "
            "globally, or within a content model to either reference a globally-defined element or type or "
            "declare an element-type binding locally. The ref form is not allowed at the top level."),
    el(0, "xs:complexType", {"name", "element"}, {"abstract", "true"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:extension", {"base", "xs:annotated"}),
    el(3, "xs:sequence"),
    el(4, "xs:choice", {"minOccurs", "0"}),
    el(5, "xs:element", {"name", "simpleType"}, {"type", "xs:localSimpleType"}),
    el(5, "xs:element", {"name", "complexType"}, {"type", "xs:localComplexType"}),
    el(4, "xs:group", {"ref", "xs:identityConstraint"}, {"minOccurs", "0"}, {"maxOccurs", "unbounded"}),
    el(3, "xs:attributeGroup", {"ref", "xs:defRef"}),
    el(3, "xs:attribute", {"name", "type"}, {"type", "xs:QName"}),
    el(3, "xs:attribute", {"name", "substitutionGroup"}, {"type", "xs:QName"}),
    el(3, "xs:attributeGroup", {"ref", "xs:occurs"}),
    el(3, "xs:attribute", {"name", "default"}, {"type", "xs:string"}),
    el(3, "xs:attribute", {"name", "fixed"}, {"type", "xs:string"}),
    el(3, "xs:attribute", {"name", "nillable"}, {"type", "xs:boolean"}, {"use", "optional"}, {"default", "false"}),
    el(3, "xs:attribute", {"name", "abstract"}, {"type", "xs:boolean"}, {"use", "optional"}, {"default", "false"}),
    el(3, "xs:attribute", {"name", "final"}, {"type", "xs:derivationSet"}),
    el(3, "xs:attribute", {"name", "block"}, {"type", "xs:blockSet"}),
    el(3, "xs:attribute", {"name", "form"}, {"type", "xs:formChoice"}),
};

// The two prohibited attributes are written out with el because they also state a type, which the
// prohibited rows elsewhere, given a depth and a name, do not. minOccurs and maxOccurs stay
// inherited from group.
inline constexpr Row kComplexTypeExplicitGroup[] = {
    comment("group type for the three kinds of group"),
    el(0, "xs:complexType", {"name", "explicitGroup"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:restriction", {"base", "xs:group"}),
    el(3, "xs:sequence"),
    annotationRef(4),
    el(4, "xs:group", {"ref", "xs:nestedParticle"}, {"minOccurs", "0"}, {"maxOccurs", "unbounded"}),
    el(3, "xs:attribute", {"name", "name"}, {"type", "xs:NCName"}, {"use", "prohibited"}),
    el(3, "xs:attribute", {"name", "ref"}, {"type", "xs:QName"}, {"use", "prohibited"}),
};

// The particle is optional, which later lets simpleExtensionType leave it out. The base attribute
// is at depth 3, outside the sequence, while attrDecls is inside it at 4.
inline constexpr Row kComplexTypeExtensionType[] = {
    el(0, "xs:complexType", {"name", "extensionType"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:extension", {"base", "xs:annotated"}),
    el(3, "xs:sequence"),
    el(4, "xs:group", {"ref", "xs:typeDefParticle"}, {"minOccurs", "0"}),
    el(4, "xs:group", {"ref", "xs:attrDecls"}),
    el(3, "xs:attribute", {"name", "base"}, {"type", "xs:QName"}, {"use", "required"}),
};

// The value attribute is required but has no type here, so any simple value fits; numFacet narrows
// it to a non-negative integer.
inline constexpr Row kComplexTypeFacet[] = {
    el(0, "xs:complexType", {"name", "facet"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:extension", {"base", "xs:annotated"}),
    el(3, "xs:attribute", {"name", "value"}, {"use", "required"}),
    el(3, "xs:attribute", {"name", "fixed"}, {"type", "xs:boolean"}, {"use", "optional"}, {"default", "false"}),
};

// Abstract root of the group types: explicitGroup and realGroup restrict it directly. The occurs
// group brings minOccurs and maxOccurs, which simpleExplicitGroup prohibits again further down.
inline constexpr Row kComplexTypeGroup[] = {
    comment("group type for explicit groups, named top-level groups and group references"),
    el(0, "xs:complexType", {"name", "group"}, {"abstract", "true"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:extension", {"base", "xs:annotated"}),
    el(3, "xs:group", {"ref", "xs:particle"}, {"minOccurs", "0"}, {"maxOccurs", "unbounded"}),
    el(3, "xs:attributeGroup", {"ref", "xs:defRef"}),
    el(3, "xs:attributeGroup", {"ref", "xs:occurs"}),
};

// The choice of realGroup can be dropped because it has minOccurs 0 there; a restriction may omit
// optional content, not required content. What remains is an annotation and a required ref.
inline constexpr Row kComplexTypeGroupRef[] = {
    el(0, "xs:complexType", {"name", "groupRef"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:restriction", {"base", "xs:realGroup"}),
    el(3, "xs:sequence"),
    annotationRef(4),
    el(3, "xs:attribute", {"name", "ref"}, {"use", "required"}, {"type", "xs:QName"}),
    prohibited(3, "name"),
};

// The sequence fixes the order: one selector first, then one or more fields. The selector row has
// no occurrence attributes, and both default to 1.
inline constexpr Row kComplexTypeKeybase[] = {
    el(0, "xs:complexType", {"name", "keybase"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:extension", {"base", "xs:annotated"}),
    el(3, "xs:sequence"),
    el(4, "xs:element", {"ref", "xs:selector"}),
    el(4, "xs:element", {"ref", "xs:field"}, {"minOccurs", "1"}, {"maxOccurs", "unbounded"}),
    el(3, "xs:attribute", {"name", "name"}, {"type", "xs:NCName"}, {"use", "required"}),
};

// Four attributes of complexType are ruled out because an anonymous type cannot be referred to or
// derived from by name. The mixed attribute is not listed, so it stays available.
inline constexpr Row kComplexTypeLocalComplexType[] = {
    el(0, "xs:complexType", {"name", "localComplexType"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:restriction", {"base", "xs:complexType"}),
    el(3, "xs:sequence"),
    annotationRef(4),
    el(4, "xs:group", {"ref", "xs:complexTypeModel"}),
    prohibited(3, "name"),
    prohibited(3, "abstract"),
    prohibited(3, "final"),
    prohibited(3, "block"),
};

// Name, ref and the occurrence attributes are not mentioned and stay inherited, so a local element
// can be declared or referenced and can repeat. The child rows match those of element with the
// annotation added, as a restriction needs.
inline constexpr Row kComplexTypeLocalElement[] = {
    el(0, "xs:complexType", {"name", "localElement"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:restriction", {"base", "xs:element"}),
    el(3, "xs:sequence"),
    annotationRef(4),
    el(4, "xs:choice", {"minOccurs", "0"}),
    el(5, "xs:element", {"name", "simpleType"}, {"type", "xs:localSimpleType"}),
    el(5, "xs:element", {"name", "complexType"}, {"type", "xs:localComplexType"}),
    el(4, "xs:group", {"ref", "xs:identityConstraint"}, {"minOccurs", "0"}, {"maxOccurs", "unbounded"}),
    prohibited(3, "substitutionGroup"),
    prohibited(3, "final"),
    prohibited(3, "abstract"),
};

// The name is ruled out by a full oneLine row, the helper that also writes this attribute in the
// simpleType and topLevelSimpleType tables; final uses the shorter prohibited row.
inline constexpr Row kComplexTypeLocalSimpleType[] = {
    el(0, "xs:complexType", {"name", "localSimpleType"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:restriction", {"base", "xs:simpleType"}),
    el(3, "xs:sequence"),
    annotationRef(4),
    el(4, "xs:group", {"ref", "xs:simpleDerivation"}),
    oneLine(3, "xs:attribute", {"name", "name"}, {"use", "prohibited"}),
    prohibited(3, "final"),
};

// Counterpart of attributeGroupRef: name is required, ref is ruled out, and the attrDecls group is
// repeated so that the definition can hold attributes.
inline constexpr Row kComplexTypeNamedAttributeGroup[] = {
    el(0, "xs:complexType", {"name", "namedAttributeGroup"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:restriction", {"base", "xs:attributeGroup"}),
    el(3, "xs:sequence"),
    annotationRef(4),
    el(4, "xs:group", {"ref", "xs:attrDecls"}),
    el(3, "xs:attribute", {"name", "name"}, {"use", "required"}, {"type", "xs:NCName"}),
    prohibited(3, "ref"),
};

// With no complexContent and no derivation row, the depths are two lower than in the restriction
// tables: the annotation is at 2, not 4, and the attributes are at 1, not 3. Rows copied from
// those tables need the same shift. The include row brings in the rows of kAllDeclaration at depth
// 3, next to the choice and sequence elements.
inline constexpr Row kComplexTypeNamedGroup[] = {
    comment("Should derive this from realGroup, but too complicated for now"),
    el(0, "xs:complexType", {"name", "namedGroup"}, {"mixed", "false"}),
    el(1, "xs:sequence"),
    annotationRef(2),
    el(2, "xs:choice", {"minOccurs", "1"}, {"maxOccurs", "1"}),
    include(3, kAllDeclaration),
    el(3, "xs:element", {"name", "choice"}, {"type", "xs:simpleExplicitGroup"}),
    el(3, "xs:element", {"name", "sequence"}, {"type", "xs:simpleExplicitGroup"}),
    el(1, "xs:attribute", {"name", "name"}, {"use", "required"}, {"type", "xs:NCName"}),
    prohibited(1, "ref"),
    prohibited(1, "minOccurs"),
    prohibited(1, "maxOccurs"),
};

// Prohibits fixed and says nothing of value, which therefore stays required as in facet.
inline constexpr Row kComplexTypeNoFixedFacet[] = {
    el(0, "xs:complexType", {"name", "noFixedFacet"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:restriction", {"base", "xs:facet"}),
    el(3, "xs:sequence"),
    annotationRef(4),
    prohibited(3, "fixed"),
};

// Redeclares value to give it a type and repeats use="required", since a redeclared attribute
// without "use" would be optional. The fixed attribute is inherited unchanged.
inline constexpr Row kComplexTypeNumFacet[] = {
    el(0, "xs:complexType", {"name", "numFacet"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:restriction", {"base", "xs:facet"}),
    el(3, "xs:sequence"),
    annotationRef(4),
    el(3, "xs:attribute", {"name", "value"}, {"type", "xs:nonNegativeInteger"}, {"use", "required"}),
};

// No child element is repeated from anyType, so the restriction leaves the content empty; derived
// types add their own. The wildcard ##other admits attributes from namespaces other than the
// target one, and lax validates them where a declaration is found.
inline constexpr Row kComplexTypeOpenAttrs[] = {
    comment("This type is extended by almost all schema types to allow attributes from other namespaces to be "
            "added to user schemas."),
    el(0, "xs:complexType", {"name", "openAttrs"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:restriction", {"base", "xs:anyType"}),
    el(3, "xs:anyAttribute", {"namespace", "##other"}, {"processContents", "lax"}),
};

// The choice refers to global elements with ref, whereas namedGroup declares its choice and
// sequence locally by name. Its minOccurs of 0 is what allows groupRef to omit it.
inline constexpr Row kComplexTypeRealGroup[] = {
    el(0, "xs:complexType", {"name", "realGroup"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:restriction", {"base", "xs:group"}),
    el(3, "xs:sequence"),
    annotationRef(4),
    el(4, "xs:choice", {"minOccurs", "0"}, {"maxOccurs", "1"}),
    el(5, "xs:element", {"ref", "xs:all"}),
    el(5, "xs:element", {"ref", "xs:choice"}),
    el(5, "xs:element", {"ref", "xs:sequence"}),
};

// Both branches of the choice are optional. complexRestrictionType and simpleRestrictionType each
// keep one of them, together with attrDecls; the required base attribute reaches both by
// inheritance.
inline constexpr Row kComplexTypeRestrictionType[] = {
    el(0, "xs:complexType", {"name", "restrictionType"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:extension", {"base", "xs:annotated"}),
    el(3, "xs:sequence"),
    el(4, "xs:choice"),
    el(5, "xs:group", {"ref", "xs:typeDefParticle"}, {"minOccurs", "0"}),
    el(5, "xs:group", {"ref", "xs:simpleRestrictionModel"}, {"minOccurs", "0"}),
    el(4, "xs:group", {"ref", "xs:attrDecls"}),
    el(3, "xs:attribute", {"name", "base"}, {"type", "xs:QName"}, {"use", "required"}),
};

// The content is the same as in explicitGroup, repeated because a restriction states it in full.
// The difference lies in the occurrence attributes, prohibited here; namedGroup uses this type for
// its choice and sequence.
inline constexpr Row kComplexTypeSimpleExplicitGroup[] = {
    el(0, "xs:complexType", {"name", "simpleExplicitGroup"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:restriction", {"base", "xs:explicitGroup"}),
    el(3, "xs:sequence"),
    annotationRef(4),
    el(4, "xs:group", {"ref", "xs:nestedParticle"}, {"minOccurs", "0"}, {"maxOccurs", "unbounded"}),
    prohibited(3, "minOccurs"),
    prohibited(3, "maxOccurs"),
};

// A restriction of extensionType, despite the name: it leaves out the optional typeDefParticle
// group, so attributes are all that can be added. The required base attribute is inherited.
inline constexpr Row kComplexTypeSimpleExtensionType[] = {
    el(0, "xs:complexType", {"name", "simpleExtensionType"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:restriction", {"base", "xs:extensionType"}),
    el(3, "xs:sequence"),
    annotationRef(4),
    el(4, "xs:group", {"ref", "xs:attrDecls"}),
};

// Mirror of complexRestrictionType: here the simpleRestrictionModel branch is kept and the
// particle dropped, with attrDecls following in both.
inline constexpr Row kComplexTypeSimpleRestrictionType[] = {
    el(0, "xs:complexType", {"name", "simpleRestrictionType"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:restriction", {"base", "xs:restrictionType"}),
    el(3, "xs:sequence"),
    annotationRef(4),
    el(4, "xs:group", {"ref", "xs:simpleRestrictionModel"}, {"minOccurs", "0"}),
    el(4, "xs:group", {"ref", "xs:attrDecls"}),
};

// The simpleDerivation group has no minOccurs, so a derivation is mandatory. The name is optional
// until the local and top-level types prohibit or require it.
inline constexpr Row kComplexTypeSimpleType[] = {
    el(0, "xs:complexType", {"name", "simpleType"}, {"abstract", "true"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:extension", {"base", "xs:annotated"}),
    el(3, "xs:group", {"ref", "xs:simpleDerivation"}),
    el(3, "xs:attribute", {"name", "final"}, {"type", "xs:simpleDerivationSet"}),
    oneLine(3, "xs:attribute", {"name", "name"}, {"type", "xs:NCName"}),
};

// The optional simpleType child is repeated, because omitting it would remove it from the
// restricted type. The type, default and fixed attributes need no rows, as they are inherited.
inline constexpr Row kComplexTypeTopLevelAttribute[] = {
    el(0, "xs:complexType", {"name", "topLevelAttribute"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:restriction", {"base", "xs:attribute"}),
    el(3, "xs:sequence"),
    annotationRef(4),
    el(4, "xs:element", {"name", "simpleType"}, {"minOccurs", "0"}, {"type", "xs:localSimpleType"}),
    prohibited(3, "ref"),
    prohibited(3, "form"),
    prohibited(3, "use"),
    el(3, "xs:attribute", {"name", "name"}, {"use", "required"}, {"type", "xs:NCName"}),
};

// Same content as localComplexType, but the name is required here. The abstract, final and block
// attributes stay available, as no row prohibits them.
inline constexpr Row kComplexTypeTopLevelComplexType[] = {
    el(0, "xs:complexType", {"name", "topLevelComplexType"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:restriction", {"base", "xs:complexType"}),
    el(3, "xs:sequence"),
    annotationRef(4),
    el(4, "xs:group", {"ref", "xs:complexTypeModel"}),
    el(3, "xs:attribute", {"name", "name"}, {"type", "xs:NCName"}, {"use", "required"}),
};

// Compared with localElement the prohibited set changes: ref, form and the occurrence attributes
// go, while substitutionGroup, final and abstract stay. Name becomes required, so a global element
// can be referred to.
inline constexpr Row kComplexTypeTopLevelElement[] = {
    el(0, "xs:complexType", {"name", "topLevelElement"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:restriction", {"base", "xs:element"}),
    el(3, "xs:sequence"),
    annotationRef(4),
    el(4, "xs:choice", {"minOccurs", "0"}),
    el(5, "xs:element", {"name", "simpleType"}, {"type", "xs:localSimpleType"}),
    el(5, "xs:element", {"name", "complexType"}, {"type", "xs:localComplexType"}),
    el(4, "xs:group", {"ref", "xs:identityConstraint"}, {"minOccurs", "0"}, {"maxOccurs", "unbounded"}),
    prohibited(3, "ref"),
    prohibited(3, "form"),
    prohibited(3, "minOccurs"),
    prohibited(3, "maxOccurs"),
    el(3, "xs:attribute", {"name", "name"}, {"use", "required"}, {"type", "xs:NCName"}),
};

// Differs from localSimpleType in its attributes: name is required instead of prohibited, and
// final is left alone and so inherited.
inline constexpr Row kComplexTypeTopLevelSimpleType[] = {
    el(0, "xs:complexType", {"name", "topLevelSimpleType"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:restriction", {"base", "xs:simpleType"}),
    el(3, "xs:sequence"),
    annotationRef(4),
    el(4, "xs:group", {"ref", "xs:simpleDerivation"}),
    oneLine(3, "xs:attribute", {"name", "name"}, {"use", "required"}, {"type", "xs:NCName"}),
};

// The namespace attribute is one row although it spans two source lines, so the depth 4 row
// further down belongs to processContents. Its default "strict" has to stay among the values at
// depth 6.
inline constexpr Row kComplexTypeWildcard[] = {
    el(0, "xs:complexType", {"name", "wildcard"}, {"mixed", "false"}),
    el(1, "xs:complexContent"),
    el(2, "xs:extension", {"base", "xs:annotated"}),
    el(3, "xs:attribute", {"name", "namespace"}, {"type", "xs:namespaceList"}, {"use", "optional"},
       {"default", "##any"}),
    el(3, "xs:attribute", {"name", "processContents"}, {"use", "optional"}, {"default", "strict"}),
    el(4, "xs:simpleType"),
    el(5, "xs:restriction", {"base", "xs:NMTOKEN"}),
    enumeration(6, "skip"),
    enumeration(6, "lax"),
    enumeration(6, "strict"),
};

} // namespace vm::xmlref::texts

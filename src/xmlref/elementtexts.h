/*
 * Holds, as compile-time tables, the element declarations of the W3C schema for schemas. A row
 * starts with its nesting depth, followed by the tag and its attributes in the order they are to
 * appear. No row closes an element, so the depths alone say what contains what: a row belongs to
 * the nearest earlier row with a smaller depth. Tables whose rows are needed in more than one
 * place start at depth 0 and are pulled in with include, which takes the depth to place them at.
 * An "In:" row applies to the rows after it until the next such row, so the order of rows carries
 * meaning.
 */
#pragma once

#include "xmlref/schemarows.h"

#include <array>

// Element declarations of the schema language, each behind the line that says where it stands.
namespace vm::xmlref::texts {

using namespace vm::xmlref::rows;

// Carries no "In:" row, because kElementSchema adds that before including it. The depth 5 choice
// takes the includes, imports, redefines and annotations, and the depth 5 sequence after it takes
// the declarations, so an import behind an element declaration does not match. The keys return to
// depth 1, beside the complex type and not inside it, and each needs its selector and field
// directly after it. The key "type" selects complexType and simpleType together, so the two kinds
// cannot share a name. The last key searches with .// because identity constraints sit inside
// element declarations.
inline constexpr Row kInSchema[] = {
    el(0, "xs:element", {"name", "schema"}, {"id", "schema"}),
    anonymousComplexType(1),
    el(2, "xs:complexContent"),
    el(3, "xs:extension", {"base", "xs:openAttrs"}),
    el(4, "xs:sequence"),
    el(5, "xs:choice", {"minOccurs", "0"}, {"maxOccurs", "unbounded"}),
    el(6, "xs:element", {"ref", "xs:include"}),
    el(6, "xs:element", {"ref", "xs:import"}),
    el(6, "xs:element", {"ref", "xs:redefine"}),
    el(6, "xs:element", {"ref", "xs:annotation"}),
    el(5, "xs:sequence", {"minOccurs", "0"}, {"maxOccurs", "unbounded"}),
    el(6, "xs:group", {"ref", "xs:schemaTop"}),
    el(6, "xs:element", {"ref", "xs:annotation"}, {"minOccurs", "0"}, {"maxOccurs", "unbounded"}),
    el(4, "xs:attribute", {"name", "targetNamespace"}, {"type", "xs:anyURI"}),
    el(4, "xs:attribute", {"name", "version"}, {"type", "xs:token"}),
    el(4, "xs:attribute", {"name", "finalDefault"}, {"type", "xs:derivationSet"}, {"use", "optional"}, {"default", ""}),
    el(4, "xs:attribute", {"name", "blockDefault"}, {"type", "xs:blockSet"}, {"use", "optional"}, {"default", ""}),
    el(4, "xs:attribute", {"name", "attributeFormDefault"}, {"type", "xs:formChoice"}, {"use", "optional"},
       {"default", "unqualified"}),
    el(4, "xs:attribute", {"name", "elementFormDefault"}, {"type", "xs:formChoice"}, {"use", "optional"},
       {"default", "unqualified"}),
    el(4, "xs:attribute", {"name", "id"}, {"type", "xs:ID"}),
    el(4, "xs:attribute", {"ref", "xml:lang"}),
    el(1, "xs:key", {"name", "element"}),
    el(2, "xs:selector", {"xpath", "xs:element"}),
    el(2, "xs:field", {"xpath", "@name"}),
    el(1, "xs:key", {"name", "attribute"}),
    el(2, "xs:selector", {"xpath", "xs:attribute"}),
    el(2, "xs:field", {"xpath", "@name"}),
    el(1, "xs:key", {"name", "type"}),
    el(2, "xs:selector", {"xpath", "xs:complexType|xs:simpleType"}),
    el(2, "xs:field", {"xpath", "@name"}),
    el(1, "xs:key", {"name", "group"}),
    el(2, "xs:selector", {"xpath", "xs:group"}),
    el(2, "xs:field", {"xpath", "@name"}),
    el(1, "xs:key", {"name", "attributeGroup"}),
    el(2, "xs:selector", {"xpath", "xs:attributeGroup"}),
    el(2, "xs:field", {"xpath", "@name"}),
    el(1, "xs:key", {"name", "notation"}),
    el(2, "xs:selector", {"xpath", "xs:notation"}),
    el(2, "xs:field", {"xpath", "@name"}),
    el(1, "xs:key", {"name", "identityConstraint"}),
    el(2, "xs:selector", {"xpath", ".//xs:key|.//xs:unique|.//xs:keyref"}),
    el(2, "xs:field", {"xpath", "@name"}),
};

// The local `all` of namedGroup; the complex type namedGroup holds the same lines deeper.
inline constexpr Row kAllDeclaration[] = {
    el(0, "xs:element", {"name", "all"}),
    anonymousComplexType(1),
    el(2, "xs:complexContent"),
    el(3, "xs:restriction", {"base", "xs:all"}),
    el(4, "xs:group", {"ref", "xs:allModel"}),
    prohibited(4, "minOccurs"),
    prohibited(4, "maxOccurs"),
};

// Offset 0 keeps the depths of kAllDeclaration as written. Only the "In:" row is added here, since
// the shared rows must also fit where the complex type holds them.
inline constexpr Row kElementAll[] = {
    context("In: complexType namedGroup"),
    include(0, kAllDeclaration),
};

// Extends openAttrs and not annotated, because annotated itself brings in an optional annotation
// and would let annotations nest. That base has no id attribute, so id is declared here, as
// kInSchema and kElementRedefine also do.
inline constexpr Row kElementAnnotation[] = {
    context("In: schema"),
    el(0, "xs:element", {"name", "annotation"}, {"id", "annotation"}),
    anonymousComplexType(1),
    el(2, "xs:complexContent"),
    el(3, "xs:extension", {"base", "xs:openAttrs"}),
    el(4, "xs:choice", {"minOccurs", "0"}, {"maxOccurs", "unbounded"}),
    el(5, "xs:element", {"ref", "xs:appinfo"}),
    el(5, "xs:element", {"ref", "xs:documentation"}),
    el(4, "xs:attribute", {"name", "id"}, {"type", "xs:ID"}),
};

// Adds nothing but the occurrence attributes to xs:wildcard. An attribute wildcard cannot repeat,
// which is why anyAttribute below names xs:wildcard directly and needs no rows under it.
inline constexpr Row kElementAny[] = {
    context("In: schema"),
    el(0, "xs:element", {"name", "any"}, {"id", "any"}),
    anonymousComplexType(1),
    el(2, "xs:complexContent"),
    el(3, "xs:extension", {"base", "xs:wildcard"}),
    el(4, "xs:attributeGroup", {"ref", "xs:occurs"}),
};

inline constexpr Row kElementAnyAttribute[] = {
    context("In: schema"),
    twoLine(0, "xs:element", {"name", "anyAttribute"}, {"type", "xs:wildcard"}, {"id", "anyAttribute"}),
};

// Shared by appinfo and documentation, so an edit here changes both texts. Lax processing
// validates the elements for which a declaration is found and lets the others pass. The wildcard
// itself occurs exactly once; the repetition comes from the unbounded sequence that both tables
// put around it.
inline constexpr Row kLaxWildcard[] = {
    el(0, "xs:any", {"processContents", "lax"}, {"maxOccurs", "1"}, {"namespace", "##any"}, {"minOccurs", "1"}),
};

// The complex type row is written out because it needs mixed="true", which allows text between the
// child elements. Including the wildcard at 3 makes it a child of the depth 2 sequence, and the
// attribute row at 2 then ends that sequence.
inline constexpr Row kElementAppinfo[] = {
    context("In: schema"),
    el(0, "xs:element", {"name", "appinfo"}, {"id", "appinfo"}),
    el(1, "xs:complexType", {"mixed", "true"}),
    el(2, "xs:sequence", {"minOccurs", "0"}, {"maxOccurs", "unbounded"}),
    include(3, kLaxWildcard),
    el(2, "xs:attribute", {"name", "source"}, {"type", "xs:anyURI"}),
};

// One element name has two declarations, and the place decides which applies. Inside a type the
// attribute may be a reference, so it has the general type; directly under schema it must be a
// named definition, which topLevelAttribute enforces. The local line is written again at depth 3
// in kGroupAttrDecls, so the two must be changed together.
inline constexpr Row kElementAttribute[] = {
    context("In: group attrDecls"),
    el(0, "xs:element", {"name", "attribute"}, {"type", "xs:attribute"}),
    context("In: schema"),
    twoLine(0, "xs:element", {"name", "attribute"}, {"type", "xs:topLevelAttribute"}, {"id", "attribute"}),
};

// The local form only refers to a group and the schema-level form defines one, hence the two
// types. kGroupAttrDecls repeats the local line.
inline constexpr Row kElementAttributeGroup[] = {
    comment("In: group attrDecls"),
    el(0, "xs:element", {"name", "attributeGroup"}, {"type", "xs:attributeGroupRef"}),
    comment("In: schema"),
    twoLine(0, "xs:element", {"name", "attributeGroup"}, {"type", "xs:namedAttributeGroup"}, {"id", "attributeGroup"}),
};

// Within a named group the choice may not carry minOccurs or maxOccurs, which simpleExplicitGroup
// forbids; those belong on the reference to the group. The schema-level form allows them.
inline constexpr Row kElementChoice[] = {
    comment("In: complexType namedGroup"),
    el(0, "xs:element", {"name", "choice"}, {"type", "xs:simpleExplicitGroup"}),
    comment("In: schema"),
    twoLine(0, "xs:element", {"name", "choice"}, {"type", "xs:explicitGroup"}, {"id", "choice"}),
};

// The choice has no occurrence attributes, so exactly one of restriction and extension must be
// present. Both are local declarations, listed again under their own names in kElementRestriction
// and kElementExtension. The mixed row goes back to depth 4 because attributes follow the content
// model and are not part of it.
inline constexpr Row kElementComplexContent[] = {
    comment("In: schema"),
    el(0, "xs:element", {"name", "complexContent"}, {"id", "complexContent"}),
    anonymousComplexType(1),
    el(2, "xs:complexContent"),
    el(3, "xs:extension", {"base", "xs:annotated"}),
    el(4, "xs:choice"),
    el(5, "xs:element", {"name", "restriction"}, {"type", "xs:complexRestrictionType"}),
    el(5, "xs:element", {"name", "extension"}, {"type", "xs:extensionType"}),
    oneLine(4, "xs:attribute", {"name", "mixed"}, {"type", "xs:boolean"}),
};

// The top-level type requires a name, while the local type forbids it, since a type written inside
// an element is anonymous.
inline constexpr Row kElementComplexType[] = {
    comment("In: schema"),
    twoLine(0, "xs:element", {"name", "complexType"}, {"type", "xs:topLevelComplexType"}, {"id", "complexType"}),
    comment("In: complexType element"),
    el(0, "xs:element", {"name", "complexType"}, {"type", "xs:localComplexType"}),
};

// Same shape as kElementAppinfo plus a language attribute. That one is a ref and not a name
// because it belongs to the XML namespace and is declared there.
inline constexpr Row kElementDocumentation[] = {
    comment("In: schema"),
    el(0, "xs:element", {"name", "documentation"}, {"id", "documentation"}),
    el(1, "xs:complexType", {"mixed", "true"}),
    el(2, "xs:sequence", {"minOccurs", "0"}, {"maxOccurs", "unbounded"}),
    include(3, kLaxWildcard),
    el(2, "xs:attribute", {"name", "source"}, {"type", "xs:anyURI"}),
    el(2, "xs:attribute", {"ref", "xml:lang"}),
};

// A top-level declaration that names its type and holds only an annotation.
constexpr std::array<Row, 2> typedTopLevel(std::string_view name, Attr second, Attr third)
{
    // The first row is fixed, so this helper fits only declarations directly under schema. The
    // caller decides the order of the two attributes after the name: kElementKey passes type and
    // then id, kElementLength id and then type, and the row keeps that order. The result is a
    // std::array because a function cannot return a built-in array, and its size of 2 is exactly
    // the place row and the declaration.
    return {comment("In: schema"), twoLine(0, "xs:element", {"name", name}, second, third)};
}

// This type rules out the fixed attribute that other facets accept. The pattern facet below uses
// it too.
inline constexpr std::array<Row, 2> kElementEnumeration = typedTopLevel("enumeration", {"id", "enumeration"}, {"type", "xs:noFixedFacet"});

// The xpath of `field` and `selector`: the standard's patterns, unchanged.
inline constexpr std::string_view kFieldPattern =
    R"((\.//)?((((child::)?((\i\c*:)?(\i\c*|\*)))|\.)/)*((((child::)?((\i\c*:)?(\i\c*|\*)))|\.)|((attribute::|@)((\i\c*:)?(\i\c*|\*))))(\|(\.//)?((((child::)?((\i\c*:)?(\i\c*|\*)))|\.)/)*((((child::)?((\i\c*:)?(\i\c*|\*)))|\.)|((attribute::|@)((\i\c*:)?(\i\c*|\*)))))*)";
// Differs from kFieldPattern in having no attribute:: or @ branch, since a selector picks elements
// while a field may end in an attribute. For example, "@name" matches the field pattern but not
// this one, and "xs:complexType|xs:simpleType" matches through the repeated part after the bar.
// The raw string keeps the backslashes of \i and \c, the schema regex classes for name characters,
// without doubling them.
inline constexpr std::string_view kSelectorPattern =
    R"((\.//)?(((child::)?((\i\c*:)?(\i\c*|\*)))|\.)(/(((child::)?((\i\c*:)?(\i\c*|\*)))|\.))*(\|(\.//)?(((child::)?((\i\c*:)?(\i\c*|\*)))|\.)(/(((child::)?((\i\c*:)?(\i\c*|\*)))|\.))*)*)";

// The xpath attribute has no type of its own; the rows at depths 5 to 7 give it an anonymous one,
// a token limited by kFieldPattern. Moving them up to depth 4 would detach the type from its
// attribute.
inline constexpr Row kElementField[] = {
    comment("In: schema"),
    el(0, "xs:element", {"name", "field"}, {"id", "field"}),
    anonymousComplexType(1),
    el(2, "xs:complexContent"),
    el(3, "xs:extension", {"base", "xs:annotated"}),
    el(4, "xs:attribute", {"name", "xpath"}, {"use", "required"}),
    el(5, "xs:simpleType"),
    el(6, "xs:restriction", {"base", "xs:token"}),
    oneLine(7, "xs:pattern", {"value", kFieldPattern}),
};

// Zero is a meaningful value here, so the general numeric facet type is enough, unlike for
// totalDigits.
inline constexpr std::array<Row, 2> kElementFractionDigits = typedTopLevel("fractionDigits", {"id", "fractionDigits"}, {"type", "xs:numFacet"});

// The groupRef line is also written out at depth 2 in kGroupNestedParticle, kGroupParticle and
// kGroupTypeDefParticle, so a change to it has to reach all of them.
inline constexpr Row kElementGroup[] = {
    comment("In: group typeDefParticle"),
    el(0, "xs:element", {"name", "group"}, {"type", "xs:groupRef"}),
    comment("In: schema"),
    oneLine(0, "xs:element", {"name", "group"}, {"type", "xs:namedGroup"}, {"id", "group"}),
};

// Neither attribute has a use, which makes both optional: an import without a namespace refers to
// components that have no target namespace, and the location is merely a hint.
inline constexpr Row kElementImport[] = {
    comment("In: schema"),
    el(0, "xs:element", {"name", "import"}, {"id", "import"}),
    anonymousComplexType(1),
    el(2, "xs:complexContent"),
    el(3, "xs:extension", {"base", "xs:annotated"}),
    el(4, "xs:attribute", {"name", "namespace"}, {"type", "xs:anyURI"}),
    el(4, "xs:attribute", {"name", "schemaLocation"}, {"type", "xs:anyURI"}),
};

// Here the location is required, because nothing else in an include says which document is meant.
inline constexpr Row kElementInclude[] = {
    comment("In: schema"),
    el(0, "xs:element", {"name", "include"}, {"id", "include"}),
    anonymousComplexType(1),
    el(2, "xs:complexContent"),
    el(3, "xs:extension", {"base", "xs:annotated"}),
    el(4, "xs:attribute", {"name", "schemaLocation"}, {"type", "xs:anyURI"}, {"use", "required"}),
};

inline constexpr std::array<Row, 2> kElementKey = typedTopLevel("key", {"type", "xs:keybase"}, {"id", "key"});

// Needs its own complex type only for refer, which names the key or unique constraint being
// pointed at. Key and unique add nothing to keybase and so name it directly.
inline constexpr Row kElementKeyref[] = {
    comment("In: schema"),
    el(0, "xs:element", {"name", "keyref"}, {"id", "keyref"}),
    anonymousComplexType(1),
    el(2, "xs:complexContent"),
    el(3, "xs:extension", {"base", "xs:keybase"}),
    el(4, "xs:attribute", {"name", "refer"}, {"type", "xs:QName"}, {"use", "required"}),
};

inline constexpr std::array<Row, 2> kElementLength = typedTopLevel("length", {"id", "length"}, {"type", "xs:numFacet"});

// The item type comes either from itemType or from a nested simpleType. Both are optional in these
// rows, so the rule that exactly one is given is not expressed by the content model.
inline constexpr Row kElementList[] = {
    comment("In: schema"),
    el(0, "xs:element", {"name", "list"}, {"id", "list"}),
    anonymousComplexType(1),
    el(2, "xs:complexContent"),
    el(3, "xs:extension", {"base", "xs:annotated"}),
    el(4, "xs:sequence"),
    el(5, "xs:element", {"name", "simpleType"}, {"type", "xs:localSimpleType"}, {"minOccurs", "0"}),
    el(4, "xs:attribute", {"name", "itemType"}, {"type", "xs:QName"}, {"use", "optional"}),
};

// The four bounds use xs:facet, because a bound can be any value of the restricted type, such as a
// date. The length facets are counts and use numFacet.
inline constexpr std::array<Row, 2> kElementMaxExclusive = typedTopLevel("maxExclusive", {"id", "maxExclusive"}, {"type", "xs:facet"});
inline constexpr std::array<Row, 2> kElementMaxInclusive = typedTopLevel("maxInclusive", {"id", "maxInclusive"}, {"type", "xs:facet"});
inline constexpr std::array<Row, 2> kElementMaxLength = typedTopLevel("maxLength", {"id", "maxLength"}, {"type", "xs:numFacet"});
inline constexpr std::array<Row, 2> kElementMinExclusive = typedTopLevel("minExclusive", {"id", "minExclusive"}, {"type", "xs:facet"});
inline constexpr std::array<Row, 2> kElementMinInclusive = typedTopLevel("minInclusive", {"id", "minInclusive"}, {"type", "xs:facet"});
inline constexpr std::array<Row, 2> kElementMinLength = typedTopLevel("minLength", {"id", "minLength"}, {"type", "xs:numFacet"});

// In the first attribute row the first "name" is the XML attribute being written and the second is
// its value, the name of the attribute declared.
inline constexpr Row kElementNotation[] = {
    comment("In: schema"),
    el(0, "xs:element", {"name", "notation"}, {"id", "notation"}),
    anonymousComplexType(1),
    el(2, "xs:complexContent"),
    el(3, "xs:extension", {"base", "xs:annotated"}),
    el(4, "xs:attribute", {"name", "name"}, {"type", "xs:NCName"}, {"use", "required"}),
    el(4, "xs:attribute", {"name", "public"}, {"type", "xs:public"}, {"use", "required"}),
    el(4, "xs:attribute", {"name", "system"}, {"type", "xs:anyURI"}),
};

inline constexpr std::array<Row, 2> kElementPattern = typedTopLevel("pattern", {"id", "pattern"}, {"type", "xs:noFixedFacet"});

// Annotations may stand anywhere between the redefined components, so the choice repeats and the
// base is openAttrs, not annotated.
inline constexpr Row kElementRedefine[] = {
    comment("In: schema"),
    el(0, "xs:element", {"name", "redefine"}, {"id", "redefine"}),
    anonymousComplexType(1),
    el(2, "xs:complexContent"),
    el(3, "xs:extension", {"base", "xs:openAttrs"}),
    el(4, "xs:choice", {"minOccurs", "0"}, {"maxOccurs", "unbounded"}),
    el(5, "xs:element", {"ref", "xs:annotation"}),
    el(5, "xs:group", {"ref", "xs:redefinable"}),
    el(4, "xs:attribute", {"name", "schemaLocation"}, {"type", "xs:anyURI"}, {"use", "required"}),
    el(4, "xs:attribute", {"name", "id"}, {"type", "xs:ID"}),
};

// Three declarations share this name, told apart by their parents. The schema-level one serves
// simple types; its base is optional because simpleRestrictionModel can supply the base as a
// nested simpleType instead.
inline constexpr Row kElementRestriction[] = {
    comment("In: element complexContent"),
    el(0, "xs:element", {"name", "restriction"}, {"type", "xs:complexRestrictionType"}),
    comment("In: element simpleContent"),
    el(0, "xs:element", {"name", "restriction"}, {"type", "xs:simpleRestrictionType"}),
    comment("In: schema"),
    el(0, "xs:element", {"name", "restriction"}, {"id", "restriction"}),
    anonymousComplexType(1),
    el(2, "xs:complexContent"),
    el(3, "xs:extension", {"base", "xs:annotated"}),
    el(4, "xs:group", {"ref", "xs:simpleRestrictionModel"}),
    el(4, "xs:attribute", {"name", "base"}, {"type", "xs:QName"}, {"use", "optional"}),
};

inline constexpr Row kElementSchema[] = {
    comment("In: schema"),
    include(0, kInSchema),
};

inline constexpr Row kElementSelector[] = {
    comment("In: schema"),
    el(0, "xs:element", {"name", "selector"}, {"id", "selector"}),
    anonymousComplexType(1),
    el(2, "xs:complexContent"),
    el(3, "xs:extension", {"base", "xs:annotated"}),
    el(4, "xs:attribute", {"name", "xpath"}, {"use", "required"}),
    el(5, "xs:simpleType"),
    el(6, "xs:restriction", {"base", "xs:token"}),
    oneLine(7, "xs:pattern", {"value", kSelectorPattern}),
};

inline constexpr Row kElementSequence[] = {
    comment("In: complexType namedGroup"),
    el(0, "xs:element", {"name", "sequence"}, {"type", "xs:simpleExplicitGroup"}),
    comment("In: schema"),
    twoLine(0, "xs:element", {"name", "sequence"}, {"type", "xs:explicitGroup"}, {"id", "sequence"}),
};

// Has the same two child names as complexContent but with types for simple content. This is
// possible because they are local declarations, each tied to its own parent.
inline constexpr Row kElementSimpleContent[] = {
    comment("In: schema"),
    el(0, "xs:element", {"name", "simpleContent"}, {"id", "simpleContent"}),
    anonymousComplexType(1),
    el(2, "xs:complexContent"),
    el(3, "xs:extension", {"base", "xs:annotated"}),
    el(4, "xs:choice"),
    el(5, "xs:element", {"name", "restriction"}, {"type", "xs:simpleRestrictionType"}),
    el(5, "xs:element", {"name", "extension"}, {"type", "xs:simpleExtensionType"}),
};

inline constexpr Row kElementSimpleType[] = {
    comment("In: schema"),
    oneLine(0, "xs:element", {"name", "simpleType"}, {"type", "xs:topLevelSimpleType"}, {"id", "simpleType"}),
    comment("In: complexType attribute"),
    el(0, "xs:element", {"name", "simpleType"}, {"minOccurs", "0"}, {"type", "xs:localSimpleType"}),
};

// A restriction must state again the content it keeps, hence the annotation reference. The value
// is narrowed to a positive integer, so 0, which numFacet would accept, is refused.
inline constexpr Row kElementTotalDigits[] = {
    comment("In: schema"),
    el(0, "xs:element", {"name", "totalDigits"}, {"id", "totalDigits"}),
    anonymousComplexType(1),
    el(2, "xs:complexContent"),
    el(3, "xs:restriction", {"base", "xs:numFacet"}),
    el(4, "xs:sequence"),
    annotationRef(5),
    el(4, "xs:attribute", {"name", "value"}, {"type", "xs:positiveInteger"}, {"use", "required"}),
};

// Member types can be named in memberTypes, a whitespace-separated list of QNames, nested as any
// number of simple types, or given both ways.
inline constexpr Row kElementUnion[] = {
    comment("In: schema"),
    el(0, "xs:element", {"name", "union"}, {"id", "union"}),
    anonymousComplexType(1),
    el(2, "xs:complexContent"),
    el(3, "xs:extension", {"base", "xs:annotated"}),
    el(4, "xs:sequence"),
    el(5, "xs:element", {"name", "simpleType"}, {"type", "xs:localSimpleType"}, {"minOccurs", "0"},
       {"maxOccurs", "unbounded"}),
    el(4, "xs:attribute", {"name", "memberTypes"}, {"use", "optional"}),
    el(5, "xs:simpleType"),
    el(6, "xs:list", {"itemType", "xs:QName"}),
};

inline constexpr std::array<Row, 2> kElementUnique = typedTopLevel("unique", {"type", "xs:keybase"}, {"id", "unique"});

// There is no schema-level declaration to list: extension exists only as a local element of these
// two parents, whose tables hold the same lines at depth 5.
inline constexpr Row kElementExtension[] = {
    comment("In: element complexContent"),
    el(0, "xs:element", {"name", "extension"}, {"type", "xs:extensionType"}),
    comment("In: element simpleContent"),
    el(0, "xs:element", {"name", "extension"}, {"type", "xs:simpleExtensionType"}),
};

// Narrows the value of xs:facet to three words. The enumeration rows must stay at depth 7 to fall
// under the restriction at 6.
inline constexpr Row kElementWhiteSpace[] = {
    comment("In: schema"),
    el(0, "xs:element", {"name", "whiteSpace"}, {"id", "whiteSpace"}),
    anonymousComplexType(1),
    el(2, "xs:complexContent"),
    el(3, "xs:restriction", {"base", "xs:facet"}),
    el(4, "xs:sequence"),
    annotationRef(5),
    el(4, "xs:attribute", {"name", "value"}, {"use", "required"}),
    el(5, "xs:simpleType"),
    el(6, "xs:restriction", {"base", "xs:NMTOKEN"}),
    enumeration(7, "preserve"),
    enumeration(7, "replace"),
    enumeration(7, "collapse"),
};

// The `element` declaration of the group allModel; the group holds it two levels deeper.
inline constexpr Row kAllModelElement[] = {
    el(0, "xs:element", {"name", "element"}, {"minOccurs", "0"}, {"maxOccurs", "unbounded"}),
    anonymousComplexType(1),
    el(2, "xs:complexContent"),
    el(3, "xs:restriction", {"base", "xs:localElement"}),
    el(4, "xs:sequence"),
    annotationRef(5),
    el(5, "xs:choice", {"minOccurs", "0"}),
    el(6, "xs:element", {"name", "simpleType"}, {"type", "xs:localSimpleType"}),
    el(6, "xs:element", {"name", "complexType"}, {"type", "xs:localComplexType"}),
    el(5, "xs:group", {"ref", "xs:identityConstraint"}, {"minOccurs", "0"}, {"maxOccurs", "unbounded"}),
    el(4, "xs:attribute", {"name", "minOccurs"}, {"use", "optional"}, {"default", "1"}),
    el(5, "xs:simpleType"),
    el(6, "xs:restriction", {"base", "xs:nonNegativeInteger"}),
    enumeration(7, "0"),
    enumeration(7, "1"),
    el(4, "xs:attribute", {"name", "maxOccurs"}, {"use", "optional"}, {"default", "1"}),
    el(5, "xs:simpleType"),
    el(6, "xs:restriction", {"base", "xs:allNNI"}),
    enumeration(7, "0"),
    enumeration(7, "1"),
};

// The third form is included and not typed out, so it stays equal to the one in kGroupAllModel. It
// limits both occurrence attributes to 0 or 1.
inline constexpr Row kElementElement[] = {
    comment("In: group nestedParticle"),
    el(0, "xs:element", {"name", "element"}, {"type", "xs:localElement"}),
    comment("In: schema"),
    twoLine(0, "xs:element", {"name", "element"}, {"type", "xs:topLevelElement"}, {"id", "element"}),
    comment("In: group allModel"),
    include(0, kAllModelElement),
};

} // namespace vm::xmlref::texts

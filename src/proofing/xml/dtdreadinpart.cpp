#include "proofing/xml/dtdreadinpart.h"

#include <libxml/entities.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cstring>
#include <utility>

namespace vm::proofing {

namespace {

// Set on an element whose start tag referred to an entity the read part does not decide.
char g_undecidedStartTag;

QByteArray qualifiedName(const xmlNode* element)
{
    const QByteArray name(reinterpret_cast<const char*>(element->name));
    if (element->ns && element->ns->prefix)
        return reinterpret_cast<const char*>(element->ns->prefix) + QByteArray(":") + name;
    return name;
}

// An element of the document itself, not of an entity's text.
bool inDocument(const xmlNode* element)
{
    const xmlNode* node = element;
    while (node && node->type == XML_ELEMENT_NODE)
        node = node->parent;
    return node && node == reinterpret_cast<const xmlNode*>(element->doc);
}

}

void DtdReadInPart::partMet(bool withinDeclaration)
{
    m_partMet = true;
    m_declarationCut = m_declarationCut || withinDeclaration;
}

void DtdReadInPart::entityDeclared(xmlDoc* doc, const QByteArray& name)
{
    if (m_partMet && !xmlGetDocEntity(doc, reinterpret_cast<const xmlChar*>(name.constData())))
        m_lateEntities.insert(name);
}

void DtdReadInPart::parameterEntityDeclared(xmlDoc* doc, const QByteArray& name)
{
    if (m_partMet && !xmlGetParameterEntity(doc, reinterpret_cast<const xmlChar*>(name.constData())))
        m_lateParameterEntities.insert(name);
}

void DtdReadInPart::parameterReferenceMet(const QByteArray& name, bool declared)
{
    // Its text, which may make or keep any declaration, may be the unread part's.
    if (m_partMet && (!declared || m_lateParameterEntities.contains(name)))
        m_declarationCut = true;
}

void DtdReadInPart::attributeDeclared(const QByteArray& element, bool isId)
{
    if (!m_partMet)
        return;
    m_lateAttributeOwners.insert(element);
    m_lateId = m_lateId || isId;
}

void DtdReadInPart::undeclaredReferenceMet() { m_undeclaredPending = true; }

void DtdReadInPart::referenceMet(xmlDoc* doc, const QByteArray& name)
{
    // The text of a declared entity is read, and the IDs in it kept.
    const auto* entity = reinterpret_cast<const xmlChar*>(name.constData());
    if (xmlGetDocEntity(doc, entity) && !decided(doc, entity))
        m_undecidedMet = true;
}

void DtdReadInPart::startTagBegins()
{
    // A reference in content just before the tag is taken for one of its values: that only
    // proves less.
    m_inUndecidedStartTag = std::exchange(m_undeclaredPending, false);
}

void DtdReadInPart::startTagEnds(xmlNode* element)
{
    if (element && element->type == XML_ELEMENT_NODE && (m_inUndecidedStartTag || !valuesDecided(element))) {
        element->_private = &g_undecidedStartTag;
        m_undecidedMet = true;
    }
    m_inUndecidedStartTag = false;
}

// An entity whose text the read part alone gives: declared ahead of any unread part, in the
// DTD itself, referring to no other entity.
bool DtdReadInPart::decided(xmlDoc* doc, const xmlChar* name) const
{
    const xmlEntity* entity = xmlGetDocEntity(doc, name);
    return entity && entity->etype == XML_INTERNAL_GENERAL_ENTITY
           && !m_lateEntities.contains(QByteArray(reinterpret_cast<const char*>(name)))
           && !(entity->content && std::strchr(reinterpret_cast<const char*>(entity->content), '&'));
}

bool DtdReadInPart::holdsUndecidedReference(const xmlNode* element) const
{
    for (const xmlNode* child = element->children; child; child = child->next)
        if (child->type == XML_ENTITY_REF_NODE && !decided(element->doc, child->name))
            return true;
    return false;
}

bool DtdReadInPart::valuesDecided(const xmlNode* element) const
{
    if (element->_private == &g_undecidedStartTag)
        return false;
    for (const xmlAttr* attribute = element->properties; attribute; attribute = attribute->next)
        for (const xmlNode* part = attribute->children; part; part = part->next)
            if (part->type == XML_ENTITY_REF_NODE && !decided(element->doc, part->name))
                return false;
    return true;
}

bool DtdReadInPart::proves(const xmlError& error) const
{
    const auto* element = static_cast<const xmlNode*>(error.node);
    if (error.domain != XML_FROM_VALID || !element || element->type != XML_ELEMENT_NODE || !inDocument(element))
        return false;
    // The document type's name is the document's own, whatever any declaration holds.
    if (error.code == XML_DTD_ROOT_NAME)
        return true;
    if (m_declarationCut)
        return false;
    const bool attributesDecided = !m_lateAttributeOwners.contains(qualifiedName(element));
    const bool valuesOfTagDecided = !m_inUndecidedStartTag && valuesDecided(element);
    switch (error.code) {
    case XML_DTD_CONTENT_ERROR:
    case XML_DTD_CONTENT_MODEL:
    case XML_DTD_INVALID_CHILD:
    case XML_DTD_NOT_EMPTY:
    case XML_DTD_NOT_PCDATA:
        return !holdsUndecidedReference(element);
    case XML_DTD_MISSING_ATTRIBUTE:
        return attributesDecided;
    case XML_DTD_ATTRIBUTE_VALUE:
    case XML_DTD_ATTRIBUTE_DEFAULT:
        return attributesDecided && valuesOfTagDecided;
    case XML_DTD_ID_REDEFINED: // the ID it repeats may come from a value or an ID not decided
        return attributesDecided && valuesOfTagDecided && !m_lateId && !m_undecidedMet;
    default: // an undeclared element, attribute, ID, entity or notation may be declared in what was not read
        return false;
    }
}

}

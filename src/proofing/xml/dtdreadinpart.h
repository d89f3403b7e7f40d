#pragma once

#include <QByteArray>
#include <QSet>

typedef unsigned char xmlChar;
typedef struct _xmlDoc xmlDoc;
typedef struct _xmlError xmlError;
typedef struct _xmlNode xmlNode;

namespace vm::proofing {

// What a DTD read in part still decides. A part that was not read may declare any element,
// attribute list or entity the read part lacks, and declares first whatever follows it; an
// element declared twice is invalid anyway. So a content model, a required attribute or an
// attribute's type the read part holds ahead of any unread part is the document's, and a
// rule broken there is broken whatever the rest says.
class DtdReadInPart {
public:
    // An unread part was met; `withinDeclaration` when it was cut out of a declaration, which
    // then lacks what the part held.
    void partMet(bool withinDeclaration);

    // As declarations are read, before the parser keeps them (a redeclaration is ignored).
    void entityDeclared(xmlDoc* doc, const QByteArray& name);
    void parameterEntityDeclared(xmlDoc* doc, const QByteArray& name);
    void attributeDeclared(const QByteArray& element, bool isId);
    // A parameter entity the DTD refers to; `declared` when it is.
    void parameterReferenceMet(const QByteArray& name, bool declared);

    // As the document is read: a reference to an entity not declared (the parser keeps no
    // trace of it in an attribute value), a reference to one in content, and the start tag
    // the parser turns into `element`, around its call.
    void undeclaredReferenceMet();
    void referenceMet(xmlDoc* doc, const QByteArray& name);
    void startTagBegins();
    void startTagEnds(xmlNode* element);

    // Whether a validity error the parser told is proved by the read part alone.
    bool proves(const xmlError& error) const;
    // Whether an error in the DTD's own text is: no declaration since the unread part lacks
    // text the read part does not give.
    bool provesDtdText() const { return !m_declarationCut; }

private:
    bool decided(xmlDoc* doc, const xmlChar* entity) const;
    bool holdsUndecidedReference(const xmlNode* element) const;
    bool valuesDecided(const xmlNode* element) const;

    bool m_partMet = false;
    bool m_declarationCut = false;
    QSet<QByteArray> m_lateEntities;         // first declared after an unread part
    QSet<QByteArray> m_lateParameterEntities;
    QSet<QByteArray> m_lateAttributeOwners;  // elements given an attribute after an unread part
    bool m_lateId = false;                   // an ID attribute declared after an unread part
    bool m_undeclaredPending = false;        // since the last start tag
    bool m_inUndecidedStartTag = false;
    bool m_undecidedMet = false;             // an ID may have come from a value or text the read part does not decide
};

}

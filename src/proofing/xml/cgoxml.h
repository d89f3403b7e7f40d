#pragma once

#include "proofing/xml/xmlparse.h"

#include <QString>
#include <QVariant>

#include <optional>

typedef struct _xmlNode xmlNode;

namespace vm::proofing {

// What an open gives back: whether the document loaded, and on a failed load the parse error
// (only when the caller asked for the report).
struct XmlOpenResult {
    bool loaded = false;
    std::optional<XmlParseError> report;
    bool stopped = false;                // the check was asked to stop: no verdict
    QList<UnreadGrammar> unreadGrammars; // named by the document, not checked against
};

// One XML document with node queries and edits. Queries are XPath evaluated with the document
// element as context node (the namespace prefixes declared on it are known to the query).
// Failures give the failure value of the member's type: a null QVariant, -1, "" or false.
class CGoXML {
public:
    enum DocumentInfo { InfoVersion = 0, InfoEncoding = 1, InfoStandalone = 2 };
    enum Relationship { AppendToParent = 0, AppendToMatch = 1 };

    // The document as text ("" without a document).
    QString XML() const;
    // "version", "encoding" or "standalone" of the XML declaration; null without one.
    QVariant XMLDocumentInfo(int desiredInfo) const;
    int XMLParserVersion() const { return m_version; }
    // The markup of the first match.
    QString ReadNodeXML(const QString& query) const;

    // 99 asks for the best parser, 1-3 for that one; all are served by the same parser.
    // Returns the version chosen, 0 for any other request.
    int Initialize(int desiredVersion);

    // Loads and validates (internal subset, local DTD or schema). Without a version chosen
    // nothing is loaded. A file that cannot be read is reported like a parse error.
    XmlOpenResult OpenFromFile(const QString& fileName, bool verboseError);
    // The text is taken as it stands; an encoding its declaration names is kept for Save.
    XmlOpenResult OpenFromString(const QString& source, bool verboseError);
    // The bytes as a file holds them, relative references resolved against `baseUrl`.
    XmlOpenResult OpenFromBytes(const QByteArray& bytes, const QString& baseUrl, bool verboseError);
    // Checks the bytes as OpenFromBytes does and keeps no document: for the verdict alone.
    // `stop` may end it early (the result is then `stopped`).
    XmlOpenResult CheckBytes(const QByteArray& bytes, const QString& baseUrl, bool verboseError,
                             const StopRequest& stop = {});

    int NodeCount(const QString& query) const;
    QVariant ReadNode(const QString& query) const;
    QVariant ReadAttribute(const QString& query, const QString& attributeName) const;
    bool DeleteNode(const QString& query);
    bool WriteNode(const QString& query, const QString& newValue);
    bool WriteAttribute(const QString& query, const QString& attributeName, const QString& newValue);
    // No child: a CDATA section is added; one CDATA child: its text replaced; one other child:
    // replaced by a CDATA section; more children: nothing changes (false).
    bool WriteCDataSection(const QString& query, const QString& newValue);
    // A new element appended to the match's parent or to the match; the attribute is set when
    // a value is given (an unusable name leaves the element appended and gives false).
    bool InsertNode(const QString& query, const QString& newNodeName,
                    const std::optional<QString>& newNodeValue = std::nullopt,
                    const QString& newAttributeName = QString(),
                    const std::optional<QString>& newAttributeValue = std::nullopt,
                    int relationship = AppendToMatch);
    // True also when the element has no such attribute.
    bool DeleteAttribute(const QString& query, const QString& attributeName);
    // Whether the document's current text still parses.
    bool Reparse() const;
    // Writes the document atomically in its declared encoding (UTF-8 when none).
    bool Save(const QString& fileName, QString* error = nullptr) const;

private:
    xmlNode* match(const QString& query) const;
    XmlOpenResult load(const QByteArray& bytes, const QString& baseUrl, XmlBytes kind, bool verboseError);
    XmlOpenResult take(XmlParseOutcome outcome, bool verboseError);

    XmlDocHandle m_doc;
    int m_version = 0;
};

}

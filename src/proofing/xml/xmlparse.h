#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

typedef struct _xmlDoc xmlDoc;
struct _xmlParserCtxt;
struct _xmlParserInput;

namespace vm::proofing {

// The options every read of a document starts from: never the network, no warnings.
int baseParseOptions();

// While one lives, outside DTDs, entities and schemas are read only from local files (a
// refused one is listed in the running parseXml's outcome). The loader is process-wide, so
// hold one only around parsing, on the thread that parses.
class LocalOnlyEntities {
public:
    LocalOnlyEntities();
    ~LocalOnlyEntities();
    LocalOnlyEntities(const LocalOnlyEntities&) = delete;
    LocalOnlyEntities& operator=(const LocalOnlyEntities&) = delete;

private:
    _xmlParserInput* (*m_previous)(const char*, const char*, _xmlParserCtxt*);
};

// The first problem a parse met.
struct XmlParseError {
    int code = 0;
    QString reason;
    int line = 0;
    int column = 0;
    QString srcText; // that line of the text
};

struct XmlDocDeleter {
    void operator()(xmlDoc* doc) const;
};
using XmlDocHandle = std::unique_ptr<xmlDoc, XmlDocDeleter>;

// Frees the document on a thread of its own and returns its pages to the system: a large
// file's tree takes a tenth of its check to free, and nothing need wait for it.
void freeInBackground(XmlDocHandle doc);

struct XmlParseOutcome {
    XmlDocHandle doc;           // null when the text is not well-formed
    bool failed = false;        // not well-formed, or not valid against its local DTD / schema
    XmlParseError error;
    QStringList refusedFetches; // outside resources the parse asked for and did not get
};

// How the bytes are to be read: by their BOM and declaration, as a file is; or as UTF-8 text
// that was decoded already, whatever encoding its declaration names (kept as the document's).
enum class XmlBytes { AsDeclared, DecodedText };

// Parses the bytes as XML with `baseUrl` (the document's path) for relative references: never
// the network, no entity substitution, no catalogs; outside DTDs, entities and schemas are
// read only from local files. With `validate`, a document that names a local DTD, has an
// internal subset or names a local schema is also checked against it.
XmlParseOutcome parseXml(const QByteArray& bytes, const QString& baseUrl, bool validate,
                         XmlBytes kind = XmlBytes::AsDeclared);

// The verdict of parseXml(bytes, baseUrl, true) without its document (the outcome's is null).
// A document checked for well-formedness alone is let go while it is read, and the memory
// a parse took goes back to the system.
XmlParseOutcome checkXml(const QByteArray& bytes, const QString& baseUrl);

// One run of the parse-error report.
struct ReportRun {
    QString text;
    bool bold = false;
    QColor color; // invalid: the box's default
    bool operator==(const ReportRun&) const = default;
};
QList<ReportRun> parseErrorReport(const XmlParseError& error);

}

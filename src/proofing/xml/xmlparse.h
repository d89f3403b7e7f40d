#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

typedef struct _xmlDoc xmlDoc;

namespace vm::proofing {

// The options every read of a document starts from: never the network, no warnings.
int baseParseOptions();

// While one lives, outside DTDs, entities and schemas are read only from local files (a
// refused one is listed in the running parseXml's outcome). The loader is process-wide, so
// hold one only around parsing, on the thread that parses; reads on other threads share it.
class LocalOnlyEntities {
public:
    LocalOnlyEntities();
    ~LocalOnlyEntities();
    LocalOnlyEntities(const LocalOnlyEntities&) = delete;
    LocalOnlyEntities& operator=(const LocalOnlyEntities&) = delete;
};

// The first problem a parse met.
struct XmlParseError {
    int code = 0;
    QString reason;
    int line = 0;
    int column = 0;
    QString srcText; // that line of the text
    QString file;    // the DTD, schema or entity file the problem is in; "" for the document itself
};

struct XmlDocDeleter {
    void operator()(xmlDoc* doc) const;
};
using XmlDocHandle = std::unique_ptr<xmlDoc, XmlDocDeleter>;

// Frees the document on the XML worker thread and returns its pages to the system: a large
// file's tree takes a tenth of its check to free, and nothing need wait for it.
void freeInBackground(XmlDocHandle doc);

// A DTD or schema the document names that was not read, or not read whole, so the document
// was not checked against it.
struct UnreadGrammar {
    enum Kind { Dtd, Schema };
    Kind kind = Dtd;
    QString name;        // as the document gives it; "" for the DTD inside the document
    bool remote = false; // the one not read was never fetched; else a local file that could not be read
    QString problem;     // why a local one was not read, or its first problem with its line
    QString part;        // the piece of it that was not read (a path or URI); "" for the grammar itself
    bool operator==(const UnreadGrammar&) const = default;
};

// The report's line for it.
QString unreadGrammarLine(const UnreadGrammar& grammar);

// The verdict on a document that parsed without an error: "No Errors Found" only when it was
// checked against every DTD and schema it names; else a heading that says the check is
// incomplete, then a line for each grammar left unread.
QString passedCheckVerdict(const QList<UnreadGrammar>& unread);

struct XmlParseOutcome {
    XmlDocHandle doc;           // null when the text is not well-formed
    bool failed = false;        // not well-formed, or not valid against its local DTD / schema
    bool stopped = false;       // asked to stop before the end: no verdict
    XmlParseError error;
    QStringList refusedFetches; // outside resources the parse asked for and did not get
    QList<UnreadGrammar> unreadGrammars;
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

// Asked now and then while a check reads; true stops the read.
using StopRequest = std::function<bool()>;

// The verdict of parseXml(bytes, baseUrl, true) without its document (the outcome's is null).
// The document is let go while it is read, and the memory a parse took goes back to the
// system. Safe on any thread, one check per thread at a time.
XmlParseOutcome checkXml(const QByteArray& bytes, const QString& baseUrl, const StopRequest& stop = {});

// One run of the parse-error report.
struct ReportRun {
    QString text;
    bool bold = false;
    QColor color; // invalid: the box's default
    bool operator==(const ReportRun&) const = default;
};
QList<ReportRun> parseErrorReport(const XmlParseError& error);

// The report of a failed check: the error's, then, when a grammar was not read whole, the
// heading that says the check is incomplete and a line for each grammar left unread.
QList<ReportRun> failedCheckReport(const XmlParseError& error, const QList<UnreadGrammar>& unread);

}

#include "proofing/xml/xmlparse.h"

#include "proofing/xml/dtdreadinpart.h"
#include "proofing/xml/xmlsourceline.h"
#include "proofing/xml/xmlworker.h"
#include "platform/files/regularfile.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vm::proofing {

void XmlDocDeleter::operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }

void freeInBackground(XmlDocHandle doc)
{
    if (!doc)
        return;
    const std::function<void()> free = [owned = doc.release()] {
        xmlFreeDoc(owned);
#if defined(__GLIBC__)
        malloc_trim(0); // the freed tree's pages go back to the system rather than idle in the heap
#endif
    };
    if (!runOnXmlWorker(free))
        free(); // no thread for it: here, then
}

namespace {

struct ParseRun {
    XmlParseOutcome* outcome = nullptr;
    bool haveError = false;
    QByteArray documentFile;                  // the name the parser gives the document's own text
    std::optional<XmlParseError>* grammar = nullptr; // while a schema is read: its first problem
    std::optional<UnreadGrammar> schemaPart;         // the first part of the schema that was not read
    bool dtdUnread = false; // the DTD, or a part of it, was not read: what it declares is not known
    DtdReadInPart dtd;      // what the part that was read still proves
    bool dtdErrorLetGo = false; // the outside DTD's read stopped at an error the unread part may remove
};

thread_local ParseRun* t_run = nullptr;

bool ownRead(void* context);

// An error in the text of the document's outside DTD, or of an entity it reads.
bool inOutsideDtd(const xmlError& e)
{
    return e.domain != XML_FROM_VALID && ownRead(e.ctxt) && static_cast<xmlParserCtxtPtr>(e.ctxt)->inSubset == 2;
}

void fillError(XmlParseError& out, const xmlError& e, const QByteArray& documentFile)
{
    out.code = e.code;
    out.reason = QString::fromUtf8(e.message ? e.message : "unknown error").trimmed() + QStringLiteral("\r\n");
    out.line = e.line;
    out.column = e.int2;
    // A DTD, schema or entity file is named, so its line is not taken for the document's.
    if (e.file && documentFile != e.file)
        out.file = QFile::decodeName(e.file);
}

void recordError(void*, xmlErrorPtr e)
{
    if (!t_run || !e || e->level == XML_ERR_WARNING)
        return;
    // An entity the DTD may declare in what was not read: the verdict names what was not read.
    if (e->code == XML_WAR_UNDECLARED_ENTITY && t_run->dtdUnread) {
        t_run->dtd.undeclaredReferenceMet();
        return;
    }
    // So may be an element, an attribute, an ID or every declaration: only a rule the part read
    // holds is broken.
    if (t_run->dtdUnread && (e->code == XML_DTD_NO_DTD || (e->domain == XML_FROM_VALID && !t_run->dtd.proves(*e))))
        return;
    // So may the text a declaration lacks: the rest of the DTD is not read, the document is.
    if (t_run->dtdUnread && inOutsideDtd(*e) && !t_run->dtd.provesDtdText()) {
        t_run->dtdErrorLetGo = true;
        return;
    }
    if (t_run->grammar) {
        if (!*t_run->grammar)
            fillError(t_run->grammar->emplace(), *e, t_run->documentFile);
        return;
    }
    if (t_run->haveError)
        return;
    t_run->haveError = true;
    fillError(t_run->outcome->error, *e, t_run->documentFile);
}

bool isLocal(const QString& url, QString* path)
{
    const QUrl u(url);
    if (u.scheme().isEmpty() || u.scheme().size() == 1) { // plain path (or a drive letter)
        *path = url;
        return true;
    }
    if (u.isLocalFile()) {
        *path = u.toLocalFile();
        return true;
    }
    return false;
}

// One read of a document. With `validate`, a DOCTYPE whose DTD is internal or a local file
// turns the read into a validating one as it is met, so that the document is parsed once.
// With `pruning`, for a verdict alone, the tree is let go as it is built, so the document never
// stands whole in memory: once an element ends, its parent's finished children are freed; in a
// validating read, whose parent still checks its children, the content of the element itself.
// The root stays, and nothing more is freed once the tree is needed after the read (the root
// names a schema) or holds IDs or references to them (a later duplicate or reference is found
// through the ones already read).
struct DocRead {
    xmlParserCtxtPtr ctxt = nullptr;
    bool validate = false;
    QString baseUrl;
    bool pruning = false;
    const StopRequest* stop = nullptr;
    bool stopped = false;
    QByteArray encoding; // the one the parser switched to; "" for none (read as UTF-8)
    xmlParserInputPtr documentInput = nullptr; // the document's own text, once its DOCTYPE is met
    bool dtdNotLooked = false; // its DTD is not local or not there: not read, not validated against
};

thread_local DocRead* t_read = nullptr;

bool ownRead(void* context)
{
    // Entity content is parsed by a context of its own: it is left alone.
    return t_read && t_read->ctxt == context;
}

bool prunes(void* context) { return ownRead(context) && t_read->pruning; }

// A grammar or entity file as libxml2 would have opened it, from bytes read through the
// regular-file open (which never waits on a pipe another user put in its place). Its name stays
// the file's, so what it refers to resolves against its folder, through this loader again.
xmlParserInputPtr inputFromBytes(xmlParserCtxtPtr ctxt, const QByteArray& bytes, const char* url, const QString& path)
{
    xmlParserInputBufferPtr buffer = xmlParserInputBufferCreateMem(bytes.constData(), int(bytes.size()), XML_CHAR_ENCODING_NONE);
    if (!buffer)
        return nullptr;
    xmlParserInputPtr input = xmlNewIOInputStream(ctxt, buffer, XML_CHAR_ENCODING_NONE);
    if (!input) {
        xmlFreeParserInputBuffer(buffer);
        return nullptr;
    }
    input->filename = reinterpret_cast<char*>(xmlStrdup(reinterpret_cast<const xmlChar*>(url)));
    if (ctxt && !ctxt->directory)
        ctxt->directory = xmlParserGetDirectory(QFile::encodeName(path).constData());
    return input;
}

// A file that is there yet could not be read (a pipe, a folder, no permission).
XmlParseError unreadFileError(const QString& path, const QString& reason)
{
    XmlParseError e;
    e.code = XML_IO_LOAD_ERROR;
    e.reason = reason + QStringLiteral("\r\n");
    e.file = path;
    return e;
}

QString notFetchedText() { return QStringLiteral("was not fetched (files on the network are not read)"); }

// Whether the parameter entity reference just read in the DTD stands inside a declaration,
// which then lacks the entity's text. Between declarations only blanks come after the end of
// the last one; where that text is no longer held, it is taken to be inside.
bool referenceWithinDeclaration(xmlParserCtxtPtr ctxt)
{
    const xmlParserInputPtr input = ctxt->input;
    if (!input || !input->base || !input->cur)
        return true;
    const xmlChar* at = input->cur;
    while (at > input->base && at[-1] != '%')
        --at;
    if (at == input->base)
        return true;
    --at;
    while (at > input->base && xmlIsBlank_ch(at[-1]))
        --at;
    if (at == input->base)
        return input->consumed != 0;
    return at[-1] != '>' && at[-1] != '[';
}

// The document's DTD, or a part of it, that the parser failed to load: the document is
// validated against what was read, and no rule the rest may hold is reported as broken.
void noteUnreadDtd(xmlParserCtxtPtr ctxt, const QString& name, const QString& path, const QString& why)
{
    UnreadGrammar unread;
    const bool whole = ctxt->inSubset == 2 && ctxt->input == t_read->documentInput;
    if (ctxt->inSubset == 2 && ctxt->extSubURI)
        unread.name = QString::fromUtf8(reinterpret_cast<const char*>(ctxt->extSubURI));
    unread.remote = path.isEmpty();
    if (whole) {
        unread.problem = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), why);
    } else {
        unread.problem = why;
        unread.part = unread.remote ? name : path;
    }
    if (!t_run->outcome->unreadGrammars.contains(unread))
        t_run->outcome->unreadGrammars << unread;
    t_run->dtdUnread = true;
    t_run->dtd.partMet(!whole && referenceWithinDeclaration(ctxt));
    // The parser counts a parameter entity only once its text is read; one it could not read
    // may declare what the document refers to all the same, which then is no error of form.
    ctxt->hasPErefs = 1;
}

// Everything the parser asked for and did not get comes here: `path` is "" for a remote one;
// `missing` for one that is not there.
void noteUnread(xmlParserCtxtPtr ctxt, const QString& name, const QString& path, const QString& why, bool missing)
{
    if (!t_run)
        return;
    if (missing)
        t_run->outcome->refusedFetches << name;
    if (t_run->grammar) { // a schema's include, import or redefine
        if (!t_run->schemaPart)
            t_run->schemaPart = UnreadGrammar{UnreadGrammar::Schema, QString(), path.isEmpty(), why, path.isEmpty() ? name : path};
        return;
    }
    if (ctxt && ctxt->inSubset != 0 && ownRead(ctxt)) {
        noteUnreadDtd(ctxt, name, path, why);
        return;
    }
    if (!missing && !t_run->haveError) {
        // An entity of the document's own that is there, yet not readable as a file (a pipe,
        // a folder, no permission): named as libxml2 words its own.
        t_run->haveError = true;
        t_run->outcome->error = unreadFileError(path, QStringLiteral("failed to load external entity \"%1\": %2").arg(name, why));
    }
}

xmlParserInputPtr localOnlyLoader(const char* url, const char*, xmlParserCtxtPtr ctxt)
{
    QString path;
    const QString name = QString::fromUtf8(url ? url : "");
    if (!isLocal(name, &path)) {
        noteUnread(ctxt, name, QString(), QString(), true);
        return nullptr;
    }
    QByteArray bytes;
    QString why;
    if (vm::regularfile::read(path, &bytes, &why))
        return inputFromBytes(ctxt, bytes, url, path);
    noteUnread(ctxt, name, path, why, errno == ENOENT || errno == ENOTDIR);
    return nullptr;
}

// The local path a reference names, resolved against the document's folder, when something
// is there (a file, or a pipe or folder the read then names); else "".
QString localReference(const QString& reference, const QString& baseUrl)
{
    QString path;
    if (reference.isEmpty() || !isLocal(reference, &path))
        return QString();
    if (QFileInfo(path).isRelative())
        path = QFileInfo(baseUrl).absoluteDir().filePath(path);
    return QFileInfo::exists(path) ? path : QString();
}

QString schemaLocationOf(xmlDoc* doc)
{
    xmlNode* root = xmlDocGetRootElement(doc);
    if (!root)
        return QString();
    static const xmlChar* xsi = reinterpret_cast<const xmlChar*>("http://www.w3.org/2001/XMLSchema-instance");
    if (xmlChar* v = xmlGetNsProp(root, reinterpret_cast<const xmlChar*>("noNamespaceSchemaLocation"), xsi)) {
        const QString s = QString::fromUtf8(reinterpret_cast<char*>(v)).trimmed();
        xmlFree(v);
        return s;
    }
    if (xmlChar* v = xmlGetNsProp(root, reinterpret_cast<const xmlChar*>("schemaLocation"), xsi)) {
        const QStringList parts = QString::fromUtf8(reinterpret_cast<char*>(v)).simplified().split(QLatin1Char(' '));
        xmlFree(v);
        return parts.size() >= 2 ? parts[1] : QString();
    }
    return QString();
}

void internalSubsetValidating(void* context, const xmlChar* name, const xmlChar* externalId, const xmlChar* systemId)
{
    xmlSAX2InternalSubset(context, name, externalId, systemId);
    if (!ownRead(context) || !t_read->validate)
        return;
    const QString system = systemId ? QString::fromUtf8(reinterpret_cast<const char*>(systemId)) : QString();
    // One that is not there is not looked for (it is listed once the read ends), and the
    // document is checked against what it declares itself; whatever is there is read through
    // the loader, which tells why it could not be.
    if (!system.isEmpty() && localReference(system, t_read->baseUrl).isEmpty()) {
        t_read->dtdNotLooked = true;
        if (t_run)
            t_run->dtdUnread = true;
    }
    auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
    t_read->documentInput = ctxt->input;
    ctxt->validate = 1;
    ctxt->loadsubset |= XML_DETECT_IDS;
    ctxt->options |= XML_PARSE_DTDLOAD | XML_PARSE_DTDVALID;
    ctxt->vctxt.warning = nullptr;
}

void externalSubsetUnlessNotLooked(void* context, const xmlChar* name, const xmlChar* externalId, const xmlChar* systemId)
{
    if (ownRead(context) && t_read->dtdNotLooked)
        return;
    auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
    const int wellFormed = ctxt->wellFormed;
    const int disableSax = ctxt->disableSAX;
    const xmlParserInputState state = ctxt->instate;
    const bool letGo = t_run && t_run->dtdErrorLetGo;
    xmlSAX2ExternalSubset(context, name, externalId, systemId);
    // An error the unread part may remove stopped the DTD's read: the document is read on,
    // against the declarations read before it (its own inputs were set aside meanwhile).
    if (ownRead(context) && t_run && t_run->dtdErrorLetGo && !letGo) {
        ctxt->wellFormed = wellFormed;
        ctxt->disableSAX = disableSax;
        ctxt->instate = state;
    }
}

DtdReadInPart* dtdReadInPart() { return t_run && t_run->dtdUnread ? &t_run->dtd : nullptr; }

void entityDeclNoted(void* context, const xmlChar* name, int type, const xmlChar* publicId, const xmlChar* systemId,
                     xmlChar* content)
{
    auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
    if (t_run && (type == XML_INTERNAL_PARAMETER_ENTITY || type == XML_EXTERNAL_PARAMETER_ENTITY))
        t_run->dtd.parameterEntityDeclared(ctxt->myDoc, reinterpret_cast<const char*>(name));
    else if (t_run)
        t_run->dtd.entityDeclared(ctxt->myDoc, reinterpret_cast<const char*>(name));
    xmlSAX2EntityDecl(context, name, type, publicId, systemId, content);
}

xmlEntityPtr parameterEntityNoted(void* context, const xmlChar* name)
{
    xmlEntityPtr entity = xmlSAX2GetParameterEntity(context, name);
    if (t_run)
        t_run->dtd.parameterReferenceMet(reinterpret_cast<const char*>(name), entity != nullptr);
    return entity;
}

void attributeDeclNoted(void* context, const xmlChar* element, const xmlChar* name, int type, int def,
                        const xmlChar* defaultValue, xmlEnumerationPtr values)
{
    if (t_run)
        t_run->dtd.attributeDeclared(reinterpret_cast<const char*>(element), type == XML_ATTRIBUTE_ID);
    xmlSAX2AttributeDecl(context, element, name, type, def, defaultValue, values);
}

void referenceNoted(void* context, const xmlChar* name)
{
    if (DtdReadInPart* dtd = dtdReadInPart())
        dtd->referenceMet(static_cast<xmlParserCtxtPtr>(context)->myDoc, reinterpret_cast<const char*>(name));
    xmlSAX2Reference(context, name);
}

bool declaresMarkup(const xmlDoc* doc)
{
    for (const xmlDtd* dtd : {doc->intSubset, doc->extSubset})
        if (dtd && (dtd->elements || dtd->attributes))
            return true;
    return false;
}

void startElementRead(void* context, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri, int namespaces,
                      const xmlChar** namespaceList, int attributes, int defaulted, const xmlChar** attributeList)
{
    DtdReadInPart* dtd = dtdReadInPart();
    if (dtd)
        dtd->startTagBegins();
    auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
    const bool validating = ctxt->validate;
    xmlSAX2StartElementNs(context, localname, prefix, uri, namespaces, namespaceList, attributes, defaulted, attributeList);
    if (dtd)
        dtd->startTagEnds(ctxt->node);
    // With nothing but parameter entities read, the parser finds no DTD and checks nothing;
    // the root's name is the document type's whatever the unread part declares.
    if (dtd && ownRead(context) && ctxt->nodeNr == 1 && validating && !ctxt->validate && ctxt->myDoc)
        xmlValidateRoot(&ctxt->vctxt, ctxt->myDoc);
    // With no element or attribute declared in the part read, the root's name is all it proves.
    if (dtd && ownRead(context) && ctxt->nodeNr == 1 && !declaresMarkup(ctxt->myDoc))
        ctxt->validate = 0;
    // A schema is read once the document is: its tree is kept.
    if (prunes(context) && ctxt->nodeNr == 1 && !schemaLocationOf(ctxt->myDoc).isEmpty())
        t_read->pruning = false;
}

// The ID an attribute registered stays known once the attribute is freed: a later duplicate
// is still found, and references to it still resolve (an ID without its attribute is how
// libxml2 keeps the IDs of a streamed document).
void keepIdWithoutAttribute(xmlDoc* doc, xmlAttr* attribute)
{
    if (attribute->atype != XML_ATTRIBUTE_ID)
        return;
    attribute->atype = XML_ATTRIBUTE_CDATA; // freeing it no longer removes the ID
    auto* table = static_cast<xmlHashTablePtr>(doc->ids);
    xmlChar* value = xmlNodeListGetString(doc, attribute->children, 1);
    if (!value)
        return;
    auto* id = static_cast<xmlIDPtr>(xmlHashLookup(table, value));
    if (!id || id->attr != attribute) { // registered with its blanks collapsed
        const QByteArray collapsed = QByteArray(reinterpret_cast<const char*>(value)).simplified();
        id = static_cast<xmlIDPtr>(xmlHashLookup(table, reinterpret_cast<const xmlChar*>(collapsed.constData())));
    }
    if (id && id->attr == attribute)
        id->attr = nullptr;
    xmlFree(value);
}

void keepIdsOf(xmlDoc* doc, xmlNode* list)
{
    for (xmlNode* node = list; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        for (xmlAttr* a = node->properties; a; a = a->next)
            keepIdWithoutAttribute(doc, a);
        keepIdsOf(doc, node->children);
    }
}

// References to IDs are checked against their attributes once the document ends.
bool refersToIds(const xmlNode* element)
{
    for (const xmlAttr* a = element->properties; a; a = a->next)
        if (a->atype == XML_ATTRIBUTE_IDREF || a->atype == XML_ATTRIBUTE_IDREFS)
            return true;
    return false;
}

// Frees a list of nodes that have left the tree; with IDs about, they stay known.
void freePruned(xmlDoc* doc, xmlNode* list)
{
    if (doc->ids)
        keepIdsOf(doc, list);
    xmlFreeNodeList(list);
}

void endElementPruning(void* context, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri)
{
    xmlSAX2EndElementNs(context, localname, prefix, uri);
    auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
    xmlDoc* doc = ctxt->myDoc;
    if (!prunes(context) || !doc)
        return;
    xmlNode* parent = ctxt->node;
    if (!parent || parent->type != XML_ELEMENT_NODE)
        return;
    if (ctxt->validate) {
        xmlNode* ended = parent->last;
        if (!ended || ended->type != XML_ELEMENT_NODE)
            return;
        // Its children ended before it, each emptied then: an element holding references
        // moves to the document's end with its attributes, which the document frees.
        xmlNode* content = ended->children;
        ended->children = ended->last = nullptr;
        for (xmlNode* node = content; node;) {
            xmlNode* next = node->next;
            if (node->type == XML_ELEMENT_NODE && doc->refs && refersToIds(node)) {
                if (node->prev)
                    node->prev->next = next;
                else
                    content = next;
                if (next)
                    next->prev = node->prev;
                node->prev = node->next = nullptr;
                node->parent = nullptr;
                xmlAddChild(reinterpret_cast<xmlNode*>(doc), node);
            }
            node = next;
        }
        freePruned(doc, content);
        if (doc->refs && refersToIds(ended))
            return;
        xmlAttr* attributes = ended->properties;
        ended->properties = nullptr;
        if (doc->ids)
            for (xmlAttr* a = attributes; a; a = a->next)
                keepIdWithoutAttribute(doc, a);
        xmlFreePropList(attributes);
        return;
    }
    // Not validated: references are never checked.
    xmlNode* finished = parent->children;
    parent->children = parent->last = nullptr;
    freePruned(doc, finished);
}

struct MemorySource {
    const char* next;
    qsizetype left;
    DocRead* read;
};

int readMemory(void* context, char* buffer, int length)
{
    auto* source = static_cast<MemorySource*>(context);
    if (source->read->stop && *source->read->stop && (*source->read->stop)()) {
        source->read->stopped = true;
        return -1;
    }
    const int n = int(qMin<qsizetype>(length, source->left));
    std::memcpy(buffer, source->next, size_t(n));
    source->next += n;
    source->left -= n;
    return n;
}

// With `prune`, the bytes are read like a file, a piece at a time, rather than copied whole.
// `encoding` gets the encoding the parser switched to ("" for none: it read UTF-8).
XmlDocHandle readDoc(const QByteArray& bytes, const QByteArray& base, int options, DocRead& read, QByteArray* encoding,
                     bool* stopped)
{
    read.ctxt = xmlNewParserCtxt();
    if (!read.ctxt)
        return {};
    xmlSAXHandler* sax = read.ctxt->sax;
    sax->internalSubset = internalSubsetValidating;
    sax->externalSubset = externalSubsetUnlessNotLooked;
    sax->entityDecl = entityDeclNoted;
    sax->getParameterEntity = parameterEntityNoted;
    sax->attributeDecl = attributeDeclNoted;
    sax->reference = referenceNoted;
    sax->startElementNs = startElementRead;
    if (read.pruning)
        sax->endElementNs = endElementPruning;
    DocRead* previous = t_read;
    t_read = &read;
    XmlDocHandle doc;
    if (read.pruning) {
        MemorySource source{bytes.constData(), bytes.size(), &read};
        doc.reset(xmlCtxtReadIO(read.ctxt, readMemory, nullptr, &source, base.constData(), nullptr, options));
    } else {
        doc.reset(xmlCtxtReadMemory(read.ctxt, bytes.constData(), int(bytes.size()), base.constData(), nullptr, options));
    }
    t_read = previous;
    if (read.ctxt->input && read.ctxt->input->buf && read.ctxt->input->buf->encoder)
        *encoding = read.ctxt->input->buf->encoder->name;
    *stopped = read.stopped;
    xmlFreeParserCtxt(read.ctxt);
    return doc;
}

// False when the schema could not be read whole; `problem` then gets its first problem, if one
// was told, and the run its first part that was not read, if any.
bool validateAgainstSchema(xmlDoc* doc, const QString& schemaPath, std::optional<XmlParseError>* problem)
{
    QByteArray bytes;
    QString why;
    if (!vm::regularfile::read(schemaPath, &bytes, &why)) {
        *problem = unreadFileError(schemaPath, why);
        return false;
    }
    // The schema's own faults are not the document's: they are told as the schema's. It is
    // read as its parser would read it, named by its path so that what it includes or imports
    // resolves against its folder and comes through the loader.
    if (t_run)
        t_run->grammar = problem;
    xmlDocPtr schemaDoc = xmlReadMemory(bytes.constData(), int(bytes.size()), QFile::encodeName(schemaPath).constData(), nullptr,
                                        XML_PARSE_NOENT | XML_PARSE_NONET);
    xmlSchemaParserCtxtPtr pctxt = schemaDoc ? xmlSchemaNewDocParserCtxt(schemaDoc) : nullptr;
    if (pctxt)
        xmlSchemaSetParserStructuredErrors(pctxt, recordError, nullptr);
    xmlSchemaPtr schema = pctxt ? xmlSchemaParse(pctxt) : nullptr;
    if (t_run)
        t_run->grammar = nullptr;
    // A schema that compiled without one of its parts is not one to judge the document by.
    const bool whole = schema && !(t_run && t_run->schemaPart);
    if (whole) {
        xmlSchemaValidCtxtPtr vctxt = xmlSchemaNewValidCtxt(schema);
        xmlSchemaSetValidStructuredErrors(vctxt, recordError, nullptr);
        if (xmlSchemaValidateDoc(vctxt, doc) != 0 && t_run && !t_run->haveError) {
            t_run->haveError = true;
            t_run->outcome->error.reason = QStringLiteral("The document does not match its schema.\r\n");
        }
        xmlSchemaFreeValidCtxt(vctxt);
    }
    if (schema)
        xmlSchemaFree(schema);
    if (pctxt)
        xmlSchemaFreeParserCtxt(pctxt);
    if (schemaDoc)
        xmlFreeDoc(schemaDoc);
    return whole;
}

} // namespace

int baseParseOptions() { return XML_PARSE_NONET | XML_PARSE_NOWARNING; }

namespace {
// The loader is process-wide and reads overlap on two threads: the first in installs it, the
// last out puts the previous one back.
std::mutex g_loaderMutex;
int g_loaderUsers = 0;
xmlExternalEntityLoader g_loaderBefore = nullptr;
}

LocalOnlyEntities::LocalOnlyEntities()
{
    const std::lock_guard lock(g_loaderMutex);
    if (g_loaderUsers++ == 0) {
        g_loaderBefore = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(localOnlyLoader);
    }
}

LocalOnlyEntities::~LocalOnlyEntities()
{
    const std::lock_guard lock(g_loaderMutex);
    if (--g_loaderUsers == 0)
        xmlSetExternalEntityLoader(g_loaderBefore);
}

namespace {

// Line `line` of a DTD, schema or entity file, as its parser read it; "" when it cannot be read.
QString lineOfFile(const QString& path, int line)
{
    QFile file;
    if (line < 1 || !vm::regularfile::openForReading(&file, path, nullptr))
        return QString();
    QByteArray head;
    for (qsizetype lines = 0; !file.atEnd() && lines < line;) {
        const QByteArray piece = file.read(64 << 10);
        if (piece.isEmpty())
            break;
        lines += piece.count('\n');
        head += piece;
    }
    return xmlSourceLine(head, line, QByteArray());
}

// "note.xsd, line 3: reason" (the file as named when it is the one the document names).
QString problemText(const XmlParseError& problem, const QString& grammarPath)
{
    const QString file = problem.file.isEmpty() || QFileInfo(problem.file) == QFileInfo(grammarPath)
                             ? QFileInfo(grammarPath).fileName()
                             : problem.file;
    if (problem.line < 1) // the file itself could not be read
        return QStringLiteral("%1: %2").arg(file, problem.reason.trimmed());
    return QStringLiteral("%1, line %2: %3").arg(file).arg(problem.line).arg(problem.reason.trimmed());
}

UnreadGrammar unread(UnreadGrammar::Kind kind, const QString& name)
{
    QString path;
    UnreadGrammar unread;
    unread.kind = kind;
    unread.name = name;
    unread.remote = !isLocal(name, &path);
    return unread;
}

XmlParseOutcome parse(const QByteArray& bytes, const QString& baseUrl, bool validate, XmlBytes kind, bool verdictOnly,
                      const StopRequest* stop = nullptr)
{
    readyLibxml();
    XmlParseOutcome outcome;
    ParseRun run{&outcome, false, QFile::encodeName(baseUrl), nullptr, {}, false, {}};
    ParseRun* previousRun = t_run;
    t_run = &run;
    const LocalOnlyEntities localOnly;
    xmlSetStructuredErrorFunc(nullptr, recordError);

    const QByteArray base = QFile::encodeName(baseUrl);
    const int common = baseParseOptions() | (kind == XmlBytes::DecodedText ? XML_PARSE_IGNORE_ENC : 0);
    QByteArray readAs;
    DocRead read{nullptr, validate, baseUrl, verdictOnly, stop, false, {}, nullptr, false};
    if (bytes.isEmpty()) {
        run.haveError = true;
        outcome.error.code = XML_ERR_DOCUMENT_EMPTY;
        outcome.error.reason = QStringLiteral("Document is empty\r\n");
        outcome.error.line = 1;
    } else {
        outcome.doc = readDoc(bytes, base, common, read, &readAs, &outcome.stopped);
    }
    if (outcome.doc && validate) {
        xmlDtd* dtd = xmlGetIntSubset(outcome.doc.get());
        const QString systemId = dtd && dtd->SystemID ? QString::fromUtf8(reinterpret_cast<const char*>(dtd->SystemID)) : QString();
        const QString schemaName = schemaLocationOf(outcome.doc.get());
        const QString schema = localReference(schemaName, baseUrl);
        if (read.dtdNotLooked) {
            outcome.refusedFetches << systemId;
            outcome.unreadGrammars << unread(UnreadGrammar::Dtd, systemId);
        }
        std::optional<XmlParseError> schemaProblem;
        if (!run.haveError && !schemaName.isEmpty()
            && (schema.isEmpty() || !validateAgainstSchema(outcome.doc.get(), schema, &schemaProblem))) {
            UnreadGrammar unreadSchema = run.schemaPart ? *run.schemaPart : unread(UnreadGrammar::Schema, schemaName);
            unreadSchema.name = schemaName;
            if (!run.schemaPart && schemaProblem)
                unreadSchema.problem = problemText(*schemaProblem, schema);
            outcome.unreadGrammars << unreadSchema;
        }
    }
    if (outcome.doc && kind == XmlBytes::DecodedText && !outcome.doc->encoding) {
        const QByteArray declared = xmlDeclaredEncoding(bytes);
        if (!declared.isEmpty())
            outcome.doc->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>(declared.constData()));
    }
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    t_run = previousRun;

    outcome.failed = run.haveError || !outcome.doc;
    if (outcome.failed) {
        if (outcome.error.reason.isEmpty())
            outcome.error.reason = QStringLiteral("The text could not be parsed.\r\n");
        outcome.error.srcText = outcome.error.file.isEmpty() ? xmlSourceLine(bytes, outcome.error.line, readAs)
                                                             : lineOfFile(outcome.error.file, outcome.error.line);
    }
    if (!outcome.doc)
        outcome.failed = true;
    return outcome;
}

} // namespace

XmlParseOutcome parseXml(const QByteArray& bytes, const QString& baseUrl, bool validate, XmlBytes kind)
{
    return parse(bytes, baseUrl, validate, kind, false);
}

XmlParseOutcome checkXml(const QByteArray& bytes, const QString& baseUrl, const StopRequest& stop)
{
    XmlParseOutcome outcome = parse(bytes, baseUrl, true, XmlBytes::AsDeclared, true, stop ? &stop : nullptr);
    freeInBackground(std::move(outcome.doc));
    return outcome;
}

QString unreadGrammarLine(const UnreadGrammar& grammar)
{
    const QString what = grammar.kind == UnreadGrammar::Dtd ? QStringLiteral("DTD") : QStringLiteral("schema");
    const QString which = grammar.name.isEmpty() ? QStringLiteral("The %1 in the document").arg(what)
                                                 : QStringLiteral("The %1 \"%2\"").arg(what, grammar.name);
    const QString why = grammar.remote ? notFetchedText() : QStringLiteral("could not be read");
    const QString problem = grammar.problem.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(grammar.problem);
    const QString notRead = grammar.part.isEmpty() ? QStringLiteral("%1 %2%3").arg(which, why, problem)
                                                   : QStringLiteral("%1 was not read whole: \"%2\" %3%4").arg(which, grammar.part, why, problem);
    return notRead + QStringLiteral(", so the document was not validated against it.");
}

namespace {
QString incompleteCheckText(const QList<UnreadGrammar>& unread)
{
    QString text = QStringLiteral("Validation Incomplete");
    for (const UnreadGrammar& grammar : unread)
        text += QLatin1Char('\n') + unreadGrammarLine(grammar);
    return text;
}
}

QString passedCheckVerdict(const QList<UnreadGrammar>& unread)
{
    if (unread.isEmpty())
        return QStringLiteral("\nNo Errors Found");
    return QLatin1Char('\n') + incompleteCheckText(unread) + QStringLiteral("\nThe rest of the check found no errors.");
}

QList<ReportRun> parseErrorReport(const XmlParseError& e)
{
    const QColor red(255, 0, 0);
    const QColor black(0, 0, 0);
    QList<ReportRun> report{
        {QStringLiteral("ERROR Found! \r\n"), false, {}},
        {QStringLiteral("Error Code: "), false, {}},
        {QString::number(e.code) + QStringLiteral("\r\n"), true, {}},
        {QStringLiteral("Error Reason: "), false, {}},
        {e.reason, true, {}},
    };
    if (!e.file.isEmpty())
        report << ReportRun{QStringLiteral("File: %1\r\n").arg(QDir::toNativeSeparators(e.file)), false, red};
    report << QList<ReportRun>{
        {QStringLiteral("Line: %1\r\n").arg(e.line), false, red},
        {QStringLiteral("Character: %1\r\n").arg(e.column), false, red},
        {QStringLiteral("Error Src: "), false, black},
        {e.srcText, true, black},
    };
    return report;
}

QList<ReportRun> failedCheckReport(const XmlParseError& error, const QList<UnreadGrammar>& unread)
{
    QList<ReportRun> report = parseErrorReport(error);
    if (!unread.isEmpty())
        report << ReportRun{QStringLiteral("\r\n\r\n") + incompleteCheckText(unread).replace(QLatin1Char('\n'), QStringLiteral("\r\n")), false, {}};
    return report;
}

}

/*
 * Describes ASP pages with VBScript to the editor as one EditorLanguageDefinition. The word tables
 * are constant arrays private to this source, and aspDefinition() joins each into a single text
 * with joinWordList and stores it in the matching field. The element names are the exception: they
 * come from MarkupNameList() and have no table here. No state is kept between calls, so each call
 * builds a fresh definition.
 */
#include "syntax/languagedefinitions.h"
#include "syntax/wordlists.h"

namespace {

// Holds several kinds of word under one heading: collections such as "querystring", VBScript
// statement words such as "dim" and "wend", object properties such as "recordcount"-style counters
// like "pagecount", and object names such as "recordset". Some words occur more than once,
// "status" and "number" among them, so code that uses the table must not count on unique entries.
constexpr const char* kKeywords[] = {
    "cookies", "contents", "errors", "fields", "files", "form", "parameters", "properties", "querystring",
    "servervariables", "staticobjects", "subfolders", "case", "const", "dim", "do", "dowhile", "else",
    "elseif", "empty", "end", "false", "for", "foreach", "function", "if", "in", "int", "key", "next",
    "nothing", "null", "loop", "set", "sub", "then", "to", "true", "wend", "while", "with", "absolutepage",
    "absoluteposition", "activeconnection", "actualsize", "aspcode", "aspdescription", "atendofline",
    "atendofstream", "attributes", "availablespace", "bof", "bookmark", "buffer", "cachecontrol", "cachesize",
    "category", "charset", "clientcertificate", "codepage", "column", "commandtext", "commandtimeout",
    "commandtype", "comparemode", "connectionstring", "connectiontimeout", "contenttype", "count",
    "cursorlocation", "datecreated", "datelastaccessed", "datelastmodified", "defaultdatabase", "definedsize",
    "description", "driveletter", "drive", "drives", "drivetype", "editmode", "eof", "expires",
    "expiresabsolute", "file", "filesystem", "freespace", "helpcontext", "helpfile", "index",
    "isclientconnected", "isolationlevel", "isready", "isrootfolder", "item", "key", "lcid", "line",
    "locktype", "marshaloptions", "maxrecords", "mode", "name", "number", "nativeerror", "number",
    "numericscale", "originalvalue", "pagecount", "pagesize", "parentfolder", "path", "pics", "precision",
    "precision", "provider", "recountcount", "rootfolder", "scripttimeout", "serialnumber", "sessionid",
    "sharename", "shortname", "shortpath", "size", "sort", "source", "sqlstate", "state", "status", "status",
    "timeout", "totalbytes", "totalsize", "type", "underlyingvalue", "value", "version", "volumename",
    "application", "command", "connection", "drive", "dictionary", "error", "field", "file", "filestream",
    "folder", "objectcontext", "parameter", "property", "recordset", "request", "response", "server",
    "session", "textstream",
};

// Symbols come first, then functions and methods such as "cdate" and "movenext", then event
// procedures such as "session_onstart". Casing is mixed, as in "FormatNumber" beside
// "formatcurrency"; the definition is marked case-insensitive, so the casing here carries no
// meaning.
constexpr const char* kTagEntities[] = {
    "@", "^=", "^<>", "^>", "^<", "^>=", "^=<", "^&", "abandon", "abs", "add", "addheader", "addnew",
    "appendchunk", "appendlog", "appendtolog", "array", "asc", "atn", "begintrans", "binaryread",
    "binarywrite", "buildpath", "cancel", "cancelbatch", "cancelupdate", "cbool", "cbyte", "ccur", "cdate",
    "cdbl", "chr", "cint", "clear", "clng", "clone", "close", "committrans", "copy", "copyfile", "copyfolder",
    "cos", "createfile", "createobject", "createparameter", "createtextfile", "csng", "cstr", "date",
    "dateadd", "datediff", "datepart", "dateserial", "datevalue", "day", "delete", "deletefile",
    "driveexists", "eval", "execute", "exists", "exp", "fileexists", "filter", "fix", "flush", "folderexists",
    "formatcurrency", "formatdatetime", "FormatNumber", "FormatPercent", "getabsolutepathname", "getbasename",
    "getchunk", "getdrive", "getdrivename", "getextensionname", "getfile", "getfilename", "getfolder",
    "getlasterror", "getlocale", "getobject", "getparentfoldername", "getref", "getspecialfolder",
    "gettempname", "hex", "hour", "htmlencode", "inputbox", "instr", "instrrev", "isarray", "isdate",
    "isempty", "isnull", "isnumeric", "isobject", "items", "keys", "join", "lbound", "lcase", "left", "len",
    "loadpicture", "lock", "log", "ltrim", "mappath", "mid", "minute", "month", "monthname", "move",
    "movefile", "movefirst", "movefolder", "movelast", "movenext", "movepervious", "msgbox", "now", "oct",
    "open", "openastextstream", "openschema", "opentextfile", "read", "readall", "readline", "redirect",
    "remove", "removeall", "replace", "requery", "resync", "rgb", "right", "rnd", "rollbacktrans", "round",
    "rtrim", "save", "scriptengine", "scriptenginebuildversion", "scriptenginemajorversion",
    "scriptengineminorversion", "second", "seek", "setabort", "setcomplete", "setlocale", "sin", "skip",
    "skipline", "space", "split", "sqn", "sqr", "strcomp", "string", "strreverse", "support", "tan", "time",
    "timer", "timeserial", "transfer", "trim", "typename", "ubound", "ucase", "unlock", "update",
    "updatebatch", "urlencode", "urlpathencode", "vartype", "weekday", "weekdayname", "write", "writeline",
    "writeblanklines", "year", "application_onend", "application_onstart", "ontransactioncommit",
    "ontransactionabort", "session_onend", "session_onstart",
};

// The script delimiters are listed only here, while the single characters "<", ">", "/", "!" and
// "?" are in kOperators too. A change to one of those five may therefore be needed in both tables.
constexpr const char* kTagAttributes[] = {
    "<%", "%>", "<%@", "@>", "<", ">", "/", "!", "?",
};

constexpr const char* kOperators[] = {
    ",", "(", ")", "[", "]", "}", "{", "-", "+", "*", "/", "=", "~", "&", "|", "<", ">", "?", ";", ":", "%",
    ".", "!",
};

} // namespace

// Fields without an assignment here, such as the block comment marks and the escape character,
// stay as the type's construction leaves them. That suits VBScript, which has no block comments
// and writes a quote inside a string by doubling it.
EditorLanguageDefinition aspDefinition()
{
    EditorLanguageDefinition d;
    d.LanguageStyle = 0;
    // Two tokens, each ended by a line feed: the apostrophe and the word rem. A further token
    // needs its own line feed.
    d.LineCommentTokens = QStringLiteral("'\nrem\n");
    d.IsCaseSensitive = false;
    // Only the double quote opens a string. The apostrophe must stay out, since it starts a
    // comment.
    d.StringDelimiters = QStringLiteral("\"\n");
    d.KeywordList = joinWordList(kKeywords);
    d.TagEntityWords = joinWordList(kTagEntities);
    d.TagElementWords = MarkupNameList();
    d.TagAttributeWords = joinWordList(kTagAttributes);
    d.OperatorList = joinWordList(kOperators);
    return d;
}

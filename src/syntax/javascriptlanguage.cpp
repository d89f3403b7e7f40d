/*
 * Builds the colouring definition for JavaScript from three word tables and a few literal
 * settings. javaScriptDefinition fills a fresh EditorLanguageDefinition, turns each table into one
 * string with joinWordList and returns the result by value, so it keeps no state between calls.
 * The language has no row in kProfiles, so makeLanguageHook falls through to its scan of the
 * listed words, and what stands in these tables decides whether a hook is made.
 */
#include "syntax/languagedefinitions.h"
#include "syntax/wordlists.h"

namespace {

// The definition sets IsCaseSensitive, so capitals are part of each entry and changing them
// changes the word that is listed. Repeats such as "for" and "while" name the same word twice.
constexpr const char* kKeywords[] = {
    "@cc_on", "@if", "@set", "abs", "acos", "ActiveXObject", "anchor", "apply", "arguments", "Array", "asin",
    "Assignments", "atan", "atan2", "atEnd", "big", "blink", "bold", "Boolean", "break", "call", "calee",
    "caller", "catch", "ceil", "cherAt", "CharCodeAt", "Compileconcat", "constructor", "continue", "cos",
    "Date", "decodeURI", "DecodeURIComponent", "Decrement", "delete", "decsription", "Dictionary",
    "dimensions", "E", "encodeURI", "encodeURIcomponent", "Enumerator", "Error", "escape", "eval", "exec",
    "exp", "FileSystemObject", "fixed", "floor", "fontcolor", "fontsize", "for", "fromCharCode", "function",
    "getDate", "getDay", "getFullYear", "getHours", "getItem", "getMilleseconds", "getMinutes", "getMonth",
    "GetObject", "getSeconds", "getTime", "getTimeZoneOffset", "getUTCDate", "getUtcDay", "getUTCFullYear",
    "getUTCHours", "getUTSMilliseconds", "getUTCMonth", "getUtcSeconds", "getVarDate", "getYear", "Global",
    "hasOwnProperty", "ignoreCase", "index", "indexOf", "Inequality", "Infinity", "input", "instanceOf",
    "isFinite", "isNan", "isPrototypeOf", "italics", "item", "join", "Labled", "lastIndex", "lastIndexOf",
    "lastMatch", "lastparen", "lbound", "leftContext", "length", "link", "LN2", "LN10", "localeCompare",
    "log", "LOG2E", "LOG10E", "match", "Math", "max", "MAX_VALUE", "message", "min", "MIN_VALUE", "moveFirst",
    "moveNext", "multiline", "name", "Nan", "NEGATIVE_INFINITY", "new", "nonidentity", "Number", "Object",
    "Operator", "parse", "parseFloat", "ParseInt", "PI", "pop", "POSITIVE_INFINITY", "pow",
    "propertyIsEnumerable", "prototype", "push", "random", "RegExp", "replace", "return", "reverse",
    "righContext", "round", "ScriptEngine", "ScrriptEngineBuildVersion", "ScriptEngineMajorVersion",
    "ScriptEngineMinorVersion", "search", "setDate", "SetFullYear", "SetHours", "SetMilliseconds",
    "setMinutes", "setMonth", "setSeconds", "setTime", "SetUTCDate", "setUTCFullYear", "setUTCHours",
    "SetUTCMinutes", "setUTCSeconds", "setYear", "shift", "sin", "slice", "small", "sort", "source", "splice",
    "split", "sqrt", "SQRT1_2", "AQRT2", "strike", "String", "sub", "substr", "substring", "sup", "swith",
    "tan", "test", "this", "throw", "toArray", "toDateString", "toExponential", "toFixed", "toGMTSting",
    "toLocaleDateString", "toLocaleLowercase", "toLocaleUpperCase", "toLowerCase", "toString", "toPrecision",
    "toTimeString", "toUpperCase", "toUTCString", "try", "typeof", "ubound", "undefinited", "unescape",
    "unishift", "UTC", "ValueOf", "var", "VBArray", "void", "while", "with", "do", "for", "if", "while", "in",
    "else", "switch", "case", "default", "true", "false", "value", "write", "writeln",
};

constexpr const char* kOperators[] = {
    "!", "!=", "!==", "%", "%=", "&", "&=", "&&", "*", "*=", "+", "++", "+=", ".", "-", "--", "-=", "/", "/=",
    "<", "<", "<<=", "<=", "=", "==", "===", ">", ">=", ">>", ">>=", ">>>", ">>>=", "?:", "~", "|", "{", "}",
    ";", "|=", "||", "^", "^=",
};

// "//-->" is five bytes long and begins with the two-byte comment token "//", which is what makes
// makeLanguageHook return a LongestTokenHook for this definition. Without the entry the scan would
// find no such word in these tables, and the closing mark of a hidden script would have nothing to
// set it apart from a line comment.
constexpr const char* kTagAttributes[] = {
    "<%", "%>", "<!--", "//-->",
};

} // namespace

EditorLanguageDefinition javaScriptDefinition()
{
    EditorLanguageDefinition d;
    d.LanguageStyle = 0;
    d.LineCommentTokens = QStringLiteral("//");
    d.BlockCommentStart = QStringLiteral("/*");
    d.BlockCommentEnd = QStringLiteral("*/");
    d.IsCaseSensitive = true;
    // A newline-separated list of two delimiters, the double and the single quote, each followed
    // by its own newline.
    d.StringDelimiters = QStringLiteral("\"\n'\n");
    d.EscapeCharacter = QStringLiteral("\\");
    d.StatementTerminator = QStringLiteral(";");
    d.KeywordList = joinWordList(kKeywords);
    d.OperatorList = joinWordList(kOperators);
    d.TagAttributeWords = joinWordList(kTagAttributes);
    return d;
}

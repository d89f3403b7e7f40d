/*
 * Builds the colouring definition for PHP pages from local tables, the function names of
 * phpFunctionNameList and the shared markup names. The "php" row in kProfiles turns on
 * markupContext and stringsSpanLines, so the hook made for it treats the page as markup around
 * server blocks whose strings may run over line ends.
 */
#include "syntax/languagedefinitions.h"
#include "syntax/wordlists.h"

namespace {

constexpr const char* kOperators[] = {
    "<", ">", "=", "+", "-", "*", "/", "%", ".", "&", "|", "and", "or", "xor", "{", "}", "^", "~", "!", "@",
    "`",
};

// Reserved words, constants and predefined variables share this table. The variables are listed
// with their "$", which is part of the word.
constexpr const char* kTagEntities[] = {
    "absolute", "abstract", "assembler", "automated", "cdecl", "contains", "default", "dispid", "dynamic",
    "export", "external", "far", "forward", "implements", "index", "message", "name", "near", "nodefault",
    "overload", "override", "package", "pascal", "private", "protected", "public", "published", "read",
    "readonly", "register", "reintroduce", "requires", "resident", "safecall", "stdcall", "stored", "virtual",
    "write", "writeonly", "class", "const", "extends", "function", "global", "list", "old_function", "static",
    "var", "as", "break", "case", "continue", "do", "else", "elseif", "endfor", "endif", "endswitch",
    "endswhile", "exit", "for", "foreach", "if", "include", "include_once", "require", "require_once",
    "return", "switch", "while", "__FILE__", "__LINE__", "PHP_VERSION", "PHP_OS", "TRUE", "true", "FALSE",
    "false", "E_ERROR", "E_WARNING", "E_PARSE", "E_NOTICE", "E_ALL", "E_CORE_ERROR", "E_CORE_WARNING",
    "E_COMPILE_ERROR", "E_COMPILE_WARNING", "E_USER_ERROR", "E_USER_WARNING", "E_USER_NOTICE",
    "$GATEWAY_INTERFACE", "$SERVER_NAME", "$SERVER_SOFTWARE", "$SERVER_PROTOCOL", "$REQUEST_METHOD",
    "$QUERY_STRING", "$DOCUMENT_ROOT", "$HTTP_ACCEPT", "$HTTP_ACCEPT_CHARSET", "$HTTP_ENCODING",
    "$HTTP_ACCEPT_LANGUAGE", "$HTTP_CONNECTION", "$HTTP_HOST", "$HTTP_REFERER", "$HTTP_USER_AGENT",
    "$REMOTE_ADDR", "$REMOTE_PORT", "$SCRIPT_FILENAME", "$SERVER_ADMIN", "$SERVER_PORT", "$SERVER_SIGNATURE",
    "$PATH_TRANSLATED", "$SCRIPT_NAME", "$REQUEST_URI", "$argv", "$argc", "$PHP_SELF", "$HTTP_COOKIE_VARS",
    "$HTTP_GET_VARS", "$HTTP_POST_VARS", "$HTTP_POST_FILES", "$HTTP_ENV_VARS", "$HTTP_SERVER_VARS", "$this",
    "$GLOBALS", "$PHP_AUTH_USER", "$PHP_AUTH_PW", "$PHP_AUTH_TYPE", "$REMOTE_USER",
};

// All four pairs of kServerBlocks are complete here, so serverBlockPairs returns "<?php", "<%@",
// "<?" and "<%" with their closing tokens. Dropping "?>" would lose both the "<?php" and the "<?"
// block.
constexpr const char* kTagAttributes[] = {
    "<?php", "?>", "<?", "<", ">", "/", "!", "<%", "%>", "<%@", "@>", "?",
};

} // namespace

EditorLanguageDefinition phpDefinition()
{
    EditorLanguageDefinition d;
    // With case ignored, "TRUE" and "true" in kTagEntities amount to one word.
    d.IsCaseSensitive = false;
    d.LanguageStyle = 0;
    d.LineCommentTokens = QStringLiteral("//");
    d.BlockCommentStart = QStringLiteral("/*");
    d.BlockCommentEnd = QStringLiteral("*/");
    d.StringDelimiters = QStringLiteral("\"\n'\n");
    d.EscapeCharacter = QStringLiteral("\\");
    // Set explicitly through emptyProperty(), where JavaScript and Perl give ";" and JSP leaves
    // the property untouched.
    d.StatementTerminator = emptyProperty();
    d.OperatorList = joinWordList(kOperators);
    d.TagEntityWords = joinWordList(kTagEntities);
    // The function names fill KeywordList, and the language's own reserved words go to
    // TagEntityWords instead.
    d.KeywordList = phpFunctionNameList();
    d.TagElementWords = MarkupNameList();
    d.TagAttributeWords = joinWordList(kTagAttributes);
    return d;
}

/*
 * Builds the colouring rules for WML as one case-sensitive EditorLanguageDefinition. Function
 * names become the keyword list, upper-case element and attribute names followed by the shared
 * markup names become the tag element list, and punctuation is divided between the operator list
 * and the tag attribute list. Each table passes through joinWordList, which turns it into
 * line-feed-separated text without sorting or removing anything, so the order and spelling of the
 * tables are what the definition receives.
 */
#include "syntax/languagedefinitions.h"
#include "syntax/wordlists.h"

namespace {

constexpr const char* kKeywords[] = {
    "Abs", "ArrayCount", "Asc", "Chr", "ClientDeleteAllVars", "ClientDeleteVar", "ClientVarList", "Cos",
    "CurrentDate", "CurrentDateTime", "CurrentPath", "CurrentRow", "CurrentTime", "DateAdd", "DateDiff",
    "DateFormat", "DatePart", "DecimalFormat", "DecodeCC", "DecrementValue", "DefaultFileName",
    "DollarFormat", "EncodeCC", "Escape", "Exp", "FileTime", "Format", "GetListElement", "GetTempFileName",
    "HTMLCodeFormat", "HTMLEditFormat", "HTMLFormat", "If", "IncrementValue", "InStr", "Int", "IsDate",
    "IsMasked", "IsNumeric", "LCase", "Left", "Len", "ListCount", "Log", "LTrim", "Mid", "NumberFormat",
    "NumSubmittedUrlVars", "NumSubmittedVars", "ParagraphFormat", "ParameterExists", "PreserveSingleQuotes",
    "QuotedValueList", "Right", "Rnd", "RTrim", "Sin", "StripCR", "StrReplace", "SubmittedName",
    "SubmittedValue", "TimeFormat", "ToPhysicalPath", "TreatedAsVar", "Trim", "UCase", "UploadFile",
    "URLEncodedFormat", "ValidateCC", "ValueList", "webChDir", "webCurDir", "webGetConnection", "webIniGet",
    "webIniPut", "webMkDir", "webRmDir", "WeekDay", "YesNoFormat",
};

// Element names come first, up to XMP, then attribute names from ACTION on; the event names among
// the latter end in a blank. CODE, FRAME, LINK, SPAN, STYLE and TITLE stand in both halves, and
// joinWordList keeps both copies.
constexpr const char* kTagElements[] = {
    "!DOCTYPE", "A", "ADDRESS", "APPLET", "AREA", "B", "BASE", "BASEFONT", "BGSOUND", "BIG", "BLINK",
    "BLOCKQUOTE", "BODY", "BR", "CAPTION", "CENTER", "CITE", "CODE", "COL", "COLGROUP", "COMMENT", "DD",
    "DFN", "DIR", "DIV", "DL", "DT", "EM", "EMBED", "FONT", "FORM", "FRAME", "FRAMESET", "H", "H1", "H2",
    "H3", "H4", "H5", "H6", "HEAD", "HR", "HTML", "I", "IFRAME", "IMG", "INPUT", "ISINDEX", "KBD", "LI",
    "LINK", "LISTING", "MAP", "MARQUEE", "MENU", "META", "MULTICOL", "NEXTID", "NOBR", "NOFRAMES", "NOSCRIPT",
    "OBJECT", "OL", "OPTION", "P", "PARAM", "PLAINTEXT", "PRE", "S", "SAMP", "SCRIPT", "SELECT", "SMALL",
    "SOUND", "STRIKE", "STRONG", "SPACER", "SPAN", "STYLE", "SUB", "SUP", "TABLE", "TBODY", "TD", "TEXTAREA",
    "TEXTFLOW", "TFOOT", "TH", "THEAD", "TITLE", "TR", "TT", "U", "UL", "VAR", "WBR", "XMP", "ACTION",
    "ALIGN", "ALINK", "ALT", "BACKGROUND", "BEHAVIOR", "BGCOLOR", "BGPROPERTIES", "BORDER", "BORDERCOLOR",
    "BORDERCOLORDARK", "BORDERCOLORLIGHT", "CELLPADDING", "CELLSPACING", "CLASS", "CLASSID", "CODE",
    "CODEBASE", "COLOR", "COLS", "COLSPAN", "COMPACT", "CONTENT", "COORDS", "DIRECTION", "DISABLED", "DYNSRC",
    "ENCTYPE", "FACE", "FRAME", "FRAMEBORDER", "FRAMESPACING", "GUTTER", "HEIGHT", "HREF", "HSPACE",
    "HTTP-EQUIV", "ID", "ISMAP", "LANGUAGE", "LEFTMARGIN", "LINK", "LOOP", "LOWSRC", "METHOD", "METHODS",
    "NAME", "MARGINHEIGHT", "MARGINWIDTH", "MAXLENGTH", "NORESIZE", "NOSHADE", "NOWRAP", "onAbort ",
    "onBlur ", "onChange ", "onClick ", "onError ", "onFocus ", "onLoad ", "onUnload ", "onMouseOut ",
    "onMouseOver ", "onReset ", "onSelect ", "onSubmit ", "REL", "REV", "ROWS", "ROWSPAN", "RULES",
    "SCROLLAMOUNT", "SCROLLDELAY", "SCROLLING", "SELECTED", "SHAPE", "SIZE", "SPAN", "SRC", "START", "STYLE",
    "TARGET", "TEXT", "TITLE", "TOPMARGIN", "TYPE", "URN", "USEMAP", "VALIGN", "VALUE", "VLINK", "VRML",
    "VSPACE", "WRAP", "WIDTH",
};

// Both quote characters are listed here as well as in StringDelimiters below.
constexpr const char* kOperators[] = {
    "'", "<", ">", "<>", "/", "=", "(", ")", "#", "!", "\"",
};

// The empty entry after the exclamation mark is kept by joinWordList as an empty line, so the
// joined text has two line feeds in a row at that place.
constexpr const char* kTagAttributes[] = {
    "<%", "%>", "<?php", "?>", "<?", "<", ">", "/", "!", "", "<%@", "@>", "?",
};

} // namespace

EditorLanguageDefinition wmlDefinition()
{
    // TagEntityWords, LineCommentTokens, the scope words and the statement terminator are not
    // assigned below, so they keep whatever a new EditorLanguageDefinition holds.
    EditorLanguageDefinition d;
    d.LanguageStyle = 0;
    // Opening and closing marks have three hyphens, so the two-hyphen opening of an ordinary HTML
    // comment is not equal to this one.
    d.BlockCommentStart = QStringLiteral("<!---");
    d.BlockCommentEnd = QStringLiteral("--->");
    d.IsCaseSensitive = true;
    d.StringDelimiters = QStringLiteral("\"\n'\n");
    d.EscapeCharacter = QStringLiteral("\\");
    d.KeywordList = joinWordList(kKeywords);
    // The joined list ends with a line feed after WIDTH, so the first shared markup name begins an
    // entry of its own. With ListEnd::Bare the two names would run together into one word.
    d.TagElementWords = joinWordList(kTagElements) + MarkupNameList();
    d.OperatorList = joinWordList(kOperators);
    d.TagAttributeWords = joinWordList(kTagAttributes);
    return d;
}

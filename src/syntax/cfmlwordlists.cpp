/*
 * Supplies two word lists for CFML pages, one of function names and one of markup names, each as a
 * single joined text. The words sit in constant arrays that are private to this source, so other
 * code reaches them only through the two functions at the end. Each function passes its own array
 * to joinWordList and returns the result; the two share no data and can be called in any order.
 * Nothing is cached here, so the join is requested anew on every call.
 */
#include "syntax/wordlists.h"

namespace {

// The names are written without parentheses and in the mixed casing used in CFML documentation.
// Many short names are the beginning of longer ones, such as "Find" and "FindNoCase" or "Log" and
// "Log10", so each needs an entry of its own. Some literals end in a space, for example "Pi " and
// "Rand "; that space is part of the entry passed to joinWordList. Keep the comma after each entry
// when editing: C++ joins neighbouring literals, so "Abs" "ACos" without one would silently become
// the single word "AbsACos" and both names would be lost.
constexpr const char* kCfmlFunctionNames[] = {
    "Abs", "ACos", "ArrayAppend", "ArrayAvg", "ArrayClear", "ArrayDeleteAt", "ArrayInsertAt", "ArrayIsEmpty",
    "ArrayLen", "ArrayMax", "ArrayMin", "ArrayNew", "ArrayPrepend", "ArrayResize", "ArraySet", "ArraySort",
    "ArraySum", "ArraySwap", "ArrayToList", "Asc", "ASin", "Atn", "AuthenticatedContext", "AuthenticatedUser",
    "BitAnd", "BitMaskClear", "BitMaskRead", "BitMaskSet", "BitNot", "BitOr", "BitSHLN", "BitSHRN", "BitXor",
    "Ceiling", "CFusion_DBConnections_Flush", "CFusion_Decrypt", "CFusion_Disable_DBConnections",
    "CFusion_Encrypt", "CFusion_Settings_Refresh", "CFusion_VerifyMail", "CF_GetdataSourceUserName",
    "CF_IsColdFusionDataSource", "CF_SetDataSourrcePassword", "CF_SetDataSourrceUserName", "Chr", "CJustify",
    "Compare", "CompareNoCase", "Cos", "CreateDate", "CreateDateTime", "CreateObject", "CreateODBCDate",
    "CreateODBCDateTime", "CreateODBCTime", "CreateTime", "CreateTimeSpan", "CreateUUID", "DateAdd",
    "DateCompare", "DateConvert", "DateDiff", "DateFormat", "DatePart", "Day", "DayOfWeek",
    "DayOfWeekAsString", "DayOfYear", "DaysInMonth", "DaysInYear", "DE ", "DecimalFormat", "DecrementValue",
    "Decrypt", "DeleteClientVariable", "DirectoryExists", "DollarFormat", "Duplicate", "Encrypt", "Evaluate",
    "Exp", "ExpandPath", "FileExists", "Find", "FindNoCase", "FindOneOf", "FirstDayOfMonth", "Fix",
    "FormatBaseN", "GetBaseTagData", "GetBaseTagList", "GetBaseTemplatePath", "GetClientVariablesList",
    "GetCurrentTemplatePath", "GetDirectoryFromPath", "GetException", "GetFileFromPath", "GetFunctionList",
    "GetHTTPRequestdata", "GetHTTPTimeString", "GetK2ServerCollections", "GetK2ServerDocCount",
    "GetK2ServerDocCountLimit", "GetLocale", "GetMetricdata", "GetProfileString", "GetTempDirectory",
    "GetTempFile", "GetTemplatePath", "GetTickCount", "GetTimeZoneInfo", "GetToken", "Hash", "Hour",
    "HTMLCodeFormat", "HTMLEditFormat", "IIf", "IncrementValue", "InputBaseN", "Insert", "Int", "IsArray",
    "IsAuthenticated", "IsAuthorized", "IsBinary", "IsBoolean", "IsCustomFunction", "IsDate", "IsDebugMode",
    "IsDefined", "IsK2ServerDocCountExceeded", "IsLeapYear", "IsNumeric", "IsNumericDate", "IsProtected",
    "IsQuery", "IsSimpleValue", "IsStruct", "IsWDDX", "JavaCast", "JSStringFormat", "LCase", "Left", "Len",
    "ListAppend", "ListChangeDelims", "ListContains", "ListContainsNoCase", "ListDeleteAt", "ListFind",
    "ListFindNoCase", "ListFirst", "ListGetAt", "ListInsertAt", "ListLast", "ListLen", "ListPrepend",
    "ListQualify", "ListRest", "ListSetAt", "ListSort", "ListToArray", "ListValueCount",
    "ListValueCountNoCase", "LJustify", "Log", "Log10", "LSCurrencyFormat", "LSDateFormat",
    "LSEuroCurrencyFormat", "LSIsCurrency", "LSIsDate", "LSIsNumeric", "LSNumberFormat", "LSParseCurrency",
    "LSParseDateTime", "LSParseEuroCurrency", "LSParseNumber", "LSTimeFormat", "LTrim", "Max", "Mid", "Min",
    "Minute", "Month", "MonthAsString", "Now", "NumberFormat", "ParagraphFormat", "ParameterExists",
    "ParseDateTime ", "Pi ", "PreserveSingleQuotes ", "Quarter ", "QueryAddColumn ", "QueryAddRow ",
    "QueryNew ", "QuerySetCell ", "QuotedValueList ", "Rand ", "Randomize ", "RandRange ", "REFind ",
    "REFindNoCase", "RemoveChars", "RepeatString", "Replace", "ReplaceList", "ReplaceNoCase", "REReplace",
    "REReplaceNoCase", "Reverse", "Right", "RJustify", "Round", "RTrim", "Second", "SetLocale",
    "SetProfileString", "SetVariable", "Sgn", "Sin", "SpanExcluding", "SpanIncluding", "Sqr", "StripCR",
    "StructAppend", "StructClear", "StructCopy", "StructCount", "StructDelete", "StructFind", "StructFindKey",
    "StructFindValue", "StructGet", "StructInsert", "StructIsEmpty", "StructKeyArray", "StructKeyExists",
    "StructKeyList", "StructNew", "StructSort", "StructUpdate", "Tan", "TimeFormat", "ToBase64", "ToBinary",
    "ToString", "Trim", "UCase", "URLDecode", "URLEncodedFormat", "Val", "ValueList", "Week", "WriteOutput",
    "XMLFormat", "Year", "YesNoFormat",
};

// Three groups of HTML names follow one another: tags from "!DOCTYPE" to "XMP", attributes from
// "ACTION" to "WIDTH", and character entities from "aacute" to "yuml". Nothing in the array marks
// where one group ends, so the joined text does not tell them apart. A name that is both a tag and
// an attribute stands in both groups, as "CODE", "LINK", "FRAME", "SPAN", "STYLE" and "TITLE" do,
// so entries are not unique. The entities are bare names, without the leading "&" or the closing
// ";". The event attributes, such as "onClick ", carry a trailing space inside the literal.
constexpr const char* kCfmlTagNames[] = {
    "!DOCTYPE", "A", "ADDRESS", "APPLET", "AREA", "B", "BASE", "BASEFONT", "BGSOUND", "BIG", "BLINK",
    "BLOCKQUOTE", "BODY", "BR", "CAPTION", "CENTER", "CITE", "CODE", "COL", "COLGROUP", "COMMENT", "DD",
    "DFN", "DIR", "DIV", "DL", "DT", "EM", "EMBED", "FONT", "FORM", "FRAME", "FRAMESET", "H", "H1", "H2",
    "H3", "H4", "H5", "H6", "HEAD", "HR", "HTML", "I", "IFRAME", "IMG", "INPUT", "ISINDEX", "KBD", "LI",
    "LINK", "LISTING", "MAP", "MARQUEE", "MENU", "META", "MULTICOL", "NEXTID", "NOBR", "NOFRAMES", "NOSCRIPT",
    "OBJECT", "OL", "OPTION", "P", "PARAM", "PLAINTEXT", "PRE", "S", "SAMP", "SCRIPT", "SELECT", "SERVER",
    "SMALL", "SOUND", "STRIKE", "STRONG", "SPACER", "SPAN", "STYLE", "SUB", "SUP", "TABLE", "TBODY", "TD",
    "TEXTAREA", "TEXTFLOW", "TFOOT", "TH", "THEAD", "TITLE", "TR", "TT", "U", "UL", "VAR", "WBR", "XMP",
    "ACTION", "ALIGN", "ALINK", "ALT", "BACKGROUND", "BEHAVIOR", "BGCOLOR", "BGPROPERTIES", "BORDER",
    "BORDERCOLOR", "BORDERCOLORDARK", "BORDERCOLORLIGHT", "CELLPADDING", "CELLSPACING", "CLASS", "CLASSID",
    "CODE", "CODEBASE", "COLOR", "COLS", "COLSPAN", "COMPACT", "CONTENT", "COORDS", "DIRECTION", "DISABLED",
    "DYNSRC", "ENCTYPE", "FACE", "FRAME", "FRAMEBORDER", "FRAMESPACING", "GUTTER", "HEIGHT", "HREF", "HSPACE",
    "HTTP-EQUIV", "ID", "ISMAP", "LANGUAGE", "LEFTMARGIN", "LINK", "LOOP", "LOWSRC", "METHOD", "METHODS",
    "NAME", "MARGINHEIGHT", "MARGINWIDTH", "MAXLENGTH", "NORESIZE", "NOSHADE", "NOWRAP", "onAbort ",
    "onBlur ", "onChange ", "onClick ", "onError ", "onFocus ", "onLoad ", "onUnload ", "onMouseOut ",
    "onMouseOver ", "onReset ", "onSelect ", "onSubmit ", "REL", "REV", "ROWS", "ROWSPAN", "RULES", "RUNAT",
    "SCROLLAMOUNT", "SCROLLDELAY", "SCROLLING", "SELECTED", "SHAPE", "SIZE", "SPAN", "SRC", "START", "STYLE",
    "TARGET", "TEXT", "TITLE", "TOPMARGIN", "TYPE", "URN", "USEMAP", "VALIGN", "VALUE", "VLINK", "VRML",
    "VSPACE", "WRAP", "WIDTH", "aacute", "agrave", "acirc", "amp", "atilde", "aring", "auml", "aelig",
    "ccedil", "copy", "eacute", "egrave", "ecirc", "euml", "iacute", "igrave", "icirc", "iuml", "eth", "gt",
    "lt", "nbsp", "ntilde", "oacute", "ograve", "ocirc", "otilde", "ouml", "oslash", "quot", "reg", "szlig",
    "uacute", "ugrave", "ucirc", "uuml", "yacute", "thorn", "trade", "yuml",
};

} // namespace

// The result follows the order of the array, provided joinWordList keeps it; no sorting or
// filtering is done at this level. To offer another function name, add it to the array, which
// takes its size from its entries, so there is no count to update.
QString cfmlFunctionNameList()
{
    return joinWordList(kCfmlFunctionNames);
}

// Despite the name, the text also holds attributes and entities, so a caller cannot take every
// word in it for a tag. For example, "HREF" and "nbsp" are returned alongside "TABLE".
QString cfmlTagNameList()
{
    return joinWordList(kCfmlTagNames);
}

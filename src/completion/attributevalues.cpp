/*
 * Holds the suggested values for attributes, keyed by upper-case attribute name. A value list is
 * written as pieces, turned into its final form at compile time by expand, and then tied to one or
 * more names in kLabels, which AttributeValueTable hands to FillAttributeValueList. That lookup
 * goes by attribute name alone and never by tag, so one list has to serve the different tags and
 * languages that share a name. A chosen value goes through valueChoice, which apart from "lang"
 * and one command row returns it unchanged, so spelling and letter case here are what the user
 * gets.
 */
#include "completion/vocabulary.h"

#include "tagpanel/treebuilder.h"

namespace vm::completion {
namespace {

using namespace tagpanel::build;
using tagpanel::LabelItems;

// Used as a single piece in both kTypeList and kMediaList, so a change here reaches the TYPE and
// MEDIA suggestions together.
constexpr std::array<std::string_view, 9> kMediaTypes = {
    "screen", "tty", "tv", "projection", "handheld", "print", "braille", "aural", "all"};

// Mixes values for table cells, such as "char" and "justify", with those for images, such as
// "texttop" and "absmiddle", because ALIGN has one row whatever the tag.
constexpr Piece kAlignList[] = {
    "top", "bottom", "left", "right", "center", "justify", "char", "middle", "texttop",
    "absmiddle", "baseline", "absbottom"};
// The list is passed as a template argument, so it must be a constant with static storage; a local
// array would not compile. The same pattern repeats for the lists below.
constexpr auto kAlign = expand<kAlignList>();
constexpr Piece kAccesskeyList[] = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr auto kAccesskey = expand<kAccesskeyList>();
constexpr Piece kActionList[] = {
    "attribute", "list", "lookup", "search"};
constexpr auto kAction = expand<kActionList>();
// The capitalised pair, shared by FLUSH, AUTOSTART, HIDDEN and REQUIRED. It is kept apart from the
// lower-case pair in kSendrefererList because the case is passed on as written.
constexpr Piece kFlushList[] = {
    "False", "True"};
constexpr auto kFlush = expand<kFlushList>();
constexpr Piece kScopeList[] = {
    "application", "list", "request", "session"};
constexpr auto kScope = expand<kScopeList>();
constexpr Piece kAcceptList[] = {
    "text/html", "text/plain", "application/msword", "application/msexcel",
    "application/postscript", "application/x-zip-compressed", "application/pdf", "application/rtf",
    "video/x-msvideo", "video/quicktime", "video/x-mpeg2", "audio/x-pn-realaudio", "audio/x-mpeg",
    "audio/x-wav", "audio/x-aiff", "audio/basic", "image/tiff", "image/jpeg", "image/gif",
    "image/x-png", "image/x-photo-cd", "image/x-MS-bmp", "image/x-rgb", "image/x-portable-pixmap",
    "image/x-portable-greymap", "image/x-portable-bitmap"};
constexpr auto kAccept = expand<kAcceptList>();
constexpr Piece kDirList[] = {
    "ltr", "rtl"};
constexpr auto kDir = expand<kDirList>();
// These are beginnings of an address, to be completed by the user, not finished values; "#" starts
// a reference to a place in a page.
constexpr Piece kHrefList[] = {
    "http://", "https://", "ftp://", "gopher://", "file://", "telnet://", "wais://", "news:",
    "mailto:", "#"};
constexpr auto kHref = expand<kHrefList>();
constexpr Piece kTargetList[] = {
    "_top", "_parent", "_self", "_blank", "_search"};
constexpr auto kTarget = expand<kTargetList>();
constexpr Piece kShapeList[] = {
    "rect", "circle", "poly"};
constexpr auto kShape = expand<kShapeList>();
constexpr Piece kSubmitList[] = {
    "submit", "reset", "button"};
constexpr auto kSubmit = expand<kSubmitList>();
// Font sizes in both forms: 1 to 7 are absolute, while +1 to +6 and -1 to -6 are relative to the
// base size. Six steps are enough to get from one end of the scale to the other, which gives 7 + 6
// + 6 = 19 entries.
constexpr Piece kSizeList[] = {
    "1", "2", "3", "4", "5", "6", "7", "+1", "+2", "+3", "+4", "+5", "+6", "-1", "-2", "-3", "-4",
    "-5", "-6"};
constexpr auto kSize = expand<kSizeList>();
// Covers two conventions: a repeat count, where -1 and "infinite" both mean without end, and a
// plain on or off switch.
constexpr Piece kLoopList[] = {
    "-1", "False", "True", "infinite"};
constexpr auto kLoop = expand<kLoopList>();
constexpr Piece kClearList[] = {
    "none", "left", "right", "all"};
constexpr auto kClear = expand<kClearList>();
// Gathers the values of unrelated tags: form field kinds, script and style content types, media
// names and validation kinds. The groups overlap, so "reset", "date", "integer", "password" and
// "radio" occur twice; repeats are harmless as long as the pop-up's caller goes on removing them.
constexpr Piece kTypeList[] = {
    "string", "integer", "double", "date", "currency", "accept", "prev", "help", "reset",
    "options", "delete", "unknown", "phonenum", "text", "text/css", "text/javascript",
    "text/jscript", "text/vbscript", "text/livescript", "text/php", "text/tcl", "password",
    "radio", "checkbox", "image", "file", "hidden", "button", "submit", "reset", kMediaTypes,
    "creditcard", "date", "eurodate", "integer", "password", "phone", "radio", "ssc", "time",
    "zipcode", "applet", "bean"};
constexpr auto kType = expand<kTypeList>();
constexpr Piece kEnctypeList[] = {
    "application/x-www-form-urlencoded", "multipart/form-data", "text/plain"};
constexpr auto kEnctype = expand<kEnctypeList>();
constexpr Piece kPriorityList[] = {
    "high", "low"};
constexpr auto kPriority = expand<kPriorityList>();
// The lower-case pair, shared by seven names: SENDREFERER, NEWCONTEXT, ORDERED, OPTIONAL, EMPTYOK,
// FORUA and MULTIPLE. Changing it for one of them changes the other six, so a name that needs
// different values must get its own list.
constexpr Piece kSendrefererList[] = {
    "true", "false"};
constexpr auto kSendreferer = expand<kSendrefererList>();
constexpr Piece kMethodList[] = {
    "get", "post"};
constexpr auto kMethod = expand<kMethodList>();
constexpr Piece kValignList[] = {
    "top", "bottom", "middle", "baseline"};
constexpr auto kValign = expand<kValignList>();
constexpr Piece kRunatList[] = {
    "server"};
constexpr auto kRunat = expand<kRunatList>();
// The numeric and the word form of the same switch are both in use in frame markup, so both are
// offered.
constexpr Piece kFrameborderList[] = {
    "1", "0", "Yes", "No"};
constexpr auto kFrameborder = expand<kFrameborderList>();
constexpr Piece kFrameList[] = {
    "void", "above", "below", "hsides", "vsides", "lhs", "rhs", "box", "border"};
constexpr auto kFrame = expand<kFrameList>();
constexpr Piece kRulesList[] = {
    "none", "groups", "rows", "cols", "all"};
constexpr auto kRules = expand<kRulesList>();
constexpr Piece kScrollingList[] = {
    "Auto", "Yes", "No"};
constexpr auto kScrolling = expand<kScrollingList>();
constexpr Piece kStartList[] = {
    "fileopen", "mouseover"};
constexpr auto kStart = expand<kStartList>();
constexpr Piece kVisibilityList[] = {
    "inherit", "show", "hide", "visible", "hidden"};
constexpr auto kVisibility = expand<kVisibilityList>();
// One piece that is itself an array: MEDIA offers exactly the nine names of kMediaTypes and has
// none of its own.
constexpr Piece kMediaList[] = {
    kMediaTypes};
constexpr auto kMedia = expand<kMediaList>();
constexpr Piece kRelList[] = {
    "alternate", "appendix", "bookmark", "chapter", "contents", "copyright", "glossary", "help",
    "index", "next", "prev", "previous", "section", "start", "stylesheet", "subsection"};
constexpr auto kRel = expand<kRelList>();
constexpr Piece kBehaviorList[] = {
    "scroll", "slide", "alternate"};
constexpr auto kBehavior = expand<kBehaviorList>();
// Serves the label with the hyphen; the one with the underscore has a separate, shorter list,
// kHttpUnderscoreEquiv.
constexpr Piece kHttpEquivList[] = {
    "Content-Type", "Expires", "Description", "Keywords", "PICS-Label", "Refresh", "Reply-to",
    "Cache-Control"};
constexpr auto kHttpEquiv = expand<kHttpEquivList>();
constexpr Piece kNameList[] = {
    "Content-Type", "expires", "PICS-Label", "vnd.up.markable", "vnd.up.bookmark", "resource-type",
    "generator", "pragma", "refresh", "revisit-after", "description", "keywords", "robots",
    "distribution", "rating", "copyright", "author", "reply-to", "language", "doc-type",
    "doc-class", "doc-rights", "classification", "DC.Title", "DC.Creator", "DC.Description"};
constexpr auto kName = expand<kNameList>();
// Script languages for the browser stand beside "C#" and "VB", which name the language of a server
// page; both uses write the same attribute.
constexpr Piece kLanguageList[] = {
    "JavaScript", "JavaScript1.1", "JavaScript1.2", "JavaScript1.3", "JavaScript1.4", "JScript",
    "VBScript", "php", "C#", "VB"};
constexpr auto kLanguage = expand<kLanguageList>();
// The names are those of the constants in java.sql.Types, hence the capitals and the underscore in
// "JAVA_OBJECT".
constexpr Piece kSqltypeList[] = {
    "ARRAY", "BIGINT", "BINARY", "BIT", "BLOB", "CHAR", "CLOB", "DATE", "DECIMAL", "DISTINCT",
    "DOUBLE", "FLOAT", "INTEGER", "JAVA_OBJECT", "LONGVARBINARY", "LONGVARCHAR", "NULL", "NUMERIC",
    "OTHER", "REAL", "SMALLINT", "TIME", "TIMESTAMP", "TINYINT", "VARBINARY", "VARCHAR"};
constexpr auto kSqltype = expand<kSqltypeList>();
// "Add from list..." is a command, not a value: valueChoice compares this exact text and then
// returns no text to insert. Rewording it here alone would put the caption itself into the
// document. "max-age=" is left open for a number of seconds.
constexpr Piece kContentList[] = {
    "Add from list...", "max-age=", "must-revalidate", "no-cache", "true", "false"};
constexpr auto kContent = expand<kContentList>();
// Already an array of string views, so it goes into the table directly, without pieces or expand.
constexpr std::array<std::string_view, 1> kHttpUnderscoreEquiv = {"Cache-Control"};
constexpr Piece kModeList[] = {
    "wrap", "nowrap"};
constexpr auto kMode = expand<kModeList>();
// From here to kTextmodeList the values mostly follow the enumeration members of ASP.NET server
// controls, which explains names such as "NotSet" where HTML would simply omit the attribute.
constexpr Piece kBorderstyleList[] = {
    "NotSet", "None", "Dotted", "Dashed", "Solid", "Double", "Groove", "Ridge", "Inset", "Outset"};
constexpr auto kBorderstyle = expand<kBorderstyleList>();
constexpr Piece kButtontypeList[] = {
    "LinkButton", "PushButton"};
constexpr auto kButtontype = expand<kButtontypeList>();
constexpr Piece kDaynameformatList[] = {
    "Full", "Short", "FirstLetter", "FirstTwoLetters"};
constexpr auto kDaynameformat = expand<kDaynameformatList>();
constexpr Piece kFirstdayofweekList[] = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Default"};
constexpr auto kFirstdayofweek = expand<kFirstdayofweekList>();
constexpr Piece kNextprevformatList[] = {
    "CustomText", "ShortMonth", "FullMonth"};
constexpr auto kNextprevformat = expand<kNextprevformatList>();
constexpr Piece kSelectionmodeList[] = {
    "None", "Day", "DayWeek", "DayWeekMonth"};
constexpr auto kSelectionmode = expand<kSelectionmodeList>();
constexpr Piece kTitleformatList[] = {
    "Month", "MonthYear"};
constexpr auto kTitleformat = expand<kTitleformatList>();
constexpr Piece kRepeatdirectionList[] = {
    "Horizontal", "Vertical"};
constexpr auto kRepeatdirection = expand<kRepeatdirectionList>();
constexpr Piece kRepeatlayoutList[] = {
    "Table", "Flow"};
constexpr auto kRepeatlayout = expand<kRepeatlayoutList>();
constexpr Piece kTextalignList[] = {
    "left", "right"};
constexpr auto kTextalign = expand<kTextalignList>();
// The comparisons of the ASP.NET compare validator. "DataTypeCheck" is the odd one out: it tests
// only that the input converts to the wanted type and compares it with nothing.
constexpr Piece kOperatorList[] = {
    "Equal", "NotEqual", "GreaterThan", "GreaterThanEqual", "LessThan", "LessThanEqual",
    "DataTypeCheck"};
constexpr auto kOperator = expand<kOperatorList>();
constexpr Piece kDisplayList[] = {
    "None", "Static", "Dynamic"};
constexpr auto kDisplay = expand<kDisplayList>();
constexpr Piece kGridlinesList[] = {
    "None", "Horizontal", "Vertical", "Both"};
constexpr auto kGridlines = expand<kGridlinesList>();
constexpr Piece kHorizontalalignList[] = {
    "NotSet", "left", "Center", "right", "Justify"};
constexpr auto kHorizontalalign = expand<kHorizontalalignList>();
constexpr Piece kVerticalalignList[] = {
    "NotSet", "bottom", "Middle", "top"};
constexpr auto kVerticalalign = expand<kVerticalalignList>();
constexpr Piece kTextmodeList[] = {
    "SingleLine", "MultiLine", "Password"};
constexpr auto kTextmode = expand<kTextmodeList>();

// Labels must be in upper case, since the lookup upper-cases the attribute name before comparing:
// "bgColor" is looked up as "BGCOLOR", and a label in mixed case would never match. The whole name
// has to be equal, so FRAME and FRAMEBORDER, or HTTP-EQUIV and HTTP_EQUIV, are separate rows that
// do not disturb each other. Several rows may point to one list.
constexpr LabelItems kLabels[] = {
    {"ALIGN", kAlign},
    {"ACCESSKEY", kAccesskey},
    {"ACTION", kAction},
    {"FLUSH", kFlush},
    {"SCOPE", kScope},
    {"ACCEPT", kAccept},
    {"AUTOSTART", kFlush},
    {"DIR", kDir},
    {"HREF", kHref},
    {"LANG", {}}, // the shared language table answers
    {"TARGET", kTarget},
    {"SHAPE", kShape},
    {"SUBMIT", kSubmit},
    {"SIZE", kSize},
    {"LOOP", kLoop},
    {"CLEAR", kClear},
    {"TYPE", kType},
    {"ENCTYPE", kEnctype},
    {"PRIORITY", kPriority},
    {"SENDREFERER", kSendreferer},
    {"METHOD", kMethod},
    {"VALIGN", kValign},
    {"HIDDEN", kFlush},
    {"RUNAT", kRunat},
    {"FRAMEBORDER", kFrameborder},
    {"FRAME", kFrame},
    {"RULES", kRules},
    {"SCROLLING", kScrolling},
    {"START", kStart},
    {"VISIBILITY", kVisibility},
    {"MEDIA", kMedia},
    {"REL", kRel},
    {"BEHAVIOR", kBehavior},
    {"HTTP-EQUIV", kHttpEquiv},
    {"NAME", kName},
    {"LANGUAGE", kLanguage},
    {"REQUIRED", kFlush},
    {"SQLTYPE", kSqltype},
    {"NEWCONTEXT", kSendreferer},
    {"ORDERED", kSendreferer},
    {"OPTIONAL", kSendreferer},
    {"EMPTYOK", kSendreferer},
    {"CONTENT", kContent},
    {"FORUA", kSendreferer},
    {"HTTP_EQUIV", kHttpUnderscoreEquiv},
    {"MODE", kMode},
    {"MULTIPLE", kSendreferer},
    {"BORDERSTYLE", kBorderstyle},
    {"BUTTONTYPE", kButtontype},
    {"DAYNAMEFORMAT", kDaynameformat},
    {"FIRSTDAYOFWEEK", kFirstdayofweek},
    {"NEXTPREVFORMAT", kNextprevformat},
    {"SELECTIONMODE", kSelectionmode},
    {"TITLEFORMAT", kTitleformat},
    {"REPEATDIRECTION", kRepeatdirection},
    {"REPEATLAYOUT", kRepeatlayout},
    {"TEXTALIGN", kTextalign},
    {"OPERATOR", kOperator},
    {"DISPLAY", kDisplay},
    {"GRIDLINES", kGridlines},
    {"HORIZONTALALIGN", kHorizontalalign},
    {"VERTICALALIGN", kVerticalalign},
    {"TEXTMODE", kTextmode},
};

} // namespace

// The labels and the lists they refer to are constants at namespace scope, so the result can be
// used at any time during the run and needs no release.
tagpanel::LabelTable AttributeValueTable()
{
    return kLabels;
}

} // namespace vm::completion

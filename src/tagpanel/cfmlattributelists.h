/*
 * Holds one compile-time array of attribute names per ColdFusion tag, with no functions and no
 * state that changes. Each list is lowercase, free of repeats and in ascending character-code
 * order, so a new name has to go in at its sorted place. The declared size must move with the
 * contents: one name too many does not compile, while one too few compiles and leaves an empty
 * string_view at the end. The views point at string literals, which live as long as the program,
 * and inline gives the including source files one shared copy of each array.
 */
#pragma once

// The attribute names of the ColdFusion tags, which the completion lists and the tag-panel tree
// both offer. Cftextinput and cftrace are not here: the completion lists keep a name they repeat,
// the tree shows it once, so each side writes its own.

#include <array>
#include <string_view>

namespace vm::tagpanel::cfmlattributes {

// A single name still sits in an array of size 1 rather than a plain string_view, so code that
// walks a list by range treats this tag like one with forty names.
inline constexpr std::array<std::string_view, 1> kCfabort = {
    "showerror"};
inline constexpr std::array<std::string_view, 8> kCfapplet = {
    "align", "appletsource", "archive", "height", "hspace", "name", "vspace", "width"};
inline constexpr std::array<std::string_view, 8> kCfapplication = {
    "applicationtimeout", "clientmanagement", "clientstorage", "name", "sessionmanagement",
    "sessiontimeout", "setclientcookies", "setdomaincookies"};
// Contains the whole of kCfparam (default, name, type) and of kCfproperty (displayname, hint,
// name, type). The arrays are independent, so a change here does not reach those two.
inline constexpr std::array<std::string_view, 6> kCfargument = {
    "default", "displayname", "hint", "name", "required", "type"};
inline constexpr std::array<std::string_view, 2> kCfassociate = {
    "basetag", "datacollection"};
// Shares password, securitycontext and username with kCfimpersonate. The remaining two names,
// setcookie and throwonfailure, belong to this list alone of the pair, while kCfimpersonate adds
// type.
inline constexpr std::array<std::string_view, 5> kCfauthenticate = {
    "password", "securitycontext", "setcookie", "throwonfailure", "username"};
inline constexpr std::array<std::string_view, 7> kCfcache = {
    "action", "cachedirectory", "directory", "expireurl", "port", "protocol", "timeout"};
// The spelling is the plural "delimiters" here and in kCfloop, but the singular "delimiter" in
// kCfhttp, kCfldap and kCftree. The difference is part of the data, so do not level it when
// editing.
inline constexpr std::array<std::string_view, 2> kCfcase = {
    "delimiters", "value"};
inline constexpr std::array<std::string_view, 1> kCfcatch = {
    "type"};
// Digits sort ahead of letters in character code, which puts show3d before showborder. The 34
// entries share no name with kCfchartdata or kCfchartseries, so the three chart lists can be
// edited separately.
inline constexpr std::array<std::string_view, 34> kCfchart = {
    "borderbackgroundcolor", "chartheight", "chartwidth", "databackgroundcolor", "font",
    "fontbold", "fontitalic", "fontsize", "foregroundcolor", "format", "gridlines", "labelformat",
    "labelmask", "markersize", "name", "pieslicestyle", "rotated", "scalefrom", "scaleto",
    "seriesplacement", "show3d", "showborder", "showlegend", "showmarkers", "showxgridlines",
    "showygridlines", "sortxaxis", "tipbgcolor", "tipstyle", "url", "xaxistitle", "xoffset",
    "yaxistitle", "yoffset"};
inline constexpr std::array<std::string_view, 2> kCfchartdata = {
    "item", "value"};
// The names itemcolumn and valuecolumn here are distinct from the bare item and value of
// kCfchartdata, and neither pair may stand in for the other.
inline constexpr std::array<std::string_view, 9> kCfchartseries = {
    "colorlist", "itemcolumn", "markerstyle", "paintstyle", "query", "seriescolor", "serieslabel",
    "type", "valuecolumn"};
inline constexpr std::array<std::string_view, 4> kCfcol = {
    "align", "header", "text", "width"};
inline constexpr std::array<std::string_view, 4> kCfcollection = {
    "action", "collection", "language", "path"};
inline constexpr std::array<std::string_view, 1> kCfcomponent = {
    "extends"};
inline constexpr std::array<std::string_view, 3> kCfcontent = {
    "deletefile", "file", "type"};
inline constexpr std::array<std::string_view, 6> kCfcookie = {
    "domain", "expires", "name", "path", "secure", "value"};
inline constexpr std::array<std::string_view, 7> kCfdirectory = {
    "action", "directory", "filter", "mode", "name", "newdirectory", "sort"};
inline constexpr std::array<std::string_view, 3> kCfdump = {
    "expand", "label", "var"};
inline constexpr std::array<std::string_view, 4> kCferror = {
    "exception", "mailto", "template", "type"};
inline constexpr std::array<std::string_view, 4> kCfexecute = {
    "arguments", "name", "outputfile", "timeout"};
inline constexpr std::array<std::string_view, 1> kCfexit = {
    "method"};
// Where one name begins another, the shorter comes first: file stands before filefield. The same
// rule puts font before fontsize and href before hrefkey in the longer lists.
inline constexpr std::array<std::string_view, 12> kCffile = {
    "accept", "action", "addnewline", "attributes", "destination", "file", "filefield", "mode",
    "nameconflict", "output", "source", "variable"};
inline constexpr std::array<std::string_view, 6> kCfform = {
    "action", "enablecab", "enctype", "method", "name", "target"};
// Neighbours that differ late in the word are easy to swap: passive precedes password because the
// fifth letters are i and w, and i is the lower code.
inline constexpr std::array<std::string_view, 20> kCfftp = {
    "action", "asciiextensionlist", "attributes", "connection", "directory", "existing",
    "failifexists", "item", "localfile", "name", "new", "passive", "password", "port",
    "remotefile", "retrycount", "server", "timeout", "transfermode", "username"};
inline constexpr std::array<std::string_view, 7> kCffunction = {
    "access", "displayname", "hint", "name", "output", "returntype", "roles"};
// With a list this long, watch the commas: two literals without one between them join into a
// single name. The array would then have 43 initialisers for 44 places and still compile, with a
// wrong name in the middle and an empty one at the end. The row names need care in sorting too:
// rowheaders, rowheaderwidth, rowheight is the correct order.
inline constexpr std::array<std::string_view, 44> kCfgrid = {
    "align", "appendkey", "bgcolor", "bold", "colheaderalign", "colheaderbold", "colheaderfont",
    "colheaderfontsize", "colheaderitalic", "colheaders", "delete", "deletebutton", "font",
    "fontsize", "griddataalign", "gridlines", "height", "highlighthref", "href", "hrefkey",
    "hspace", "insert", "insertbutton", "italic", "maxrows", "name", "picturebar", "query",
    "rowheaderalign", "rowheaderbold", "rowheaderfont", "rowheaderfontsize", "rowheaderitalic",
    "rowheaders", "rowheaderwidth", "rowheight", "selectcolor", "selectmode", "sort",
    "sortascendingbutton", "sortdescendingbutton", "target", "vspace", "width"};
// Column headings use the prefix "header" here but "colheader" in kCfgrid, so headerbold and
// colheaderbold are separate names. Plain names such as bold, font, href and width appear in both
// lists.
inline constexpr std::array<std::string_view, 20> kCfgridcolumn = {
    "bold", "dataalign", "display", "font", "fontsize", "header", "headeralign", "headerbold",
    "headerfont", "headerfontsize", "headeritalic", "href", "hrefkey", "italic", "name",
    "numberformat", "select", "target", "type", "width"};
inline constexpr std::array<std::string_view, 1> kCfgridrow = {
    "data"};
// Eleven of these names also make up kCfinsert. This list adds grid and keyonly (11 + 2 = 13),
// whereas kCfinsert adds formfields (11 + 1 = 12). A change to the shared data-source or table
// names therefore usually concerns both arrays.
inline constexpr std::array<std::string_view, 13> kCfgridupdate = {
    "datasource", "dbname", "dbserver", "dbtype", "grid", "keyonly", "password", "provider",
    "providerdsn", "tablename", "tableowner", "tablequalifier", "username"};
inline constexpr std::array<std::string_view, 4> kCfheader = {
    "name", "statuscode", "statustext", "value"};
inline constexpr std::array<std::string_view, 1> kCfhtmlhead = {
    "text"};
// Overlaps with kCfschedule in file, password, path, port, proxyserver, resolveurl, url and
// username, but the rest diverges: proxyport and timeout stand here, portnumber and requesttimeout
// there.
inline constexpr std::array<std::string_view, 18> kCfhttp = {
    "columns", "delimiter", "file", "method", "name", "password", "path", "port", "proxyport",
    "proxyserver", "redirect", "resolveurl", "textqualifier", "throwonerror", "timeout", "url",
    "useragent", "username"};
inline constexpr std::array<std::string_view, 4> kCfhttpparam = {
    "file", "name", "type", "value"};
inline constexpr std::array<std::string_view, 4> kCfimpersonate = {
    "password", "securitycontext", "type", "username"};
inline constexpr std::array<std::string_view, 3> kCfimport = {
    "prefix", "taglib", "webservice"};
inline constexpr std::array<std::string_view, 1> kCfinclude = {
    "template"};
// The numbered names custom1 and custom2 are two ordinary entries; nothing expands a pattern, so
// another number would need its own literal and a larger size. Collection, external, language and
// type recur in kCfsearch.
inline constexpr std::array<std::string_view, 14> kCfindex = {
    "action", "body", "collection", "custom1", "custom2", "extensions", "external", "key",
    "language", "query", "recurse", "title", "type", "urlpath"};
inline constexpr std::array<std::string_view, 12> kCfinput = {
    "checked", "maxlength", "message", "name", "notab", "range", "required", "size", "tabindex",
    "type", "validate", "value"};
// Cfupdate takes the same attributes.
inline constexpr std::array<std::string_view, 12> kCfinsert = {
    "datasource", "dbname", "dbserver", "dbtype", "formfields", "password", "provider",
    "providerdsn", "tablename", "tableowner", "tablequalifier", "username"};
inline constexpr std::array<std::string_view, 7> kCfinvoke = {
    "argumentcollection", "component", "method", "password", "returnvariable", "username",
    "webservice"};
inline constexpr std::array<std::string_view, 2> kCfinvokeargument = {
    "name", "value"};
// Holds four cases of a name that extends its neighbour or nearly so: filter and filterfile, sort
// and sortcontrol, start and startrow, each with the shorter first, and separator before server,
// decided by p against r.
inline constexpr std::array<std::string_view, 23> kCfldap = {
    "action", "attributes", "delimiter", "dn", "filter", "filterfile", "maxrows", "modifytype",
    "name", "password", "port", "rebind", "referral", "scope", "secure", "separator", "server",
    "sort", "sortcontrol", "start", "startrow", "timeout", "username"};
inline constexpr std::array<std::string_view, 2> kCflocation = {
    "addtoken", "url"};
inline constexpr std::array<std::string_view, 5> kCflock = {
    "name", "scope", "throwontimeout", "timeout", "type"};
inline constexpr std::array<std::string_view, 8> kCflog = {
    "application", "date", "file", "log", "text", "thread", "time", "type"};
inline constexpr std::array<std::string_view, 3> kCflogin = {
    "applicationtoken", "cookietoken", "idletimeout"};
inline constexpr std::array<std::string_view, 3> kCfloginuser = {
    "name", "password", "roles"};
inline constexpr std::array<std::string_view, 11> kCfloop = {
    "collection", "condition", "delimiters", "endrow", "from", "index", "item", "list", "query",
    "step", "to"};
// Takes in the five names of kCfoutput (group, groupcasesensitive, maxrows, query, startrow) and
// adds ten more. At the end, timeout precedes to, since i is lower than o.
inline constexpr std::array<std::string_view, 15> kCfmail = {
    "bcc", "cc", "from", "group", "groupcasesensitive", "maxrows", "mimeattach", "port", "query",
    "server", "startrow", "subject", "timeout", "to", "type"};
inline constexpr std::array<std::string_view, 3> kCfmailparam = {
    "file", "name", "param"};
inline constexpr std::array<std::string_view, 2> kCfmodule = {
    "name", "template"};
inline constexpr std::array<std::string_view, 8> kCfobject = {
    "action", "class", "component", "context", "locale", "name", "server", "type"};
inline constexpr std::array<std::string_view, 1> kCfobjectcache = {
    "action"};
inline constexpr std::array<std::string_view, 5> kCfoutput = {
    "group", "groupcasesensitive", "maxrows", "query", "startrow"};
inline constexpr std::array<std::string_view, 3> kCfparam = {
    "default", "name", "type"};
inline constexpr std::array<std::string_view, 11> kCfpop = {
    "action", "attachmentpath", "generateuniquefilenames", "maxrows", "messagenumber", "name",
    "password", "port", "server", "startrow", "username"};
inline constexpr std::array<std::string_view, 2> kCfprocessingdirective = {
    "pageencoding", "suppresswhitespace"};
// Five names match kCfqueryparam: cfsqltype, maxlength, null, scale and value. Each list then has
// three of its own, which is why both have size 8; equal sizes do not make them interchangeable.
// Note dbvarname here against dbname there.
inline constexpr std::array<std::string_view, 8> kCfprocparam = {
    "cfsqltype", "dbvarname", "maxlength", "null", "scale", "type", "value", "variable"};
inline constexpr std::array<std::string_view, 3> kCfprocresult = {
    "maxrows", "name", "resultset"};
inline constexpr std::array<std::string_view, 4> kCfproperty = {
    "displayname", "hint", "name", "type"};
// Nine of the fifteen names return in kCfstoredproc, from blockfactor to username. The caching
// names, dbtype, maxrows, name and timeout are found here but not there.
inline constexpr std::array<std::string_view, 15> kCfquery = {
    "blockfactor", "cachedafter", "cachedwithin", "datasource", "dbname", "dbserver", "dbtype",
    "debug", "maxrows", "name", "password", "provider", "providerdsn", "timeout", "username"};
inline constexpr std::array<std::string_view, 8> kCfqueryparam = {
    "cfsqltype", "dbname", "list", "maxlength", "null", "scale", "separator", "value"};
inline constexpr std::array<std::string_view, 8> kCfregistry = {
    "action", "branch", "entry", "name", "sort", "type", "value", "variable"};
inline constexpr std::array<std::string_view, 4> kCfreport = {
    "orderby", "password", "report", "username"};
inline constexpr std::array<std::string_view, 1> kCfsavecontent = {
    "variable"};
// Both port and portnumber are listed, as two separate names, so neither is a repeat to be
// removed.
inline constexpr std::array<std::string_view, 19> kCfschedule = {
    "action", "enddate", "endtime", "file", "interval", "operation", "password", "path", "port",
    "portnumber", "proxyserver", "publish", "requesttimeout", "resolveurl", "startdate",
    "starttime", "task", "url", "username"};
inline constexpr std::array<std::string_view, 8> kCfsearch = {
    "collection", "criteria", "external", "language", "maxrows", "name", "startrow", "type"};
inline constexpr std::array<std::string_view, 9> kCfselect = {
    "display", "message", "multiple", "name", "query", "required", "selected", "size", "value"};
inline constexpr std::array<std::string_view, 5> kCfservlet = {
    "code", "debug", "jrunproxy", "timeout", "writeoutput"};
inline constexpr std::array<std::string_view, 4> kCfservletparam = {
    "name", "type", "value", "variable"};
inline constexpr std::array<std::string_view, 3> kCfsetting = {
    "catchexceptionsbypattern", "enablecfoutputonly", "showdebugoutput"};
inline constexpr std::array<std::string_view, 21> kCfslider = {
    "align", "bgcolor", "bold", "font", "fontsize", "groovecolor", "height", "hspace", "img",
    "imgstyle", "italic", "label", "message", "name", "range", "refreshlabel", "scale",
    "textcolor", "value", "vspace", "width"};
// Adds procedure and returncode to the nine names it has in common with kCfquery, giving 11.
inline constexpr std::array<std::string_view, 11> kCfstoredproc = {
    "blockfactor", "datasource", "dbname", "dbserver", "debug", "password", "procedure",
    "provider", "providerdsn", "returncode", "username"};
inline constexpr std::array<std::string_view, 1> kCfswitch = {
    "expression"};
inline constexpr std::array<std::string_view, 8> kCftable = {
    "border", "colheaders", "colspacing", "headerlines", "htmltable", "maxrows", "query",
    "startrow"};
inline constexpr std::array<std::string_view, 5> kCfthrow = {
    "detail", "errorcode", "extendedinfo", "message", "type"};
inline constexpr std::array<std::string_view, 2> kCftransaction = {
    "action", "isolation"};
// Has no name in common with kCftreeitem: look, size and scrolling names are here, while display,
// href, img, query and value are there.
inline constexpr std::array<std::string_view, 19> kCftree = {
    "align", "appendkey", "bold", "border", "completepath", "delimiter", "font", "fontsize",
    "height", "highlighthref", "hscroll", "hspace", "italic", "message", "name", "required",
    "vscroll", "vspace", "width"};
inline constexpr std::array<std::string_view, 10> kCftreeitem = {
    "display", "expand", "href", "img", "imgopen", "parent", "query", "queryasroot", "target",
    "value"};
inline constexpr std::array<std::string_view, 5> kCfwddx = {
    "action", "input", "output", "toplevelvariable", "usetimezoneinfo"};
// Spells transtype as one word, whereas kCfxIcv writes trans_type. The two lists otherwise have
// only amount in common.
inline constexpr std::array<std::string_view, 14> kCfxCybercash = {
    "amount", "ccaddress", "cccity", "cccountry", "ccexp", "ccname", "ccnumber", "ccstate",
    "cczip", "merchantpassword", "orderid", "port", "server", "transtype"};
// The one list here with underscores. An underscore has a lower code than the lowercase letters,
// which matters for sorting if a name such as expiresmo were ever put beside expires_mo.
inline constexpr std::array<std::string_view, 14> kCfxIcv = {
    "account", "amount", "authno", "billing", "clerk", "comment", "expires_mo", "expires_yr",
    "ic_ans", "ic_req", "ic_sharedir", "name", "trans_type", "zip"};
// Size 2 again counts names, not characters; the closing entry follows the same sorted, lowercase
// form as the rest.
inline constexpr std::array<std::string_view, 2> kCfxml = {
    "casesensitive", "variable"};

} // namespace vm::tagpanel::cfmlattributes

#include "tagpanel/cfml.h"

#include "tagpanel/treebuilder.h"

namespace vm::tagpanel {
namespace {

using namespace build;

constexpr std::array<std::string_view, 1> kCfabort = {
    "showerror"};
constexpr std::array<std::string_view, 8> kCfapplet = {
    "align", "appletsource", "archive", "height", "hspace", "name", "vspace", "width"};
constexpr std::array<std::string_view, 8> kCfapplication = {
    "applicationtimeout", "clientmanagement", "clientstorage", "name", "sessionmanagement",
    "sessiontimeout", "setclientcookies", "setdomaincookies"};
constexpr std::array<std::string_view, 6> kCfargument = {
    "default", "displayname", "hint", "name", "required", "type"};
constexpr std::array<std::string_view, 2> kCfassociate = {
    "basetag", "datacollection"};
constexpr std::array<std::string_view, 5> kCfauthenticate = {
    "password", "securitycontext", "setcookie", "throwonfailure", "username"};
constexpr std::array<std::string_view, 7> kCfcache = {
    "action", "cachedirectory", "directory", "expireurl", "port", "protocol", "timeout"};
constexpr std::array<std::string_view, 2> kCfcase = {
    "delimiters", "value"};
constexpr std::array<std::string_view, 1> kCfcatch = {
    "type"};
constexpr std::array<std::string_view, 34> kCfchart = {
    "borderbackgroundcolor", "chartheight", "chartwidth", "databackgroundcolor", "font",
    "fontbold", "fontitalic", "fontsize", "foregroundcolor", "format", "gridlines", "labelformat",
    "labelmask", "markersize", "name", "pieslicestyle", "rotated", "scalefrom", "scaleto",
    "seriesplacement", "show3d", "showborder", "showlegend", "showmarkers", "showxgridlines",
    "showygridlines", "sortxaxis", "tipbgcolor", "tipstyle", "url", "xaxistitle", "xoffset",
    "yaxistitle", "yoffset"};
constexpr std::array<std::string_view, 2> kCfchartdata = {
    "item", "value"};
constexpr std::array<std::string_view, 9> kCfchartseries = {
    "colorlist", "itemcolumn", "markerstyle", "paintstyle", "query", "seriescolor", "serieslabel",
    "type", "valuecolumn"};
constexpr std::array<std::string_view, 4> kCfcol = {
    "align", "header", "text", "width"};
constexpr std::array<std::string_view, 4> kCfcollection = {
    "action", "collection", "language", "path"};
constexpr std::array<std::string_view, 1> kCfcomponent = {
    "extends"};
constexpr std::array<std::string_view, 3> kCfcontent = {
    "deletefile", "file", "type"};
constexpr std::array<std::string_view, 6> kCfcookie = {
    "domain", "expires", "name", "path", "secure", "value"};
constexpr std::array<std::string_view, 7> kCfdirectory = {
    "action", "directory", "filter", "mode", "name", "newdirectory", "sort"};
constexpr std::array<std::string_view, 3> kCfdump = {
    "expand", "label", "var"};
constexpr std::array<std::string_view, 4> kCferror = {
    "exception", "mailto", "template", "type"};
constexpr std::array<std::string_view, 4> kCfexecute = {
    "arguments", "name", "outputfile", "timeout"};
constexpr std::array<std::string_view, 1> kCfexit = {
    "method"};
constexpr std::array<std::string_view, 12> kCffile = {
    "accept", "action", "addnewline", "attributes", "destination", "file", "filefield", "mode",
    "nameconflict", "output", "source", "variable"};
constexpr std::array<std::string_view, 6> kCfform = {
    "action", "enablecab", "enctype", "method", "name", "target"};
constexpr std::array<std::string_view, 20> kCfftp = {
    "action", "asciiextensionlist", "attributes", "connection", "directory", "existing",
    "failifexists", "item", "localfile", "name", "new", "passive", "password", "port",
    "remotefile", "retrycount", "server", "timeout", "transfermode", "username"};
constexpr std::array<std::string_view, 7> kCffunction = {
    "access", "displayname", "hint", "name", "output", "returntype", "roles"};
constexpr std::array<std::string_view, 44> kCfgrid = {
    "align", "appendkey", "bgcolor", "bold", "colheaderalign", "colheaderbold", "colheaderfont",
    "colheaderfontsize", "colheaderitalic", "colheaders", "delete", "deletebutton", "font",
    "fontsize", "griddataalign", "gridlines", "height", "highlighthref", "href", "hrefkey",
    "hspace", "insert", "insertbutton", "italic", "maxrows", "name", "picturebar", "query",
    "rowheaderalign", "rowheaderbold", "rowheaderfont", "rowheaderfontsize", "rowheaderitalic",
    "rowheaders", "rowheaderwidth", "rowheight", "selectcolor", "selectmode", "sort",
    "sortascendingbutton", "sortdescendingbutton", "target", "vspace", "width"};
constexpr std::array<std::string_view, 20> kCfgridcolumn = {
    "bold", "dataalign", "display", "font", "fontsize", "header", "headeralign", "headerbold",
    "headerfont", "headerfontsize", "headeritalic", "href", "hrefkey", "italic", "name",
    "numberformat", "select", "target", "type", "width"};
constexpr std::array<std::string_view, 1> kCfgridrow = {
    "data"};
constexpr std::array<std::string_view, 13> kCfgridupdate = {
    "datasource", "dbname", "dbserver", "dbtype", "grid", "keyonly", "password", "provider",
    "providerdsn", "tablename", "tableowner", "tablequalifier", "username"};
constexpr std::array<std::string_view, 4> kCfheader = {
    "name", "statuscode", "statustext", "value"};
constexpr std::array<std::string_view, 1> kCfhtmlhead = {
    "text"};
constexpr std::array<std::string_view, 18> kCfhttp = {
    "columns", "delimiter", "file", "method", "name", "password", "path", "port", "proxyport",
    "proxyserver", "redirect", "resolveurl", "textqualifier", "throwonerror", "timeout", "url",
    "useragent", "username"};
constexpr std::array<std::string_view, 4> kCfhttpparam = {
    "file", "name", "type", "value"};
constexpr std::array<std::string_view, 4> kCfimpersonate = {
    "password", "securitycontext", "type", "username"};
constexpr std::array<std::string_view, 3> kCfimport = {
    "prefix", "taglib", "webservice"};
constexpr std::array<std::string_view, 1> kCfinclude = {
    "template"};
constexpr std::array<std::string_view, 14> kCfindex = {
    "action", "body", "collection", "custom1", "custom2", "extensions", "external", "key",
    "language", "query", "recurse", "title", "type", "urlpath"};
constexpr std::array<std::string_view, 12> kCfinput = {
    "checked", "maxlength", "message", "name", "notab", "range", "required", "size", "tabindex",
    "type", "validate", "value"};
constexpr std::array<std::string_view, 12> kCfinsert = {
    "datasource", "dbname", "dbserver", "dbtype", "formfields", "password", "provider",
    "providerdsn", "tablename", "tableowner", "tablequalifier", "username"};
constexpr std::array<std::string_view, 7> kCfinvoke = {
    "argumentcollection", "component", "method", "password", "returnvariable", "username",
    "webservice"};
constexpr std::array<std::string_view, 2> kCfinvokeargument = {
    "name", "value"};
constexpr std::array<std::string_view, 23> kCfldap = {
    "action", "attributes", "delimiter", "dn", "filter", "filterfile", "maxrows", "modifytype",
    "name", "password", "port", "rebind", "referral", "scope", "secure", "separator", "server",
    "sort", "sortcontrol", "start", "startrow", "timeout", "username"};

constexpr RootSpec kPart1Roots[] = {
    {"tag1", "cfabort", ImageTag, kCfabort},
    {"tag2", "cfapplet", ImageTag, kCfapplet},
    {"tag3", "cfapplication", ImageTag, kCfapplication},
    {"tag4", "cfargument", ImageTag, kCfargument},
    {"tag5", "cfassociate", ImageTag, kCfassociate},
    {"tag6", "cfauthenticate", ImageTag, kCfauthenticate},
    {"tag7", "cfbreak", ImageTag},
    {"tag8", "cfcache", ImageTag, kCfcache},
    {"tag9", "cfcase", ImageTag, kCfcase},
    {"tag10", "cfcatch", ImageTag, kCfcatch},
    {{}, "cfchart", ImageTag, kCfchart},
    {"tag11", "cfchartdata", ImageTag, kCfchartdata},
    {"tag12", "cfchartseries", ImageTag, kCfchartseries},
    {"tag13", "cfcol", ImageTag, kCfcol},
    {"tag14", "cfcollection", ImageTag, kCfcollection},
    {"tag15", "cfcomponent", ImageTag, kCfcomponent},
    {"tag16", "cfcontent", ImageTag, kCfcontent},
    {"tag17", "cfcookie", ImageTag, kCfcookie},
    {"tag18", "cfdefaultcase", ImageTag},
    {"tag19", "cfdirectory", ImageTag, kCfdirectory},
    {"tag20", "cfdump", ImageTag, kCfdump},
    {"tag21", "cfelse", ImageItem},
    {"tag22", "cfelseif", ImageItem},
    {"tag23", "cferror", ImageTag, kCferror},
    {"tag24", "cfexecute", ImageTag, kCfexecute},
    {"tag25", "cfexit", ImageTag, kCfexit},
    {"tag26", "cffile", ImageTag, kCffile},
    {"tag27", "cffinally", ImageItem},
    {"tag28", "cfflush", ImageItem},
    {"tag29", "cfform", ImageTag, kCfform},
    {"tag30", "cfftp", ImageTag, kCfftp},
    {"tag31", "cffunction", ImageTag, kCffunction},
    {"tag32", "cfgrid", ImageTag, kCfgrid},
    {"tag33", "cfgridcolumn", ImageTag, kCfgridcolumn},
    {"tag34", "cfgridrow", ImageTag, kCfgridrow},
    {"tag35", "cfgridupdate", ImageTag, kCfgridupdate},
    {"tag36", "cfheader", ImageTag, kCfheader},
    {"tag37", "cfhtmlhead", ImageTag, kCfhtmlhead},
    {"tag38", "cfhttp", ImageTag, kCfhttp},
    {"tag39", "cfhttpparam", ImageTag, kCfhttpparam},
    {"tag40", "cfif", ImageItem},
    {"tag41", "cfimpersonate", ImageTag, kCfimpersonate},
    {"tag42", "cfimport", ImageTag, kCfimport},
    {"tag43", "cfinclude", ImageTag, kCfinclude},
    {"tag44", "cfindex", ImageTag, kCfindex},
    {"tag45", "cfinput", ImageTag, kCfinput},
    {"tag46", "cfinsert", ImageTag, kCfinsert},
    {"tag47", "cfinvoke", ImageTag, kCfinvoke},
    {"tag48", "cfinvokeargument", ImageTag, kCfinvokeargument},
    {"tag49", "cfldap", ImageTag, kCfldap},
};

constexpr std::array<std::string_view, 2> kCflocation = {
    "addtoken", "url"};
constexpr std::array<std::string_view, 5> kCflock = {
    "name", "scope", "throwontimeout", "timeout", "type"};
constexpr std::array<std::string_view, 8> kCflog = {
    "application", "date", "file", "log", "text", "thread", "time", "type"};
constexpr std::array<std::string_view, 3> kCflogin = {
    "applicationtoken", "cookietoken", "idletimeout"};
constexpr std::array<std::string_view, 3> kCfloginuser = {
    "name", "password", "roles"};
constexpr std::array<std::string_view, 11> kCfloop = {
    "collection", "condition", "delimiters", "endrow", "from", "index", "item", "list", "query",
    "step", "to"};
constexpr std::array<std::string_view, 15> kCfmail = {
    "bcc", "cc", "from", "group", "groupcasesensitive", "maxrows", "mimeattach", "port", "query",
    "server", "startrow", "subject", "timeout", "to", "type"};
constexpr std::array<std::string_view, 3> kCfmailparam = {
    "file", "name", "param"};
constexpr std::array<std::string_view, 2> kCfmodule = {
    "name", "template"};
constexpr std::array<std::string_view, 8> kCfobject = {
    "action", "class", "component", "context", "locale", "name", "server", "type"};
constexpr std::array<std::string_view, 1> kCfobjectcache = {
    "action"};
constexpr std::array<std::string_view, 5> kCfoutput = {
    "group", "groupcasesensitive", "maxrows", "query", "startrow"};
constexpr std::array<std::string_view, 3> kCfparam = {
    "default", "name", "type"};
constexpr std::array<std::string_view, 11> kCfpop = {
    "action", "attachmentpath", "generateuniquefilenames", "maxrows", "messagenumber", "name",
    "password", "port", "server", "startrow", "username"};
constexpr std::array<std::string_view, 2> kCfprocessingdirective = {
    "pageencoding", "suppresswhitespace"};
constexpr std::array<std::string_view, 8> kCfprocparam = {
    "cfsqltype", "dbvarname", "maxlength", "null", "scale", "type", "value", "variable"};
constexpr std::array<std::string_view, 3> kCfprocresult = {
    "maxrows", "name", "resultset"};
constexpr std::array<std::string_view, 4> kCfproperty = {
    "displayname", "hint", "name", "type"};
constexpr std::array<std::string_view, 15> kCfquery = {
    "blockfactor", "cachedafter", "cachedwithin", "datasource", "dbname", "dbserver", "dbtype",
    "debug", "maxrows", "name", "password", "provider", "providerdsn", "timeout", "username"};
constexpr std::array<std::string_view, 8> kCfqueryparam = {
    "cfsqltype", "dbname", "list", "maxlength", "null", "scale", "separator", "value"};
constexpr std::array<std::string_view, 8> kCfregistry = {
    "action", "branch", "entry", "name", "sort", "type", "value", "variable"};
constexpr std::array<std::string_view, 4> kCfreport = {
    "orderby", "password", "report", "username"};
constexpr std::array<std::string_view, 1> kCfsavecontent = {
    "variable"};
constexpr std::array<std::string_view, 19> kCfschedule = {
    "action", "enddate", "endtime", "file", "interval", "operation", "password", "path", "port",
    "portnumber", "proxyserver", "publish", "requesttimeout", "resolveurl", "startdate",
    "starttime", "task", "url", "username"};
constexpr std::array<std::string_view, 8> kCfsearch = {
    "collection", "criteria", "external", "language", "maxrows", "name", "startrow", "type"};
constexpr std::array<std::string_view, 9> kCfselect = {
    "display", "message", "multiple", "name", "query", "required", "selected", "size", "value"};
constexpr std::array<std::string_view, 5> kCfservlet = {
    "code", "debug", "jrunproxy", "timeout", "writeoutput"};
constexpr std::array<std::string_view, 4> kCfservletparam = {
    "name", "type", "value", "variable"};
constexpr std::array<std::string_view, 3> kCfsetting = {
    "catchexceptionsbypattern", "enablecfoutputonly", "showdebugoutput"};
constexpr std::array<std::string_view, 21> kCfslider = {
    "align", "bgcolor", "bold", "font", "fontsize", "groovecolor", "height", "hspace", "img",
    "imgstyle", "italic", "label", "message", "name", "range", "refreshlabel", "scale",
    "textcolor", "value", "vspace", "width"};
constexpr std::array<std::string_view, 11> kCfstoredproc = {
    "blockfactor", "datasource", "dbname", "dbserver", "debug", "password", "procedure",
    "provider", "providerdsn", "returncode", "username"};
constexpr std::array<std::string_view, 1> kCfswitch = {
    "expression"};
constexpr std::array<std::string_view, 8> kCftable = {
    "border", "colheaders", "colspacing", "headerlines", "htmltable", "maxrows", "query",
    "startrow"};
constexpr std::array<std::string_view, 19> kCftextinput = {
    "align", "bgcolor", "bold", "font", "fontsize", "height", "hspace", "italic", "maxlength",
    "message", "name", "range", "required", "size", "textcolor", "validate", "value", "vspace",
    "width"};
constexpr std::array<std::string_view, 5> kCfthrow = {
    "detail", "errorcode", "extendedinfo", "message", "type"};
constexpr std::array<std::string_view, 6> kCftrace = {
    "abort", "category", "inline", "text", "type", "var"};
constexpr std::array<std::string_view, 2> kCftransaction = {
    "action", "isolation"};
constexpr std::array<std::string_view, 19> kCftree = {
    "align", "appendkey", "bold", "border", "completepath", "delimiter", "font", "fontsize",
    "height", "highlighthref", "hscroll", "hspace", "italic", "message", "name", "required",
    "vscroll", "vspace", "width"};
constexpr std::array<std::string_view, 10> kCftreeitem = {
    "display", "expand", "href", "img", "imgopen", "parent", "query", "queryasroot", "target",
    "value"};
constexpr std::array<std::string_view, 12> kCfupdate = {
    "datasource", "dbname", "dbserver", "dbtype", "formfields", "password", "provider",
    "providerdsn", "tablename", "tableowner", "tablequalifier", "username"};
constexpr std::array<std::string_view, 5> kCfwddx = {
    "action", "input", "output", "toplevelvariable", "usetimezoneinfo"};
constexpr std::array<std::string_view, 14> kCfxCybercash = {
    "amount", "ccaddress", "cccity", "cccountry", "ccexp", "ccname", "ccnumber", "ccstate",
    "cczip", "merchantpassword", "orderid", "port", "server", "transtype"};
constexpr std::array<std::string_view, 14> kCfxIcv = {
    "account", "amount", "authno", "billing", "clerk", "comment", "expires_mo", "expires_yr",
    "ic_ans", "ic_req", "ic_sharedir", "name", "trans_type", "zip"};
constexpr std::array<std::string_view, 2> kCfxml = {
    "casesensitive", "variable"};

constexpr RootSpec kPart2Roots[] = {
    {"tag50", "cflocation", ImageTag, kCflocation},
    {"tag51", "cflock", ImageTag, kCflock},
    {"tag52", "cflog", ImageTag, kCflog},
    {"tag53", "cflogin", ImageTag, kCflogin},
    {"tag54", "cfloginuser", ImageTag, kCfloginuser},
    {"tag55", "cflogout", ImageItem},
    {"tag56", "cfloop", ImageTag, kCfloop},
    {"tag57", "cfmail", ImageTag, kCfmail},
    {"tag58", "cfmailparam", ImageTag, kCfmailparam},
    {"tag59", "cfmodule", ImageTag, kCfmodule},
    {"tag61", "cfobject", ImageTag, kCfobject},
    {"tag62", "cfobjectcache", ImageTag, kCfobjectcache},
    {"tag63", "cfoutput", ImageTag, kCfoutput},
    {"tag64", "cfparam", ImageTag, kCfparam},
    {"tag65", "cfpop", ImageTag, kCfpop},
    {"tag66", "cfprocessingdirective", ImageTag, kCfprocessingdirective},
    {"tag67", "cfprocparam", ImageTag, kCfprocparam},
    {"tag68", "cfprocresult", ImageTag, kCfprocresult},
    {"tag69", "cfproperty", ImageTag, kCfproperty},
    {"tag70", "cfquery", ImageTag, kCfquery},
    {"tag71", "cfqueryparam", ImageTag, kCfqueryparam},
    {"tag72", "cfregistry", ImageTag, kCfregistry},
    {"tag73", "cfreport", ImageTag, kCfreport},
    {"tag74", "cfrethrow", ImageItem},
    {"tag75", "cfreturn", ImageItem},
    {"tag76", "cfsavecontent", ImageTag, kCfsavecontent},
    {"tag77", "cfschedule", ImageTag, kCfschedule},
    {"tag78", "cfscript", ImageItem},
    {"tag79", "cfsearch", ImageTag, kCfsearch},
    {"tag80", "cfselect", ImageTag, kCfselect},
    {"tag81", "cfservlet", ImageTag, kCfservlet},
    {"tag82", "cfservletparam", ImageTag, kCfservletparam},
    {"tag83", "cfset", ImageItem},
    {"tag84", "cfsetting", ImageTag, kCfsetting},
    {"tag85", "cfsilent", ImageItem},
    {"tag86", "cfslider", ImageTag, kCfslider},
    {"tag87", "cfstoredproc", ImageTag, kCfstoredproc},
    {"tag88", "cfswitch", ImageTag, kCfswitch},
    {"tag89", "cftable", ImageTag, kCftable},
    {"tag90", "cftextinput", ImageTag, kCftextinput},
    {"tag91", "cfthrow", ImageTag, kCfthrow},
    {"tag92", "cftrace", ImageTag, kCftrace},
    {"tag93", "cftransaction", ImageTag, kCftransaction},
    {"tag94", "cftree", ImageTag, kCftree},
    {"tag95", "cftreeitem", ImageTag, kCftreeitem},
    {"tag96", "cftry", ImageItem},
    {"tag97", "cfupdate", ImageTag, kCfupdate},
    {"tag98", "cfwddx", ImageTag, kCfwddx},
    {"tag99", "cfx_cybercash", ImageTag, kCfxCybercash},
    {"tag100", "cfx_icv", ImageTag, kCfxIcv},
    {"tag101", "cfxml", ImageTag, kCfxml},
};

constexpr auto kPart1 = buildTree<kPart1Roots>();
constexpr auto kPart2 = buildTree<kPart2Roots>();

} // namespace

TagTree FillTagTreeCfml1()
{
    return kPart1;
}

TagTree FillTagTreeCfml2()
{
    return kPart2;
}

} // namespace vm::tagpanel

#include "completion/vocabulary.h"

#include <array>

namespace vm::completion {
namespace {

using tagpanel::LabelItems;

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
constexpr std::array<std::string_view, 20> kCftextinput = {
    "align", "bgcolor", "bold", "font", "fontsize", "height", "hspace", "italic", "maxlength",
    "message", "name", "range", "required", "size", "textcolor", "size", "validate", "value",
    "vspace", "width"};
constexpr std::array<std::string_view, 5> kCfthrow = {
    "detail", "errorcode", "extendedinfo", "message", "type"};
constexpr std::array<std::string_view, 7> kCftrace = {
    "abort", "category", "type", "inline", "text", "type", "var"};
constexpr std::array<std::string_view, 2> kCftransaction = {
    "action", "isolation"};
constexpr std::array<std::string_view, 19> kCftree = {
    "align", "appendkey", "bold", "border", "completepath", "delimiter", "font", "fontsize",
    "height", "highlighthref", "hscroll", "hspace", "italic", "message", "name", "required",
    "vscroll", "vspace", "width"};
constexpr std::array<std::string_view, 10> kCftreeitem = {
    "display", "expand", "href", "img", "imgopen", "parent", "query", "queryasroot", "target",
    "value"};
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

constexpr LabelItems kLabels[] = {
    {"CFABORT", kCfabort},
    {"CFAPPLET", kCfapplet},
    {"CFAPPLICATION", kCfapplication},
    {"CFARGUMENT", kCfargument},
    {"CFASSOCIATE", kCfassociate},
    {"CFAUTHENTICATE", kCfauthenticate},
    {"CFBREAK", {}},
    {"CFCACHE", kCfcache},
    {"CFCASE", kCfcase},
    {"CFCATCH", kCfcatch},
    {"CFCHART", kCfchart},
    {"CFCHARTDATA", kCfchartdata},
    {"CFCHARTSERIES", kCfchartseries},
    {"CFCOL", kCfcol},
    {"CFCOLLECTION", kCfcollection},
    {"CFCOMPONENT", kCfcomponent},
    {"CFCONTENT", kCfcontent},
    {"CFCOOKIE", kCfcookie},
    {"CFDEFAULTCASE", {}},
    {"CFDIRECTORY", kCfdirectory},
    {"CFDUMP", kCfdump},
    {"CFELSE", {}},
    {"CFELSEIF", {}},
    {"CFERROR", kCferror},
    {"CFEXECUTE", kCfexecute},
    {"CFEXIT", kCfexit},
    {"CFFILE", kCffile},
    {"CFFORM", kCfform},
    {"CFFTP", kCfftp},
    {"CFFUNCTION", kCffunction},
    {"CFGRID", kCfgrid},
    {"CFGRIDCOLUMN", kCfgridcolumn},
    {"CFGRIDROW", kCfgridrow},
    {"CFGRIDUPDATE", kCfgridupdate},
    {"CFHEADER", kCfheader},
    {"CFHTMLHEAD", kCfhtmlhead},
    {"CFHTTP", kCfhttp},
    {"CFHTTPPARAM", kCfhttpparam},
    {"CFIF", {}},
    {"CFIMPERSONATE", kCfimpersonate},
    {"CFIMPORT", kCfimport},
    {"CFINCLUDE", kCfinclude},
    {"CFINDEX", kCfindex},
    {"CFINPUT", kCfinput},
    {"CFINSERT", kCfinsert},
    {"CFINVOKE", kCfinvoke},
    {"CFINVOKEARGUMENT", kCfinvokeargument},
    {"CFLDAP", kCfldap},
    {"CFLOCATION", kCflocation},
    {"CFLOCK", kCflock},
    {"CFLOG", kCflog},
    {"CFLOGIN", kCflogin},
    {"CFLOGINUSER", kCfloginuser},
    {"CFLOGOUT", {}},
    {"CFLOOP", kCfloop},
    {"CFMAIL", kCfmail},
    {"CFMAILPARAM", kCfmailparam},
    {"CFMODULE", kCfmodule},
    {"CFOBJECT", kCfobject},
    {"CFOBJECTCACHE", kCfobjectcache},
    {"CFOUTPUT", kCfoutput},
    {"CFPARAM", kCfparam},
    {"CFPOP", kCfpop},
    {"CFPROCESSINGDIRECTIVE", kCfprocessingdirective},
    {"CFPROCPARAM", kCfprocparam},
    {"CFPROCRESULT", kCfprocresult},
    {"CFPROPERTY", kCfproperty},
    {"CFQUERY", kCfquery},
    {"CFQUERYPARAM", kCfqueryparam},
    {"CFREGISTRY", kCfregistry},
    {"CFREPORT", kCfreport},
    {"CFRETHROW", {}},
    {"CFRETURN", {}},
    {"CFSAVECONTENT", kCfsavecontent},
    {"CFSCHEDULE", kCfschedule},
    {"CFSCRIPT", {}},
    {"CFSEARCH", kCfsearch},
    {"CFSELECT", kCfselect},
    {"CFSERVLET", kCfservlet},
    {"CFSERVLETPARAM", kCfservletparam},
    {"CFSETTING", kCfsetting},
    {"CFSLIDER", kCfslider},
    {"CFSTOREDPROC", kCfstoredproc},
    {"CFSWITCH", kCfswitch},
    {"CFTABLE", kCftable},
    {"CFTEXTINPUT", kCftextinput},
    {"CFTHROW", kCfthrow},
    {"CFTRACE", kCftrace},
    {"CFTRANSACTION", kCftransaction},
    {"CFTREE", kCftree},
    {"CFTREEITEM", kCftreeitem},
    {"CFUPDATE", kCfinsert},
    {"CFWDDX", kCfwddx},
    {"CFX_CYBERCASH", kCfxCybercash},
    {"CFX_ICV", kCfxIcv},
    {"CFXML", kCfxml},
};

} // namespace

tagpanel::LabelTable CfmlAttributeTable()
{
    return kLabels;
}

} // namespace vm::completion

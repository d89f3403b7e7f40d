/*
 * Holds the markup names shared by several languages and hands them out as one joined string. The
 * JSP and PHP definitions both store the result of MarkupNameList as their TagElementWords, so the
 * table is a common vocabulary and not the tag set of a single language. Any entry added or
 * removed here shows up in both of them.
 */
#include "syntax/wordlists.h"

namespace {

// The table mixes kinds of name that all end up in one property: elements, then attributes and
// event names, then character entities without "&" or ";", then the prefixed server tags such as
// "asp:", "jrun:" and "jsp:" and the "cf" names. Words that are both element and attribute, such
// as "code", "frame", "link", "span" and "style", therefore occur twice. A prefixed name is one
// whole entry, colon included. "asp:button" and "asp:buttoncolumn" are separate words although one
// begins with the other, so neither replaces the other.
constexpr const char* kMarkupNames[] = {
    "!DOCTYPE", "a", "address", "applet", "area", "b", "base", "basefont", "bgsound", "big", "blink",
    "blockquote", "body", "br", "caption", "center", "cite", "code", "col", "colgroup", "comment", "dd",
    "dfn", "dir", "div", "dl", "dt", "em", "embed", "font", "form", "frame", "frameset", "h", "h1", "h2",
    "h3", "h4", "h5", "h6", "head", "hr", "html", "i", "iframe", "img", "input", "isindex", "kbd", "li",
    "link", "listing", "map", "marquee", "menu", "meta", "multicol", "nextid", "nobr", "noframes", "noscript",
    "object", "ol", "option", "p", "param", "plaintext", "pre", "s", "samp", "script", "select", "server",
    "small", "sound", "strike", "strong", "spacer", "span", "style", "sub", "sup", "table", "tbody", "td",
    "textarea", "textflow", "tfoot", "th", "thead", "title", "tr", "tt", "u", "ul", "var", "wbr", "xmp",
    "action", "align", "alink", "alt", "background", "behavior", "bgcolor", "bgproperties", "border",
    "bordercolor", "bordercolordark", "bordercolorlight", "cellpadding", "cellspacing", "class", "classid",
    "code", "codebase", "color", "cols", "colspan", "compact", "content", "coords", "direction", "disabled",
    "dynsrc", "enctype", "face", "frame", "frameborder", "framespacing", "gutter", "height", "href", "hspace",
    "http-equiv", "id", "ismap", "language", "leftmargin", "link", "loop", "lowsrc", "method", "methods",
    "name", "marginheight", "marginwidth", "maxlength", "noresize", "noshade", "nowrap", "onAbort ",
    "onBlur ", "onChange ", "onClick ", "onError ", "onFocus ", "onLoad ", "onUnload ", "onMouseout ",
    "onMouseover ", "onReset ", "onSelect ", "onSubmit ", "rel", "rev", "rows", "rowspan", "rules", "runat",
    "scrollamount", "scrolldelay", "scrolling", "selected", "shape", "size", "span", "src", "start", "style",
    "target", "text", "title", "topmargin", "type", "urn", "usemap", "valign", "value", "vlink", "vrml",
    "vspace", "wrap", "width", "aacute", "agrave", "acirc", "amp", "atilde", "aring", "auml", "aelig",
    "ccedil", "copy", "eacute", "egrave", "ecirc", "euml", "iacute", "igrave", "icirc", "iuml", "eth", "gt",
    "lt", "nbsp", "ntilde", "oacute", "ograve", "ocirc", "otilde", "ouml", "oslash", "quot", "reg", "szlig",
    "uacute", "ugrave", "ucirc", "uuml", "yacute", "thorn", "trade", "yuml", "layer", "tracingsrc", "",
    "asp:adrotator", "asp:boundcolumn", "asp:button", "asp:buttoncolumn", "asp:calendar", "asp:checkbox",
    "asp:checkboxlist", "asp:comparevalidator", "asp:customvalidator", "asp:datagrid", "asp:datalist",
    "asp:dropdownlist", "asp:editcommandcolumn", "asp:hyperlink", "asp:hyperlinkcolumn", "asp:image",
    "asp:imagebutton", "asp:label", "asp:linkbutton", "asp:listbox", "asp:listitem", "asp:literal",
    "asp:panel", "asp:placeholder", "asp:radiobutton", "asp:radiobuttonlist", "asp:rangevalidator",
    "asp:regularexpressionvalidator", "asp:repeater", "asp:requiredfieldvalidator", "asp:table",
    "asp:tablecell", "asp:tableheadercell", "asp:tablerow", "asp:templatecolumn", "asp:textbox",
    "asp:validationsummary", "asp:xml", "cfabort", "cfapplet", "cfapplication", "cfargument", "cfassociate",
    "cfauthenticate", "cfbreak", "cfcache", "cfcase", "cfcatch", "cfchartdata", "cfchartseries", "cfcol",
    "cfcollection", "cfcomnpnent", "cfcontent", "cfcoockie", "cfdefaultcase", "cfdirectory", "cfdump",
    "cfelse", "cfelseif", "cferror", "cfexecute", "cfexit", "cffile", "cffinally", "cfflush", "cfform",
    "cfftp", "cffunction", "cfgrid", "cfgridcolumn", "cfgridrow", "cfgridupdate", "cfheader", "cfhtmlhead",
    "cfhttp", "cfhttpparam", "cfif", "cfimpersonate", "cfimport", "cfinclude", "cfindex", "cfinput",
    "cfinsert", "cfinvoke", "cfinvokeargument", "cfldap", "cflocation", "cflock", "cflog", "cflogin",
    "cfloginuser", "cflogout", "cfloop", "cfmail", "cfmailparam", "cfnodule", "cfobject", "cfobjectcache",
    "cfoutput", "cfparam", "cfpop", "cfprocessingdirective", "cfprocparam", "cfprocresult", "cfproperty",
    "cfquery", "cfqueryparam", "cfregistry", "cfreport", "cfrethrow", "cfreturn", "cfsavecontent",
    "cfschedule", "cfscript", "cfsearch", "cfselect", "cfservlet", "cfservletparam", "cfset", "cfsetting",
    "cfsilent", "cfslider", "cfstoredproc", "cfswitch", "cftable", "cftextinput", "cfthrow", "cftrace",
    "cftransaction", "cftree", "cftreeitem", "cftry", "cfupdate", "cfwddx", "cfx_cybercash", "cfx_icv",
    "cfxml", "CARD", "WML", "client:clienttaskmodule", "clienttaskupdatemodule", "client:contactmodule",
    "client:createthreadmodule", "client:docitemapprovalmodule", "client:documentlistmodule", "client:errors",
    "client:projectstatusmodule", "client:teamtaskmodule", "client:threadmodule", "detail_page",
    "client:threadpostmodule", "client:threadtopicmodule", "client:uploadmodule", "jrun:case", "jrun:foreach",
    "jrun:form", "jrun:getmail", "jrun:getmsg", "jrun:if", "jrun:input", "jrun:jndi", "jrun:mailparam",
    "jrun:msgparam", "jrun:param", "jrun:query2xml", "jrun:select", "jrun:sendmail", "jrun:sendmsg",
    "jrun:servlet", "jrun:servletparam", "jrun:sql", "jrun:sqlparam", "jrun:xslt", "jsp:forward",
    "jsp:getproperty", "jsp:include", "jsp:param", "jsp:params", "jsp:plugin", "jsp:setproperty",
    "jsp:usebean", "jrun:switch", "jrun:transaction", "jsp:fallback",
};

} // namespace

// The definitions that use this list differ in case handling: JSP sets IsCaseSensitive and PHP
// clears it. The spelling is passed on to both as it stands in the table, with "CARD", "WML" and
// "!DOCTYPE" in capitals and "onClick" in mixed case. Changing the capitals of an entry can
// therefore matter to one language and not to the other.
QString MarkupNameList()
{
    // The string is joined anew at each call and no copy is kept here. The trailing blanks in
    // entries such as "onClick " are handed to joinWordList unchanged.
    return joinWordList(kMarkupNames);
}

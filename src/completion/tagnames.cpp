/*
 * Builds the tag-name lists for HTML, ASP, ColdFusion, JSP and WML. Alphabetical runs of HTML
 * names are kept as blocks, and the HTML, ASP and ColdFusion lists are joined from them at compile
 * time with their own names set in between. The JSP and WML lists stand alone. Each Fill function
 * converts one finished array with namesToList and returns a fresh list in array order, without
 * sorting; tagListFor in triggers.cpp sorts afterwards.
 */
#include "completion/vocabulary.h"

#include "completion/labellookup.h"
#include "tagpanel/treebuilder.h"

namespace vm::completion {
namespace {

using namespace tagpanel::build;

// This block, kBToCenter, kCiteToDfn and kDivToVar go into the HTML, ASP and ColdFusion lists
// alike, so a name added to one of them appears in all three.
constexpr std::array<std::string_view, 4> kAToAddress = {"a", "abbr", "acronym", "address"};
// The runs are split where a list sets in names of its own: "applet" and "area" come before this
// one, "directive" before kDivToVar.
constexpr std::array<std::string_view, 12> kBToCenter = {
    "b", "base", "basefont", "bdo", "bgsound", "big", "blockquote", "body", "br", "button",
    "caption", "center"};
constexpr std::array<std::string_view, 7> kCiteToDfn = {
    "cite", "code", "col", "colgroup", "dd", "del", "dfn"};
// The count must be kept in step with the words. Removing a name without lowering it still
// compiles and leaves an empty name at the end of the block.
constexpr std::array<std::string_view, 68> kDivToVar = {
    "div", "dl", "dt", "em", "embed", "fieldset", "font", "form", "frame", "frameset", "h1", "h2",
    "h3", "h4", "h5", "h6", "head", "hr", "html", "i", "iframe", "ilayer", "img", "input", "ins",
    "kbd", "label", "layer", "legend", "li", "link", "map", "marquee", "meta", "multicol",
    "noframes", "noscript", "object", "ol", "optgroup", "option", "p", "param", "pre", "q",
    "samp", "script", "select", "small", "sound", "spacer", "span", "strong", "style", "sub",
    "sup", "table", "tbody", "td", "textarea", "tfoot", "th", "thead", "title", "tr", "tt", "ul",
    "var"};
constexpr std::array<std::string_view, 38> kServerControls = {
    "asp:adrotator", "asp:boundcolumn", "asp:button", "asp:buttoncolumn", "asp:calendar",
    "asp:checkbox", "asp:checkboxlist", "asp:comparevalidator", "asp:customvalidator",
    "asp:datagrid", "asp:datalist", "asp:dropdownlist", "asp:editcommandcolumn", "asp:hyperlink",
    "asp:hyperlinkcolumn", "asp:image", "asp:imagebutton", "asp:label", "asp:linkbutton",
    "asp:listbox", "asp:listitem", "asp:literal", "asp:panel", "asp:placeholder",
    "asp:radiobutton", "asp:radiobuttonlist", "asp:rangevalidator",
    "asp:regularexpressionvalidator", "asp:repeater", "asp:requiredfieldvalidator", "asp:table",
    "asp:tablecell", "asp:tableheadercell", "asp:tablerow", "asp:templatecolumn", "asp:textbox",
    "asp:validationsummary", "asp:xml"};
// "cfreport" stands twice; the ColdFusion-only list drops the second.
constexpr std::array<std::string_view, 102> kColdFusion = {
    "cfabort", "cfapplet", "cfapplication", "cfargument", "cfassociate", "cfauthenticate",
    "cfbreak", "cfcache", "cfcase", "cfcatch", "cfchart", "cfchartdata", "cfchartseries", "cfcol",
    "cfcollection", "cfcomponent", "cfcontent", "cfcookie", "cfdefaultcase", "cfdirectory",
    "cfdump", "cfelse", "cfelseif", "cferror", "cfexecute", "cfexit", "cffile", "cffinally",
    "cfflush", "cfform", "cfftp", "cffunction", "cfgrid", "cfgridcolumn", "cfgridrow",
    "cfgridupdate", "cfheader", "cfhtmlhead", "cfhttp", "cfhttpparam", "cfif", "cfimpersonate",
    "cfimport", "cfinclude", "cfindex", "cfinput", "cfinsert", "cfinvoke", "cfinvokeargument",
    "cfldap", "cflocation", "cflock", "cflog", "cflogin", "cfloginuser", "cflogout", "cfloop",
    "cfmail", "cfmailparam", "cfmodule", "cfobject", "cfobjectcache", "cfoutput", "cfparam",
    "cfpop", "cfprocessingdirective", "cfprocparam", "cfprocresult", "cfproperty", "cfquery",
    "cfqueryparam", "cfregistry", "cfreport", "cfrethrow", "cfreturn", "cfreport",
    "cfsavecontent", "cfschedule", "cfscript", "cfsearch", "cfselect", "cfservlet",
    "cfservletparam", "cfset", "cfsetting", "cfsilent", "cfslider", "cfstoredproc", "cfswitch",
    "cftable", "cftextinput", "cfthrow", "cftrace", "cftransaction", "cftree", "cftreeitem",
    "cftry", "cfupdate", "cfwddx", "cfx_cybercash", "cfx_icv", "cfxml"};

// Adds up to 4 + 2 + 12 + 7 + 1 + 68 + 1 = 95 names.
constexpr Piece kHtmlList[] = {
    kAToAddress, "applet", "area", kBToCenter, kCiteToDfn, "directive", kDivToVar, "xml"};
constexpr auto kHtml = expand<kHtmlList>();

// Has 4 + 4 + 38 + 12 + 7 + 68 = 133 names: the shared blocks, the 38 server controls and four
// single names. "directive" and "xml" from the HTML list are not among them.
constexpr Piece kAspList[] = {
    kAToAddress, "alternatingitemstyle", "alternatingitemtemplate", "applet", "area",
    kServerControls, kBToCenter, kCiteToDfn, kDivToVar};
constexpr auto kAsp = expand<kAspList>();

// "applet" and "area" are not in this list; a name meant for ColdFusion documents alone belongs in
// kColdFusion, which also feeds the cfmlOnly list.
constexpr Piece kCfmlList[] = {
    kAToAddress, "alternatingitemstyle", kBToCenter, "center", kColdFusion, kCiteToDfn, kDivToVar};
constexpr auto kCfml = expand<kCfmlList>();

// Holds no plain HTML names. tagListFor puts the HTML list in front of these for a JSP document,
// so adding HTML names here would show them twice.
constexpr std::array<std::string_view, 44> kJsp = {
    "client:clienttaskmodule", "clienttaskupdatemodule", "client:contactmodule",
    "client:createthreadmodule", "client:docitemapprovalmodule", "client:documentlistmodule",
    "client:errors", "client:projectstatusmodule", "client:teamtaskmodule", "client:threadmodule",
    "client:threadpostmodule", "client:threadtopicmodule", "client:uploadmodule", "jrun:case",
    "jrun:foreach", "jrun:form", "jrun:getmail", "jrun:getmsg", "jrun:if", "jrun:input",
    "jrun:jndi", "jrun:mailparam", "jrun:msgparam", "jrun:param", "jrun:query2xml",
    "jrun:select", "jrun:sendmail", "jrun:sendmsg", "jrun:servlet", "jrun:servletparam",
    "jrun:sql", "jrun:sqlparam", "jrun:xslt", "jsp:forward", "jsp:getproperty", "jsp:include",
    "jsp:param", "jsp:params", "jsp:plugin", "jsp:setproperty", "jsp:usebean", "jrun:switch",
    "jrun:transaction", "jsp:fallback"};

// Repeats names such as "a", "b" and "table" instead of using the shared blocks, so edits to the
// HTML names do not affect WML.
constexpr std::array<std::string_view, 44> kWml = {
    "a", "access", "anchor", "async", "b", "big", "br", "card", "catch", "do", "em", "exit",
    "fieldset", "go", "head", "i", "img", "input", "link", "meta", "noop", "onevent", "optgroup",
    "option", "p", "postfield", "prev", "receive", "refresh", "reset", "select", "send",
    "setvar", "small", "spawn", "strong", "table", "td", "template", "throw", "timer", "tr", "u",
    "wml"};

} // namespace

QStringList FillHtmlTagList()
{
    return namesToList(kHtml);
}

QStringList FillAspTagList()
{
    return namesToList(kAsp);
}

// With cfmlOnly false the joined list is returned as it stands; with true the 102 entries of
// kColdFusion shrink to 101.
QStringList FillCfmlTagList(bool cfmlOnly)
{
    if (!cfmlOnly)
        return namesToList(kCfml);
    QStringList names = namesToList(kColdFusion);
    // "cfreport" stands at index 72 and again at 75, and the later one goes. The name must be in
    // the array: lastIndexOf gives -1 for a missing one, which is not a valid index for removeAt.
    // If the array is ever reduced to a single "cfreport", this line has to go too, or it removes
    // that one.
    names.removeAt(names.lastIndexOf(QStringLiteral("cfreport")));
    return names;
}

QStringList FillJspTagList()
{
    return namesToList(kJsp);
}

QStringList FillWmlTagList()
{
    return namesToList(kWml);
}

} // namespace vm::completion

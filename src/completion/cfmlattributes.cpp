/*
 * Maps upper-case CFML tag names to the attributes offered for them. Most lists come from the tag
 * panel's namespace, shared with it, and two are defined here; kLabels joins both kinds, and
 * FillAttributeList searches it after the HTML and JSP tables. A row is therefore reached only
 * when neither of those has the same label.
 */
#include "completion/vocabulary.h"

#include "tagpanel/cfmlattributelists.h"

#include <array>

namespace vm::completion {
namespace {

using tagpanel::LabelItems;
using namespace tagpanel::cfmlattributes;

// A repeated name stays: the pop-up's caller removes repeats.
constexpr std::array<std::string_view, 20> kCftextinput = {
    "align", "bgcolor", "bold", "font", "fontsize", "height", "hspace", "italic", "maxlength",
    "message", "name", "range", "required", "size", "textcolor", "size", "validate", "value",
    "vspace", "width"};
// "type" is listed twice and both count towards the 7. The size must be kept in step by hand: too
// many names do not compile, but too few would leave empty names at the end. A list defined here
// also hides one of the same name brought in by the using directive.
constexpr std::array<std::string_view, 7> kCftrace = {
    "abort", "category", "type", "inline", "text", "type", "var"};

// Rows with {} are tags for which no attributes are offered, and they matter: with CFBREAK found
// here, the search stops and gives an empty list that is not marked hidden. Without the row, the
// name would go on to the ASP.NET table and be hidden if nothing matched there. CFUPDATE shares
// the list of CFINSERT, so an edit to kCfinsert changes both tags.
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

// Returns constant data with static storage, so nothing has to be built or freed.
tagpanel::LabelTable CfmlAttributeTable()
{
    return kLabels;
}

} // namespace vm::completion

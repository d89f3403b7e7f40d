/*
 * Holds the CFML tags with their attribute names as two constant tag trees, the first running from
 * cfabort to cfldap and the second from cflocation to cfxml. Each root row gives a key, the tag
 * name, an image and, where the tag has one, an attribute list. Most lists come from
 * cfmlattributes; two are written here because the tree needs them without repeats. buildTree
 * turns the rows into trees during compilation, and the two public functions return one part each,
 * so a caller that wants the whole set has to ask for both.
 */
#include "tagpanel/cfml.h"

#include "tagpanel/cfmlattributelists.h"
#include "tagpanel/treebuilder.h"

namespace vm::tagpanel {
namespace {

using namespace build;
using namespace cfmlattributes;

// Rows are in alphabetical order and the keys count upwards with them, except for cfchart, which
// has an empty key: cfcatch is tag10 and cfchartdata after it is tag11. The 50 rows thus use the
// keys tag1 to tag49, and code that looks up a row by key cannot assume that the number equals the
// row's position. Rows with an attribute list use ImageTag and rows without one use ImageItem,
// apart from cfbreak and cfdefaultcase, which have ImageTag and no list.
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

// The tree shows each name once; the completion lists keep these two with a name repeated.
constexpr std::array<std::string_view, 19> kCftextinput = {
    "align", "bgcolor", "bold", "font", "fontsize", "height", "hspace", "italic", "maxlength",
    "message", "name", "range", "required", "size", "textcolor", "validate", "value", "vspace",
    "width"};
// This list and kCftextinput are declared in the unnamed namespace, so the rows below find them
// before any list of the same name that the using directive brings in from cfmlattributes. As with
// other arrays of a written size, the count has to follow the names.
constexpr std::array<std::string_view, 6> kCftrace = {
    "abort", "category", "inline", "text", "type", "var"};

// The keys carry on from the first part, so they stay distinct across both trees. The number 60 is
// not used: cfmodule is tag59 and cfobject is tag61, which leaves 51 rows for tag50 to tag101. The
// row for cfupdate uses the attribute list of cfinsert, so a change to kCfinsert shows up under
// both tags.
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
    {"tag97", "cfupdate", ImageTag, kCfinsert},
    {"tag98", "cfwddx", ImageTag, kCfwddx},
    {"tag99", "cfx_cybercash", ImageTag, kCfxCybercash},
    {"tag100", "cfx_icv", ImageTag, kCfxIcv},
    {"tag101", "cfxml", ImageTag, kCfxml},
};

// No row range is given here, unlike in the ASP.NET trees, because the division into two parts is
// already made by the two root arrays. A new tag therefore goes into the array that covers its
// place in the alphabet, with no bounds to adjust.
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

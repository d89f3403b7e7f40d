/*
 * Provides the attribute names of WML elements as compile-time constants, once as a label table
 * and once as a tree. Both kTable and kRoots use the arrays of names directly, and elements with
 * equal attributes share one array. kRoots adds a key and a markup example to each element, and
 * buildTree turns it into a flat list whose entries point to their root by index. The two
 * functions return views of the finished constants. An element added to one of the two lists does
 * not appear in the other by itself.
 */
#include "tagpanel/wml.h"

#include "tagpanel/treebuilder.h"

namespace vm::tagpanel {
namespace {

using namespace build;

// The size is written by hand and has to match the names. Too many names fail to compile, but too
// few leave empty strings at the end, and buildTree would turn the first of them into a blank
// child, since it drops only repeats.
constexpr std::array<std::string_view, 6> kANames = {
    "accesskey", "class", "href", "id", "title", "xml:lang"};
constexpr std::array<std::string_view, 4> kAccessNames = {
    "class", "domain", "id", "path"};
constexpr std::array<std::string_view, 5> kAnchorNames = {
    "accesskey", "class", "id", "title", "xml:lang"};
constexpr std::array<std::string_view, 8> kAsyncNames = {
    "accept", "class", "href", "id", "method", "onexit", "priority", "sendreferer"};
// Nine elements share this array: B, BIG, BR, EM, I, SMALL, STRONG, U and WML. An attribute for
// just one of them needs a new array, set in that element's row of both kTable and kRoots.
constexpr std::array<std::string_view, 3> kBNames = {
    "class", "id", "xml:lang"};
constexpr std::array<std::string_view, 9> kCardNames = {
    "class", "id", "newcontext", "onenterbackward", "onenterforward", "ontimer", "ordered",
    "title", "xml:lang"};
constexpr std::array<std::string_view, 4> kCatchNames = {
    "class", "id", "name", "onthrow"};
constexpr std::array<std::string_view, 7> kDoNames = {
    "class", "id", "label", "name", "optional", "type", "xml:lang"};
// Besides EXIT this serves HEAD, NOOP, PREV, REFRESH, RESET and TR, so an edit reaches seven
// elements.
constexpr std::array<std::string_view, 2> kExitNames = {
    "class", "id"};
// OPTGROUP and TD take their names from here too.
constexpr std::array<std::string_view, 4> kFieldsetNames = {
    "class", "id", "title", "xml:lang"};
constexpr std::array<std::string_view, 6> kGoNames = {
    "accept", "class", "href", "id", "method", "sendreferer"};
constexpr std::array<std::string_view, 11> kImgNames = {
    "align", "alt", "class", "height", "hspace", "id", "localsrc", "src", "vspace", "width",
    "xml:lang"};
constexpr std::array<std::string_view, 13> kInputNames = {
    "accesskey", "class", "emptyok", "format", "id", "maxlength", "name", "size", "tabindex",
    "title", "type", "value", "xml:lang"};
constexpr std::array<std::string_view, 5> kLinkNames = {
    "class", "href", "id", "rel", "sendreferer"};
constexpr std::array<std::string_view, 7> kMetaNames = {
    "class", "content", "forua", "http-equiv", "id", "name", "scheme"};
constexpr std::array<std::string_view, 3> kOneventNames = {
    "class", "id", "type"};
constexpr std::array<std::string_view, 6> kOptionNames = {
    "class", "id", "onpick", "title", "value", "xml:lang"};
constexpr std::array<std::string_view, 5> kPNames = {
    "align", "class", "id", "mode", "xml:lang"};
// Shared with SETVAR and TIMER.
constexpr std::array<std::string_view, 4> kPostfieldNames = {
    "class", "id", "name", "value"};
constexpr std::array<std::string_view, 3> kReceiveNames = {
    "class", "id", "name"};
// class stands at index 0 and again at index 8, the one repeat within a list here. The table
// therefore gives SELECT ten names and the tree nine, with class at its first place.
constexpr std::array<std::string_view, 10> kSelectNames = {
    "class", "id", "iname", "ivalue", "multiple", "name", "title", "value", "class", "xml:lang"};
constexpr std::array<std::string_view, 3> kSendNames = {
    "class", "id", "value"};
constexpr std::array<std::string_view, 7> kSpawnNames = {
    "accept", "class", "href", "id", "method", "onexit", "sendreferer"};
constexpr std::array<std::string_view, 6> kTableNames = {
    "align", "class", "columns", "id", "title", "xml:lang"};
constexpr std::array<std::string_view, 5> kTemplateNames = {
    "class", "id", "onenterbackward", "onenterforward", "ontimer"};

// Rows view the arrays above without copying, so a lookup yields what is written there, repeats
// included. Labels are upper case while the names keep their own case, and the markup examples are
// not part of this table.
constexpr LabelItems kTable[] = {
    {"A", kANames},
    {"ACCESS", kAccessNames},
    {"ANCHOR", kAnchorNames},
    {"ASYNC", kAsyncNames},
    {"B", kBNames},
    {"BIG", kBNames},
    {"BR", kBNames},
    {"CARD", kCardNames},
    {"CATCH", kCatchNames},
    {"DO", kDoNames},
    {"EM", kBNames},
    {"EXIT", kExitNames},
    {"FIELDSET", kFieldsetNames},
    {"GO", kGoNames},
    {"HEAD", kExitNames},
    {"I", kBNames},
    {"IMG", kImgNames},
    {"INPUT", kInputNames},
    {"LINK", kLinkNames},
    {"META", kMetaNames},
    {"NOOP", kExitNames},
    {"ONEVENT", kOneventNames},
    {"OPTGROUP", kFieldsetNames},
    {"OPTION", kOptionNames},
    {"P", kPNames},
    {"POSTFIELD", kPostfieldNames},
    {"PREV", kExitNames},
    {"RECEIVE", kReceiveNames},
    {"REFRESH", kExitNames},
    {"RESET", kExitNames},
    {"SELECT", kSelectNames},
    {"SEND", kSendNames},
    {"SETVAR", kPostfieldNames},
    {"SMALL", kBNames},
    {"SPAWN", kSpawnNames},
    {"STRONG", kBNames},
    {"TABLE", kTableNames},
    {"TD", kFieldsetNames},
    {"TEMPLATE", kTemplateNames},
    {"THROW", kReceiveNames},
    {"TIMER", kPostfieldNames},
    {"TR", kExitNames},
    {"U", kBNames},
    {"WML", kBNames},
};

// Each element opens with an example of its markup.
constexpr RootSpec kRoots[] = {
    {"tag0", "A", ImageTag, kANames, ImageItem, "<a></a>"},
    {"tag1", "ACCESS", ImageTag, kAccessNames, ImageItem, "<access>"},
    {"tag2", "ANCHOR", ImageTag, kAnchorNames, ImageItem, "<anchor></anchor>"},
    {"tag3", "ASYNC", ImageTag, kAsyncNames, ImageItem, "<async></async>"},
    {"tag4", "B", ImageTag, kBNames, ImageItem, "<b></b>"},
    {"tag5", "BIG", ImageTag, kBNames, ImageItem, "<big></big>"},
    {"tag6", "BR", ImageTag, kBNames, ImageItem, "<br>"},
    {"tag7", "CARD", ImageTag, kCardNames, ImageItem, "<card></card>"},
    {"tag8", "CATCH", ImageTag, kCatchNames, ImageItem, "<catch></catch>"},
    {"tag9", "DO", ImageTag, kDoNames, ImageItem, "<do></do>"},
    {"tag10", "EM", ImageTag, kBNames, ImageItem, "<em></em>"},
    {"tag11", "EXIT", ImageTag, kExitNames, ImageItem, "<exit></exit>"},
    {"tag12", "FIELDSET", ImageTag, kFieldsetNames, ImageItem, "<fieldset></fieldset>"},
    {"tag13", "GO", ImageTag, kGoNames, ImageItem, "<go></go>"},
    {"tag14", "HEAD", ImageTag, kExitNames, ImageItem, "<head></head>"},
    {"tag15", "I", ImageTag, kBNames, ImageItem, "<i></i>"},
    {"tag16", "IMG", ImageTag, kImgNames, ImageItem, "<img>"},
    {"tag17", "INPUT", ImageTag, kInputNames, ImageItem, "<input>"},
    {"tag18", "LINK", ImageTag, kLinkNames, ImageItem, "<link>"},
    {"tag19", "META", ImageTag, kMetaNames, ImageItem, "<meta>"},
    {"tag20", "NOOP", ImageTag, kExitNames, ImageItem, "<noop>"},
    {"tag21", "ONEVENT", ImageTag, kOneventNames, ImageItem, "<onevent></onevent>"},
    {"tag22", "OPTGROUP", ImageTag, kFieldsetNames, ImageItem, "<optgroup></optgroup>"},
    {"tag23", "OPTION", ImageTag, kOptionNames, ImageItem, "<option></option>"},
    {"tag24", "P", ImageTag, kPNames, ImageItem, "<p></p>"},
    {"tag25", "POSTFIELD", ImageTag, kPostfieldNames, ImageItem, "<postfield>"},
    {"tag26", "PREV", ImageTag, kExitNames, ImageItem, "<prev>"},
    {"tag27", "RECEIVE", ImageTag, kReceiveNames, ImageItem, "<receive>"},
    {"tag28", "REFRESH", ImageTag, kExitNames, ImageItem, "<refresh></refresh>"},
    {"tag29", "RESET", ImageTag, kExitNames, ImageItem, "<reset>"},
    {"tag30", "SELECT", ImageTag, kSelectNames, ImageItem, "<select></select>"},
    {"tag31", "SEND", ImageTag, kSendNames, ImageItem, "<send>"},
    {"tag32", "SETVAR", ImageTag, kPostfieldNames, ImageItem, "<setvar>"},
    {"tag33", "SMALL", ImageTag, kBNames, ImageItem, "<small></small>"},
    {"tag34", "SPAWN", ImageTag, kSpawnNames, ImageItem, "<spawn></spawn>"},
    {"tag35", "STRONG", ImageTag, kBNames, ImageItem, "<strong></strong>"},
    {"tag36", "TABLE", ImageTag, kTableNames, ImageItem, "<table></table>"},
    {"tag37", "TD", ImageTag, kFieldsetNames, ImageItem, "<td></td>"},
    {"tag38", "TEMPLATE", ImageTag, kTemplateNames, ImageItem, "<template></template>"},
    {"tag39", "THROW", ImageTag, kReceiveNames, ImageItem, "<throw></throw>"},
    {"tag99", "TIMER", ImageTag, kPostfieldNames, ImageItem, "<timer>"},
    {"tag40", "TR", ImageTag, kExitNames, ImageItem, "<tr></tr>"},
    {"tag41", "U", ImageTag, kBNames, ImageItem, "<u></u>"},
    {"tag42", "WML", ImageTag, kBNames, ImageItem, "<wml></wml>"},
};
// Each root is followed by its example and then its names. A is entry 0 with key tag0, its example
// is entry 1 and its six names are 2 to 7, all with parent 0; ACCESS follows at 8 with parent -1.
// Keys are copied unchanged and say nothing about position: TIMER is the 41st root under tag99,
// and TR the 42nd under tag40. The example has the same picture as the names, so only its text and
// first place set it apart.
constexpr auto kTree = buildTree<kRoots, Repeats::Drop>();

} // namespace

LabelTable WmlAttributeTable()
{
    return kTable;
}

// Returns a view of a tree finished at compile time, so repeated calls give the same entries
// without rebuilding them.
TagTree FillTagTreeWml()
{
    return kTree;
}

} // namespace vm::tagpanel

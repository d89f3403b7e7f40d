/*
 * Holds the table that leads from an HTML tag name to the attribute names offered for it. Lists
 * particular to this table are put together here at compile time from single names and the shared
 * kCommon block; the others come from htmlattributelists.h. kLabels ties each tag to one of these
 * lists, and several tags may point at the same one. HtmlAttributeTable hands the finished table
 * out, and nothing in it changes at run time.
 */
#include "completion/vocabulary.h"

#include "tagpanel/htmlattributelists.h"
#include "tagpanel/treebuilder.h"

namespace vm::completion {
namespace {

using namespace tagpanel::build;
using tagpanel::LabelItems;
using namespace tagpanel::htmlattributes;

// The common attributes up to "style": the DIV list puts its ready-made style between "style"
// and "title".
constexpr auto kCommonToStyle = [] {
    std::array<std::string_view, 15> a{};
    std::copy_n(kCommon.begin(), a.size(), a.begin());
    return a;
}();
// A complete attribute, inserted as it stands.
constexpr std::string_view kDivStyleItem =
    "style=\"position:absolute; left:10px; top:10px; width:132px; height:32px; z-index:1; "
    "overflow: auto; visibility: visible; background-image: url(image.jpg); border: 1px solid "
    "#000000; background-color: #FFFFFF;\"";

// CAPTION, DIV and IFRAME hold a name here that the tag-panel tree leaves out; IMG, INPUT,
// LABEL and LAYER have no root in that tree.
constexpr Piece kCaptionList[] = {
    "align", "dir", "valign", kCommon};
// Evaluated by the compiler into storage that lasts for the whole run, which lets kLabels refer to
// it without copying.
constexpr auto kCaption = expand<kCaptionList>();

// The order is "align", the 15 names up to "style", the ready-made style, then "title": 18
// entries. A name added to the end of kCommon does not arrive here by itself.
constexpr Piece kDivList[] = {
    "align", kCommonToStyle, kDivStyleItem, "title"};
constexpr auto kDiv = expand<kDivList>();

// Spells out "class", "id", "style" and "title" instead of taking kCommon, so a change to kCommon
// does not reach IFRAME.
constexpr Piece kIframeList[] = {
    "align", "allowTransparency", "class", "frameborder", "height", "hspace", "id", "longdesc",
    "marginheight", "marginwidth", "name", "scrolling", "src", "style", "title", "vspace", "width"};
constexpr auto kIframe = expand<kIframeList>();

// 17 names of its own, followed by the whole of kCommon.
constexpr Piece kImgList[] = {
    "align", "alt", "border", "controls", "dynsrc", "height", "hspace", "ismap", "longdesc",
    "loop", "lowsrc", "name", "src", "start", "usemap", "vspace", "width", kCommon};
constexpr auto kImg = expand<kImgList>();

// 21 names of its own, followed by the whole of kCommon.
constexpr Piece kInputList[] = {
    "accept", "accesskey", "align", "alt", "border", "checked", "disabled", "height", "hspace",
    "maxlength", "name", "onSelect", "readonly", "size", "src", "tabindex", "type", "usemap",
    "value", "vspace", "width", kCommon};
constexpr auto kInput = expand<kInputList>();

constexpr Piece kLabelList[] = {
    "accesskey", "for", kCommon};
constexpr auto kLabel = expand<kLabelList>();

// Does not include kCommon, so a name added there is not offered for LAYER.
constexpr Piece kLayerList[] = {
    "above", "background", "below", "bgcolor", "clip", "height", "left", "name", "onBlur",
    "onFocus", "onLoad", "onMouseOut", "onMouseOver", "pagex", "pagey", "src", "top", "visibility",
    "width", "z-index"};
constexpr auto kLayer = expand<kLayerList>();

// Labels are upper case because attribute keys are compared upper-cased; a lower-case label would
// not be matched. Before editing a list, look for the other tags that share it: kH1 serves H1 to
// H6 and also P, kDel serves DEL and INS, kTbody serves TBODY, TFOOT and THEAD. A tag such as HEAD
// or TITLE has no entry, so looking it up in this table finds nothing.
constexpr LabelItems kLabels[] = {
    {"A", kA},
    {"ABBR", kCommon},
    {"ACRONYM", kCommon},
    {"ADDRESS", kCommon},
    {"APPLET", kApplet},
    {"AREA", kArea},
    {"B", kCommon},
    {"BASE", kBase},
    {"BASEFONT", kBasefont},
    {"BDO", kBdo},
    {"BGSOUND", kBgsound},
    {"BIG", kCommon},
    {"BLOCKQUOTE", kBlockquote},
    {"BODY", kBody},
    {"BR", kBr},
    {"BUTTON", kButton},
    {"CAPTION", kCaption},
    {"CITE", kCommon},
    {"CODE", kCommon},
    {"COL", kCol},
    {"COLGROUP", kCol},
    {"DD", kCommon},
    {"DEL", kDel},
    {"DFN", kCommon},
    {"DIV", kDiv},
    {"DL", kDl},
    {"DT", kCommon},
    {"EM", kCommon},
    {"EMBED", kEmbed},
    {"FIELDSET", kFieldset},
    {"FONT", kFont},
    {"FORM", kForm},
    {"FRAME", kFrame},
    {"FRAMESET", kFrameset},
    {"H1", kH1},
    {"H2", kH1},
    {"H3", kH1},
    {"H4", kH1},
    {"H5", kH1},
    {"H6", kH1},
    {"HR", kHr},
    {"HTML", kHtml},
    {"I", kCommon},
    {"IFRAME", kIframe},
    {"ILAYER", kIlayer},
    {"IMG", kImg},
    {"INPUT", kInput},
    {"INS", kDel},
    {"KBD", kCommon},
    {"LABEL", kLabel},
    {"LAYER", kLayer},
    {"LEGEND", kLegend},
    {"LI", kLi},
    {"LINK", kLink},
    {"MAP", kCommon},
    {"MARQUEE", kMarquee},
    {"META", kMeta},
    {"MULTICOL", kMulticol},
    {"NOFRAMES", kNoframes},
    {"NOSCRIPT", kNoframes},
    {"OBJECT", kObject},
    {"OL", kOl},
    {"OPTGROUP", kOptgroup},
    {"OPTION", kOption},
    {"P", kH1},
    {"PARAM", kParam},
    {"PRE", kCommon},
    {"Q", kBlockquote},
    {"SAMP", kCommon},
    {"SCRIPT", kScript},
    {"SELECT", kSelect},
    {"SMALL", kCommon},
    {"SOUND", kSound},
    {"SPAN", kCommon},
    {"STRONG", kCommon},
    {"STYLE", kStyle},
    {"SUB", kCommon},
    {"SUP", kCommon},
    {"TABLE", kTable},
    {"TBODY", kTbody},
    {"TD", kTd},
    {"TEXTAREA", kTextarea},
    {"TFOOT", kTbody},
    {"TH", kTh},
    {"THEAD", kTbody},
    {"TR", kTr},
    {"TT", kCommon},
    {"UL", kUl},
    {"VAR", kCommon},
};

} // namespace

// The table refers to constants that live as long as the program, so a caller may keep it and has
// nothing to free.
tagpanel::LabelTable HtmlAttributeTable()
{
    return kLabels;
}

} // namespace vm::completion

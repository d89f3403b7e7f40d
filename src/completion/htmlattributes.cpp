#include "completion/vocabulary.h"

#include "tagpanel/treebuilder.h"

namespace vm::completion {
namespace {

using namespace tagpanel::build;
using tagpanel::LabelItems;

constexpr std::array<std::string_view, 16> kCommon = {
    "class", "dir", "id", "lang", "onClick", "onDblClick", "onKeyDown", "onKeyPress", "onKeyUp",
    "onMouseDown", "onMouseMove", "onMouseOut", "onMouseOver", "onMouseUp", "style", "title"};
// The common attributes up to "style": the DIV list puts its ready-made style between "style"
// and "title".
constexpr auto kCommonToStyle = [] {
    std::array<std::string_view, 15> a{};
    std::copy_n(kCommon.begin(), a.size(), a.begin());
    return a;
}();
constexpr std::array<std::string_view, 12> kFocusEvents = {
    "onBlur", "onClick", "onDblClick", "onFocus", "onKeyDown", "onKeyPress", "onKeyUp",
    "onMouseDown", "onMouseMove", "onMouseOut", "onMouseOver", "onMouseUp"};
// A complete attribute, inserted as it stands.
constexpr std::string_view kDivStyleItem =
    "style=\"position:absolute; left:10px; top:10px; width:132px; height:32px; z-index:1; "
    "overflow: auto; visibility: visible; background-image: url(image.jpg); border: 1px solid "
    "#000000; background-color: #FFFFFF;\"";

constexpr Piece kAList[] = {
    "accesskey", "class", "dir", "href", "hreflang", "id", "lang", "name", kFocusEvents, "style",
    "tabindex", "target", "title"};
constexpr auto kA = expand<kAList>();

constexpr Piece kAbbrList[] = {
    kCommon};
constexpr auto kAbbr = expand<kAbbrList>();

constexpr Piece kAppletList[] = {
    "align", "alt", "archive", "cabbase", "class", "code", "codebase", "height", "hspace", "id",
    "mayscript", "name", "style", "vspace", "width"};
constexpr auto kApplet = expand<kAppletList>();

constexpr Piece kAreaList[] = {
    "accesskey", "alt", "class", "coords", "dir", "disabled", "href", "id", "lang", "name",
    kFocusEvents, "shape", "style", "tabindex", "target", "title", "type", "value"};
constexpr auto kArea = expand<kAreaList>();

constexpr Piece kBaseList[] = {
    "href", "target"};
constexpr auto kBase = expand<kBaseList>();

constexpr Piece kBasefontList[] = {
    "color", "face", "id", "size"};
constexpr auto kBasefont = expand<kBasefontList>();

constexpr Piece kBdoList[] = {
    "class", "dir", "id", "lang", "style", "title"};
constexpr auto kBdo = expand<kBdoList>();

constexpr Piece kBgsoundList[] = {
    "balance", "delay", "loop", "src", "volume"};
constexpr auto kBgsound = expand<kBgsoundList>();

constexpr Piece kBlockquoteList[] = {
    "cite", kCommon};
constexpr auto kBlockquote = expand<kBlockquoteList>();

constexpr Piece kBodyList[] = {
    "alink", "background", "bgcolor", "bgproperties", "bottommargin", "class", "dir", "id", "lang",
    "leftmargin", "link", "marginheight", "marginwidth", "onBlur", "onError", "onFocus", "onLoad",
    "onResize", "onUnload", "rightmargin", "style", "text", "title", "topmargin", "vlink"};
constexpr auto kBody = expand<kBodyList>();

constexpr Piece kBrList[] = {
    "class", "clear", "id", "style", "title"};
constexpr auto kBr = expand<kBrList>();

constexpr Piece kButtonList[] = {
    "accesskey", "disabled", "name", "tabindex", "value", "type", kCommon};
constexpr auto kButton = expand<kButtonList>();

constexpr Piece kCaptionList[] = {
    "align", "dir", "valign", kCommon};
constexpr auto kCaption = expand<kCaptionList>();

constexpr Piece kColList[] = {
    "align", "span", "valign", "width", kCommon};
constexpr auto kCol = expand<kColList>();

constexpr Piece kDelList[] = {
    "cite", "datetime", kCommon};
constexpr auto kDel = expand<kDelList>();

constexpr Piece kDivList[] = {
    "align", kCommonToStyle, kDivStyleItem, "title"};
constexpr auto kDiv = expand<kDivList>();

constexpr Piece kDlList[] = {
    "compact", kCommon};
constexpr auto kDl = expand<kDlList>();

constexpr Piece kEmbedList[] = {
    "align", "autostart", "class", "dir", "height", "hidden", "hspace", "lang", "loop", "src",
    "style", "vspace", "width"};
constexpr auto kEmbed = expand<kEmbedList>();

constexpr Piece kFieldsetList[] = {
    "accesskey", kCommon};
constexpr auto kFieldset = expand<kFieldsetList>();

constexpr Piece kFontList[] = {
    "class", "color", "dir", "face", "id", "lang", "pointsize", "size", "style", "title"};
constexpr auto kFont = expand<kFontList>();

constexpr Piece kFormList[] = {
    "action", "enctype", "method", "runat", "target"};
constexpr auto kForm = expand<kFormList>();

constexpr Piece kFrameList[] = {
    "bordercolor", "class", "frameborder", "id", "longdesc", "marginheight", "marginwidth", "name",
    "noresize", "scrolling", "src", "style", "title"};
constexpr auto kFrame = expand<kFrameList>();

constexpr Piece kFramesetList[] = {
    "border", "bordercolor", "class", "cols", "frameborder", "framespacing", "id", "onLoad",
    "onUnload", "rows", "style", "title"};
constexpr auto kFrameset = expand<kFramesetList>();

constexpr Piece kH1List[] = {
    "align", kCommon};
constexpr auto kH1 = expand<kH1List>();

constexpr Piece kHrList[] = {
    "align", "color", "noshade", "size", "width", kCommon};
constexpr auto kHr = expand<kHrList>();

constexpr Piece kHtmlList[] = {
    "dir", "lang", "xml:lang", "xmlns"};
constexpr auto kHtml = expand<kHtmlList>();

constexpr Piece kIframeList[] = {
    "align", "allowTransparency", "class", "frameborder", "height", "hspace", "id", "longdesc",
    "marginheight", "marginwidth", "name", "scrolling", "src", "style", "title", "vspace", "width"};
constexpr auto kIframe = expand<kIframeList>();

constexpr Piece kIlayerList[] = {
    "above", "background", "below", "bgcolor", "clip", "height", "id", "left", "name", "onBlur",
    "onFocus", "onLoad", "onMouseOut", "onMouseOver", "pagex", "pagey", "src", "top", "visibility",
    "width", "z-index"};
constexpr auto kIlayer = expand<kIlayerList>();

constexpr Piece kImgList[] = {
    "align", "alt", "border", "controls", "dynsrc", "height", "hspace", "ismap", "longdesc",
    "loop", "lowsrc", "name", "src", "start", "usemap", "vspace", "width", kCommon};
constexpr auto kImg = expand<kImgList>();

constexpr Piece kInputList[] = {
    "accept", "accesskey", "align", "alt", "border", "checked", "disabled", "height", "hspace",
    "maxlength", "name", "onSelect", "readonly", "size", "src", "tabindex", "type", "usemap",
    "value", "vspace", "width", kCommon};
constexpr auto kInput = expand<kInputList>();

constexpr Piece kLabelList[] = {
    "accesskey", "for", kCommon};
constexpr auto kLabel = expand<kLabelList>();

constexpr Piece kLayerList[] = {
    "above", "background", "below", "bgcolor", "clip", "height", "left", "name", "onBlur",
    "onFocus", "onLoad", "onMouseOut", "onMouseOver", "pagex", "pagey", "src", "top", "visibility",
    "width", "z-index"};
constexpr auto kLayer = expand<kLayerList>();

constexpr Piece kLegendList[] = {
    "accesskey", "align", kCommon};
constexpr auto kLegend = expand<kLegendList>();

constexpr Piece kLiList[] = {
    "type", "value", kCommon};
constexpr auto kLi = expand<kLiList>();

constexpr Piece kLinkList[] = {
    "class", "disabled", "href", "hreflang", "id", "media", "rel", "rev", "style", "title", "type"};
constexpr auto kLink = expand<kLinkList>();

constexpr Piece kMarqueeList[] = {
    "align", "behavior", "bgcolor", "direction", "height", "hspace", "lang", "loop",
    "scrollamount", "scrolldelay", "truespeed", "vspace", "width"};
constexpr auto kMarquee = expand<kMarqueeList>();

constexpr Piece kMetaList[] = {
    "content", "http-equiv", "name"};
constexpr auto kMeta = expand<kMetaList>();

constexpr Piece kMulticolList[] = {
    "cols", "gutter", "width"};
constexpr auto kMulticol = expand<kMulticolList>();

constexpr Piece kNoframesList[] = {
    "class", "id", "style", "title"};
constexpr auto kNoframes = expand<kNoframesList>();

constexpr Piece kObjectList[] = {
    "accesskey", "align", "archive", "border", "classid", "codebase", "codetype", "data",
    "declare", "height", "hspace", "name", "standby", "type", "usemap", "vspace", "width", kCommon};
constexpr auto kObject = expand<kObjectList>();

constexpr Piece kOlList[] = {
    "compact", "start", "type", kCommon};
constexpr auto kOl = expand<kOlList>();

constexpr Piece kOptgroupList[] = {
    "disabled", "label", kCommon};
constexpr auto kOptgroup = expand<kOptgroupList>();

constexpr Piece kOptionList[] = {
    "disabled", "label", "value", kCommon};
constexpr auto kOption = expand<kOptionList>();

constexpr Piece kParamList[] = {
    "id", "name", "type", "value", "valuetype"};
constexpr auto kParam = expand<kParamList>();

constexpr Piece kScriptList[] = {
    "defer", "language", "runat", "src", "type"};
constexpr auto kScript = expand<kScriptList>();

constexpr Piece kSelectList[] = {
    "accesskey", "class", "dir", "disabled", "id", "lang", "multiple", "name", "onBlur",
    "onChange", "onFocus", "size", "style", "tabindex", "title"};
constexpr auto kSelect = expand<kSelectList>();

constexpr Piece kSoundList[] = {
    "delay", "loop", "src"};
constexpr auto kSound = expand<kSoundList>();

constexpr Piece kStyleList[] = {
    "disabled", "media", "title", "type"};
constexpr auto kStyle = expand<kStyleList>();

constexpr Piece kTableList[] = {
    "align", "background", "bgcolor", "border", "bordercolor", "bordercolordark",
    "bordercolorlight", "cellpadding", "cellspacing", "cols", "datapagesize", "frame", "height",
    "rules", "summary", "width", kCommon};
constexpr auto kTable = expand<kTableList>();

constexpr Piece kTbodyList[] = {
    "align", "bgcolor", "valign", kCommon};
constexpr auto kTbody = expand<kTbodyList>();

constexpr Piece kTdList[] = {
    "abbr", "align", "axis", "background", "bgcolor", "bordercolor", "bordercolordark",
    "bordercolorlight", "colspan", "headers", "height", "nowrap", "rowspan", "scope", "valign",
    "width", kCommon};
constexpr auto kTd = expand<kTdList>();

constexpr Piece kTextareaList[] = {
    "accesskey", "cols", "disabled", "onSelect", "rows", "tabindex", "wrap", kCommon};
constexpr auto kTextarea = expand<kTextareaList>();

constexpr Piece kThList[] = {
    "abbr", "align", "axis", "background", "bgcolor", "bordercolor", "bordercolordark",
    "bordercolorlight", "colspan", "headers", "height", "nowrap", "rowspan", "scope", "valign",
    "width", kCommon};
constexpr auto kTh = expand<kThList>();

constexpr Piece kTrList[] = {
    "align", "bgcolor", "bordercolor", "bordercolordark", "bordercolorlight", "valign", kCommon};
constexpr auto kTr = expand<kTrList>();

constexpr Piece kUlList[] = {
    "compact", "type", kCommon};
constexpr auto kUl = expand<kUlList>();

constexpr LabelItems kLabels[] = {
    {"A", kA},
    {"ABBR", kAbbr},
    {"ACRONYM", kAbbr},
    {"ADDRESS", kAbbr},
    {"APPLET", kApplet},
    {"AREA", kArea},
    {"B", kAbbr},
    {"BASE", kBase},
    {"BASEFONT", kBasefont},
    {"BDO", kBdo},
    {"BGSOUND", kBgsound},
    {"BIG", kAbbr},
    {"BLOCKQUOTE", kBlockquote},
    {"BODY", kBody},
    {"BR", kBr},
    {"BUTTON", kButton},
    {"CAPTION", kCaption},
    {"CITE", kAbbr},
    {"CODE", kAbbr},
    {"COL", kCol},
    {"COLGROUP", kCol},
    {"DD", kAbbr},
    {"DEL", kDel},
    {"DFN", kAbbr},
    {"DIV", kDiv},
    {"DL", kDl},
    {"DT", kAbbr},
    {"EM", kAbbr},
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
    {"I", kAbbr},
    {"IFRAME", kIframe},
    {"ILAYER", kIlayer},
    {"IMG", kImg},
    {"INPUT", kInput},
    {"INS", kDel},
    {"KBD", kAbbr},
    {"LABEL", kLabel},
    {"LAYER", kLayer},
    {"LEGEND", kLegend},
    {"LI", kLi},
    {"LINK", kLink},
    {"MAP", kAbbr},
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
    {"PRE", kAbbr},
    {"Q", kBlockquote},
    {"SAMP", kAbbr},
    {"SCRIPT", kScript},
    {"SELECT", kSelect},
    {"SMALL", kAbbr},
    {"SOUND", kSound},
    {"SPAN", kAbbr},
    {"STRONG", kAbbr},
    {"STYLE", kStyle},
    {"SUB", kAbbr},
    {"SUP", kAbbr},
    {"TABLE", kTable},
    {"TBODY", kTbody},
    {"TD", kTd},
    {"TEXTAREA", kTextarea},
    {"TFOOT", kTbody},
    {"TH", kTh},
    {"THEAD", kTbody},
    {"TR", kTr},
    {"TT", kAbbr},
    {"UL", kUl},
    {"VAR", kAbbr},
};

} // namespace

tagpanel::LabelTable HtmlAttributeTable()
{
    return kLabels;
}

} // namespace vm::completion

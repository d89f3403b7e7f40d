#include "tagpanel/html.h"

#include "tagpanel/treebuilder.h"

namespace vm::tagpanel {
namespace {

using namespace build;

constexpr std::array<std::string_view, 16> kCommon = {
    "class", "dir", "id", "lang", "onClick", "onDblClick", "onKeyDown", "onKeyPress", "onKeyUp",
    "onMouseDown", "onMouseMove", "onMouseOut", "onMouseOver", "onMouseUp", "style", "title"};

constexpr Piece kA1List[] = {
    "accesskey", "class", "dir", "href", "hreflang", "id", "lang", "name", "onBlur", "onClick",
    "onDblClick", "onFocus", "onKeyDown", "onKeyPress", "onKeyUp", "onMouseDown", "onMouseMove",
    "onMouseOut", "onMouseOver", "onMouseUp", "style", "tabindex", "target", "title"};
constexpr auto kA1 = expand<kA1List>();

constexpr Piece kApplet1List[] = {
    "align", "alt", "archive", "cabbase", "class", "code", "codebase", "height", "hspace", "id",
    "mayscript", "name", "style", "vspace", "width"};
constexpr auto kApplet1 = expand<kApplet1List>();

constexpr Piece kArea1List[] = {
    "accesskey", "alt", "class", "coords", "dir", "disabled", "href", "id", "lang", "name",
    "onBlur", "onClick", "onDblClick", "onFocus", "onKeyDown", "onKeyPress", "onKeyUp",
    "onMouseDown", "onMouseMove", "onMouseOut", "onMouseOver", "onMouseUp", "shape", "style",
    "tabindex", "target", "title", "type", "value"};
constexpr auto kArea1 = expand<kArea1List>();

constexpr Piece kBase1List[] = {
    "href", "target"};
constexpr auto kBase1 = expand<kBase1List>();

constexpr Piece kBasefont1List[] = {
    "color", "face", "id", "size"};
constexpr auto kBasefont1 = expand<kBasefont1List>();

constexpr Piece kBdo1List[] = {
    "class", "dir", "id", "lang", "style", "title"};
constexpr auto kBdo1 = expand<kBdo1List>();

constexpr Piece kBgsound1List[] = {
    "balance", "delay", "loop", "src", "volume"};
constexpr auto kBgsound1 = expand<kBgsound1List>();

constexpr Piece kBlockquote1List[] = {
    "cite", kCommon};
constexpr auto kBlockquote1 = expand<kBlockquote1List>();

constexpr Piece kBody1List[] = {
    "alink", "background", "bgcolor", "bgproperties", "bottommargin", "class", "dir", "id", "lang",
    "leftmargin", "link", "marginheight", "marginwidth", "onBlur", "onError", "onFocus", "onLoad",
    "onResize", "onUnload", "rightmargin", "style", "text", "title", "topmargin", "vlink"};
constexpr auto kBody1 = expand<kBody1List>();

constexpr Piece kBr1List[] = {
    "class", "clear", "id", "style", "title"};
constexpr auto kBr1 = expand<kBr1List>();

constexpr Piece kButton1List[] = {
    "accesskey", "disabled", "name", "tabindex", "value", "type", kCommon};
constexpr auto kButton1 = expand<kButton1List>();

constexpr Piece kCaption1List[] = {
    "align", "valign", kCommon};
constexpr auto kCaption1 = expand<kCaption1List>();

constexpr Piece kCol1List[] = {
    "align", "span", "valign", "width", kCommon};
constexpr auto kCol1 = expand<kCol1List>();

constexpr Piece kColgroup1List[] = {
    "align", "span", "valign", "width", kCommon};
constexpr auto kColgroup1 = expand<kColgroup1List>();

constexpr Piece kDel1List[] = {
    "cite", "datetime", kCommon};
constexpr auto kDel1 = expand<kDel1List>();

constexpr Piece kDiv1List[] = {
    "align", kCommon};
constexpr auto kDiv1 = expand<kDiv1List>();

constexpr Piece kDl1List[] = {
    "compact", kCommon};
constexpr auto kDl1 = expand<kDl1List>();

constexpr Piece kEmbed1List[] = {
    "align", "autostart", "class", "dir", "height", "hidden", "hspace", "lang", "loop", "src",
    "style", "vspace", "width"};
constexpr auto kEmbed1 = expand<kEmbed1List>();

constexpr Piece kFieldset1List[] = {
    "accesskey", kCommon};
constexpr auto kFieldset1 = expand<kFieldset1List>();

constexpr Piece kFont1List[] = {
    "class", "color", "dir", "face", "id", "lang", "pointsize", "size", "style", "title"};
constexpr auto kFont1 = expand<kFont1List>();

constexpr Piece kForm1List[] = {
    "action", "enctype", "method", "runat", "target"};
constexpr auto kForm1 = expand<kForm1List>();

constexpr Piece kFrame1List[] = {
    "bordercolor", "class", "frameborder", "id", "longdesc", "marginheight", "marginwidth", "name",
    "noresize", "scrolling", "src", "style", "title"};
constexpr auto kFrame1 = expand<kFrame1List>();

constexpr Piece kFrameset1List[] = {
    "border", "bordercolor", "class", "cols", "frameborder", "framespacing", "id", "onLoad",
    "onUnload", "rows", "style", "title"};
constexpr auto kFrameset1 = expand<kFrameset1List>();

constexpr Piece kH11List[] = {
    "align", kCommon};
constexpr auto kH11 = expand<kH11List>();

constexpr Piece kH21List[] = {
    "align", kCommon};
constexpr auto kH21 = expand<kH21List>();

constexpr Piece kH31List[] = {
    "align", kCommon};
constexpr auto kH31 = expand<kH31List>();

constexpr Piece kH41List[] = {
    "align", kCommon};
constexpr auto kH41 = expand<kH41List>();

constexpr Piece kH51List[] = {
    "align", kCommon};
constexpr auto kH51 = expand<kH51List>();

constexpr Piece kH61List[] = {
    "align", kCommon};
constexpr auto kH61 = expand<kH61List>();

constexpr Piece kHr1List[] = {
    "align", "color", "noshade", "size", "width", kCommon};
constexpr auto kHr1 = expand<kHr1List>();

constexpr RootSpec kPart1Roots[] = {
    {{}, "A", ImageTag, kA1},
    {{}, "ABBR", ImageTag, kCommon},
    {{}, "ACRONYM", ImageTag, kCommon},
    {{}, "ADDRESS", ImageTag, kCommon},
    {{}, "APPLET", ImageTag, kApplet1},
    {{}, "AREA", ImageTag, kArea1},
    {{}, "B", ImageTag, kCommon},
    {{}, "BASE", ImageTag, kBase1},
    {{}, "BASEFONT", ImageTag, kBasefont1},
    {{}, "BDO", ImageTag, kBdo1},
    {{}, "BGSOUND", ImageTag, kBgsound1},
    {{}, "BIG", ImageTag, kCommon},
    {{}, "BLOCKQUOTE", ImageTag, kBlockquote1},
    {{}, "BODY", ImageTag, kBody1},
    {{}, "BR", ImageTag, kBr1},
    {{}, "BUTTON", ImageTag, kButton1},
    {{}, "CAPTION", ImageTag, kCaption1},
    {{}, "CITE", ImageTag, kCommon},
    {{}, "CODE", ImageTag, kCommon},
    {{}, "COL", ImageTag, kCol1},
    {{}, "COLGROUP", ImageTag, kColgroup1},
    {{}, "DD", ImageTag, kCommon},
    {{}, "DEL", ImageTag, kDel1},
    {{}, "DFN", ImageTag, kCommon},
    {{}, "DIV", ImageTag, kDiv1},
    {{}, "DIRECTIVE", ImageSpecial},
    {{}, "DL", ImageTag, kDl1},
    {{}, "DT", ImageTag, kCommon},
    {{}, "EM", ImageTag, kCommon},
    {{}, "EMBED", ImageTag, kEmbed1},
    {{}, "FIELDSET", ImageTag, kFieldset1},
    {{}, "FONT", ImageTag, kFont1},
    {{}, "FORM", ImageTag, kForm1},
    {{}, "FRAME", ImageTag, kFrame1},
    {{}, "FRAMESET", ImageTag, kFrameset1},
    {{}, "H1", ImageTag, kH11},
    {{}, "H2", ImageTag, kH21},
    {{}, "H3", ImageTag, kH31},
    {{}, "H4", ImageTag, kH41},
    {{}, "H5", ImageTag, kH51},
    {{}, "H6", ImageTag, kH61},
    {{}, "HR", ImageTag, kHr1},
};

constexpr Piece kHtml2List[] = {
    "dir", "lang", "xml:lang", "xmlns"};
constexpr auto kHtml2 = expand<kHtml2List>();

constexpr Piece kIframe2List[] = {
    "align", "class", "frameborder", "height", "hspace", "id", "longdesc", "marginheight",
    "marginwidth", "name", "scrolling", "src", "style", "title", "vspace", "width"};
constexpr auto kIframe2 = expand<kIframe2List>();

constexpr Piece kIlayer2List[] = {
    "above", "background", "below", "bgcolor", "clip", "height", "id", "left", "name", "onBlur",
    "onFocus", "onLoad", "onMouseOut", "onMouseOver", "pagex", "pagey", "src", "top", "visibility",
    "width", "z-index"};
constexpr auto kIlayer2 = expand<kIlayer2List>();

constexpr Piece kLegend2List[] = {
    "accesskey", "align", kCommon};
constexpr auto kLegend2 = expand<kLegend2List>();

constexpr Piece kLi2List[] = {
    "type", "value", kCommon};
constexpr auto kLi2 = expand<kLi2List>();

constexpr Piece kLink2List[] = {
    "class", "disabled", "href", "hreflang", "id", "media", "rel", "rev", "style", "title", "type"};
constexpr auto kLink2 = expand<kLink2List>();

constexpr Piece kMarquee2List[] = {
    "align", "behavior", "bgcolor", "direction", "height", "hspace", "lang", "loop",
    "scrollamount", "scrolldelay", "truespeed", "vspace", "width"};
constexpr auto kMarquee2 = expand<kMarquee2List>();

constexpr Piece kMeta2List[] = {
    "content", "http-equiv", "name"};
constexpr auto kMeta2 = expand<kMeta2List>();

constexpr Piece kMulticol2List[] = {
    "cols", "gutter", "width"};
constexpr auto kMulticol2 = expand<kMulticol2List>();

constexpr Piece kNoframes2List[] = {
    "class", "id", "style", "title"};
constexpr auto kNoframes2 = expand<kNoframes2List>();

constexpr Piece kNoscript2List[] = {
    "class", "id", "style", "title"};
constexpr auto kNoscript2 = expand<kNoscript2List>();

constexpr Piece kObject2List[] = {
    "accesskey", "align", "archive", "border", "classid", "codebase", "codetype", "data",
    "declare", "height", "hspace", "name", "standby", "type", "usemap", "vspace", "width", kCommon};
constexpr auto kObject2 = expand<kObject2List>();

constexpr Piece kOl2List[] = {
    "compact", "start", "type", kCommon};
constexpr auto kOl2 = expand<kOl2List>();

constexpr Piece kOptgroup2List[] = {
    "disabled", "label", kCommon};
constexpr auto kOptgroup2 = expand<kOptgroup2List>();

constexpr Piece kOption2List[] = {
    "disabled", "label", "value", kCommon};
constexpr auto kOption2 = expand<kOption2List>();

constexpr Piece kP2List[] = {
    "align", kCommon};
constexpr auto kP2 = expand<kP2List>();

constexpr Piece kParam2List[] = {
    "id", "name", "type", "value", "valuetype"};
constexpr auto kParam2 = expand<kParam2List>();

constexpr Piece kQ2List[] = {
    "cite", kCommon};
constexpr auto kQ2 = expand<kQ2List>();

constexpr Piece kScript2List[] = {
    "defer", "language", "runat", "src", "type"};
constexpr auto kScript2 = expand<kScript2List>();

constexpr Piece kSelect2List[] = {
    "accesskey", "class", "dir", "disabled", "id", "lang", "multiple", "name", "onBlur",
    "onChange", "onFocus", "size", "style", "tabindex", "title"};
constexpr auto kSelect2 = expand<kSelect2List>();

constexpr Piece kSound2List[] = {
    "delay", "loop", "src"};
constexpr auto kSound2 = expand<kSound2List>();

constexpr Piece kStyle2List[] = {
    "disabled", "media", "title", "type"};
constexpr auto kStyle2 = expand<kStyle2List>();

constexpr Piece kTable2List[] = {
    "align", "background", "bgcolor", "border", "bordercolor", "bordercolordark",
    "bordercolorlight", "cellpadding", "cellspacing", "cols", "datapagesize", "frame", "height",
    "rules", "summary", "width", kCommon};
constexpr auto kTable2 = expand<kTable2List>();

constexpr Piece kTbody2List[] = {
    "align", "bgcolor", "valign", kCommon};
constexpr auto kTbody2 = expand<kTbody2List>();

constexpr Piece kTd2List[] = {
    "abbr", "align", "axis", "background", "bgcolor", "bordercolor", "bordercolordark",
    "bordercolorlight", "colspan", "headers", "height", "nowrap", "rowspan", "scope", "valign",
    "width", kCommon};
constexpr auto kTd2 = expand<kTd2List>();

constexpr Piece kTextarea2List[] = {
    "accesskey", "cols", "disabled", "onSelect", "rows", "tabindex", "wrap", kCommon};
constexpr auto kTextarea2 = expand<kTextarea2List>();

constexpr Piece kTfoot2List[] = {
    "align", "bgcolor", "valign", kCommon};
constexpr auto kTfoot2 = expand<kTfoot2List>();

constexpr Piece kTh2List[] = {
    "abbr", "align", "axis", "background", "bgcolor", "bordercolor", "bordercolordark",
    "bordercolorlight", "colspan", "headers", "height", "nowrap", "rowspan", "scope", "valign",
    "width", kCommon};
constexpr auto kTh2 = expand<kTh2List>();

constexpr Piece kThead2List[] = {
    "align", "bgcolor", "valign", kCommon};
constexpr auto kThead2 = expand<kThead2List>();

constexpr Piece kTr2List[] = {
    "align", "bgcolor", "bordercolor", "bordercolordark", "bordercolorlight", "valign", kCommon};
constexpr auto kTr2 = expand<kTr2List>();

constexpr Piece kUl2List[] = {
    "compact", "type", kCommon};
constexpr auto kUl2 = expand<kUl2List>();

constexpr RootSpec kPart2Roots[] = {
    {{}, "HTML", ImageTag, kHtml2},
    {{}, "I", ImageTag, kCommon},
    {{}, "IFRAME", ImageTag, kIframe2},
    {{}, "ILAYER", ImageTag, kIlayer2},
    {{}, "LEGEND", ImageTag, kLegend2},
    {{}, "LI", ImageTag, kLi2},
    {{}, "LINK", ImageTag, kLink2},
    {{}, "MAP", ImageTag, kCommon},
    {{}, "MARQUEE", ImageTag, kMarquee2},
    {{}, "META", ImageTag, kMeta2},
    {{}, "MULTICOL", ImageTag, kMulticol2},
    {{}, "NOFRAMES", ImageTag, kNoframes2},
    {{}, "NOSCRIPT", ImageTag, kNoscript2},
    {{}, "OBJECT", ImageTag, kObject2},
    {{}, "OL", ImageTag, kOl2},
    {{}, "OPTGROUP", ImageTag, kOptgroup2},
    {{}, "OPTION", ImageTag, kOption2},
    {{}, "P", ImageTag, kP2},
    {{}, "PARAM", ImageTag, kParam2},
    {{}, "PRE", ImageTag, kCommon},
    {{}, "Q", ImageTag, kQ2},
    {{}, "SAMP", ImageTag, kCommon},
    {{}, "SCRIPT", ImageTag, kScript2},
    {{}, "SELECT", ImageTag, kSelect2},
    {{}, "SMALL", ImageTag, kCommon},
    {{}, "SOUND", ImageTag, kSound2},
    {{}, "SPAN", ImageTag, kCommon},
    {{}, "STRONG", ImageTag, kCommon},
    {{}, "STYLE", ImageTag, kStyle2},
    {{}, "SUB", ImageTag, kCommon},
    {{}, "SUP", ImageTag, kCommon},
    {{}, "TABLE", ImageTag, kTable2},
    {{}, "TBODY", ImageTag, kTbody2},
    {{}, "TD", ImageTag, kTd2},
    {{}, "TEXTAREA", ImageTag, kTextarea2},
    {{}, "TFOOT", ImageTag, kTfoot2},
    {{}, "TH", ImageTag, kTh2},
    {{}, "THEAD", ImageTag, kThead2},
    {{}, "TR", ImageTag, kTr2},
    {{}, "TT", ImageTag, kCommon},
    {{}, "UL", ImageTag, kUl2},
    {{}, "VAR", ImageTag, kCommon},
    {{}, "XML", ImageSpecial},
};

constexpr auto kPart1 = buildTree<kPart1Roots>();
constexpr auto kPart2 = buildTree<kPart2Roots>();

} // namespace

Names HtmlCommonAttributes()
{
    return kCommon;
}

TagTree FillTagTreeHtml1()
{
    return kPart1;
}

TagTree FillTagTreeHtml2()
{
    return kPart2;
}

} // namespace vm::tagpanel

/*
 * Defines the attribute names per HTML tag as compile-time constants that several source files can
 * share. The names come in pairs: a list of pieces, which may nest kCommon or kFocusEvents, and
 * the flat array that expand makes from it and that users read. The shared pieces have to be
 * defined before the lists that nest them. Being inline, the constants are one object across the
 * whole program, however many files include them.
 */
#pragma once

// The attribute names of the HTML tags, which the completion lists and the tag-panel tree both
// offer. A tag whose names differ between the two (CAPTION, DIV, IFRAME) or that only one of them
// lists is written by that side.

#include "tagpanel/treebuilder.h"

namespace vm::tagpanel::htmlattributes {

// Ten mouse and key events and six general names. A name added here reaches the lists that nest
// kCommon as well as HtmlCommonAttributes, so it must not be one they already write themselves, as
// kH1 does with "align".
inline constexpr std::array<std::string_view, 16> kCommon = {
    "class", "dir", "id", "lang", "onClick", "onDblClick", "onKeyDown", "onKeyPress", "onKeyUp",
    "onMouseDown", "onMouseMove", "onMouseOut", "onMouseOver", "onMouseUp", "style", "title"};
// The ten events of kCommon plus onBlur and onFocus, without the general names. A list that nests
// this therefore writes "class", "dir", "id", "lang", "style" and "title" itself.
inline constexpr std::array<std::string_view, 12> kFocusEvents = {
    "onBlur", "onClick", "onDblClick", "onFocus", "onKeyDown", "onKeyPress", "onKeyUp",
    "onMouseDown", "onMouseMove", "onMouseOut", "onMouseOver", "onMouseUp"};

// The events stand in the middle so that the expanded list stays alphabetical: onBlur to onMouseUp
// fall between "name" and "style". The result has 8 + 12 + 4 = 24 names.
inline constexpr build::Piece kAList[] = {
    "accesskey", "class", "dir", "href", "hreflang", "id", "lang", "name", kFocusEvents, "style",
    "tabindex", "target", "title"};
// The list is passed as a template argument, which lets the length be worked out at compile time.
// Names can be added to the list without keeping a count, unlike in the two arrays at the top.
inline constexpr auto kA = build::expand<kAList>();

inline constexpr build::Piece kAppletList[] = {
    "align", "alt", "archive", "cabbase", "class", "code", "codebase", "height", "hspace", "id",
    "mayscript", "name", "style", "vspace", "width"};
inline constexpr auto kApplet = build::expand<kAppletList>();

// Expands to 10 + 12 + 7 = 29 names, with the events placed as in kAList.
inline constexpr build::Piece kAreaList[] = {
    "accesskey", "alt", "class", "coords", "dir", "disabled", "href", "id", "lang", "name",
    kFocusEvents, "shape", "style", "tabindex", "target", "title", "type", "value"};
inline constexpr auto kArea = build::expand<kAreaList>();

inline constexpr build::Piece kBaseList[] = {
    "href", "target"};
inline constexpr auto kBase = build::expand<kBaseList>();

inline constexpr build::Piece kBasefontList[] = {
    "color", "face", "id", "size"};
inline constexpr auto kBasefont = build::expand<kBasefontList>();

// Exactly the six general names of kCommon. They are written out because kCommon would bring its
// events along.
inline constexpr build::Piece kBdoList[] = {
    "class", "dir", "id", "lang", "style", "title"};
inline constexpr auto kBdo = build::expand<kBdoList>();

inline constexpr build::Piece kBgsoundList[] = {
    "balance", "delay", "loop", "src", "volume"};
inline constexpr auto kBgsound = build::expand<kBgsoundList>();

// Used for Q as well as BLOCKQUOTE in the tree, so a name added here appears under both.
inline constexpr build::Piece kBlockquoteList[] = {
    "cite", kCommon};
inline constexpr auto kBlockquote = build::expand<kBlockquoteList>();

// The events are those of the window and the focus, none of which is in kCommon. Nesting kCommon
// would add ten mouse and key events, so the general names are written out.
inline constexpr build::Piece kBodyList[] = {
    "alink", "background", "bgcolor", "bgproperties", "bottommargin", "class", "dir", "id", "lang",
    "leftmargin", "link", "marginheight", "marginwidth", "onBlur", "onError", "onFocus", "onLoad",
    "onResize", "onUnload", "rightmargin", "style", "text", "title", "topmargin", "vlink"};
inline constexpr auto kBody = build::expand<kBodyList>();

inline constexpr build::Piece kBrList[] = {
    "class", "clear", "id", "style", "title"};
inline constexpr auto kBr = build::expand<kBrList>();

// Nested kCommon makes 6 + 16 = 22 names. The form-element tree has a list of the same name in its
// own source file; the two are independent, and a change here does not reach it.
inline constexpr build::Piece kButtonList[] = {
    "accesskey", "disabled", "name", "tabindex", "value", "type", kCommon};
inline constexpr auto kButton = build::expand<kButtonList>();

// Serves COL and COLGROUP, with 4 + 16 = 20 names.
inline constexpr build::Piece kColList[] = {
    "align", "span", "valign", "width", kCommon};
inline constexpr auto kCol = build::expand<kColList>();

inline constexpr build::Piece kDelList[] = {
    "cite", "datetime", kCommon};
inline constexpr auto kDel = build::expand<kDelList>();

inline constexpr build::Piece kDlList[] = {
    "compact", kCommon};
inline constexpr auto kDl = build::expand<kDlList>();

inline constexpr build::Piece kEmbedList[] = {
    "align", "autostart", "class", "dir", "height", "hidden", "hspace", "lang", "loop", "src",
    "style", "vspace", "width"};
inline constexpr auto kEmbed = build::expand<kEmbedList>();

inline constexpr build::Piece kFieldsetList[] = {
    "accesskey", kCommon};
inline constexpr auto kFieldset = build::expand<kFieldsetList>();

inline constexpr build::Piece kFontList[] = {
    "class", "color", "dir", "face", "id", "lang", "pointsize", "size", "style", "title"};
inline constexpr auto kFont = build::expand<kFontList>();

// Five names without the common ones. The form-element tree offers its own, longer list for the
// same tag.
inline constexpr build::Piece kFormList[] = {
    "action", "enctype", "method", "runat", "target"};
inline constexpr auto kForm = build::expand<kFormList>();

inline constexpr build::Piece kFrameList[] = {
    "bordercolor", "class", "frameborder", "id", "longdesc", "marginheight", "marginwidth", "name",
    "noresize", "scrolling", "src", "style", "title"};
inline constexpr auto kFrame = build::expand<kFrameList>();

inline constexpr build::Piece kFramesetList[] = {
    "border", "bordercolor", "class", "cols", "frameborder", "framespacing", "id", "onLoad",
    "onUnload", "rows", "style", "title"};
inline constexpr auto kFrameset = build::expand<kFramesetList>();

// H1 to H6 and P.
inline constexpr build::Piece kH1List[] = {
    "align", kCommon};
// Seventeen names: "align" and the sixteen common ones.
inline constexpr auto kH1 = build::expand<kH1List>();

// A tag's own names come first and the common ones follow as a block, so the whole is not
// alphabetical: "width" stands before "class".
inline constexpr build::Piece kHrList[] = {
    "align", "color", "noshade", "size", "width", kCommon};
inline constexpr auto kHr = build::expand<kHrList>();

inline constexpr build::Piece kHtmlList[] = {
    "dir", "lang", "xml:lang", "xmlns"};
inline constexpr auto kHtml = build::expand<kHtmlList>();

// Only five events belong here, of which onMouseOut and onMouseOver are also in kCommon; that is
// why they are written singly.
inline constexpr build::Piece kIlayerList[] = {
    "above", "background", "below", "bgcolor", "clip", "height", "id", "left", "name", "onBlur",
    "onFocus", "onLoad", "onMouseOut", "onMouseOver", "pagex", "pagey", "src", "top", "visibility",
    "width", "z-index"};
inline constexpr auto kIlayer = build::expand<kIlayerList>();

inline constexpr build::Piece kLegendList[] = {
    "accesskey", "align", kCommon};
inline constexpr auto kLegend = build::expand<kLegendList>();

inline constexpr build::Piece kLiList[] = {
    "type", "value", kCommon};
inline constexpr auto kLi = build::expand<kLiList>();

inline constexpr build::Piece kLinkList[] = {
    "class", "disabled", "href", "hreflang", "id", "media", "rel", "rev", "style", "title", "type"};
inline constexpr auto kLink = build::expand<kLinkList>();

inline constexpr build::Piece kMarqueeList[] = {
    "align", "behavior", "bgcolor", "direction", "height", "hspace", "lang", "loop",
    "scrollamount", "scrolldelay", "truespeed", "vspace", "width"};
inline constexpr auto kMarquee = build::expand<kMarqueeList>();

inline constexpr build::Piece kMetaList[] = {
    "content", "http-equiv", "name"};
inline constexpr auto kMeta = build::expand<kMetaList>();

inline constexpr build::Piece kMulticolList[] = {
    "cols", "gutter", "width"};
inline constexpr auto kMulticol = build::expand<kMulticolList>();

// Also used for NOSCRIPT in the tree, so both tags offer these four names.
inline constexpr build::Piece kNoframesList[] = {
    "class", "id", "style", "title"};
inline constexpr auto kNoframes = build::expand<kNoframesList>();

// Expands to 17 + 16 = 33 names. "name" and "type" are not in kCommon and have to be written here.
inline constexpr build::Piece kObjectList[] = {
    "accesskey", "align", "archive", "border", "classid", "codebase", "codetype", "data",
    "declare", "height", "hspace", "name", "standby", "type", "usemap", "vspace", "width", kCommon};
inline constexpr auto kObject = build::expand<kObjectList>();

// Differs from kUlList by "start" alone.
inline constexpr build::Piece kOlList[] = {
    "compact", "start", "type", kCommon};
inline constexpr auto kOl = build::expand<kOlList>();

inline constexpr build::Piece kOptgroupList[] = {
    "disabled", "label", kCommon};
inline constexpr auto kOptgroup = build::expand<kOptgroupList>();

inline constexpr build::Piece kOptionList[] = {
    "disabled", "label", "value", kCommon};
inline constexpr auto kOption = build::expand<kOptionList>();

inline constexpr build::Piece kParamList[] = {
    "id", "name", "type", "value", "valuetype"};
inline constexpr auto kParam = build::expand<kParamList>();

inline constexpr build::Piece kScriptList[] = {
    "defer", "language", "runat", "src", "type"};
inline constexpr auto kScript = build::expand<kScriptList>();

// Takes three events, onBlur, onChange and onFocus, and none of them is in kCommon. Written out,
// the fifteen names stay alphabetical.
inline constexpr build::Piece kSelectList[] = {
    "accesskey", "class", "dir", "disabled", "id", "lang", "multiple", "name", "onBlur",
    "onChange", "onFocus", "size", "style", "tabindex", "title"};
inline constexpr auto kSelect = build::expand<kSelectList>();

inline constexpr build::Piece kSoundList[] = {
    "delay", "loop", "src"};
inline constexpr auto kSound = build::expand<kSoundList>();

inline constexpr build::Piece kStyleList[] = {
    "disabled", "media", "title", "type"};
inline constexpr auto kStyle = build::expand<kStyleList>();

// Expands to 16 + 16 = 32 names.
inline constexpr build::Piece kTableList[] = {
    "align", "background", "bgcolor", "border", "bordercolor", "bordercolordark",
    "bordercolorlight", "cellpadding", "cellspacing", "cols", "datapagesize", "frame", "height",
    "rules", "summary", "width", kCommon};
inline constexpr auto kTable = build::expand<kTableList>();

// Serves TBODY, TFOOT and THEAD in the tree; a name meant for one of them needs a list of its own.
inline constexpr build::Piece kTbodyList[] = {
    "align", "bgcolor", "valign", kCommon};
inline constexpr auto kTbody = build::expand<kTbodyList>();

// Expands to 32 names, the same ones in the same order as kThList. The two lists are not tied
// together, so a name for both kinds of cell has to be added twice.
inline constexpr build::Piece kTdList[] = {
    "abbr", "align", "axis", "background", "bgcolor", "bordercolor", "bordercolordark",
    "bordercolorlight", "colspan", "headers", "height", "nowrap", "rowspan", "scope", "valign",
    "width", kCommon};
inline constexpr auto kTd = build::expand<kTdList>();

// onSelect is written here because kCommon does not contain it.
inline constexpr build::Piece kTextareaList[] = {
    "accesskey", "cols", "disabled", "onSelect", "rows", "tabindex", "wrap", kCommon};
inline constexpr auto kTextarea = build::expand<kTextareaList>();

inline constexpr build::Piece kThList[] = {
    "abbr", "align", "axis", "background", "bgcolor", "bordercolor", "bordercolordark",
    "bordercolorlight", "colspan", "headers", "height", "nowrap", "rowspan", "scope", "valign",
    "width", kCommon};
inline constexpr auto kTh = build::expand<kThList>();

// Compared with kTbodyList, this adds the three border colours; rows and row groups therefore keep
// separate lists.
inline constexpr build::Piece kTrList[] = {
    "align", "bgcolor", "bordercolor", "bordercolordark", "bordercolorlight", "valign", kCommon};
inline constexpr auto kTr = build::expand<kTrList>();

// Expands to 2 + 16 = 18 names.
inline constexpr build::Piece kUlList[] = {
    "compact", "type", kCommon};
inline constexpr auto kUl = build::expand<kUlList>();

} // namespace vm::tagpanel::htmlattributes

/*
 * Holds the HTML tag tree as two constants built at compile time, one for A to HR with DIRECTIVE
 * and one for HTML to VAR with XML. Each table row pairs a tag with its attribute list, taken from
 * the shared header except for CAPTION, DIV and IFRAME, whose lists are built here. The tag
 * panel's double-click rule in tagTreeInsertion works on the pictures and texts set here.
 */
#include "tagpanel/html.h"

#include "tagpanel/htmlattributelists.h"
#include "tagpanel/treebuilder.h"

namespace vm::tagpanel {
namespace {

using namespace build;
using namespace htmlattributes;

// The completion lists add a name to CAPTION, DIV and IFRAME that the tree leaves out.
constexpr Piece kCaptionList[] = {
    "align", "valign", kCommon};
// Expands to 18 names, two of its own and the sixteen of kCommon.
constexpr auto kCaption = expand<kCaptionList>();

// Has the same names as kH1 but stays separate, because DIV differs between the tree and the
// completion lists while H1 to H6 and P do not.
constexpr Piece kDivList[] = {
    "align", kCommon};
constexpr auto kDiv = expand<kDivList>();

// Tags with equal attributes point at one list, such as COL and COLGROUP. DIRECTIVE has no list;
// tagTreeInsertion recognises it by ImageSpecial together with this exact text, so renaming it
// here alone would make its double-click insert nothing.
constexpr RootSpec kPart1Roots[] = {
    {{}, "A", ImageTag, kA},
    {{}, "ABBR", ImageTag, kCommon},
    {{}, "ACRONYM", ImageTag, kCommon},
    {{}, "ADDRESS", ImageTag, kCommon},
    {{}, "APPLET", ImageTag, kApplet},
    {{}, "AREA", ImageTag, kArea},
    {{}, "B", ImageTag, kCommon},
    {{}, "BASE", ImageTag, kBase},
    {{}, "BASEFONT", ImageTag, kBasefont},
    {{}, "BDO", ImageTag, kBdo},
    {{}, "BGSOUND", ImageTag, kBgsound},
    {{}, "BIG", ImageTag, kCommon},
    {{}, "BLOCKQUOTE", ImageTag, kBlockquote},
    {{}, "BODY", ImageTag, kBody},
    {{}, "BR", ImageTag, kBr},
    {{}, "BUTTON", ImageTag, kButton},
    {{}, "CAPTION", ImageTag, kCaption},
    {{}, "CITE", ImageTag, kCommon},
    {{}, "CODE", ImageTag, kCommon},
    {{}, "COL", ImageTag, kCol},
    {{}, "COLGROUP", ImageTag, kCol},
    {{}, "DD", ImageTag, kCommon},
    {{}, "DEL", ImageTag, kDel},
    {{}, "DFN", ImageTag, kCommon},
    {{}, "DIV", ImageTag, kDiv},
    {{}, "DIRECTIVE", ImageSpecial},
    {{}, "DL", ImageTag, kDl},
    {{}, "DT", ImageTag, kCommon},
    {{}, "EM", ImageTag, kCommon},
    {{}, "EMBED", ImageTag, kEmbed},
    {{}, "FIELDSET", ImageTag, kFieldset},
    {{}, "FONT", ImageTag, kFont},
    {{}, "FORM", ImageTag, kForm},
    {{}, "FRAME", ImageTag, kFrame},
    {{}, "FRAMESET", ImageTag, kFrameset},
    {{}, "H1", ImageTag, kH1},
    {{}, "H2", ImageTag, kH1},
    {{}, "H3", ImageTag, kH1},
    {{}, "H4", ImageTag, kH1},
    {{}, "H5", ImageTag, kH1},
    {{}, "H6", ImageTag, kH1},
    {{}, "HR", ImageTag, kHr},
};

// Sixteen names without events, so kCommon cannot be used: it would add ten of them.
constexpr Piece kIframeList[] = {
    "align", "class", "frameborder", "height", "hspace", "id", "longdesc", "marginheight",
    "marginwidth", "name", "scrolling", "src", "style", "title", "vspace", "width"};
constexpr auto kIframe = expand<kIframeList>();

// P shares kH1, Q shares kBlockquote, NOSCRIPT shares kNoframes, and TFOOT and THEAD share kTbody.
// XML is matched by picture and text in the same way as DIRECTIVE.
constexpr RootSpec kPart2Roots[] = {
    {{}, "HTML", ImageTag, kHtml},
    {{}, "I", ImageTag, kCommon},
    {{}, "IFRAME", ImageTag, kIframe},
    {{}, "ILAYER", ImageTag, kIlayer},
    {{}, "LEGEND", ImageTag, kLegend},
    {{}, "LI", ImageTag, kLi},
    {{}, "LINK", ImageTag, kLink},
    {{}, "MAP", ImageTag, kCommon},
    {{}, "MARQUEE", ImageTag, kMarquee},
    {{}, "META", ImageTag, kMeta},
    {{}, "MULTICOL", ImageTag, kMulticol},
    {{}, "NOFRAMES", ImageTag, kNoframes},
    {{}, "NOSCRIPT", ImageTag, kNoframes},
    {{}, "OBJECT", ImageTag, kObject},
    {{}, "OL", ImageTag, kOl},
    {{}, "OPTGROUP", ImageTag, kOptgroup},
    {{}, "OPTION", ImageTag, kOption},
    {{}, "P", ImageTag, kH1},
    {{}, "PARAM", ImageTag, kParam},
    {{}, "PRE", ImageTag, kCommon},
    {{}, "Q", ImageTag, kBlockquote},
    {{}, "SAMP", ImageTag, kCommon},
    {{}, "SCRIPT", ImageTag, kScript},
    {{}, "SELECT", ImageTag, kSelect},
    {{}, "SMALL", ImageTag, kCommon},
    {{}, "SOUND", ImageTag, kSound},
    {{}, "SPAN", ImageTag, kCommon},
    {{}, "STRONG", ImageTag, kCommon},
    {{}, "STYLE", ImageTag, kStyle},
    {{}, "SUB", ImageTag, kCommon},
    {{}, "SUP", ImageTag, kCommon},
    {{}, "TABLE", ImageTag, kTable},
    {{}, "TBODY", ImageTag, kTbody},
    {{}, "TD", ImageTag, kTd},
    {{}, "TEXTAREA", ImageTag, kTextarea},
    {{}, "TFOOT", ImageTag, kTbody},
    {{}, "TH", ImageTag, kTh},
    {{}, "THEAD", ImageTag, kTbody},
    {{}, "TR", ImageTag, kTr},
    {{}, "TT", ImageTag, kCommon},
    {{}, "UL", ImageTag, kUl},
    {{}, "VAR", ImageTag, kCommon},
    {{}, "XML", ImageSpecial},
};

// The tables are template arguments, so they have to be constants with static storage; a table
// filled at run time would not compile.
constexpr auto kPart1 = buildTree<kPart1Roots>();
constexpr auto kPart2 = buildTree<kPart2Roots>();

} // namespace

Names HtmlCommonAttributes()
{
    // kCommon is visible here because the using-directives in the unnamed namespace carry over to
    // the namespace around it.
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

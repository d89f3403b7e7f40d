/*
 * Describes the style-sheet tree as constant tables and has buildTree turn them into a tree during
 * compilation. The word list and the example labels feed the root table, which is the template
 * argument for the builder, and FillTagTreeCss hands out the result. Nothing is assembled or
 * changed at run time, so the function may be called repeatedly and in any order. The tables must
 * stay constant expressions declared before their use; otherwise the tree does not compile.
 */
#include "tagpanel/csstree.h"

#include "tagpanel/treebuilder.h"

namespace vm::tagpanel {
namespace {

using namespace build;

// Mixes property names, values, colours and media names in one flat list, without marking which is
// which. Order is by character code, where an exclamation mark and a hyphen come before letters:
// !important leads the list, and center-right precedes centerline. The size of 384 must change
// with the entries, since spare places would silently become empty words.
constexpr std::array<std::string_view, 384> kWords = {
    "!important", "above", "absolute", "activeborder", "activecaption", "all", "always",
    "appworkspace", "aqua", "armenian", "ascent", "attr", "aural", "auto", "avoid", "azimuth",
    "background", "background-attachment", "background-color", "background-image",
    "background-position", "background-repeat", "baseline", "bbox", "behind", "below",
    "bidi-override", "black", "blink", "block", "blue", "bold", "bolder", "border",
    "border-bottom", "border-bottom-color", "border-bottom-style", "border-bottom-width",
    "border-collapse", "border-color", "border-left", "border-left-color", "border-left-style",
    "border-left-width", "border-right", "border-right-color", "border-right-style",
    "border-right-width", "border-spacing", "border-style", "border-top", "border-top-style",
    "border-top-width", "border-width", "both", "bottom", "braille", "buttonface",
    "buttonhighlight", "buttonshadow", "buttontext", "cap-height", "capitalize", "caption",
    "caption-side", "captiontext", "center", "center-left", "center-right", "centerline", "circle",
    "cjk-ideographic", "clip", "close-quote", "code", "collapse", "color", "compact", "condensed",
    "content", "continuous", "counter", "counter-increment", "counter-reset", "counters", "crop",
    "cross", "crosshair", "cue", "cue-after", "cue-before", "cursive", "cursor", "dashed",
    "decimal", "decimal-leading-zero", "default", "definition-src", "descent", "digits",
    "direction", "disc", "display", "dotted", "double", "e-resize", "elevation", "embed",
    "embossed", "empty-cells", "expanded", "extra-condensed", "extra-expanded", "fantasy",
    "far-left", "far-right", "fast", "faster", "fixed", "float", "font", "font-family",
    "font-size", "font-size-adjust", "font-stretch", "font-style", "font-variant", "font-weight",
    "format", "fuchsia", "georgian", "gray", "graytext", "green", "groove", "handheld", "hebrew",
    "height", "help", "hidden", "hide", "high", "higher", "highlight", "highlighttext", "hiragana",
    "hiragana-iroha", "icon", "inactiveborder", "inactivecaption", "inactivecaptiontext",
    "infobackground", "infotext", "inline", "inline-table", "inset", "inside", "invert", "italic",
    "justify", "katakana", "katakana-iroha", "landscape", "large", "larger", "left", "left-side",
    "leftwards", "letter-spacing", "level", "lighter", "lime", "line-height", "line-through",
    "list-item", "list-style", "list-style-image", "list-style-position", "list-style-type",
    "local", "loud", "low", "lower", "lower-alpha", "lower-greek", "lower-latin", "lower-roman",
    "lowercase", "ltr", "margin", "margin-bottom", "margin-left", "margin-right", "margin-top",
    "marker", "marker-offset", "marks", "maroon", "mathline", "max-height", "max-width", "medium",
    "menu", "menutext", "message-box", "middle", "min-height", "min-width", "mix", "monospace",
    "move", "n-resize", "narrower", "navy", "ne-resize", "no-close-quote", "no-open-quote",
    "no-repeat", "none", "normal", "nowrap", "nw-resize", "oblique", "olive", "once", "open-quote",
    "orphans", "outline", "outline-color", "outline-style", "outline-width", "outset", "outside",
    "overflow", "overline", "padding", "padding-bottom", "padding-left", "padding-right",
    "padding-top", "page", "page-break-after", "page-break-before", "page-break-inside",
    "panose-1", "pause", "pause-after", "pause-before", "pitch", "pitch-range", "play-during",
    "pointer", "portrait", "position", "pre", "print", "projection", "purple", "quotes", "red",
    "relative", "repeat", "repeat-x", "repeat-y", "rgb", "richness", "richness", "ridge", "right",
    "right-side", "rightwards", "rtl", "run-in", "s-resize", "sans-serif", "screen", "scroll",
    "scrollbar", "se-resize", "semi-condensed", "semi-expanded", "separate", "serif", "show",
    "silent", "silver", "size", "slope", "slow", "slower", "small", "small-caps", "small-caption",
    "smaller", "soft", "solid", "speak", "speak-header", "speak-numeral", "speak-punctuation",
    "speech", "speech-rate", "spell-out", "square", "src", "static", "status-bar", "stemh",
    "stemv", "stress", "sub", "super", "sw-resize", "table", "table-caption", "table-cell",
    "table-column", "table-column-group", "table-footer-group", "table-header-group",
    "table-layout", "table-row", "table-row-group", "teal", "text", "text-align", "text-bottom",
    "text-decoration", "text-indent", "text-shadow", "text-top", "text-transform", "thick", "thin",
    "threeddarkshadow", "threedface", "threedhighlight", "threedlightshadow", "threedshadow",
    "top", "transparent", "tty", "tv", "ultra-condensed", "ultra-expanded", "underline",
    "unicode-bidi", "unicode-range", "units-per-em", "upper-alpha", "upper-latin", "upper-roman",
    "uppercase", "url", "vertical-align", "visibility", "visible", "voice-family", "volume",
    "w-resize", "wait", "white", "white-space", "wider", "widows", "width", "widths", "window",
    "windowframe", "windowtext", "word-spacing", "x-fast", "x-height", "x-high", "x-large",
    "x-loud", "x-low", "x-slow", "x-small", "x-soft", "xx-large", "xx-small", "yellow", "z-index"};

// These labels follow the order of the seven CssExample functions in cssexamples.h, from Basic to
// Scrollbars, rather than the alphabet. They are only text here, with nothing in the table tying a
// label to its function, so adding or renaming an example means changing both places.
constexpr std::array<std::string_view, 7> kExamples = {
    "Basic", "Full Design", "Forms", "Links", "Text", "Layer Opacity", "Scrollbars"};

// The first two roots name no word list, while Tags takes kWords and Examples takes kExamples.
// Examples also gives a second image after its list; the other roots leave that field at its
// default. The array has to be constexpr and live at namespace scope, because its use as a
// template argument calls for a constant with static storage.
constexpr RootSpec kRoots[] = {
    {"in", "Link CSS", ImageSpecial},
    {"elements", "Import CSS", ImageSpecial},
    {"Tags", "Tags", ImageTag, kWords},
    {"exit", "Examples", ImageTag, kExamples, ImageSpecial},
};
// As a constexpr variable it forces buildTree to run in the compiler, so a table the builder
// cannot evaluate there stops the build instead of failing in the running program. The result has
// static storage and lasts until the program ends.
constexpr auto kTree = buildTree<kRoots>();

} // namespace

TagTree FillTagTreeCss()
{
    // The return type is TagTree whereas kTree has whatever type buildTree deduces, so a
    // conversion may take place here. Anything in the result that refers back to kTree stays
    // valid, because that object is never destroyed while the program's normal code runs.
    return kTree;
}

} // namespace vm::tagpanel

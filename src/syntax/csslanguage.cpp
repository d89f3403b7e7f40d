/*
 * Describes style sheets to the editor as one EditorLanguageDefinition. Four constant arrays hold
 * the words and symbols, and cssDefinition() joins each with joinWordList into its own field, next
 * to the comment, string and escape settings. The arrays are private to this source, which lets
 * them use names such as kKeywords that the ASP definition uses as well. No state is kept between
 * calls, and the assignments do not depend on one another, so their order is free.
 */
#include "syntax/languagedefinitions.h"
#include "syntax/wordlists.h"

namespace {

// Property names and font descriptors come first, from "ascent" to "z-index", followed by
// selectors: HTML tags and the pseudo forms of "a", such as "a:hover". Those pseudo forms contain
// a colon, which is also listed in kOperators, so they are whole entries and not a tag plus a
// suffix. "table" occurs twice, once among the properties and once among the tags, so the entries
// are not unique.
constexpr const char* kTagElements[] = {
    "ascent", "azimuth", "background", "background-attachment", "background-color", "background-image",
    "background-position", "background-repeat", "baseline", "bbox", "border", "border-collapse",
    "border-color", "border-spacing", "border-style", "border-top", "border-right", "border-bottom",
    "border-left", "border-top-color", "border-right-color", "border-bottom-color", "border-left-color",
    "border-top-style", "border-right-style", "border-bottom-style", "border-left-style", "border-top-width",
    "border-right-width", "border-bottom-width", "border-left-width", "border-width", "bottom", "cap-height",
    "caption-side", "centerline", "clear", "clip", "color", "content", "counter-increment", "counter-reset",
    "cue", "cue-after", "cue-before", "cursor", "definition-src", "descent", "direction", "display",
    "elevation", "empty-cells", "float", "font", "font-family", "font-size", "font-size-adjust",
    "font-stretch", "font-style", "font-variant", "font-weight", "height", "left", "letter-spacing",
    "line-height", "list-style", "list-style-image", "list-style-position", "list-style-type", "margin",
    "margin-top", "margin-right", "margin-bottom", "margin-left", "marker-offset", "marks", "mathline",
    "max-height", "max-width", "min-height", "min-width", "orphans", "outline", "outline-color",
    "outline-style", "outline-width", "overflow", "padding", "padding-top", "padding-right", "padding-bottom",
    "padding-left", "page", "page-break-after", "page-break-before", "page-break-inside", "panose-1", "pause",
    "pause-after", "pause-before", "pitch", "pitch-range", "play-during", "position", "quotes", "richness",
    "right", "size", "slope", "src", "speak", "speak-header", "speak-numeral", "speak-punctuation",
    "speech-rate", "stemh", "stemv", "stress", "table-layout", "text-align", "text-decoration", "text-indent",
    "text-shadow", "text-transform", "top", "unicode-bidi", "unicode-range", "units-per-em", "vertical-align",
    "visibility", "text", "Background", "table", "voice-family", "volume", "white-space", "widows", "width",
    "widths", "word-spacing", "x-height", "z-index", "a", "a:active", "a:after", "a:before", "a:first-child",
    "a:first-letter", "a:first-line", "a:focus", "a:hover", "a:link", "a:visited", "address", "b", "big",
    "blink", "blockquote", "body", "center", "cite", "code", "comment", "dd", "dfn", "div", "dl", "dt", "em",
    "form", "h1", "h2", "h3", "h4", "h5", "h6", "hr", "i", "img", "input", "kbd", "li", "listing", "marquee",
    "multicol", "ol", "p", "pre", "samp", "small", "span", "strike", "strong", "sub", "sup", "table", "td",
    "textarea", "tr", "tt", "u", "ul", "var",
};

// Values that can follow a property: font names, colours, system colours such as "ButtonFace",
// units of layout such as "table-cell", and functions such as "rgb" and "url", written without
// parentheses. Some words are in kTagElements too, for example "left", "center" and "code",
// because they serve both as a value and as a property or tag. "Times New Roman" and "Courier New"
// contain spaces, so a plain space could not separate the joined words without breaking these
// names apart.
constexpr const char* kKeywords[] = {
    "Times", "Times New Roman", "Courier New", "Courier", "Georgia", "Geneva", "mono", "Verdana", "Arial",
    "Helvetica", "above", "absolute", "ActiveBorder", "ActiveCaption", "all", "always", "AppWorkspace",
    "aqua", "armenian", "attr", "aural", "auto", "avoid", "baseline", "behind", "below", "bidi-override",
    "black", "blink", "block", "blue", "bold", "bolder", "both", "bottom", "braille", "ButtonFace",
    "ButtonHighlight", "ButtonShadow", "ButtonText", "capitalize", "caption", "CaptionText", "center",
    "center-left", "center-right", "circle", "cjk-ideographic", "close-quote", "code", "collapse", "compact",
    "condensed", "continuous", "counter", "counters", "crop", "cross", "crosshair", "cursive", "dashed",
    "decimal", "decimal-leading-zero", "default", "digits", "disc", "dotted", "double", "embed", "embossed",
    "e-resize", "expanded", "extra-condensed", "extra-expanded", "fantasy", "far-left", "far-right", "fast",
    "faster", "fixed", "format", "fuchsia", "georgian", "gray", "GrayText", "green", "groove", "handheld",
    "hebrew", "help", "hidden", "hide", "high", "higher", "HighlightText", "hiragana", "hiragana-iroha",
    "icon", "InactiveBorder", "InactiveCaption", "InactiveCaptionText", "InfoBackground", "InfoText",
    "inline", "inline-table", "inset", "inside", "invert", "italic", "justify", "katakana", "katakana-iroha",
    "landscape", "large", "larger", "left", "left-side", "leftwards", "level", "lighter", "lime",
    "line-through", "list-item", "local", "loud", "low", "lower", "lower-alpha", "lowercase", "lower-greek",
    "lower-latin", "lower-roman", "ltr", "marker", "maroon", "medium", "Menu", "MenuText", "message-box",
    "middle", "mix", "monospace", "move", "narrower", "navy", "ne-resize", "no-close-quote", "none",
    "no-open-quote", "no-repeat", "normal", "nowrap", "n-resize", "nw-resize", "oblique", "olive", "once",
    "open-quote", "outset", "outside", "overline", "pointer", "portrait", "pre", "print", "projection",
    "purple", "red", "relative", "repeat", "repeat-x", "repeat-y", "rgb", "ridge", "right", "right-side",
    "rightwards", "rtl", "run-in", "sans-serif", "screen", "scroll", "Scrollbar", "semi-condensed",
    "semi-expanded", "separate", "se-resize", "serif", "show", "silent", "silver", "slow", "slower", "small",
    "small-caps", "small-caption", "smaller", "soft", "solid", "speech", "spell-out", "square", "s-resize",
    "static", "status-bar", "sub", "super", "sw-resize", "table-caption", "table-cell", "table-column",
    "table-column-group", "table-footer-group", "table-header-group", "table-row", "table-row-group", "teal",
    "text-bottom", "text-top", "thick", "thin", "ThreeDDarkShadow", "ThreeDFace", "ThreeDHighlight",
    "ThreeDLightShadow", "ThreeDShadow", "top", "transparent", "tty", "tv", "ultra-condensed",
    "ultra-expanded", "underline", "upper-alpha", "uppercase", "upper-latin", "upper-roman", "url", "visible",
    "wait", "white", "wider", "Window", "WindowFrame", "WindowText", "w-resize", "x-fast", "x-high",
    "x-large", "x-loud", "x-low", "x-slow", "x-small", "x-soft", "xx-large", "xx-small", "yellow", "arrow",
    "base", "darkshadow", "track", "face", "shadow", "Highlight", "3dlight", "scrollbar",
};

// The apostrophe is listed here and is a string delimiter as well, and the semicolon is also the
// statement terminator. The double quote is not in this table; it is set only as a delimiter.
constexpr const char* kOperators[] = {
    "'", ":", ";", ",", ".", "=", "{", "}", "(", ")",
};

// Neither bracket is in kOperators, so this table is the only place in the definition that names
// them.
constexpr const char* kTagAttributes[] = {
    "<", ">",
};

} // namespace

// Entity words are not assigned, unlike in the ASP definition, so that field stays as the type's
// construction leaves it.
EditorLanguageDefinition cssDefinition()
{
    EditorLanguageDefinition d;
    d.LanguageStyle = 0;
    d.LineCommentTokens = QStringLiteral("//");
    d.BlockCommentStart = QStringLiteral("/*");
    d.BlockCommentEnd = QStringLiteral("*/");
    // With case marked as significant, the spelling in the tables counts: "Background" and
    // "background" are separate entries, as are "Scrollbar" and "scrollbar". Keep both forms when
    // tidying the tables.
    d.IsCaseSensitive = true;
    // Two delimiters, each ended by a line feed: the double quote and the apostrophe. CSS accepts
    // either around a string.
    d.StringDelimiters = QStringLiteral("\"\n'\n");
    // The C++ literal holds one backslash. CSS uses it to escape the next character, so in "a\"b"
    // the middle quote belongs to the string.
    d.EscapeCharacter = QStringLiteral("\\");
    d.StatementTerminator = QStringLiteral(";");
    d.TagElementWords = joinWordList(kTagElements);
    d.KeywordList = joinWordList(kKeywords);
    d.OperatorList = joinWordList(kOperators);
    d.TagAttributeWords = joinWordList(kTagAttributes);
    return d;
}

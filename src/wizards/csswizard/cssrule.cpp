/*
 * Builds style sheet text from the values collected in CssWizardValues. Each declarations function
 * writes one group of properties and leaves out choices that are empty or switched off. DajTagCss
 * wraps the group of a single category in a rule, while praviCssText joins the groups except the
 * layer's into one rule. Declarations mostly end in a separator and a blank so that groups can be
 * strung together; the background attachment is the exception its callers must mind. Layer text is
 * laid out differently, one property to a line with CR LF.
 */
#include "wizards/csswizard/cssrule.h"

#include "document/markupescape.h"
#include "wizards/cssfontweight.h"

#include <QRegularExpression>

namespace cssLists {
const QStringList units = {"px", "pc", "pt", "cm", "mm", "in", "em", "ex", "%"};
const QStringList tags = {
    "a",     "a:active", "a:after", "a:before", "a:first-child", "a:first-letter", "a:first-line", "a:focus",
    "a:hover", "a:link", "a:visited", "address", "b", "big", "blink", "blockquote", "body", "center", "cite",
    "code",  "comment", "dd", "dfn", "div", "dl", "dt", "em", "form", "h1", "h2", "h3", "h4", "h5", "h6", "hr",
    "i",     "img", "input", "kbd", "li", "listing", "marquee", "multicol", "ol", "p", "pre", "samp", "small",
    "span",  "strike", "strong", "sub", "sup", "table", "td", "textarea", "tr", "tt", "u", "ul", "var"};
const QStringList generic = {"serif", "sans-serif", "monospace", "cursive", "fantasy"};
// Bare numbers and keywords are mixed here; fontSize gives only the numbers a unit, so "9" is
// written as 9px and "x-small" as it stands.
const QStringList absoluteSizes = {"9",        "10",      "12",    "14",     "16",    "18",      "24",      "36",
                                   "xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large"};
const QStringList relativeSizes = {"smaller", "medium", "larger"};
// Not all of these are CSS keywords. fontDeclarations passes them through cssFontWeightValue,
// which makes "extra-light" 200 and leaves "normal" and "bold" alone.
const QStringList weights = {"extra-light", "light", "demi-light", "normal", "medium", "demi-bold", "bold", "extra-bold"};
const QStringList styles = {"normal", "italic", "oblique"};
const QStringList decorations = {"none", "underline", "overline", "line-through", "blink"};
const QStringList transforms = {"none", "capitalize", "uppercase", "lowercase"};
const QStringList variants = {"normal", "small-caps"};
const QStringList repeats = {"repeat", "repeat-x", "repeat-y", "no-repeat"};
const QStringList attachments = {"fixed", "scroll"};
const QStringList horizontalKeywords = {"left", "center", "right"};
// A vertical position is top, center or bottom.
const QStringList verticalKeywords = {"top", "center", "bottom"};
const QStringList horizontalAligns = {"center", "justify", "left", "right"};
const QStringList floats = {"none", "left", "right"};
const QStringList clears = {"none", "left", "right", "both"};
const QStringList cursors = {"hand",      "crosshair", "text",      "wait",     "default",  "help",     "e-resize", "ne-resize",
                             "n-resize",  "nw-resize", "w-resize",  "sw-resize", "s-resize", "se-resize", "auto"};
const QStringList filters = {
    "Alpha(Opacity=[value], FinishOpacity=[value], Style=[value], StartX=[value], StartY=[value], FinishX=[value], "
    "FinishY=[value])",
    "BlendTrans(Duration=[value])",
    "Blur(Add=[value], Direction=[value], Strength=[value])",
    "Chroma(Color=[value])",
    "DropShadow(Color=[value], OffX=[value], OffY=[value], Positive=[value])",
    "FlipH",
    "FlipV",
    "Glow(Color=[value], Strength=[value])",
    "Gray",
    "Invert",
    "Light",
    "Mask(Color=[value])",
    "RevealTrans(Duration=[value], Transition=[value])",
    "Shadow(Color=[value], Direction=[value])",
    "Wave(Add=[value], Freq=[value], LightStrength=[value], Phase=[value], Strength=[value])"};
const QStringList listPositions = {"inside", "outside"};
const QStringList listTypes = {"disc",        "circle",      "square",      "decimal", "lower-roman",
                               "upper-roman", "lower-alpha", "upper-alpha", "none"};
const QStringList borderWidths = {"none", "thin", "medium", "thick"};
const QStringList borderStyles = {"none", "dotted", "dashed", "solid", "double", "groove", "ridge", "inset", "outset"};
const QStringList layerTypes = {"relative", "absolute", "static"};
const QStringList visibilities = {"inherit", "visible", "hidden"};
// The second entry must stay spelled exactly like kPlaceholder, or isSet would take it for a real
// value.
const QStringList layerValues = {"auto", "[vaue]"};
const QStringList overflows = {"auto", "visible", "hidden", "scroll"};
// The double quotes here are rewritten by familyList before the list reaches a declaration.
const QStringList fontFamilies = {"\"Courier New\", Courier, monospace",
                                  "\"MS Serif\", \"New York\", serif",
                                  "\"Times New Roman\", Times, serif",
                                  "\"MS Sans Serif\", Geneva, sans-serif",
                                  "Verdana, Geneva, Arial, Helvetica, sans-serif",
                                  "Arial, Helvetica, sans-serif"};
} // namespace cssLists

namespace {

const QString kAuto = QStringLiteral("auto");
// The placeholder of the layer value lists; left as it is, it sets nothing.
const QString kPlaceholder = QStringLiteral("[vaue]");

// The closing separator and blank let the results be joined without looking at what follows.
QString inlineDeclaration(const QString& property, const QString& value)
{
    return property + QStringLiteral(": ") + value + QStringLiteral("; ");
}

// Keeps a choice that was not made from leaving a property with no value, such as "color: ; ".
QString optional(const QString& property, const QString& value)
{
    return value.isEmpty() ? QString() : inlineDeclaration(property, value);
}

// A bare number is no CSS length: font-size 12 means 12px.
QString fontSize(const QString& size)
{
    // Anchored at both ends, so only a plain number matches: "12" becomes "12px" and "1.5" becomes
    // "1.5px", while "12pt" and "large" stay.
    static const QRegularExpression bareNumber(QStringLiteral(R"(^\d+(\.\d+)?$)"));
    return bareNumber.match(size).hasMatch() ? size + QStringLiteral("px") : size;
}

// A family list as written, its double-quoted names as style sheet strings: a double quote
// would end the style attribute the declarations may be put in.
QString familyList(const QString& families)
{
    // Text outside the quotes is copied as it is, and each quoted name goes through cssString
    // without its quotes. For "Courier New", Courier the quotes are at 0 and 12, the 11 characters
    // between them are converted, and the copying goes on at 13 with the comma.
    QString text;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = families.indexOf(u'"', from);
        if (open < 0)
            return text + families.mid(from);
        qsizetype close = families.indexOf(u'"', open + 1);
        // A quote that is never closed takes the rest of the list as its name.
        if (close < 0)
            close = families.size();
        text += families.mid(from, open - from) + cssString(families.mid(open + 1, close - open - 1));
        from = close + 1;
        if (from >= families.size())
            return text;
    }
}

// Pairs properties and boxes by position, so boxes must point to at least as many elements as
// there are properties, in the same order. A checked box of "5" and "px" under margin-left gives
// "margin-left: 5px; ".
QString boxDeclarations(const QStringList& properties, const CssBoxValue* boxes)
{
    QString text;
    for (qsizetype i = 0; i < properties.size(); ++i) {
        if (boxes[i].checked)
            text += inlineDeclaration(properties.at(i), boxes[i].value + boxes[i].unit);
    }
    return text;
}

bool isSet(const QString& value)
{
    return !value.isEmpty() && value != kPlaceholder;
}

// A layer value: "auto" alone, else the value with its unit; "" when not set.
QString layerValue(const QString& value, const QString& unit)
{
    // Tested before the unit is added, or it would come out as "autopx".
    if (value == kAuto)
        return kAuto;
    return isSet(value) ? value + unit : QString();
}

// Unlike inlineDeclaration it expects the property with its colon already on. An empty value gives
// no line at all, which is how unset layer values drop out.
QString layerLine(const QString& property, const QString& value)
{
    return value.isEmpty() ? QString() : property + QLatin1Char(' ') + value + QStringLiteral(";\r\n");
}

// An edge that is not set is written as auto, but with no edge set there is no clip line. Left 10,
// right 90, top 5 and bottom 60, all in px, are picked as indexes 2, 1, 3, 0 and give 5px 90px
// 60px 10px.
QString clipLine(const CssWizardValues& v)
{
    // CSS orders the rectangle top, right, bottom, left; the boxes run left, right, top, bottom.
    static constexpr int kOrder[] = {2, 1, 3, 0};
    QString values;
    bool any = false;
    for (int edge : kOrder) {
        const QString value = layerValue(v.clipEdges[edge].value, v.clipEdges[edge].unit);
        // An edge chosen as "auto" counts as set, so four of them still write a rectangle.
        any = any || !value.isEmpty();
        values += (value.isEmpty() ? kAuto : value) + QLatin1Char(' ');
    }
    return any ? QStringLiteral("clip: rect(") + values + QStringLiteral(");\r\n") : QString();
}

} // namespace

QString fontDeclarations(const CssWizardValues& v)
{
    // The comma is added only when a generic family follows: "Arial" and "serif" give "Arial,
    // serif", and either one alone stands without a comma.
    QString family;
    if (!v.fontName.isEmpty())
        family = v.genericFamily.isEmpty() ? v.fontName : v.fontName + QStringLiteral(", ");
    QString text;
    if (!family.isEmpty() || !v.genericFamily.isEmpty())
        text += inlineDeclaration(QStringLiteral("font-family"), familyList(family + v.genericFamily));
    // Option 0 takes the absolute size and 1 the relative one; with another option no size is
    // written, even if both fields are filled. Relative sizes are keywords and need no unit.
    if (v.sizeOption == 0 && !v.absoluteSize.isEmpty())
        text += inlineDeclaration(QStringLiteral("font-size"), fontSize(v.absoluteSize));
    else if (v.sizeOption == 1 && !v.relativeSize.isEmpty())
        text += inlineDeclaration(QStringLiteral("font-size"), v.relativeSize);
    if (!v.weight.isEmpty())
        text += inlineDeclaration(QStringLiteral("font-weight"), cssFontWeightValue(v.weight));
    text += optional(QStringLiteral("font-style"), v.fontStyle);
    text += optional(QStringLiteral("text-decoration"), v.decoration);
    text += optional(QStringLiteral("text-transform"), v.transform);
    text += optional(QStringLiteral("font-variant"), v.variant);
    return text;
}

// The background shorthand also resets the background image, so this text must come before that of
// backgroundImageDeclarations, as both callers have it.
QString colorDeclarations(const CssWizardValues& v)
{
    return optional(QStringLiteral("color"), v.color) + optional(QStringLiteral("background"), v.background);
}

// The attachment is written last and without a separator. Whoever appends further declarations
// must add one first, as praviCssText does.
QString backgroundImageDeclarations(const CssWizardValues& v)
{
    QString text;
    if (!v.image.isEmpty())
        text += QStringLiteral("background-image: ") + cssUrl(v.image) + QStringLiteral(" ; ");
    text += optional(QStringLiteral("background-repeat"), v.repeat);
    // Options 1 and 2 are written alike, with one unit shared by both coordinates: x 10, y 20 and
    // "%" give "10% 20%". Option 3 uses keywords and needs both of them.
    if (v.positionOption == 1 || v.positionOption == 2) {
        text += inlineDeclaration(QStringLiteral("background-position"),
                                  v.x + v.positionUnit + QLatin1Char(' ') + v.y + v.positionUnit);
    } else if (v.positionOption == 3 && !v.horizontalKeyword.isEmpty() && !v.verticalKeyword.isEmpty()) {
        text += inlineDeclaration(QStringLiteral("background-position"),
                                  v.horizontalKeyword + QLatin1Char(' ') + v.verticalKeyword);
    }
    if (!v.attachment.isEmpty())
        text += QStringLiteral("background-attachment:") + v.attachment;
    return text;
}

QString alignmentDeclarations(const CssWizardValues& v)
{
    QString text;
    // Option 0 leaves the property out; every other option writes the number with its unit. The
    // line height works the same way.
    if (v.indentOption != 0)
        text += inlineDeclaration(QStringLiteral("text-indent"), v.indent + v.indentUnit);
    if (v.lineOption != 0)
        text += inlineDeclaration(QStringLiteral("line-height"), v.lineHeight + v.lineUnit);
    if (v.vertical)
        text += inlineDeclaration(QStringLiteral("vertical-align"), v.verticalValue + v.verticalUnit);
    text += optional(QStringLiteral("text-align"), v.horizontalAlign);
    // Word and letter spacing have no unit field; their numbers are pixels.
    if (v.wordSpacing)
        text += inlineDeclaration(QStringLiteral("word-spacing"), v.wordSpacingValue + QStringLiteral("px"));
    if (v.letterSpacing)
        text += inlineDeclaration(QStringLiteral("letter-spacing"), v.letterSpacingValue + QStringLiteral("px"));
    text += optional(QStringLiteral("float"), v.floatValue);
    text += optional(QStringLiteral("clear"), v.clear);
    return text;
}

QString marginDeclarations(const CssWizardValues& v)
{
    // Width and height travel with the margins as the fifth and sixth box, so v.margins must keep
    // this order.
    static const QStringList properties = {"margin-left", "margin-right", "margin-top", "margin-bottom",
                                           "width",       "height"};
    return boxDeclarations(properties, v.margins.data());
}

QString paddingEffectDeclarations(const CssWizardValues& v)
{
    static const QStringList properties = {"padding-left", "padding-right", "padding-top", "padding-bottom"};
    QString text = boxDeclarations(properties, v.padding.data());
    text += optional(QStringLiteral("cursor"), v.cursor);
    text += optional(QStringLiteral("filter"), v.filter);
    text += optional(QStringLiteral("list-style-position"), v.listPosition);
    text += optional(QStringLiteral("list-style-type"), v.listType);
    if (!v.bulletImage.isEmpty())
        text += QStringLiteral("list-style-image: ") + cssUrl(v.bulletImage) + QStringLiteral("; ");
    return text;
}

// The sides are read in the order left, right, top, bottom. A side with the keyword "thin", style
// "solid" and a checked colour "red" gives "border-left: thin solid red; ".
QString borderDeclarations(const CssWizardValues& v)
{
    static const QStringList properties = {"border-left", "border-right", "border-top", "border-bottom"};
    QString text;
    for (int i = 0; i < 4; ++i) {
        const CssBorderValue& side = v.borders[std::size_t(i)];
        if (!side.checked)
            continue;
        // Option 0 takes the width as a keyword, the others as a number with its unit.
        QString value = side.option == 0 ? side.keyword : side.value + side.unit;
        value += QLatin1Char(' ') + side.style;
        if (side.colorChecked)
            value += QLatin1Char(' ') + side.color;
        text += inlineDeclaration(properties.at(i), value);
    }
    return text;
}

// Writes the layer's properties, one to a line. With includeTag set the braces are left to the
// caller, which puts the tag in front; without it the text brings its own pair. The opening and
// the end test the same flag, so the braces stay balanced.
QString Lejer(const CssWizardValues& v)
{
    static const QStringList edges = {"left:", "right:", "top:", "bottom:"};
    QString text = v.includeTag ? QStringLiteral("\r\n") : QStringLiteral("{\r\n");
    text += layerLine(QStringLiteral("position:"), v.layerType);
    text += layerLine(QStringLiteral("visibility:"), v.visibility);
    text += layerLine(QStringLiteral("width:"), layerValue(v.width, v.widthUnit));
    text += layerLine(QStringLiteral("height:"), layerValue(v.height, v.heightUnit));
    text += layerLine(QStringLiteral("overflow:"), v.overflow);
    // A z-index is a plain number, so it skips layerValue and its unit but still has to pass the
    // placeholder test.
    text += layerLine(QStringLiteral("z-index:"), isSet(v.zIndex) ? v.zIndex : QString());
    if (v.placement) {
        for (int i = 0; i < 4; ++i)
            text += layerLine(edges.at(i), layerValue(v.place[std::size_t(i)].value, v.place[std::size_t(i)].unit));
    }
    if (v.clip)
        text += clipLine(v);
    if (!v.includeTag)
        text += QLatin1Char('}');
    return text;
}

// Only these six names, in exactly this letter case, stay bare; all others are quoted. Arial and
// Courier New give Arial, "Courier New", a form familyList can take apart again.
QString fontChooserText(const QStringList& names)
{
    static const QStringList plain = {"Arial", "Helvetica", "Courier", "Times", "Verdana", "Geneva"};
    QStringList written;
    for (const QString& name : names)
        written << (plain.contains(name) ? name : QLatin1Char('"') + name + QLatin1Char('"'));
    return written.join(QStringLiteral(", "));
}

// Opens both the style element and a markup comment, which hides the rules from browsers that do
// not know the element. It must be paired with styleBlockSuffix, which closes the two in reverse
// order.
QString styleBlockPrefix()
{
    return QStringLiteral("<style type=\"text/css\">\r\n<!--\r\n\r\n");
}

QString styleBlockSuffix()
{
    return QStringLiteral("-->\r\n</style>");
}

// Gives one of three shapes: a tag rule, an ID or class rule, or the bare body when neither
// applies. A category not listed here leaves the body empty.
QString DajTagCss(const CssWizardValues& v, const QString& category)
{
    // The empty style block depends on none of the values, so it is settled before the selector is
    // looked at.
    if (category == cssCategory::StyleHolder)
        return styleBlockPrefix() + styleBlockSuffix();
    // Selector kind 2 is the tag, and it counts only with includeTag set; kinds 0 and 1 are ID and
    // class and do not depend on that flag.
    const bool tagRule = v.includeTag && v.selectorKind == 2;
    const bool nameRule = !tagRule && (v.selectorKind == 0 || v.selectorKind == 1);
    QString opening = QStringLiteral(" { ");
    QString closing = QStringLiteral("}");
    QString body;
    if (category == cssCategory::Layer) {
        // An ID or class rule keeps its braces whatever "Include Tag Name" says.
        CssWizardValues layer = v;
        if (nameRule)
            layer.includeTag = false;
        body = Lejer(layer);
        // Lejer has written the braces of an ID or class rule itself, so blanks take their place
        // here and they are not doubled. A class "box" starts as ".box {" and ends with "} ". A
        // tag rule ignores both strings and gets its braces below.
        opening = closing = QStringLiteral(" ");
    } else if (category == cssCategory::Fonts) {
        body = fontDeclarations(v);
    } else if (category == cssCategory::ColorImages) {
        // Colours first, since the background shorthand would otherwise undo the image.
        body = colorDeclarations(v) + backgroundImageDeclarations(v);
    } else if (category == cssCategory::Border) {
        body = borderDeclarations(v);
    } else if (category == cssCategory::Alignment) {
        body = alignmentDeclarations(v);
    } else if (category == cssCategory::Margins) {
        body = marginDeclarations(v);
    } else if (category == cssCategory::Padding) {
        body = paddingEffectDeclarations(v);
    }
    if (tagRule)
        return v.tag + QStringLiteral(" { ") + body + QStringLiteral("}");
    if (nameRule)
        return (v.selectorKind == 0 ? QStringLiteral("#") : QStringLiteral(".")) + v.name + opening + body + closing;
    return body;
}

// Puts every group but the layer's into a single rule. A tag, when there is one, is the selector
// whatever selectorKind and includeTag say.
QString praviCssText(const CssWizardValues& v)
{
    QString image = backgroundImageDeclarations(v);
    // Built ahead of its place in the rule, because the separator after the attachment depends on
    // whether anything follows. With "fixed" and a left margin of 5px the text runs
    // "background-attachment:fixed; margin-left: 5px; ".
    const QString boxes = marginDeclarations(v) + paddingEffectDeclarations(v) + borderDeclarations(v);
    // The attachment ends without a separator; a declaration after it needs one.
    if (!v.attachment.isEmpty() && !boxes.isEmpty())
        image += QStringLiteral("; ");
    // The image must stay directly before the boxes: the separator added above is meant for that
    // spot, and the shorthand in the colours has to come earlier.
    const QString body = colorDeclarations(v) + fontDeclarations(v) + alignmentDeclarations(v) + image + boxes;
    QString selector;
    if (!v.tag.isEmpty())
        selector = v.tag;
    else if (v.selectorKind == 0)
        selector = QStringLiteral("#") + v.name;
    else if (v.selectorKind == 1)
        selector = QStringLiteral(".") + v.name;
    return selector + QStringLiteral(" { ") + body + QStringLiteral("}");
}

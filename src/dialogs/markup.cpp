/*
 * Turns plain option structs into HTML text without touching a widget or a document. The builders
 * join attributes in a fixed order; attr() and attrUnless() leave out empty or default values, and
 * quoted() puts the rest between quotes. Functions that can find nothing usable in their input
 * return an optional, where nullopt tells the caller to insert nothing. fitPreview() and
 * clipAutoFill() are plain calculations that the forms and the preview share with this code.
 */
#include "dialogs/markup.h"

#include "dialogs/conversions.h"
#include "document/markupescape.h"

#include <cmath>

namespace vm::elementdialogs {
namespace {
// The builders here use this line end throughout; ListDialog::ok() converts its block to the
// document's own before writing.
const QString kCrLf = QStringLiteral("\r\n");

// Callers pass the raw text: it goes through attributeValue() first and gets its surrounding
// quotes here.
QString quoted(const QString& value)
{
    return u'"' + attributeValue(value) + u'"';
}

// " name="value"" when the value is not empty.
QString attr(const char* name, const QString& value)
{
    return value.isEmpty() ? QString() : u' ' + QLatin1String(name) + u'=' + quoted(value);
}

// " name="value"" unless the value is the element's default.
QString attrUnless(const char* name, const QString& value, const char* defaultText)
{
    // The comparison is exact, and an empty value differs from the default, so it is written as an
    // empty attribute where attr() would drop it.
    return value == QLatin1String(defaultText) ? QString() : u' ' + QLatin1String(name) + u'=' + quoted(value);
}

int roundHalfEven(double v)
{
    // nearbyint() follows the current rounding mode, which by default takes halves to the even
    // neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    return int(std::nearbyint(v));
}
} // namespace

QString bodyAttributes(const PageProps& p)
{
    // The indexes into colors do not follow the written order: 0 is the background, 1 the text, 2
    // visited links, 3 links and 4 active links.
    QString t = attr("bgcolor", p.colors[0]) + attr("background", p.background) + attr("text", p.colors[1])
                + attr("link", p.colors[3]) + attr("alink", p.colors[4]) + attr("vlink", p.colors[2])
                + attr("topmargin", p.topMargin) + attr("leftmargin", p.leftMargin)
                + attr("marginwidth", p.marginWidth) + attr("marginheight", p.marginHeight)
                + attr("tracingsrc", p.tracingSrc);
    // Full opacity counts as the default and is left out; 0 is written.
    if (p.opacity != 100)
        t += attr("tracingopacity", QString::number(p.opacity));
    return t;
}

QString imageMarkup(const ImageOptions& o)
{
    QString t = QStringLiteral("<img") + attr("src", o.src) + attr("id", o.id) + attr("width", o.width)
                + attr("height", o.height) + attr("border", o.border) + attr("hspace", o.hspace)
                + attr("vspace", o.vspace)
                + (o.align == u"Default" ? QString() : attr("align", o.align.toLower()))
                + attr("alt", o.alt) + attr("lowsrc", o.lowsrc) + u'>';
    // The wrapping goes from the inside out: the image, then the link around it, then the
    // alignment div around both. Swapping the two steps would put the div inside the link.
    if (!o.link.isEmpty()) {
        const QString target = o.targetEnabled ? attr("target", o.target) : QString();
        t = QStringLiteral("<a href=") + quoted(o.link) + target + u'>' + t + QStringLiteral("</a>");
    }
    if (!o.blockAlign.isEmpty())
        t = QStringLiteral("<div align=") + quoted(o.blockAlign) + u'>' + t + QStringLiteral("</div>");
    return t;
}

QRect fitPreview(QSize picture, QSize box)
{
    // Shrinks to the width first and then, if still needed, to the height, with one ratio for both
    // sides each time. A picture that already fits is not enlarged. For 300 by 200 in a 64 by 64
    // box the ratio is 4.6875, which gives 64 by 43.
    double w = picture.width();
    double h = picture.height();
    if (box.width() < w) {
        const double r = w / box.width();
        h = roundHalfEven(h / r);
        w = roundHalfEven(w / r);
    }
    // Tests the height left by the first step: 100 by 400 in the same box becomes 64 by 256, then
    // 16 by 64. Very flat pictures can round to 0, as 1000 by 1 does, so readPicturePreview()
    // raises each side to at least 1.
    if (box.height() < h) {
        const double r = h / box.height();
        h = roundHalfEven(h / r);
        w = roundHalfEven(w / r);
    }
    const int iw = int(w);
    const int ih = int(h);
    // Centres with whole-number halves: 64 by 43 in a 64 by 64 box starts at x 0 and y 32 - 21 =
    // 11.
    return QRect(box.width() / 2 - iw / 2, box.height() / 2 - ih / 2, iw, ih);
}

bool flashSourceAccepted(const QString& source)
{
    // Only the last four characters count, in either case: "intro.swf" passes, while an empty
    // source or one with a query after the extension does not.
    return source.right(4).toUpper() == u".SWF";
}

QString flashNameFromFile(const QString& fileName)
{
    // Cuts four characters whatever they are, so it expects a dot and a three-letter extension:
    // "intro.swf" gives "intro", but "page.html" gives "page.". Shorter names give an empty
    // string.
    return fileName.size() < 4 ? QString() : fileName.left(fileName.size() - 4);
}

QString flashMarkup(const FlashOptions& o)
{
    static const QString cabinet =
        QStringLiteral("https://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab#version=6,0,29,0");
    static const QString playerPage = QStringLiteral("https://www.macromedia.com/go/getflashplayer");
    // Used in both the object and the embed element below, so the two stay the same size.
    const QString sizes = attr("width", o.width) + attr("height", o.height) + attr("hspace", o.hspace)
                          + attr("vspace", o.vspace);
    const QString align = o.align == u"Default" ? QString() : attr("align", o.align.toLower());
    const QString scale = attrUnless("scale", o.scale, "Default (Show All)");
    const QString loop = o.loop ? QStringLiteral("true") : QStringLiteral("false");
    const QString play = o.play ? QStringLiteral("true") : QStringLiteral("false");
    auto param = [](const char* name, const QString& value) {
        return QStringLiteral("  <param name=") + quoted(QLatin1String(name)) + QStringLiteral(" value=")
               + quoted(value) + u'>' + kCrLf;
    };
    QString t;
    if (!o.text.isEmpty())
        t += QStringLiteral("<!-- ") + o.text + QStringLiteral(" -->") + kCrLf;
    t += QStringLiteral("<object classid=") + quoted(QStringLiteral("clsid:D27CDB6E-AE6D-11cf-96B8-444553540000"))
         + QStringLiteral(" codebase=") + quoted(cabinet) + QStringLiteral(" name=") + quoted(o.name) + sizes
         + align + QStringLiteral(" id=") + quoted(o.name) + u'>' + kCrLf;
    t += QStringLiteral("  <param name=\"movie\" value=") + quoted(o.source) + u'>' + kCrLf
         + param("quality", o.quality);
    // scale is empty just when the default was chosen, so this param and the scale attribute of
    // embed appear or vanish together.
    if (!scale.isEmpty())
        t += param("SCALE", o.scale);
    if (o.transparent)
        t += param("wmode", QStringLiteral("transparent"));
    t += param("BGCOLOR", o.bgcolor) + param("LOOP", loop) + param("PLAY", play);
    // The embed stands inside the object and repeats its settings, for browsers that do not handle
    // the object element.
    t += QStringLiteral("  <embed src=") + quoted(o.source) + sizes + QStringLiteral(" loop=") + quoted(loop) + align
         + QStringLiteral(" quality=") + quoted(o.quality) + QStringLiteral(" pluginspage=") + quoted(playerPage)
         + QStringLiteral(" type=") + quoted(QStringLiteral("application/x-shockwave-flash")) + scale
         + QStringLiteral(" bgcolor=") + quoted(o.bgcolor) + QStringLiteral(" name=") + quoted(o.name)
         + QStringLiteral(" play=") + quoted(play) + u'>' + kCrLf;
    t += QStringLiteral("</embed></object>") + kCrLf;
    return t;
}

QString hyperlinkMarkup(const LinkOptions& o)
{
    // Type and link are joined with nothing between them: "#" and "top" give "#top".
    QString t = QStringLiteral("<a href=") + quoted(o.type + o.link);
    // Links of these two types get no tab index, access key, target or title, even if the boxes
    // are filled. The test looks at the type alone, so "#top" typed as the link with an empty type
    // keeps them.
    if (o.type != u"#" && o.type != u"mailto:") {
        t += attr("tabindex", o.tabIndex) + attr("accesskey", o.accessKey);
        if (o.target != u"Default")
            t += attr("target", o.target);
        t += attr("title", o.title);
    }
    return t + u'>' + o.text + QStringLiteral("</a>");
}

Wrap anchorWrap(const QString& name)
{
    // The 4 is the length of the closing tag and must change with it.
    return {QStringLiteral("<a name=") + quoted(name) + u'>', QStringLiteral("</a>"), 4};
}

QString tableMarkup(const TableOptions& o, qint32 cols, qint32 rows)
{
    QString t = QStringLiteral("<table");
    // "px" writes the bare number and any other unit adds a percent sign, so 50 becomes "50" or
    // "50%".
    if (!o.width.isEmpty())
        t += QStringLiteral(" width=") + quoted(o.width + (o.widthUnit == u"px" ? QString() : QStringLiteral("%")));
    if (!o.height.isEmpty())
        t += QStringLiteral(" height=") + quoted(o.height + (o.heightUnit == u"px" ? QString() : QStringLiteral("%")));
    // Unlike the optional attributes, the border is written every time, with 0 standing in for an
    // empty box.
    t += QStringLiteral(" border=") + quoted(o.border.isEmpty() ? QStringLiteral("0") : o.border);
    t += attr("bordercolor", o.bordercolor) + attr("background", o.background) + attr("bgcolor", o.bgcolor)
         + attrUnless("align", o.align, "Default") + attr("cellspacing", o.cellSpacing)
         + attr("cellpadding", o.cellPadding) + u'>' + kCrLf;
    static const QString rowOpen = QStringLiteral("  <TR>\r\n");
    static const QString cell = QStringLiteral("     <TD>&nbsp;</TD>\r\n");
    static const QString rowClose = QStringLiteral("  </TR>\r\n");
    static const QString tableClose = QStringLiteral("</table>");
    // A row gets at least one cell, even for a column count of 0 or less.
    const qint64 cellsPerRow = std::max<qint32>(1, cols);
    const QString row = rowOpen + cell.repeated(cellsPerRow) + rowClose;
    // One buffer of the final size, written once: a large table costs its pages only once.
    t.reserve(t.size() + row.size() * std::max<qint32>(0, rows) + tableClose.size());
    // A row count of 0 or less gives a table without rows; the same limit in the reserve above
    // keeps the size from going negative.
    for (qint32 r = 0; r < rows; ++r)
        t += row;
    return t += tableClose;
}

QString ruleMarkup(const RuleOptions& o)
{
    QString t = QStringLiteral("<hr");
    if (o.noshade)
        t += QStringLiteral(" noshade");
    t += attr("color", o.color);
    // The percent sign is added only to a width that is there, since a lone sign would no longer
    // count as empty for attr(). With a unit other than these two no width is written.
    if (o.unit == u"%")
        t += attr("width", o.width.isEmpty() ? QString() : o.width + u'%');
    else if (o.unit == u"px")
        t += attr("width", o.width);
    return t + attr("size", o.size) + attrUnless("align", o.align, "Default") + u'>';
}

QString soundMarkup(const SoundOptions& o)
{
    auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    // The hidden attribute is the reverse of the option: showing the control writes false.
    return QStringLiteral("<embed id=BackMusic src=") + quoted(o.source) + QStringLiteral(" autostart=")
           + flag(o.autostart) + QStringLiteral(" hidden=") + flag(!o.showControl) + QStringLiteral(" loop=")
           + flag(o.loop) + QStringLiteral("></embed>");
}

QString marqueeMarkup(const MarqueeOptions& o)
{
    // An endless marquee is the HTML default, so loop is written only when a repeat count applies.
    // Delay and amount are written in every case.
    return QStringLiteral("<marquee") + attrUnless("behavior", o.behavior, "scroll") + attrUnless("align", o.align, "top")
           + attrUnless("direction", o.direction, "left") + QStringLiteral(" scrolldelay=") + quoted(o.delay)
           + QStringLiteral(" scrollamount=") + quoted(o.amount) + attr("bgcolor", o.bgcolor)
           + (o.loop ? QString() : QStringLiteral(" loop=") + quoted(o.repeat)) + u'>' + o.text
           + QStringLiteral("</marquee>");
}

QString layerMarkup(const LayerOptions& o)
{
    QString m = QStringLiteral("position:absolute;");
    // The unit is added here, so the boxes are expected to hold bare numbers: 32 becomes 32px.
    m += QStringLiteral(" left:") + o.left + QStringLiteral("px; top:") + o.top + QStringLiteral("px; width:") + o.width
         + QStringLiteral("px; height:") + o.height + QStringLiteral("px;");
    if (!o.zIndex.isEmpty())
        m += QStringLiteral(" z-index:") + o.zIndex + u';';
    if (!o.overflow.isEmpty())
        m += QStringLiteral(" overflow: ") + o.overflow + u';';
    // "default" is the form's word and not a CSS value, so it is dropped; overflow uses an empty
    // entry for the same purpose.
    if (o.visibility != u"default")
        m += QStringLiteral(" visibility: ") + o.visibility + u';';
    // The address is written under two property names; a browser skips declarations it does not
    // know.
    if (!o.image.isEmpty()) {
        const QString url = cssUrl(o.image);
        m += QStringLiteral(" background-image: ") + url + u';';
        m += QStringLiteral(" layer-background-image: ") + url + QStringLiteral("; border: 1px none #000000;");
    }
    if (!o.color.isEmpty()) {
        m += QStringLiteral(" background-color: ") + o.color + u';';
        m += QStringLiteral(" layer-background-color: ") + o.color + u';';
    }
    // The top value decides whether a clip is written at all. The four then follow in box order,
    // separated by blanks, such as 10 auto auto 5.
    if (!o.clip[0].isEmpty())
        m += QStringLiteral(" clip: rect(") + o.clip[0] + u' ' + o.clip[1] + u' ' + o.clip[2] + u' ' + o.clip[3]
             + QStringLiteral(");");
    // Every box's text stands in the one style attribute.
    return u'<' + o.tag + attr("id", o.id) + QStringLiteral(" style=") + quoted(m) + QStringLiteral("></") + o.tag + u'>';
}

std::array<QString, 4> clipAutoFill(const std::array<QString, 4>& clip, int clicked)
{
    std::array<QString, 4> out = clip;
    // With all four empty no clip is wanted yet, so nothing is filled in.
    if (std::all_of(clip.begin(), clip.end(), [](const QString& s) { return s.isEmpty(); }))
        return out;
    for (int i = 0; i < 4; ++i) {
        // The clicked box stays empty, ready for typing. With 10 in the top box and a click into
        // the bottom one (index 2), right and left become "auto".
        if (i != clicked && out[i].isEmpty())
            out[i] = QStringLiteral("auto");
    }
    return out;
}

std::optional<QString> fontTagPrefix(const FontTagOptions& o)
{
    QString a = attrUnless("face", o.face, "Default") + attrUnless("size", o.size, "Default") + attr("color", o.color);
    if (o.dir != u"None") {
        // The form's phrases become the HTML values; any other text gives an empty dir.
        const QString v = o.dir == u"left to right" ? QStringLiteral("ltr")
                          : o.dir == u"right to left" ? QStringLiteral("rtl")
                                                      : QString();
        a += QStringLiteral(" dir=") + quoted(v);
    }
    // The entry starts with its two-letter code, so "de German" gives "de".
    if (o.lang != u"None")
        a += QStringLiteral(" lang=") + quoted(o.lang.left(2));
    // A choice of "None" or "Default" adds nothing above, so an empty string here means that
    // nothing was chosen and no font tag is needed.
    if (a.isEmpty())
        return std::nullopt;
    return QStringLiteral("<font") + a + u'>';
}

QString fontFamilyList(const QStringList& selectedInListOrder, const QString& generic)
{
    // The generic family goes last because browsers try the names from left to right and should
    // reach it when none of the others is installed.
    QStringList parts = selectedInListOrder;
    if (!generic.isEmpty())
        parts << generic;
    return parts.join(QStringLiteral(", "));
}

namespace {
std::optional<QString> listMarkup(const QString& opening, const QString& count, const QString& header,
                                  const QString& closing)
{
    // The count must be a whole number within the signed 16-bit range, so 40000 is refused. Zero
    // and negative counts pass and give a list without items.
    const std::optional<qint32> n = parseWholeNumber(count);
    if (!n || *n < -32768 || *n > 32767)
        return std::nullopt;
    QString t = opening;
    if (!header.isEmpty())
        t += QStringLiteral("<lh>") + header + QStringLiteral("</lh>") + kCrLf;
    for (int i = 1; i <= *n; ++i) {
        t += QStringLiteral("<li>item") + QString::number(i) + QStringLiteral("</li>");
        // Line ends go between items only, because the return below adds the one before the
        // closing tag.
        if (i < *n)
            t += kCrLf;
    }
    return t + kCrLf + closing + kCrLf;
}
} // namespace

std::optional<QString> bulletListMarkup(const QString& style, bool bulletEntry, const QString& count,
                                        const QString& header)
{
    // The opening brings its own line end, which listMarkup() counts on when it appends the header
    // or the first item.
    const QString opening = bulletEntry ? QStringLiteral("<ul>") + kCrLf
                                        : QStringLiteral("<ul type=") + quoted(style) + u'>' + kCrLf;
    return listMarkup(opening, count, header, QStringLiteral("</ul>"));
}

std::optional<QString> numberListMarkup(int entry, const QString& typedStyle, const QString& start,
                                        const QString& count, const QString& header)
{
    // Indexed by the entry's position in kNumberStyles: entry 3, "A, B, C", gives A. An entry of
    // -1 means a typed style, which is used as it stands.
    static const char* const letters[] = {"1", "I", "i", "A", "a"};
    // Lists start at 1 by default, so that start is left out. The text is compared, not the
    // number, so "01" is written.
    const QString startAttr = start == u"1" ? QString() : QStringLiteral(" start=") + quoted(start);
    const QString type = entry >= 0 && entry < 5 ? QLatin1String(letters[entry]) : typedStyle;
    // The second blank has no meaning in HTML; it changes only how the source text looks.
    const QString blanks = entry >= 1 && entry < 5 ? QStringLiteral("  ") : QStringLiteral(" ");
    const QString opening = QStringLiteral("<ol") + startAttr + blanks + QStringLiteral("type=") + quoted(type) + u'>' + kCrLf;
    return listMarkup(opening, count, header, QStringLiteral("</ol>"));
}

} // namespace vm::elementdialogs

/*
 * Turns a row picked in a completion pop-up into the text to insert or the next step to take. The
 * functions keep no state; they decide by comparing names and captions, so the literals here must
 * agree with the tables that fill the lists.
 */
#include "completion/choices.h"

#include "completion/vocabulary.h"
#include "wizards/cssfontweight.h"

namespace vm::completion {
namespace {

// Expects an upper-case name, as the comparison is exact. The list joins HTML elements with WML
// ones such as TIMER and SETVAR.
bool isEmptyElement(const QString& upper)
{
    static const QStringList names = {
        QStringLiteral("AREA"), QStringLiteral("BASE"), QStringLiteral("BASEFONT"), QStringLiteral("BGSOUND"),
        QStringLiteral("BR"), QStringLiteral("COL"), QStringLiteral("FRAME"), QStringLiteral("HR"),
        QStringLiteral("IMG"), QStringLiteral("INPUT"), QStringLiteral("LINK"), QStringLiteral("META"),
        QStringLiteral("PARAM"), QStringLiteral("SOUND"), QStringLiteral("ACCESS"), QStringLiteral("NOOP"),
        QStringLiteral("POSTFIELD"), QStringLiteral("RECEIVE"), QStringLiteral("RESET"), QStringLiteral("SEND"),
        QStringLiteral("SETVAR"), QStringLiteral("TIMER")};
    return names.contains(upper);
}

TagInsertion closedBy(const QString& name)
{
    // The number is the length of the closing part: three characters before the name and one after
    // it. For "div" that is 3 + 3 + 1 = 7, the name's size plus 4.
    return TagInsertion::wrap(name, QStringLiteral("></") + name + u'>', int(name.size()) + 4);
}

} // namespace

TagInsertion tagChoice(const QString& name)
{
    // Used only for the tests; the inserted text keeps the case of the name as given.
    const QString upper = name.toUpper();
    if (upper == u"XML") {
        // The tag panel's declaration, without the "<" already typed.
        TagInsertion declaration = tagpanel::tagTreeInsertion(tagpanel::TagTreeMode::Html, tagpanel::ImageSpecial,
                                                              QStringLiteral("XML"));
        declaration.text.remove(0, 1);
        return declaration;
    }
    if (upper == u"DIRECTIVE")
        return TagInsertion::wrap(QStringLiteral("!"), QStringLiteral(">"), 1);
    if (isEmptyElement(upper))
        return TagInsertion::wrap(name, QStringLiteral(">"), 1);
    // The added attributes go into the opening text, so the count from closedBy, which measures
    // the closing part, still holds.
    if (upper.startsWith(u"ASP:")) {
        TagInsertion control = closedBy(name);
        control.text += QStringLiteral(" id=\"\" runat=\"server\"");
        return control;
    }
    if (upper.startsWith(u"CF") || upper.startsWith(u"JRUN:") || upper.startsWith(u"CLIENT:") || upper.startsWith(u"JSP"))
        return TagInsertion::wrap(name, QStringLiteral(">"), 1);
    return closedBy(name);
}

TagInsertion attributeChoice(const QString& name)
{
    // These take no added quotes: the first is inserted bare, and a "style=" entry already brings
    // its value.
    if (name == u"allowTransparency" || name.startsWith(u"style="))
        return TagInsertion::wrap(name, {}, 0);
    return TagInsertion::wrap(name + QStringLiteral("=\"\""), {}, 1);
}

AttributeFollowUp attributeFollowUp(const QString& attribute)
{
    static const QStringList colors = {
        QStringLiteral("bgcolor"), QStringLiteral("bordercolor"), QStringLiteral("color"), QStringLiteral("vlink"),
        QStringLiteral("link"), QStringLiteral("alink"), QStringLiteral("backcolor")};
    const QString lower = attribute.toLower();
    if (colors.contains(lower))
        return AttributeFollowUp::ColorForm;
    if (lower == u"background" || lower == u"src")
        return AttributeFollowUp::FileName;
    return AttributeFollowUp::Values;
}

ValueChoice valueChoice(const QString& attribute, const QString& value)
{
    if (value == u"Add from list...")
        return {true, {}};
    // For "lang" only the first two characters are kept, so an entry starting with "en" gives
    // "en".
    return {false, attribute == u"lang" ? value.left(2) : value};
}

QString propertyChoiceText(const QString& property)
{
    return property + u' ';
}

bool opensFontFamilies(const QString& property)
{
    // Property names carry their colon, so "font-family:" does not match.
    return property == u"font:";
}

CssValueChoice cssValueChoice(const QString& property, const QString& value)
{
    using Kind = CssValueChoice::Kind;
    if (value == kCssSeparator)
        return {Kind::Nothing, {}};
    if (value == u"Choose Color...")
        return {Kind::Color, {}};
    if (value == u"Choose Image...")
        return {Kind::Image, {}};
    if (value == u"Percentage...")
        return {Kind::Percentage, {}};
    if (value == u"Length...")
        return {Kind::Length, {}};
    // Only font weights are translated; "red" for "color:" simply becomes "red;".
    const QString written = property == u"font-weight:" ? cssFontWeightValue(value) : value;
    return {Kind::Insert, written + u';'};
}

QString fontFamiliesText(const QStringList& marked)
{
    static const QStringList plain = {
        QStringLiteral("Arial"), QStringLiteral("Helvetica"), QStringLiteral("Courier"),
        QStringLiteral("Times"), QStringLiteral("Verdana"), QStringLiteral("Geneva")};
    QString text;
    // Names outside the plain list are quoted, and a comma and space follow each one, the last
    // included: Arial and Comic Sans MS give Arial, "Comic Sans MS", with a space at the end. No
    // marked names give an empty text.
    for (const QString& name : marked)
        text += (plain.contains(name) ? name : u'"' + name + u'"') + QStringLiteral(", ");
    return text;
}

} // namespace vm::completion

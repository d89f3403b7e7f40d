/*
 * Builds the contents of a generated menu in memory and names the pictures that go with it.
 * menuFileSet collects the generators' texts and passes them through menuFileBytes, which picks
 * the ASCII escape form by the file name's ending. Nothing is written to disk here, so a caller
 * gets the full set or none.
 */
#include "wizards/menu/menufiles.h"

#include "wizards/menu/generalscript.h"
#include "wizards/menu/itemsscript.h"
#include "wizards/menu/optionsscript.h"
#include "wizards/menu/runtimes.h"
#include "wizards/menu/samplepage.h"

#include <random>

namespace vm::menu {

namespace {

QByteArray scriptAscii(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            out += char(c.unicode());
        else
            out += "\\u" + QByteArray::number(c.unicode(), 16).toUpper().rightJustified(4, '0');
    }
    return out;
}

// toUcs4 joins surrogate pairs first, since a page needs one reference for the whole character:
// U+1F600 becomes &#128512;.
QByteArray pageAscii(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char32_t code : text.toUcs4()) {
        if (code < 0x80)
            out += char(code);
        else
            out += "&#" + QByteArray::number(quint32(code)) + ';';
    }
    return out;
}

} // namespace

QByteArray menuFileBytes(const QString& name, const QString& text)
{
    return name.endsWith(QLatin1String(".js")) ? scriptAscii(text) : pageAscii(text);
}

std::optional<QList<MenuFile>> menuFileSet(const MenuState& state, const QString& pageName,
                                           QString* failure)
{
    // This is the one text whose builder can refuse, so it comes first and the others are not
    // built in vain.
    const std::optional<QString> options = MenuOPcije(state.look, state.previewMode, failure);
    if (!options)
        return std::nullopt;
    const std::pair<QString, QString> texts[] = {
        {QStringLiteral("menu_dom.js"), menuDomScript()},
        {QStringLiteral("menu_opera.js"), MeniOpera()},
        {QStringLiteral("menu_ns4.js"), MeniNS()},
        {QStringLiteral("menu_ie4.js"), MeniIE()},
        {QStringLiteral("mnu_general.js"), MNGen()},
        {QStringLiteral("mnu_options.js"), *options},
        {QStringLiteral("mnu_items.js"), MeniItems1(state)},
        {pageName + QStringLiteral(".htm"), GenerateHTML(state)},
    };
    QList<MenuFile> files;
    for (const auto& [name, text] : texts)
        files.append({name, menuFileBytes(name, text)});
    return files;
}

QStringList menuPictures(bool horizontal)
{
    const QString suffix = horizontal ? QString() : QStringLiteral("v");
    QStringList names;
    // The seven backgrounds must stay in front: the picture copiers of MenuGeneration split this
    // list at index 7.
    for (int n = 0; n <= 6; ++n)
        names << QStringLiteral("menubg%1%2.gif").arg(n).arg(suffix);
    return names << QStringLiteral("scrolldown.gif") << QStringLiteral("scrollup.gif")
                 << QStringLiteral("arrowicon.gif") << QStringLiteral("arrowicondown.gif");
}

QString nextDefaultPageName()
{
    // Never seeded from the clock, so every run proposes the same names.
    static std::minstd_rand generator(20061);
    // The generator keeps its place between calls. The first name is menu_531; a remainder of 7
    // would be padded to menu_007.
    return QStringLiteral("menu_%1").arg(int(generator() % 1000), 3, 10, QLatin1Char('0'));
}

} // namespace vm::menu

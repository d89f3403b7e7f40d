/*
 * Builds a JavaScript text that sets up the menu's styles and then loads the menu runtime with
 * document.write. MeniItems1 lays down fixed head lines, the ready-made item script from the
 * state, and then fixed tail lines, with values from the look filled in. The small helpers each
 * produce one piece of a line and keep no state. Much of the text is nested, HTML or CSS inside a
 * script string, so values are escaped for the inner language first and for the string last.
 */
#include "wizards/menu/itemsscript.h"

#include "wizards/menu/menuescape.h"

namespace vm::menu {

namespace {

// One level style array: size, bold, italic, text, background, highlight text, family,
// highlight background.
QString levelArray(const char* name, const MenuLook& look, bool bold, bool italic,
                   const std::array<QString, 4>& colours)
{
    // The list entry "Default" is no real family name, so it is written as an empty one.
    const QString family = look.cmbName == QLatin1String("Default") ? QString() : look.cmbName;
    // The script array has its own order, unlike the colour rows: entries 0 to 3 are background,
    // highlight background, text and highlight text, and they land at array positions 4, 7, 3 and
    // 5.
    const QStringList values{menuJsQuoted(look.cmbSize), menuJsBool(bold),         menuJsBool(italic),
                             menuJsQuoted(colours[2]),    menuJsQuoted(colours[0]), menuJsQuoted(colours[3]),
                             menuJsQuoted(family),        menuJsQuoted(colours[1])};
    return QLatin1String(name) + QStringLiteral(" = new Array (") + values.join(QLatin1Char(','))
        + QStringLiteral(") ;");
}

QString runtimeLoader(const char* condition, const char* file)
{
    // The script tags are split into joined strings so that an HTML parser meeting this text
    // inside a page does not take the closing tag as the end of the enclosing script.
    return QLatin1String(condition)
        + QStringLiteral(" document.write(\"<\"+\"script language='JavaScript1.2' src='")
        + QLatin1String(file) + QStringLiteral("'><\"+\"/\"+\"script>\");");
}

QString hiddenPicture(int number, const QString& source)
{
    // The address sits in a single-quoted attribute inside a double-quoted script string, hence
    // attributeValue first and scriptString around its result.
    return QStringLiteral("<img width=1 height=1 id='menubg%1' src='").arg(number)
        + scriptString(attributeValue(source, u'\'')) + QStringLiteral("' style='display:none' />");
}

} // namespace

QString MeniItems1(const MenuState& state)
{
    const MenuLook& look = state.look;
    // In preview the pictures are named without a folder: a vertical menu then asks for
    // menubg4v.gif to menubg6v.gif, whatever txtFolder holds.
    const QString prefix = look.txtFolder.isEmpty() || state.previewMode
        ? QString()
        : menuUrlPath(look.txtFolder) + QLatin1Char('/');
    const QString suffix = look.horizontal ? QString() : QStringLiteral("v");
    QString hidden;
    for (int n = 4; n <= 6; ++n)
        hidden += hiddenPicture(n, prefix + QStringLiteral("menubg%1%2.gif").arg(n).arg(suffix));

    const QString head[] = {
        QStringLiteral("//Menu Items"),
        QStringLiteral("<!--"),
        levelArray("lev0", look, look.Check5, look.Check6, look.txtSB1),
        levelArray("lev1", look, look.Check7, look.Check8, look.txtSB2),
        levelArray("lev2", look, look.Check7, look.Check8, look.txtSB2),
        QString(),
    };
    // The four runtimeLoader lines form one if/else chain, so they must stay adjacent and in this
    // order; a statement between them would cut off the following else.
    const QString tail[] = {
        QStringLiteral("absPath=\"\";"),
        QStringLiteral("if (sepFrame && !openSameFrame)"),
        QStringLiteral("   {"),
        QStringLiteral("   if (document.URL.lastIndexOf(\"\\\\\")>document.URL.lastIndexOf(\"/\")) "
                       "{sepCh = \"\\\\\" ;} else {sepCh = \"/\" ;}"),
        QStringLiteral("   absPath = document.URL.substring(0,document.URL.lastIndexOf(sepCh)+1);"),
        QStringLiteral("   }"),
        QStringLiteral("popupOffset = 2;"),
        QStringLiteral("if (DOM||IE4) document.write(\"") + hidden + QStringLiteral("\");"),
        runtimeLoader("if(Opera)", "menu_opera.js"),
        runtimeLoader("else if (NS4)", "menu_ns4.js"),
        runtimeLoader("else if (document.getElementById)", "menu_dom.js"),
        runtimeLoader("else", "menu_ie4.js"),
        QStringLiteral("document.write(\"<style type='text/css'>\\n\");"),
        QStringLiteral("document.write(\".PYK {text-decoration:") + scriptString(menuCssValue(look.cmbDeco))
            + QStringLiteral(";color:") + scriptString(menuCssValue(look.txtMM[2])) + QStringLiteral("; }\\n\");"),
        QStringLiteral("if(!IE4&&!DOM) document.write(\".topFold {position:relative}\\n\");"),
        QStringLiteral("document.write(((NS4&&!bBitmapScheme)?\".mm2\":\".mit\")+\" {padding-left:")
            + scriptString(menuCssValue(look.txtL)) + QStringLiteral("px;padding-right:") + scriptString(menuCssValue(look.txtR))
            + QStringLiteral("px;}\\n\");"),
        QStringLiteral("document.write(\"</style>\\n\");"),
        QStringLiteral("//-->"),
    };

    const QLatin1String crlf("\r\n");
    QString text;
    for (const QString& line : head)
        text += line + crlf;
    text += state.itemScript + crlf;
    for (const QString& line : tail)
        text += line + crlf;
    return text;
}

} // namespace vm::menu

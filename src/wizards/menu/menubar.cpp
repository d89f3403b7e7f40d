/*
 * Turns a menu snapshot into the HTML table that forms the menu bar. menuBar picks the
 * orientation, and both table builders loop over the top items through topCell, which joins a
 * cell's attributes, its inline style and its link. Element ids tie the markup to the script
 * handlers, so cell, link and popup are numbered from the same index. Picture addresses come from
 * picturePrefix, where the snapshot's preview flag and images folder decide them. Nothing is kept
 * between calls.
 */
#include "wizards/menu/menubar.h"

#include "wizards/cssfontweight.h"
#include "wizards/menu/menuescape.h"

namespace vm::menu {

namespace {

const QLatin1String kCrLf("\r\n");

// Pictures lie beside the page unless an images folder is named (and no preview runs).
QString picturePrefix(const MenuState& state)
{
    // The || binds tighter than ?:, so either condition alone gives an empty prefix. A folder "my
    // pics" is percent-encoded first, to my%20pics, then escaped for the attribute, and the slash
    // is added last.
    const QString& folder = state.look.txtFolder;
    return folder.isEmpty() || state.previewMode ? QString()
                                                 : attributeValue(menuUrlPath(folder)) + QLatin1Char('/');
}

// The top cell of row k, from its start tag to "</a></div></td>".
QString topCell(const MenuState& state, int k, bool horizontal)
{
    const MenuLook& look = state.look;
    // An index past the list yields a blank item; with cellCount as the limit that happens just
    // for row 0 of an empty menu.
    const MenuTopItem item = k < state.topItems.size() ? state.topItems.at(k) : MenuTopItem{};
    const QString P = picturePrefix(state);
    const QString cell = QStringLiteral("tlm%1").arg(k);
    // Cells count from 0 and popups from 1: k = 0 gives cell tlm0 with popup mn1, and the ids
    // mn1top and tlm0a below.
    const QString popup = QStringLiteral("mn%1").arg(k + 1);
    // An empty family leaves the font-family declaration without a value; browsers drop it, and
    // the cell inherits its font.
    const QString family = look.cmbName == QLatin1String("Default") ? QString() : look.cmbName;

    QString td = QStringLiteral("<td ");
    if (horizontal) {
        td += QStringLiteral("nowrap=\"nowrap\" ");
        if (look.chkMwidth)
            td += QStringLiteral("width=\"") + attributeValue(look.txtMW) + QStringLiteral("\" ");
        td += QStringLiteral("height=\"26\" ");
    } else {
        td += QStringLiteral("height=\"23\" width=\"150\" ");
    }
    td += QStringLiteral("onmouseover=\"chgBg('%1',3);expandMenu('%2','%1',event)\" "
                         "onmouseout=\"chgBg('%1',0);collapseMenu('%2')\"")
              .arg(cell, popup);
    td += horizontal && k > 0 ? QStringLiteral(" ") : QStringLiteral("  ");
    td += QStringLiteral("id='%1' ").arg(cell);
    if (look.chkMMImg)
        td += QStringLiteral("background=\"") + P
            + (horizontal ? QStringLiteral("menubg1.gif") : QStringLiteral("menubg1v.gif"))
            + QStringLiteral("\" ");
    // Style values are escaped for CSS and then for the attribute around it, as the browser
    // decodes the attribute first. The bgcolor value is not CSS and gets the attribute step alone.
    td += QStringLiteral("class=\"mit\" style=\"color:") + attributeValue(menuCssValue(look.txtMM[2]))
        + QStringLiteral("; font-weight:") + attributeValue(menuCssValue(cssFontWeightValue(look.cmbFW)))
        + QStringLiteral("; font-family:") + attributeValue(menuCssFontFamily(family))
        + QStringLiteral("; font-size:") + attributeValue(menuCssValue(look.cmbSize))
        + QStringLiteral("; \" bgcolor = \"") + attributeValue(look.txtMM[0]) + QStringLiteral("\">") + kCrLf;

    QString link = QStringLiteral("<div id='%1top' class='topFold'>").arg(popup);
    // The link is joined on after arg() has run on the literal; passed through arg(), a %20 in an
    // address could be taken for a place marker.
    link += QStringLiteral("<a id=\"%1a\" class=\"PYK\" href=\"").arg(cell) + attributeValue(item.link)
        + QLatin1Char('"') + (horizontal ? QStringLiteral("  ") : QStringLiteral(" "))
        + QStringLiteral("onMouseOver=\"expandMenuNS('%1',event)\" "
                         "onmouseout=\"collapseMenuNS('%1')\" >")
              .arg(popup);
    if (!horizontal && k > 0)
        link += kCrLf;
    link += item.caption;
    // The vertical bar always shows its arrow; the horizontal one only when asked to.
    const char* arrow = !horizontal ? "arrowicon.gif" : look.chkArrD ? "arrowicondown.gif" : nullptr;
    // The arrow does not depend on chkMMImg, unlike the background pictures.
    if (arrow)
        link += QStringLiteral("<img width=\"8\" height=\"8\" src=\"") + P + QLatin1String(arrow)
            + QStringLiteral("\" align=\"texttop\" border=\"0\">");
    return td + link + QStringLiteral("</a></div></td>");
}

// A thin picture row of the vertical bar; the picture only with top menu pictures on.
QString pictureRow(const MenuState& state, const QString& trAttributes,
                   const QString& tdAttributes, const QString& picture)
{
    // Callers supply the spacing: a trAttributes that is not empty starts with a blank and such a
    // tdAttributes ends with one, or the parts of the tag would run together.
    QString row = QStringLiteral("<tr") + trAttributes + QStringLiteral("><td ") + tdAttributes
        + QStringLiteral("width=\"150\" height=\"1\">");
    if (state.look.chkMMImg)
        row += QStringLiteral("<img src=\"") + picturePrefix(state) + picture + QStringLiteral("\">");
    return row + QStringLiteral("</td></tr>");
}

// The top items the bar shows: at least one cell, as an empty grid still yields row 0.
int cellCount(const MenuState& state)
{
    return std::max<int>(1, int(state.topItems.size()));
}

} // namespace

QString menuTabelaHoriz(const MenuState& state)
{
    const QString P = picturePrefix(state);
    const bool pictures = state.look.chkMMImg;
    QString text = QStringLiteral("<table  class=\"mm2\" cellspacing=\"0\" cellpadding=\"0\" border=\"0\" >")
        + kCrLf + QStringLiteral("<tr align=\"center\">") + kCrLf + kCrLf;
    // Without pictures the row has no edge cells at all, so the table is two columns narrower.
    if (pictures)
        text += QStringLiteral("<td align=\"right\" nowrap=\"nowrap\" width=\"5\" background=\"") + P
            + QStringLiteral("menubg0.gif\"></td>") + kCrLf;
    for (int k = 0; k < cellCount(state); ++k)
        text += topCell(state, k, true) + kCrLf + kCrLf;
    if (pictures)
        text += QStringLiteral("<td align=\"left\" width=\"5\" background=\"") + P
            + QStringLiteral("menubg3.gif\"></td>");
    return text + QStringLiteral("</tr></table>") + kCrLf;
}

QString MenuTabelavert(const MenuState& state)
{
    // chkSBImg decides whether the thin rows exist, chkMMImg whether they hold a picture. Two
    // items with both on give six rows: menubg0v, item, menubg2v, item, menubg2v, menubg3v.
    const bool rows = state.look.chkSBImg;
    const QString right = QStringLiteral(" align=\"right\"");
    QString text = QStringLiteral("<table class=\"PYK\" width=\"150\" cellspacing=\"0\" cellpadding=\"0\" border=\"0\" >")
        + kCrLf;
    if (rows)
        text += pictureRow(state, right, QString(), QStringLiteral("menubg0v.gif")) + kCrLf;
    for (int k = 0; k < cellCount(state); ++k) {
        text += QStringLiteral("<tr align=\"right\">") + kCrLf + topCell(state, k, false)
            + QStringLiteral("</tr>") + kCrLf;
        if (rows)
            text += pictureRow(state, QString(), QString(), QStringLiteral("menubg2v.gif")) + kCrLf + kCrLf;
    }
    if (rows)
        text += pictureRow(state, right, QStringLiteral("align=\"top\" "), QStringLiteral("menubg3v.gif"));
    return text + QStringLiteral("</table>") + kCrLf;
}

QString menuBar(const MenuState& state)
{
    return state.look.horizontal ? menuTabelaHoriz(state) : MenuTabelavert(state);
}

} // namespace vm::menu

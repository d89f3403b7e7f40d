/*
 * Joins a fixed head, the bar that menuBar makes from the state and a closing caption into one
 * HTML page, reading the state itself only for the word Horizontal or Vertical in that caption.
 */
#include "wizards/menu/samplepage.h"

#include "wizards/menu/menubar.h"

namespace vm::menu {

QString GenerateHTML(const MenuState& state)
{
    // The order of the script tags matters: mnu_options.js tests NS4, IE4, DOM and Opera as soon
    // as it runs, so these names must exist by then, and only mnu_general.js runs before it.
    const QString head[] = {
        QStringLiteral("<html>"),
        QString(),
        QStringLiteral("<head>"),
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"),
        QString(),
        QStringLiteral("<title>Untitled</title>"),
        QString(),
        QStringLiteral("<script type=\"text/javascript\" language=\"JavaScript\" src=\"mnu_general.js\"></script>"),
        QStringLiteral("<script type=\"text/javascript\" language=\"JavaScript1.2\" src=\"mnu_options.js\"></script>"),
        QStringLiteral("<script type=\"text/javascript\" language=\"JavaScript1.2\" src=\"mnu_items.js\"></script>"),
        QString(),
        QString(),
        QStringLiteral("</head>"),
        QString(),
        QStringLiteral("<body bgcolor=\"#FFFFFF\">"),
        QString(),
    };
    const QLatin1String crlf("\r\n");
    QString text;
    for (const QString& line : head)
        text += line + crlf;
    text += menuBar(state) + QStringLiteral("<p>&nbsp;</p>") + crlf;
    text += QStringLiteral("<p><font face=\"Arial\" size=\"5\" color=\"#C0C0C0\">The ")
        + (state.look.horizontal ? QStringLiteral("Horizontal") : QStringLiteral("Vertical"))
        + QStringLiteral(" Menu example</font></p>") + crlf;
    return text + QStringLiteral("</body>") + crlf + QStringLiteral("</html>") + crlf;
}

} // namespace vm::menu

/*
 * Returns a fixed piece of browser-detection JavaScript, joined from a table of lines, with no
 * input from the menu.
 */
#include "wizards/menu/generalscript.h"

#include <QStringList>

namespace vm::menu {

QString MNGen()
{
    // Raw strings spare the quotes any escaping, and the empty entry gives a blank line. Order
    // matters: IE4 reads Opera, mac reads IE4, and DOM reads NS4, IE4 and Opera.
    static const char* const kLines[] = {
        R"(<!--)",
        R"(NS4=(document.layers) ;)",
        R"(NS60=(navigator.userAgent.indexOf("Netscape6/6.0")!=-1);)",
        R"(Opera=(navigator.userAgent.indexOf('Opera')!=-1)||(navigator.appName.indexOf('Opera')!=-1)||(window.opera);)",
        R"(IE4=(document.all&&!Opera) ;)",
        R"(mac=((IE4)&&(navigator.appVersion.indexOf ("Mac")!=-1));)",
        R"(DOM=document.documentElement&&!NS4&&!IE4&&!Opera;)",
        R"(mswnd=(navigator.appVersion.indexOf("Windows")!=-1||navigator.appVersion.indexOf("WinNT")!=-1);)",
        R"(loadHandlers=null;)",
        R"()",
        R"(if(IE4))",
        R"(   {)",
        R"(   av=navigator.appVersion;)",
        R"(   avi=av.indexOf("MSIE");)",
        R"(   if (avi==-1))",
        R"(       version = parseInt (av) ;)",
        R"(     else)",
        R"(       version = parseInt(av.substr(avi+4)) ;)",
        R"(   })",
        R"(//-->)",
    };
    QString text;
    // The line end is added after the last line too.
    for (const char* line : kLines)
        text += QLatin1String(line) + QLatin1String("\r\n");
    return text;
}

} // namespace vm::menu

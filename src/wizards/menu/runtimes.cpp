#include "wizards/menu/runtimes.h"

#include <QFile>

// A resource inside a static library must be registered by hand.
static void initMenuRuntimes() { Q_INIT_RESOURCE(menuruntimes); }

namespace vm::menu {

namespace {

// The sources are kept with LF; a missing resource is a build fault, not a user's.
QString runtime(const char* name)
{
    static const bool registered = (initMenuRuntimes(), true);
    Q_UNUSED(registered);
    QFile file(QStringLiteral(":/menu/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("menu runtime %s is not compiled in", name);
    QString text = QString::fromLatin1(file.readAll());
    text.remove(QLatin1Char('\r'));
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

} // namespace

QString menuDomScript()
{
    static const QString text = runtime("menu_dom.js");
    return text;
}

QString MeniOpera()
{
    static const QString text = runtime("menu_opera.js");
    return text;
}

QString MeniNS()
{
    static const QString text = runtime("menu_ns4.js");
    return text;
}

QString MeniIE()
{
    static const QString text = runtime("menu_ie4.js");
    return text;
}

} // namespace vm::menu

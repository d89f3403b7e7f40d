#include "platform/themeicon.h"

namespace vm {

QIcon themeIcon(const QString& name)
{
    return QIcon::fromTheme(name, QIcon(QStringLiteral(":/icons/%1.svg").arg(name)));
}

}

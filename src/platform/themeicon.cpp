#include "platform/themeicon.h"

#include <QDirIterator>
#include <QHash>

namespace vm {

namespace {
QString bundledIconPath(const QString& name)
{
    static QHash<QString, QString> found;
    const auto known = found.constFind(name);
    if (known != found.constEnd())
        return *known;
    const QString file = name + QStringLiteral(".svg");
    QString path;
    QDirIterator it(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString candidate = it.next();
        if (it.fileName() == file && !candidate.startsWith(QLatin1String(":/qt-project.org"))) {
            path = candidate;
            break;
        }
    }
    found.insert(name, path);
    return path;
}
}

QIcon themeIcon(const QString& name)
{
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    const QString path = bundledIconPath(name);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

}

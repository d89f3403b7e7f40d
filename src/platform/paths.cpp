#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace vm::paths {
namespace {
QString perUser(const char* sub, QStandardPaths::StandardLocation loc)
{
    const QString home = qEnvironmentVariable("VELMORANE_HOME");
    if (!home.isEmpty())
        return QDir(home).filePath(QLatin1String(sub));
    return QDir(QStandardPaths::writableLocation(loc)).filePath(QStringLiteral("velmorane"));
}
}

QString configDir() { return perUser("config", QStandardPaths::GenericConfigLocation); }
QString dataDir() { return perUser("data", QStandardPaths::GenericDataLocation); }
QString cacheDir() { return perUser("cache", QStandardPaths::GenericCacheLocation); }
QString runtimeDir() { return perUser("runtime", QStandardPaths::RuntimeLocation); }

QString programDataDir()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
    if (QDir(beside).exists())
        return beside;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/velmorane"));
}
}

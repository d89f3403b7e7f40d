#include "support/testhome.h"

#include "platform/store/registrystore.h"
#include "support/scripteddialogs.h"

#include <QCoreApplication>
#include <QDir>

namespace vm::test {
namespace {
// Restores a variable this home set, unless a newer home made before this one died owns it now.
void restore(const char* name, const QByteArray& ours, const QByteArray& previous)
{
    if (qgetenv(name) != ours)
        return;
    if (previous.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, previous);
}

QByteArray tempInside(const QTemporaryDir& home) { return home.filePath(QStringLiteral("tmp")).toUtf8(); }

// Every home lies in the system's temporary folder, never inside another home's: nested paths
// would soon pass the length a local socket's name may have.
QString homeTemplate()
{
    static const QString systemTemp = QDir::tempPath();
    const QString app = QCoreApplication::applicationName();
    return QDir(systemTemp).filePath((app.isEmpty() ? QStringLiteral("qt_temp") : app) + QStringLiteral("-XXXXXX"));
}
}

TestHome::TestHome()
    : m_dir(homeTemplate()), m_previous(qgetenv("VELMORANE_HOME")), m_previousTemp(qgetenv("TMPDIR"))
{
    qputenv("VELMORANE_HOME", m_dir.path().toUtf8());
    if (QDir().mkpath(QString::fromUtf8(tempInside(m_dir))))
        qputenv("TMPDIR", tempInside(m_dir));
    // The program-wide store is rebuilt from the new home on its next use.
    vm::RegistryStore::setInstance(nullptr);
    ScriptedDialogs::installFallback();
}

TestHome::~TestHome()
{
    vm::RegistryStore::setInstance(nullptr);
    restore("VELMORANE_HOME", m_dir.path().toUtf8(), m_previous);
    restore("TMPDIR", tempInside(m_dir), m_previousTemp);
}

QString fixture(const QString& relative)
{
    return QDir(qEnvironmentVariable("VM_TEST_DATA")).filePath(relative);
}
}

#include "support/testhome.h"

#include "platform/registrystore.h"
#include "support/scripteddialogs.h"

#include <QDir>

namespace vm::test {
TestHome::TestHome() : m_previous(qgetenv("VELMORANE_HOME"))
{
    qputenv("VELMORANE_HOME", m_dir.path().toUtf8());
    // The program-wide store is rebuilt from the new home on its next use.
    vm::RegistryStore::setInstance(nullptr);
    ScriptedDialogs::installFallback();
}

TestHome::~TestHome()
{
    vm::RegistryStore::setInstance(nullptr);
    // A newer home made before this one died owns the variable now; leave it to that one.
    if (qgetenv("VELMORANE_HOME") != m_dir.path().toUtf8())
        return;
    if (m_previous.isEmpty())
        qunsetenv("VELMORANE_HOME");
    else
        qputenv("VELMORANE_HOME", m_previous);
}

QString fixture(const QString& relative)
{
    return QDir(qEnvironmentVariable("VM_TEST_DATA")).filePath(relative);
}
}

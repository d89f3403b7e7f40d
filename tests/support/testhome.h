#pragma once

#include <QString>
#include <QTemporaryDir>

namespace vm::test {
// Points VELMORANE_HOME at a fresh temporary folder for the lifetime of the object, and drops
// the program-wide settings store so the next use loads it from there. Also makes sure an
// unscripted dialog fails the test at once (ScriptedDialogs::installFallback).
class TestHome {
public:
    TestHome();
    ~TestHome();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};

// Absolute path of a fixture below tests/data.
QString fixture(const QString& relative);
}

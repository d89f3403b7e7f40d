#pragma once

#include <QString>
#include <QTemporaryDir>

namespace vm::test {
// Points VELMORANE_HOME at a fresh temporary folder for the lifetime of the object, and drops
// the program-wide settings store so the next use loads it from there. TMPDIR points at a
// folder inside it, so what the test and the programs it starts leave in the temporary
// folder (lock files, sockets) goes with it. Also makes sure an unscripted dialog fails the
// test at once (ScriptedDialogs::installFallback).
class TestHome {
public:
    TestHome();
    ~TestHome();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    QByteArray m_previousTemp;
};

// Absolute path of a fixture below tests/data.
QString fixture(const QString& relative);
}

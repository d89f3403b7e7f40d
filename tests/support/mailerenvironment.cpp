/*
 * Sets up a temporary folder with a mailer script and a page, and points the process's
 * environment, current folder and mail program at it until the destructor puts them back. The
 * script and the test talk through files there: a log the script writes, and a FIFO it reads its
 * exit status from. Both changes and restoring are process-wide, so two of these objects must not
 * overlap out of order.
 */
#include "support/mailerenvironment.h"

#include "platform/system/mail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm::test {
namespace {
constexpr const char* kNames[] = {"MAILER", "MAILER_LOG", "MAILER_HOLD", "XDG_CURRENT_DESKTOP", "BROWSER", "XDG_DATA_HOME",
                                  "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"};

void set(const char* name, const QString& value) { qputenv(name, value.toUtf8()); }
}

MailerEnvironment::MailerEnvironment()
    : m_previousFolder(QDir::currentPath())
{
    const QDir dir(m_dir.path());
    QDir().mkpath(dir.filePath("xdg"));
    QFile script(dir.filePath("mailer"));
    m_ready = script.open(QIODevice::WriteOnly)
        && script.write("#!/bin/sh\n"
                        "if [ -n \"$MAILEXIT\" ]; then echo 'mailer: no account is set up' >&2; exit \"$MAILEXIT\"; fi\n"
                        "printf '%s' \"$1\" > \"$MAILER_LOG\"\n"
                        "if [ -n \"$MAILER_HOLD\" ]; then read status < \"$MAILER_HOLD\"; exit \"$status\"; fi\n") > 0;
    script.close();
    // xdg-email starts the script as a program, so it needs the execute bit, and it is closed
    // first because a file still open for writing cannot be executed.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile page(this->page());
    m_ready = m_ready && page.open(QIODevice::WriteOnly) && page.write("<p>") == 3;
    m_ready = m_ready && QFile::exists(QStringLiteral("/usr/bin/xdg-email"));
    // Saved before the first set() and in the order of kNames, since the destructor pairs the two
    // by index. An unset variable is saved as a null array, which tells it from an empty one.
    for (const char* name : kNames)
        m_saved.append(qgetenv(name));
    set("MAILER", script.fileName());
    set("MAILER_LOG", dir.filePath("mailto"));
    set("XDG_CURRENT_DESKTOP", "X-Generic");
    set("BROWSER", "false");
    for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
        set(name, dir.filePath("xdg"));
    qunsetenv("MAILEXIT");
    qunsetenv("MAILER_HOLD");
    QDir::setCurrent(m_dir.path());
    vm::setMailProgram(QStringLiteral("/usr/bin/xdg-email"));
}

MailerEnvironment::~MailerEnvironment()
{
    // A mail program still open is let go, so nothing outlives the test.
    if (m_holding) {
        // Opening a FIFO to write waits for a reader; with O_NONBLOCK it fails at once when no
        // mailer is waiting, so the destructor cannot hang.
        const int fd = ::open(QFile::encodeName(holdPath()).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            (void)!::write(fd, "0\n", 2);
            ::close(fd);
        }
    }
    for (std::size_t i = 0; i < std::size(kNames); ++i)
        m_saved.at(i).isNull() ? qunsetenv(kNames[i]) : qputenv(kNames[i], m_saved.at(i));
    qunsetenv("MAILEXIT");
    // Done before m_dir is destroyed, so the process does not stay in a removed folder.
    QDir::setCurrent(m_previousFolder);
    vm::setMailProgram(QString());
}

QString MailerEnvironment::holdPath() const { return QDir(m_dir.path()).filePath(QStringLiteral("hold")); }

bool MailerEnvironment::holdOpen()
{
    m_holding = ::mkfifo(QFile::encodeName(holdPath()).constData(), 0600) == 0;
    if (m_holding)
        set("MAILER_HOLD", holdPath());
    return m_holding;
}

bool MailerEnvironment::close(int status)
{
    // This open waits until a mailer has the FIFO open for reading. close(3) then sends "3" and a
    // newline, and the script exits with 3.
    QFile hold(holdPath());
    if (!m_holding || !hold.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    m_holding = false;
    return hold.write(QByteArray::number(status) + '\n') > 0;
}

QString MailerEnvironment::page() const
{
    // The canonical path has symbolic links resolved, so it stays the same when the temporary
    // folder is reached through one.
    return QDir(QFileInfo(m_dir.path()).canonicalFilePath()).filePath(QStringLiteral("my pag\u00E9.html"));
}

QString MailerEnvironment::recorded() const
{
    QFile log(QDir(m_dir.path()).filePath("mailto"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

}

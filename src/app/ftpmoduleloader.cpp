/*
 * Finds the FTP module's library file, checks its digest, loads it and makes windows through the
 * factory function it exports. createWindow calls load each time; load goes through the candidates
 * in order and stops at the first that yields a factory, which it keeps in m_factory for later
 * calls. A failure leaves its text in m_error.
 */
#include "app/ftpmoduleloader.h"

#include "platform/system/modulecheck.h"
#include "velmorane-ftp_digest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vm::app {

QString FtpModuleLoader::moduleFile()
{
    return QStringLiteral(VM_FTP_MODULE_FILE);
}

QStringList FtpModuleLoader::defaultCandidates()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    return {programDir.filePath(moduleFile()),
            QDir::cleanPath(programDir.filePath(QStringLiteral(VM_FTP_MODULE_DIR "/") + moduleFile()))};
}

FtpModuleLoader::FtpModuleLoader(QStringList candidates)
    : m_candidates(std::move(candidates))
{
    // Every symbol is bound at load: one the program lacks fails the load here, with its name,
    // rather than ending the program at its first call.
    m_library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
}

bool FtpModuleLoader::load()
{
    if (m_factory)
        return true;
    // Holds the latest failure only. A candidate that does not exist leaves it untouched, so it is
    // still empty after the loop when no file was found at all.
    QString reason;
    for (const QString& candidate : std::as_const(m_candidates)) {
        if (!QFileInfo::exists(candidate))
            continue;
        // The check comes before QLibrary touches the file, because loading a library already runs
        // its initializers.
        if (const QString defect = vm::modulecheck::defect(candidate, VM_FTP_MODULE_SHA256); !defect.isEmpty()) {
            reason = defect;
            continue;
        }
        m_library.setFileName(candidate);
        if (!m_library.load()) {
            reason = m_library.errorString();
            continue;
        }
        m_factory = reinterpret_cast<vm::ftp::WindowFactory>(m_library.resolve(vm::ftp::kWindowFactory));
        if (!m_factory) {
            reason = QStringLiteral("%1 does not export %2").arg(candidate, QLatin1String(vm::ftp::kWindowFactory));
            continue;
        }
        return true;
    }
    if (reason.isEmpty()) {
        QStringList folders;
        for (const QString& candidate : std::as_const(m_candidates))
            folders << QDir::toNativeSeparators(QFileInfo(candidate).absolutePath());
        reason = QStringLiteral("%1 is not in %2").arg(moduleFile(), folders.join(QStringLiteral(", ")));
    }
    m_error = QStringLiteral("The FTP module %1 could not be loaded: %2").arg(moduleFile(), reason);
    return false;
}

QWidget* FtpModuleLoader::createWindow(QWidget* frame, vm::ftp::EditorOpener openInEditor)
{
    if (!load())
        return nullptr;
    QWidget* window = m_factory(frame, openInEditor);
    // A success clears the text of an earlier failed try.
    m_error = window ? QString() : QStringLiteral("The FTP window could not be made: out of memory");
    return window;
}

}

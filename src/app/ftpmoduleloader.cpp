#include "app/ftpmoduleloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <elf.h>
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace vm::app {

namespace {

template <typename T>
bool readAt(QFile& file, quint64 offset, T* out, qint64 count = 1)
{
    const qint64 bytes = qint64(sizeof(T)) * count;
    return file.seek(qint64(offset)) && file.read(reinterpret_cast<char*>(out), bytes) == bytes;
}

// The length a library's headers say its file has: its header tables and every segment the
// loader maps. The loader maps past a short file's end, and the first touch of such a page
// ends the whole program with SIGBUS.
template <typename Ehdr, typename Phdr, typename Shdr>
quint64 lengthTheHeadersNeed(QFile& file)
{
    Ehdr header;
    if (!readAt(file, 0, &header))
        return sizeof header;
    quint64 need = sizeof header;
    auto reach = [&need](quint64 offset, quint64 length) {
        const quint64 end = offset > std::numeric_limits<quint64>::max() - length ? std::numeric_limits<quint64>::max()
                                                                                  : offset + length;
        need = std::max(need, end);
    };
    if (header.e_shentsize == sizeof(Shdr))
        reach(header.e_shoff, quint64(header.e_shnum) * sizeof(Shdr));
    // Other shapes are left to the loader, which refuses them with its own reason.
    if (header.e_phentsize != sizeof(Phdr) || header.e_phnum == PN_XNUM)
        return need;
    reach(header.e_phoff, quint64(header.e_phnum) * sizeof(Phdr));
    if (need > quint64(file.size()))
        return need;
    std::vector<Phdr> segments(header.e_phnum);
    if (!readAt(file, header.e_phoff, segments.data(), header.e_phnum))
        return need;
    for (const Phdr& segment : segments)
        if (segment.p_type == PT_LOAD)
            reach(segment.p_offset, segment.p_filesz);
    return need;
}

// Why `path` is a library cut short, or nothing: a file that is no library of this machine
// is left to the loader's own message.
QString truncation(const QString& path)
{
    QFile file(path);
    unsigned char ident[EI_NIDENT];
    if (!file.open(QIODevice::ReadOnly) || !readAt(file, 0, ident, EI_NIDENT)
        || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return QString();
    const int ownOrder = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? ELFDATA2LSB : ELFDATA2MSB;
    if (ident[EI_DATA] != ownOrder)
        return QString();
    quint64 need = 0;
    if (ident[EI_CLASS] == ELFCLASS64)
        need = lengthTheHeadersNeed<Elf64_Ehdr, Elf64_Phdr, Elf64_Shdr>(file);
    else if (ident[EI_CLASS] == ELFCLASS32)
        need = lengthTheHeadersNeed<Elf32_Ehdr, Elf32_Phdr, Elf32_Shdr>(file);
    const quint64 have = quint64(file.size());
    if (need <= have)
        return QString();
    return QStringLiteral("%1 is truncated (%2 of %3 bytes): copy or install it again")
        .arg(QDir::toNativeSeparators(path)).arg(have).arg(need);
}

}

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
    QString reason;
    for (const QString& candidate : std::as_const(m_candidates)) {
        if (!QFileInfo::exists(candidate))
            continue;
        if (const QString cut = truncation(candidate); !cut.isEmpty()) {
            reason = cut;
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
    m_error = window ? QString() : QStringLiteral("The FTP window could not be made: out of memory");
    return window;
}

}

/*
 * Loads the colour picker library at run time and makes its controls by class name. The first
 * createControl call runs load, which walks the candidate paths, checks each file before the
 * loader maps it, resolves two exported functions and hands the library the program's colour
 * dialog. Later calls reuse the resolved function, or return nullptr quietly when loading failed.
 * m_error carries the reason to report and errorString.
 */
#include "platform/system/controllibrary.h"

#include "platform/system/modulecheck.h"
#include "platform/windows/dialogservice.h"
#include "corvalin_digest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vm {

namespace {
const char kLibraryFile[] = "libcorvalin.so.1";

// The picker's Custom Color goes through the program's dialog service, so tests can script it.
int programColorDialog(QWidget* parent, qint32* color, void*)
{
    // An exception must not unwind into the library that called this function, so it ends as 0,
    // like a cancelled dialog, with *color left as it was.
    try {
        const std::optional<QColor> chosen = dialogs().color(parent, QColor(), QString());
        // A valid choice is packed with red in the lowest byte: red 255, green 128, blue 0 gives
        // 255 + 128 * 256 = 33023.
        if (!chosen || !chosen->isValid())
            return 0;
        *color = chosen->red() | (chosen->green() << 8) | (chosen->blue() << 16);
        return 1;
    } catch (...) {
        return 0;
    }
}
}

QStringList ControlLibrary::defaultCandidates()
{
    const QString file = QString::fromLatin1(kLibraryFile);
    const QDir programDir(QCoreApplication::applicationDirPath());
    QStringList candidates{programDir.filePath(file),
                           QDir::cleanPath(programDir.filePath(QStringLiteral(VM_CORVALIN_DIR "/") + file))};
    // By full path, as the loader's own search would hide which file it checked.
    for (const QString& dir : qEnvironmentVariable("LD_LIBRARY_PATH").split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir))
            candidates << QDir(dir).filePath(file);
    return candidates;
}

QWidget* ControlLibrary::create(const QString& className, QWidget* parent)
{
    // Built on the first call and kept until exit, so LD_LIBRARY_PATH is read once.
    static ControlLibrary library(defaultCandidates());
    return library.createControl(className, parent);
}

ControlLibrary::ControlLibrary(QStringList candidates)
    : m_candidates(std::move(candidates))
{
}

bool ControlLibrary::load()
{
    QString reason;
    for (const QString& candidate : std::as_const(m_candidates)) {
        // A missing file or one that is not ELF gives no defect here; load() below then supplies
        // the reason.
        if (const QString defect = modulecheck::defect(candidate, VM_CORVALIN_SHA256); !defect.isEmpty()) {
            reason = defect;
            continue;
        }
        m_library.setFileName(candidate);
        if (!m_library.load()) {
            // A file that is there but will not load says more than one that is missing.
            if (reason.isEmpty() || (QFileInfo(candidate).isAbsolute() && QFileInfo::exists(candidate)))
                reason = m_library.errorString();
            continue;
        }
        auto create = reinterpret_cast<CreateFn>(m_library.resolve("corvalin_create_control"));
        auto setColorDialog = reinterpret_cast<SetColorDialogFn>(m_library.resolve("corvalin_set_color_dialog"));
        if (!create || !setColorDialog) {
            // Ends the search instead of trying the next candidate. When both functions are
            // missing, the message names corvalin_create_control.
            m_error = QStringLiteral("%1 does not export %2")
                          .arg(m_library.fileName(), QLatin1String(create ? "corvalin_set_color_dialog"
                                                                          : "corvalin_create_control"));
            return false;
        }
        setColorDialog(&programColorDialog, nullptr);
        m_create = create;
        m_error.clear();
        return true;
    }
    m_error = reason.isEmpty() ? QStringLiteral("no place to look for %1").arg(QString::fromLatin1(kLibraryFile))
                               : reason;
    return false;
}

QWidget* ControlLibrary::createControl(const QString& className, QWidget* parent)
{
    if (!m_tried) {
        // Set before load and its message, so a call made while that message is open does not
        // start a second load.
        m_tried = true;
        if (!load()) {
            report(parent, m_error);
            return nullptr;
        }
    }
    // A library that failed to load has been reported once; the hosts go on with typed colours.
    if (!m_create)
        return nullptr;
    QWidget* control = m_create(className.toUtf8().constData(), parent);
    if (!control) {
        // m_create stays set: an unknown name is reported on each call, and other names can still
        // be created.
        m_error = QStringLiteral("it has no control named \"%1\"").arg(className);
        report(parent, m_error);
        return nullptr;
    }
    m_error.clear();
    return control;
}

void ControlLibrary::report(QWidget* parent, const QString& reason)
{
    dialogs().message(parent, MsgIcon::Exclamation, MsgButtons::OK, QString(),
                      QStringLiteral("The colour picker library could not be loaded: ") + reason);
}

}

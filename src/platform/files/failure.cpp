/*
 * Holds the current error in a thread-local slot, so a failure set on one thread is not seen on
 * another, and supplies the errno text and program name.
 */
#include "platform/files/failure.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstring>

namespace vm {
namespace {
thread_local Failure t_current;
}

const Failure& currentError() { return t_current; }
void setCurrentError(const Failure& failure) { t_current = failure; }
void clearCurrentError() { t_current = Failure{}; }

QString errnoText(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

QString programBaseName()
{
    const QString path = QCoreApplication::applicationFilePath();
    if (!path.isEmpty())
        return QFileInfo(path).completeBaseName();
    return QStringLiteral("velmorane");
}
}

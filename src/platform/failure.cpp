/*
 * Keeps one current error for each thread, gives texts for errno values, and shows a failure as a
 * critical message through the dialog service.
 */
#include "platform/failure.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstring>

namespace vm {
namespace {
thread_local Failure t_current;
}

// The reference follows this thread's slot: a later set or clear changes what it shows, so copy it
// to keep it.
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

#include "platform/dialogservice.h"

namespace vm {
void ReportFailure(const Failure& failure, const QString& title, QWidget* parent, const QString& subject)
{
    // The subject, when given, stands above the description as a paragraph of its own.
    const QString text = subject.isEmpty() ? failure.description : subject + QStringLiteral("\n\n") + failure.description;
    dialogs().message(parent, MsgIcon::Critical, MsgButtons::OK, title, text);
}
}

#include "platform/system/threadstart.h"

#include "platform/files/failure.h"

#include <QThread>

#include <atomic>
#include <mutex>
#include <cerrno>
#include <cstdio>
#include <new>
#include <system_error>

namespace vm {

namespace {

// QThread::start reports a refused thread only as a message ("QThread::start: Thread creation
// error (<reason>)"), on the thread that called it. While a start runs, that message is taken
// here; every other message goes on to the handler that was installed.
thread_local QString* t_refusal = nullptr;
std::atomic<QtMessageHandler> g_passOn{nullptr};

void takeRefusal(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (t_refusal && text.startsWith(QLatin1String("QThread::start:"))) {
        *t_refusal = text;
        return;
    }
    if (const QtMessageHandler passOn = g_passOn.load())
        passOn(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

QString reasonOf(const QString& refusal)
{
    const qsizetype open = refusal.lastIndexOf(u'(');
    if (open < 0 || !refusal.endsWith(u')'))
        return errnoText(EAGAIN); // the one way pthread_create refuses for want of resources
    return refusal.mid(open + 1, refusal.size() - open - 2);
}

}

bool startThread(std::thread* thread, std::function<void()> work, QString* error)
{
    try {
        *thread = std::thread(std::move(work));
        return true;
    } catch (const std::system_error& e) {
        if (error)
            *error = errnoText(e.code().value());
    } catch (const std::bad_alloc&) {
        if (error)
            *error = errnoText(ENOMEM);
    }
    return false;
}

bool startThread(QThread* thread, QString* error)
{
    // One start at a time swaps the message handler, so none takes another's swap for the original.
    static std::mutex swapping;
    const std::lock_guard hold(swapping);
    QString refusal;
    t_refusal = &refusal;
    const QtMessageHandler previous = qInstallMessageHandler(takeRefusal);
    g_passOn = previous;
    thread->start();
    qInstallMessageHandler(previous);
    t_refusal = nullptr;
    if (thread->isRunning() || thread->isFinished())
        return true;
    if (error)
        *error = reasonOf(refusal);
    return false;
}

QString cannotStartText(const QString& what, const QString& reason)
{
    return QStringLiteral("Cannot start %1: %2").arg(what, reason);
}

}

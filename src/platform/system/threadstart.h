#pragma once

#include <QString>

#include <functional>
#include <thread>

class QThread;

namespace vm {

// A thread the system cannot create (no room for its stack under an address-space limit, too
// many threads) is a failure like any other: these return false with the system's reason in
// *error and leave nothing running, where std::thread would throw and QThread would only print
// a warning.
bool startThread(std::thread* thread, std::function<void()> work, QString* error);
bool startThread(QThread* thread, QString* error);

// The message of a command whose thread did not start: "Cannot start <what>: <reason>".
QString cannotStartText(const QString& what, const QString& reason);

}

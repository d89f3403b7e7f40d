#pragma once

#include <QString>

#include <functional>

namespace vm::proofing {

// The one thread on which XML documents are checked and their trees freed, away from the user
// interface. Tasks run one at a time in the order given. As the program exits the thread is
// drained and joined, before libxml2 tears down its own state (its locks among it), so that
// nothing of libxml2 is still running then. False, with the reason, when the thread cannot
// start; the task is then not run.
[[nodiscard]] bool runOnXmlWorker(std::function<void()> task, QString* error = nullptr);

// True once the program is exiting: a long task ends early.
bool xmlWorkerStopping();

// Readies libxml2 once, before its first use on any thread: its own start on first use is not
// safe when two threads meet it at once (each makes the global locks, all but one lost).
void readyLibxml();

}

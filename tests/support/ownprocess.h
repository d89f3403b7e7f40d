#pragma once

#include <QString>

namespace vm::test {

// Whether this is the run that runInOwnProcess() started.
bool inOwnProcess();

// Runs the current test function, with its current data row, again in a process of its own
// (for limits that would outlast it, such as setrlimit) and waits for it at most `timeoutMs`:
// a run still going then is killed. Empty when the run passed; else what happened, with the
// run's output.
QString runInOwnProcess(int timeoutMs);

}

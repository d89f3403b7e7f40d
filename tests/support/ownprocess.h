#pragma once

#include "support/childprocess.h"

#include <QString>
#include <QStringList>

namespace vm::test {

// Whether this is the run that runInOwnProcess() started.
bool inOwnProcess();

// Runs the current test function, with its current data row, again in a process of its own
// (for limits that would outlast it, such as setrlimit) and waits for it at most `timeoutMs`,
// never less than kChildWaitMs (the run waits the long wait itself): a run still going then is
// killed. Empty when the run passed; else what happened, with the run's output. With a launcher
// (a program and its arguments, say a shell that sets a limit and execs the rest) the run is
// started through it.
QString runInOwnProcess(int timeoutMs = kChildWaitMs, const QStringList& launcher = {});

// Begins the runs of these test functions ("function" or "function:tag") at once, so that they go
// side by side with the rest of the test; runInOwnProcess then waits for the one begun for it.
// Does nothing in a run that runInOwnProcess started.
void startInOwnProcesses(const QStringList& functions);

}

// In a test function that sets an address-space limit: runs the function in a process of its
// own and returns with its verdict; in that process, goes on past this line. The address
// sanitizer reserves more address space than such a limit allows, so it is skipped there.
#if defined(__SANITIZE_ADDRESS__)
#define VM_SKIP_UNDER_SANITIZER() QSKIP("the address sanitizer reserves more address space than the limit allows")
#else
#define VM_SKIP_UNDER_SANITIZER() (void)0
#endif
#define VM_LIMITED_IN_OWN_PROCESS(timeoutMs)                                \
    do {                                                                    \
        if (!vm::test::inOwnProcess()) {                                    \
            VM_SKIP_UNDER_SANITIZER();                                      \
            const QString vmFailure = vm::test::runInOwnProcess(timeoutMs); \
            QVERIFY2(vmFailure.isEmpty(), qPrintable(vmFailure));           \
            return;                                                         \
        }                                                                   \
    } while (false)

#pragma once

#include "platform/files/failure.h"

#include <QString>

class QWidget;

namespace vm {

// Hands a file or address to the desktop (xdg-open), or starts a program with parameters
// (argv list, never a shell). True when it was handed over. On a refusal: False, with the
// failure set as vm::currentError() and nothing shown; the caller reports it (ReportFailure).
// A launcher that fails later, after this returned True, is reported through ReportFailure.
// A refusal by the launcher adds a second line to the description: the launcher and its exit
// status with the last lines of its error output.
// The show command has no meaning here and is ignored; so is the verb (everything opens).
// Relative paths are made absolute (against folder when given), so a leading "-" is no option.
// VELMORANE_OPENER names another launcher instead of xdg-open (tests use a script).
// `title` is what a later refusal is shown under, as the caller shows one at once; the owner's
// window title when empty.
bool ShellExecuteWithErrors(const QString& file, int show, const QString& parameters, const QString& folder,
                            const QString& verb, QWidget* owner, const QString& title = QString());

// The shell's result code of this thread's last ShellExecuteWithErrors: ShellStartedCode when
// it was handed over, else the refusal's code (32 or less).
inline constexpr int ShellStartedCode = 33;
int lastShellCode();

// Opens and, on a refusal, reports it at once with the given title.
bool ShellOpenAndReport(const QString& file, const QString& title, QWidget* owner);

// The failure record of a shell code (0..32): number, "<program>.GShell", description.
Failure shellFailure(int code);

// How long the launcher is given to refuse before the call returns True.
inline constexpr int ShellSettleMs = 1000;

}

#pragma once

#include "platform/files/failure.h"

#include <QString>

class QWidget;

namespace vm {
// Shows a failure to the user through the dialog service: a critical message box with the
// caller's title (the application's when empty) and the description, after the subject (a path,
// an address) when one is given.
void ReportFailure(const Failure& failure, const QString& title, QWidget* parent = nullptr,
                   const QString& subject = QString());
}

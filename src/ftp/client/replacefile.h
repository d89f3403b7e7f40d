#pragma once

#include "ftp/client/ftpsession.h"

#include <QString>

namespace vm::ftp {

// A download that replaces a local file goes to a hidden file beside it first and takes the
// old file's place only when it is complete, so a broken transfer leaves the old file whole.
QString replacementPath(const QString& target);

// Renames the finished download over target in one step, with target's mode. On failure
// target is untouched and the result says why.
FtpResult replaceWith(const QString& download, const QString& target);

}

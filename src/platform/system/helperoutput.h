#pragma once

#include <QStringList>
#include <QTemporaryFile>

#include <memory>

class QProcess;

namespace vm {

// Sets up the channels of a helper program that hands over to another program (a browser, a
// mail program) and ends: no input, output dropped, error output to a file rather than a
// pipe, as the program it starts may go on writing there after the helper ended, and a pipe
// closed under it would end that program. The file holds the error output (nullptr when none
// could be made; the error output is then forwarded to ours).
std::shared_ptr<QTemporaryFile> detachHelperOutput(QProcess& process);

// The last lines the helper wrote there, trimmed, blank lines left out.
QStringList helperErrorLines(QTemporaryFile* file);

}

#pragma once

#include "ftp/client/ftpsession.h"

#include <QString>

namespace vm::ftp {

// " (GOT of EXPECTED bytes)" after a failed transfer, " (GOT bytes)" when the size is not known;
// empty when the transfer never began (a refusal), where a count would say nothing.
// `moved` is what this transfer moved.
QString failedTransferBytes(const FtpResult& failure, qint64 moved, qint64 got, qint64 expected);

}

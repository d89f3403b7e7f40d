#include "ftp/client/bytecount.h"

namespace vm::ftp {

QString failedTransferBytes(const FtpResult& failure, qint64 moved, qint64 got, qint64 expected)
{
    // Bytes moved, a short file, or a connection lost or aborted on the way: the transfer ran.
    const bool began = moved > 0 || failure.code == FtpErrIncomplete || failure.code == FtpErrSessionLost;
    if (!began)
        return QString();
    return expected >= 0 ? QStringLiteral(" (%1 of %2 bytes)").arg(got).arg(expected) : QStringLiteral(" (%1 bytes)").arg(got);
}

}

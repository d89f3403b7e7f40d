#pragma once

#include "ftp/client/ftpentry.h"

namespace vm::ftp {

// UTF-8 when valid, else Windows-1252.
QString decodeName(const QByteArray& raw);
// A name that must never reach the local disk or a command line.
bool isUnsafeName(const QByteArray& raw);
// "rwxr-xr-x" (9 characters, s/t/S/T allowed) -> 0755 as an integer.
int permissionBits(const QByteArray& text);

// A LIST reply in UNIX or DOS style.
FtpListing parseList(const QByteArray& data);
// An MLSD reply; "cdir"/"pdir" entries are skipped.
FtpListing parseMlsd(const QByteArray& data);

// The failed lines a listing keeps to show, each cut to a readable length: a long line loses
// its middle, so the name at its end still tells which entry failed.
constexpr qsizetype kShownFailedLines = 20;
constexpr qsizetype kShownFailedLineLength = 80;
// The kept failed lines, and how many failed in all when that is more.
QString failedLinesSummary(const FtpListing& listing);

}

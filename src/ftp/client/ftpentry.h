#pragma once

#include <QByteArray>
#include <QString>
#include <QList>

namespace vm::ftp {

// One entry of a server listing.
struct FtpEntry {
    QString name;          // decoded for display
    QByteArray rawName;    // the bytes the server sent, used in later commands
    QString type;          // "d" folder, "l"/"L" link, anything else a file
    qint64 size = 0;
    QString date;          // as the server wrote it
    int permissions = 0;   // rw-r--r-- -> 420
    bool unsafe = false;   // "/", NUL, control characters, "." or "..": never written or sent
};

struct FtpListing {
    QList<FtpEntry> entries;
    int status = 0;        // 2: some lines could not be parsed
    QString failedLines;   // the first few of those lines, each ending CR LF
    qsizetype failedCount = 0;
};

}

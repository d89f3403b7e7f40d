// The peak memory of a folder download from a hostile server that nests LEVELS folders, each
// listing ENTRIES entries besides the next folder (entries the walk passes over, so that only
// the listings count). Prints the peak resident size before and after the walk.
//   ftp_walk_memory [LEVELS] [ENTRIES]
#include "ftp/client/ftpclient.h"

#include "ftptestserver.h"
#include "procstatus.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("VM_SOURCE_DIR"))
        qputenv("VM_SOURCE_DIR", VM_SOURCE_DIR_DEFAULT);
    const int levels = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int entries = argc > 2 ? std::max(1, std::atoi(argv[2])) : 500000;
    QTemporaryDir work;
    QFile canned(work.filePath(QStringLiteral("listing.txt")));
    if (!canned.open(QIODevice::WriteOnly))
        return 1;
    const QByteArray passed = "drwxr-xr-x 1 u g 0 Jan  1 00:00 .\r\n";
    for (int i = 0; i < entries; ++i)
        canned.write(passed);
    canned.write("drwxr-xr-x 1 u g 0 Jan  1 00:00 lvl\r\n");
    canned.close();
    FtpTestServer server({QStringLiteral("--no-mlsd"), QStringLiteral("--canned"), QStringLiteral("lvl=") + canned.fileName()});
    if (!server.ok()) {
        std::printf("test server: %s\n", qPrintable(server.error()));
        return 1;
    }
    QDir(server.root()).mkpath(QStringList(levels, QStringLiteral("lvl")).join(u'/'));
    vm::ftp::FtpClient client;
    client.setPassive(true);
    client.setTimeout(600000);
    if (!client.login(QStringLiteral("127.0.0.1"), QStringLiteral("u"), QStringLiteral("secret"), QString(), server.port()).ok())
        return 1;
    QDir(work.path()).mkdir(QStringLiteral("down"));
    const long before = procStatusKb("VmHWM:");
    const vm::ftp::FtpResult r = client.retrieveFolder(QStringLiteral("/lvl"), work.filePath(QStringLiteral("down")));
    std::printf("%s\n", qPrintable(r.description));
    std::printf("%d levels of %d entries: peak resident %ld MB before the walk, %ld MB after\n", levels, entries,
                before / 1024, procStatusKb("VmHWM:") / 1024);
    return 0;
}

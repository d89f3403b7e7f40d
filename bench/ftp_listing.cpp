// A folder of 50 entries listed 100 times in a row through FtpClient on loopback, as the FTP
// window lists after every command, on the test server (pyftpdlib) and on pure-ftpd (root
// only). Prints each server's median and longest listing and how many took over 20 ms.
//   ftp_listing [RUNS]
#include "ftp/client/ftpclient.h"

#include "ftptestserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>

namespace {

// The site folder has to come first: mkdir makes one level only, and opening a file creates no
// parent. Failures here are not reported, but the entry count measure prints would differ.
void fillFolder(const QString& root)
{
    QDir(root).mkdir(QStringLiteral("site"));
    for (int i = 1; i <= 45; ++i) {
        QFile f(QStringLiteral("%1/site/page-%2.html").arg(root).arg(i));
        if (f.open(QIODevice::WriteOnly))
            f.write("page\n");
    }
    for (int i = 1; i <= 5; ++i)
        QDir(root).mkdir(QStringLiteral("site/folder-%1").arg(i));
}

// One log-in serves all the runs. r carries the first failure: a failed log-in skips the loop, a
// failed listing ends it, and either prints its description instead of figures.
void measure(const char* name, int port, int runs)
{
    vm::ftp::FtpClient client;
    client.setPassive(true);
    client.setTimeout(60000);
    vm::ftp::FtpResult r = client.login(QStringLiteral("127.0.0.1"), QStringLiteral("u"), QStringLiteral("secret"), QString(), port);
    QList<double> ms;
    QElapsedTimer clock;
    for (int i = 0; r.ok() && i < runs; ++i) {
        clock.start();
        r = client.list(QStringLiteral("/site"));
        ms << clock.nsecsElapsed() / 1e6;
    }
    if (!r.ok()) {
        std::printf("%s: %s\n", name, qPrintable(r.description));
        return;
    }
    // main passes at least one run, so ms is not empty here and the indexing below is valid. With
    // 100 runs the median is sorted[50], the upper of the two middle times.
    QList<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const auto over = std::count_if(ms.begin(), ms.end(), [](double t) { return t > 20; });
    std::printf("%-10s %d listings of %lld entries: median %.2f ms, longest %.2f ms, over 20 ms: %lld\n", name,
                int(ms.size()), qlonglong(client.listing().entries.size()), sorted[sorted.size() / 2], sorted.last(),
                qlonglong(over));
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A value already set in the environment wins over the built-in default.
    if (qEnvironmentVariableIsEmpty("VM_SOURCE_DIR"))
        qputenv("VM_SOURCE_DIR", VM_SOURCE_DIR_DEFAULT);
    // atoi gives 0 for text that is no number, so "abc", like 0 or -5, means one run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    {
        // The inner block destroys this server before the pure-ftpd one is created.
        FtpTestServer server;
        if (server.ok()) {
            fillFolder(server.root());
            measure("pyftpdlib", server.port(), runs);
        } else {
            std::printf("pyftpdlib: %s\n", qPrintable(server.error()));
        }
    }
    PureFtpd pure;
    if (pure.ok()) {
        fillFolder(pure.root());
        measure("pure-ftpd", pure.port(), runs);
    } else {
        std::printf("pure-ftpd: skipped (%s)\n", qPrintable(pure.error()));
    }
    return 0;
}

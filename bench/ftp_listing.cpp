// Lists one folder RUNS times in a row through FtpClient, as the FTP window does after every
// command, and prints each listing's time in milliseconds, then a summary line. Used by
// ftp_listing.sh.
//   ftp_listing HOST PORT USER PASSWORD FOLDER RUNS
#include "ftp/client/ftpclient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 7) {
        std::fprintf(stderr, "usage: ftp_listing HOST PORT USER PASSWORD FOLDER RUNS\n");
        return 2;
    }
    vm::ftp::FtpClient client;
    client.setPassive(true);
    client.setTimeout(60000);
    vm::ftp::FtpResult r = client.login(a[1], a[3], a[4], QString(), a[2].toInt());
    if (!r.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(r.description));
        return 1;
    }
    QList<double> ms;
    QElapsedTimer clock;
    for (int i = 0; i < a[6].toInt(); ++i) {
        clock.start();
        r = client.list(a[5]);
        ms << clock.nsecsElapsed() / 1e6;
        if (!r.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(r.description));
            return 1;
        }
    }
    for (double t : ms)
        std::printf("%.2f\n", t);
    QList<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const auto over = std::count_if(ms.begin(), ms.end(), [](double t) { return t > 20; });
    std::printf("listings %lld, entries %lld, median %.2f ms, max %.2f ms, over 20 ms: %lld\n", qlonglong(ms.size()),
                qlonglong(client.listing().entries.size()), sorted[sorted.size() / 2], sorted.last(), qlonglong(over));
    return 0;
}

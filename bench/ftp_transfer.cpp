// Downloads or uploads one file through FtpClient with progress connected, and prints the
// transfer time and the growth of the peak resident size. Used by ftp_throughput.sh.
//   ftp_transfer get|put HOST PORT USER PASSWORD REMOTE LOCAL
// Output: SECONDS RSS_GROWTH_KB. The time runs from the RETR or STOR command (the first byte
// request) to the return of the call, after the last byte is on disk or acknowledged; log-in,
// folder change, passive set-up and SIZE are left out, as curl's time_total - time_pretransfer
// leaves them out.
#include "ftp/client/ftpclient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {
long peakRssKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

bool isTransferCommand(const QString& line)
{
    return line.startsWith(QLatin1String("RETR ")) || line.startsWith(QLatin1String("STOR "))
        || line.startsWith(QLatin1String("APPE "));
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 8 || (a[1] != QLatin1String("get") && a[1] != QLatin1String("put"))) {
        std::fprintf(stderr, "usage: ftp_transfer get|put HOST PORT USER PASSWORD REMOTE LOCAL\n");
        return 2;
    }
    vm::ftp::FtpClient client;
    client.setPassive(true);
    client.setTimeout(60000);
    QElapsedTimer clock;
    qint64 requested = -1;
    qint64 last = 0;
    QObject::connect(&client, &vm::ftp::FtpClient::progress,
                     [&](int command, int status, const QString& text, qint64 bytes) {
                         if (command == vm::ftp::CmdControl && requested < 0 && isTransferCommand(text))
                             requested = clock.nsecsElapsed();
                         else if (status == 1 && command != vm::ftp::CmdControl)
                             last = bytes;
                     });
    vm::ftp::FtpResult r = client.login(a[2], a[4], a[5], QString(), a[3].toInt());
    if (!r.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(r.description));
        return 1;
    }
    const long rssBefore = peakRssKb();
    clock.start();
    r = a[1] == QLatin1String("get") ? client.download(a[6], a[7], 0, -1) : client.store(a[6], a[7], 0);
    const qint64 end = clock.nsecsElapsed();
    if (!r.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(r.description));
        return 1;
    }
    if (requested < 0 || last <= 0) {
        std::fprintf(stderr, "no transfer command or no progress seen\n");
        return 1;
    }
    std::printf("%.4f %ld\n", double(end - requested) / 1e9, peakRssKb() - rssBefore);
    return 0;
}

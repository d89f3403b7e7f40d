// Downloads or uploads one file through FtpClient with progress connected, and prints the
// seconds it took. Used by ftp_throughput.sh.
//   ftp_transfer get|put HOST PORT USER PASSWORD REMOTE LOCAL
#include "ftp/client/ftpclient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 8) {
        std::fprintf(stderr, "usage: ftp_transfer get|put HOST PORT USER PASSWORD REMOTE LOCAL\n");
        return 2;
    }
    vm::ftp::FtpClient client;
    client.setPassive(true);
    client.setTimeout(60000);
    qint64 last = 0;
    QObject::connect(&client, &vm::ftp::FtpClient::progress, [&last](int, int status, const QString&, qint64 bytes) {
        if (status == 1)
            last = bytes;
    });
    vm::ftp::FtpResult r = client.login(a[2], a[4], a[5], QString(), a[3].toInt());
    if (!r.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(r.description));
        return 1;
    }
    QElapsedTimer t;
    t.start();
    r = a[1] == QLatin1String("get") ? client.retrieve(a[6], a[7], 0) : client.store(a[6], a[7], 0);
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    if (!r.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(r.description));
        return 1;
    }
    std::printf("%.3f\n", seconds);
    return last > 0 ? 0 : 1;
}

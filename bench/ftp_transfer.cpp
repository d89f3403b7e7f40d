// Downloads or uploads one file the way the FTP window does: the remote folder listed first (as
// the window's pane shows it), then a one-row queue run by TransferRun with the window's hooks
// and progress connected. Prints the transfer time and the growth of the peak resident size.
// Used by ftp_throughput.sh.
//   ftp_transfer get HOST PORT USER PASSWORD REMOTE_FILE LOCAL_FOLDER
//   ftp_transfer put HOST PORT USER PASSWORD REMOTE_FOLDER LOCAL_FILE
// A download lands in LOCAL_FOLDER under the remote name; an upload in REMOTE_FOLDER under
// the local name. Output: SECONDS RSS_GROWTH_KB. The time runs from the RETR or STOR command
// (the first byte request) to the end of the run, with the file complete on disk, in place
// under its name, or acknowledged and its size checked; log-in, listing, folder change and
// passive set-up are left out, as curl's time_total - time_pretransfer leaves them out.
#include "ftp/client/ftpclient.h"
#include "ftp/modftpglob.h"
#include "ftp/transferrun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <sys/resource.h>

using namespace vm::ftp;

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

// The bench always writes a new file, so an "exists" question means a fault: it cancels.
struct CancelPrompt : TransferPrompt {
    bool asked = false;
    void ask(modftpglob& s) override
    {
        asked = true;
        s.FtpCancel = true;
    }
};

struct LastRow : StatusSink {
    QString status;
    void AddStatusRow(const QString& st, const QString&, const QString&, const QString&, const QString&,
                      const QString&) override
    {
        status = st;
    }
};

QString folderOf(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash + 1);
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    const bool get = a.size() == 8 && a[1] == QLatin1String("get");
    if (a.size() != 8 || (!get && a[1] != QLatin1String("put"))) {
        std::fprintf(stderr, "usage: ftp_transfer get|put HOST PORT USER PASSWORD REMOTE LOCAL\n");
        return 2;
    }
    modftpglob s;
    s.FtpHost = a[2];
    s.FtpPassive = true;
    s.FtpTimeout = 60;
    FtpClient client;
    client.setPassive(s.FtpPassive);
    client.setTimeout(s.FtpTimeout * 1000);
    QElapsedTimer clock;
    qint64 requested = -1;
    qint64 last = 0;
    QObject::connect(&client, &FtpClient::progress, [&](int command, int status, const QString& text, qint64 bytes) {
        if (command == CmdControl && requested < 0 && isTransferCommand(text))
            requested = clock.nsecsElapsed();
        else if (status == 1 && command != CmdControl)
            last = bytes;
    });
    FtpResult r = client.login(a[2], a[4], a[5], QString(), a[3].toInt());
    if (!r.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(r.description));
        return 1;
    }
    // The queued row as the window's pane holds it: name, folder, icon key and listed size.
    TransferItem item;
    item.Index = 1;
    item.Icon = QStringLiteral("File");
    if (get) {
        item.Dir = folderOf(a[6]);
        item.Name = a[6].mid(item.Dir.size());
        r = client.list(item.Dir);
        for (const FtpEntry& e : client.listing().entries)
            if (e.name == item.Name)
                item.Size = QString::number(e.size);
    } else {
        const QFileInfo local(a[7]);
        item.Dir = local.absolutePath();
        item.Name = local.fileName();
        item.Size = QString::number(local.size());
    }
    if (!r.ok() || item.Size.isEmpty()) {
        std::fprintf(stderr, "%s\n", r.ok() ? "the remote file is not listed" : qPrintable(r.description));
        return 1;
    }
    CancelPrompt prompt;
    LastRow row;
    RunHooks hooks;
    hooks.log = [](const QString& line) { std::fprintf(stderr, "%s", qPrintable(line)); };
    hooks.bar = [](qint64, qint64) {};
    hooks.showFile = [](const QString&, const QString&) {};
    hooks.itemDone = [](int) {};
    TransferRun run(client, s, prompt, row, hooks);
    const long rssBefore = peakRssKb();
    clock.start();
    if (get)
        run.download({item}, a[7]);
    else
        run.upload({item}, a[6]);
    const qint64 end = clock.nsecsElapsed();
    if (prompt.asked || row.status != (get ? QLatin1String("Download") : QLatin1String("Upload"))) {
        std::fprintf(stderr, "the transfer did not complete (%s)\n",
                     prompt.asked ? "the target exists" : qPrintable(row.status));
        return 1;
    }
    if (requested < 0 || last <= 0) {
        std::fprintf(stderr, "no transfer command or no progress seen\n");
        return 1;
    }
    std::printf("%.4f %ld\n", double(end - requested) / 1e9, peakRssKb() - rssBefore);
    return 0;
}

// Headless Replace in Files over the dialog's run (ReplaceRun: the files of one folder, case
// off, the replacement as typed, backups on unless "nobackup" follows), until the run has ended and every file is written
// and durable.
// Usage: replace_in_files_driver FOLDER SEARCH REPLACEMENT [nobackup]  -> prints files written, problems.
#include "utilities/fileruns.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool backup = argc == 4;
    if (argc != 4 && !(argc == 5 && std::strcmp(argv[4], "nobackup") == 0)) {
        std::fprintf(stderr, "usage: %s FOLDER SEARCH REPLACEMENT [nobackup]\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QStringList paths;
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name))
        paths << folder.filePath(name);
    vm::ReplaceOptions options;
    options.backup = backup;
    vm::ReplaceRun run(paths, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), options, {});
    run.start();
    run.wait();
    const vm::ReplaceNews news = run.takeNews();
    for (const vm::ReplaceProblem& p : news.problems)
        std::fprintf(stderr, "%s: %s\n", qPrintable(p.name), qPrintable(p.reason));
    std::printf("%lld written, %lld problems\n", qlonglong(news.written.size()), qlonglong(news.problems.size()));
    return news.problems.isEmpty() ? 0 : 1;
}

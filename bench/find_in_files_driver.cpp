// Headless find in files over the dialog's engine: filter "*.*", subfolders, case off.
// Usage: find_in_files_driver FOLDER TERM  -> prints the number of files found.
#include "utilities/searchfoldertree.h"

#include <QCoreApplication>
#include <cstdio>

namespace {
struct Count : vm::FindSink {
    long found_ = 0;
    void processing(const QString&) override {}
    void found(const QString&) override { ++found_; }
    void skipped(const QString&, const QString&, bool) override {}
};
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER TERM\n", argv[0]);
        return 2;
    }
    Count sink;
    std::atomic<bool> stop{false};
    QString error;
    if (!vm::SearchFolderTree(QString::fromLocal8Bit(argv[1]), true, QString::fromLocal8Bit(argv[2]),
                              vm::CompareIgnoreCase, QStringLiteral("*.*"), sink, stop, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("%ld\n", sink.found_);
    return 0;
}

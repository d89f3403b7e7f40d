// One validation of a file as the user waits for it in Tools > XML > Validate XML, in a fresh
// process: the file open in a document window, then from the command (the XML Parser window
// shown) until it shows its verdict, painted. Resident memory is read before the command and
// after it, with the peak in between.
// Usage: xml_validation_driver FILE  -> "<milliseconds> <verdict> <rss before> <rss after> <peak>" (MB)
//        xml_validation_driver --write FILE MB [dtd]  writes the benchmark's sample of MB megabytes
//        (with "dtd", under a DOCTYPE whose internal subset declares its elements)
#include "document/documents.h"
#include "document/documentwindow.h"
#include "procstatus.h"
#include "proofing/xml/frmparse.h"
#include "xmlsamples.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTextEdit>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--write") == 0) {
        QFile out(QString::fromLocal8Bit(argv[2]));
        const bool dtd = argc == 5 && std::strcmp(argv[4], "dtd") == 0;
        const bool written = out.open(QIODevice::WriteOnly) && out.write(xmlOfSize(qint64(std::atof(argv[3]) * (1 << 20)), dtd)) > 0;
        return written ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE | --write FILE MB [dtd]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("VELMORANE_HOME", home.filePath("home").toUtf8());
    QWidget frame;
    auto* area = new QMdiArea(&frame);
    area->resize(1000, 700);
    frame.resize(1000, 700);
    DocumentHost host(area, &frame);
    frame.show();
    DocumentWindow* doc = OpenFileInNewDocument(QString::fromLocal8Bit(argv[1]));
    if (!doc) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    QApplication::processEvents();

    const double before = double(procStatusKb("VmRSS:")) / 1024;
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5"); // the peak starts again from here
    refs.close();
    QElapsedTimer clock;
    clock.start();
    vm::proofing::frmParse* window = vm::proofing::frmParse::showFor(doc);
    QApplication::processEvents();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    const bool valid = window->txtOutput->toPlainText() == QStringLiteral("\nNo Errors Found");
    std::printf("%.3f %s %.1f %.1f %.1f\n", ms, valid ? "valid" : "invalid", before, double(procStatusKb("VmRSS:")) / 1024,
                double(procStatusKb("VmHWM:")) / 1024);
    doc->setCloseConfirmed(true);
    return valid ? 0 : 1;
}

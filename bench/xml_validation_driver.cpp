// One validation of a file as Tools > XML > Validate XML runs it, in a fresh process: the
// document's text (decoded beforehand, as an open document holds it) turned back into its
// saved bytes, parsed and checked, the parsed document freed.
// Usage: xml_validation_driver FILE        -> "<milliseconds> <verdict>"
//        xml_validation_driver --write FILE MB  writes the benchmark's sample of MB megabytes
#include "platform/textfile.h"
#include "proofing/xml/cgoxml.h"
#include "xmlsamples.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--write") == 0) {
        QFile out(QString::fromLocal8Bit(argv[2]));
        const bool written = out.open(QIODevice::WriteOnly) && out.write(xmlOfSize(qint64(std::atof(argv[3]) * (1 << 20)))) > 0;
        return written ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE | --write FILE MB\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    vm::textfile::Decoded decoded;
    QString error;
    if (!vm::textfile::readFile(path, &decoded, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QString text = QString::fromUtf8(decoded.utf8); // what the editor holds

    QElapsedTimer clock;
    clock.start();
    bool valid = false;
    {
        vm::proofing::CGoXML wrapper;
        wrapper.Initialize(99);
        valid = wrapper.OpenFromBytes(vm::textfile::encode(text.toUtf8(), decoded.format), path, true).loaded;
    }
    std::printf("%.3f %s\n", double(clock.nsecsElapsed()) / 1e6, valid ? "valid" : "invalid");
    return valid ? 0 : 1;
}

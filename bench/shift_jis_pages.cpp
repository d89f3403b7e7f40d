// Writes the Shift_JIS pages bench/twin_codes.sh times: DIR/plain.html (kanji) and
// DIR/mixed.html (every other character one that several codes read as, taking them in turn).
// Usage: shift_jis_pages DIR [MB]
#include "shiftjispages.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [MB]\n", argv[0]);
        return 2;
    }
    const qsizetype size = qsizetype(argc > 2 ? std::atof(argv[2]) : 20) * 1'000'000;
    for (const auto& [name, twins] : {std::pair{"plain.html", vm::bench::Twins::None}, std::pair{"mixed.html", vm::bench::Twins::Mixed}}) {
        QFile file(QString::fromLocal8Bit(argv[1]) + '/' + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(vm::bench::shiftJisPage(size, twins)) < 0) {
            std::fprintf(stderr, "%s: %s\n", name, qPrintable(file.errorString()));
            return 1;
        }
    }
    return 0;
}

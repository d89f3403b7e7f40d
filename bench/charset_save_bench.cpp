// The conversion a save in a legacy charset makes (textfile::encodeChecked: the bytes and
// whether every character had a form, one pass), beside the system's iconv(3) converting the same
// text in the same process: a 100 MB GBK page of lines of markup and Chinese (generated,
// nothing committed), and the same page with a byte GBK gives no character on every line (a
// million held sequences, which iconv cannot take: its figure is the plain page's).
#include "platform/text/textfile.h"

#include <benchmark/benchmark.h>

#include <iconv.h>

#include <random>

namespace {

struct Page {
    vm::textfile::Decoded plain;
    vm::textfile::Decoded held;
};

const Page& page()
{
    static const Page made = [] {
        std::mt19937 random(5);
        const auto below = [&](int n) { return int(random() % unsigned(n)); };
        QString text = QStringLiteral("<html><head><meta charset=\"gbk\"></head><body>\n");
        for (int line = 0; text.size() < 50'000'000; ++line) {
            QString words;
            for (int n = 12 + below(19); n > 0; --n)
                words += QChar(0x4E00 + below(0x9FA5 - 0x4E00 + 1));
            // \x01 marks where the held page has its invalid byte.
            text += QStringLiteral("<p id=\"r%1\">%2\uFF0C\u7B2C%1\u884C ok</p>\x01.\n").arg(line).arg(words);
        }
        text += QStringLiteral("</body></html>\n");
        const QByteArray bytes = vm::textfile::encode(text.toUtf8(), vm::textfile::formatForLabel(u"gbk"));
        QByteArray plain = bytes;
        QByteArray held = bytes;
        plain.replace("\x01", "");
        for (qsizetype at = held.indexOf('\x01'), line = 0; at >= 0; at = held.indexOf('\x01', at + 1), ++line)
            held[at] = char(0x81 + line % 127);   // a lead before '.': no character
        Page p;
        vm::textfile::decode(plain, &p.plain);
        vm::textfile::decode(held, &p.held);
        return p;
    }();
    return made;
}

void BM_EncodeGbk(benchmark::State& state)
{
    const vm::textfile::Decoded& read = state.range(0) ? page().held : page().plain;
    for (auto _ : state) {
        const vm::textfile::Encoded out = vm::textfile::encodeChecked(read.utf8, read.format);
        benchmark::DoNotOptimize(out.bytes.data());
    }
    state.SetLabel(state.range(0) ? "held bytes on every line" : "plain");
    state.SetBytesProcessed(state.iterations() * read.utf8.size());
}
BENCHMARK(BM_EncodeGbk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_IconvGbk(benchmark::State& state)
{
    const QByteArray& text = page().plain.utf8;
    QByteArray out(text.size(), Qt::Uninitialized);
    for (auto _ : state) {
        iconv_t cd = iconv_open("GBK", "UTF-8");
        char* in = const_cast<char*>(text.constData());
        size_t left = size_t(text.size());
        char* to = out.data();
        size_t room = size_t(out.size());
        if (iconv(cd, &in, &left, &to, &room) == size_t(-1))
            state.SkipWithError("iconv could not convert the page");
        iconv_close(cd);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_IconvGbk)->Unit(benchmark::kMillisecond)->Iterations(3);
}

BENCHMARK_MAIN();

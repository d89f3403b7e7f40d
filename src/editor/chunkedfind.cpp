#include "editor/chunkedfind.h"

#include "platform/text/pagetext.h"

#include <QString>

#include <algorithm>

namespace chunkedfind {

namespace {
constexpr qsizetype kChunk = qsizetype(4) << 20;

// Just after the line end at or past `at` (the text's end when there is none).
qsizetype lineEndAfter(QByteArrayView text, qsizetype at)
{
    if (at >= text.size())
        return text.size();
    const qsizetype lf = text.indexOf('\n', at);
    return lf < 0 ? text.size() : lf + 1;
}

// The text whole, converted a chunk of lines at a time.
QString wholeText(QByteArrayView text, const std::function<void(qint64, qint64)>& progress)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype stop = lineEndAfter(text, std::min(start + kChunk, text.size()) - 1);
        // A lone surrogate as one U+FFFD: the engine reads whole characters only.
        out += vm::pagetext::text(text.sliced(start, stop - start), vm::pagetext::LoneSurrogate::Replacement);
        start = stop;
        // Only the matching that follows moves the bar.
        if (progress)
            progress(0, text.size());
    }
    return out;
}

}

void forEachMatch(QByteArrayView text, const QRegularExpression& re,
                  const std::function<void(const QRegularExpressionMatch&, ByteRange)>& visit,
                  const std::function<void(qint64, qint64)>& progress)
{
    const QString whole = wholeText(text, progress);
    // Places counted on from the last match's end.
    qsizetype byte = 0;
    qsizetype lastChar = 0;
    for (auto it = re.globalMatch(whole); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength() == 0)
            continue;
        const QStringView chars(whole);
        const qsizetype start = byte + textops::utf8Length(chars.sliced(lastChar, m.capturedStart() - lastChar));
        byte = start + textops::utf8Length(chars.sliced(m.capturedStart(), m.capturedLength()));
        lastChar = m.capturedEnd();
        visit(m, ByteRange{start, byte});
        if (progress)
            progress(byte, text.size());
    }
}

}

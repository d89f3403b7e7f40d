#include "editor/chunkedfind.h"

#include <QString>

#include <algorithm>

namespace chunkedfind {

namespace {
constexpr qsizetype kChunk = qsizetype(4) << 20;

// The start of the line holding byte `at`.
qsizetype lineStart(QByteArrayView text, qsizetype at)
{
    const qsizetype lf = text.first(at).lastIndexOf('\n');
    return lf < 0 ? 0 : lf + 1;
}

// Just after the line end at or past `at` (the text's end when there is none).
qsizetype lineEndAfter(QByteArrayView text, qsizetype at)
{
    if (at >= text.size())
        return text.size();
    const qsizetype lf = text.indexOf('\n', at);
    return lf < 0 ? text.size() : lf + 1;
}

// The first match in whole lines [begin, end) starting at or after `from` and at or before
// `lastStart`.
std::optional<ByteRange> findIn(QByteArrayView text, qsizetype begin, qsizetype from, qsizetype end,
                                qsizetype lastStart, const QRegularExpression& re,
                                const std::function<void(qint64, qint64)>& progress, qint64* done)
{
    for (qsizetype start = begin; start < end && from <= lastStart;) {
        const qsizetype stop = std::min(end, lineEndAfter(text, std::min(start + kChunk, end) - 1));
        const QString chunk = QString::fromUtf8(text.sliced(start, stop - start));
        const qsizetype offset = QString::fromUtf8(text.sliced(start, std::max(from, start) - start)).size();
        for (auto it = re.globalMatch(chunk, offset); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m.capturedLength() == 0)
                continue;
            const qsizetype at = start + textops::utf8Length(QStringView(chunk).first(m.capturedStart()));
            if (at > lastStart)
                return std::nullopt;
            return ByteRange{at, at + textops::utf8Length(QStringView(chunk).sliced(m.capturedStart(),
                                                                                     m.capturedLength()))};
        }
        *done += stop - start;
        if (progress)
            progress(*done, text.size());
        start = stop;
    }
    return std::nullopt;
}

// The text whole, converted a chunk of lines at a time.
QString wholeText(QByteArrayView text, const std::function<void(qint64, qint64)>& progress)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype stop = lineEndAfter(text, std::min(start + kChunk, text.size()) - 1);
        out += QString::fromUtf8(text.sliced(start, stop - start));
        start = stop;
        // Only the matching that follows moves the bar.
        if (progress)
            progress(0, text.size());
    }
    return out;
}

// The matches of `chunk` (bytes from `chunkStart` on) in order, their places counted on from the
// last one's end.
void matchesIn(const QString& chunk, qsizetype chunkStart, qint64 total, const QRegularExpression& re,
               const std::function<void(const QRegularExpressionMatch&, ByteRange)>& visit,
               const std::function<void(qint64, qint64)>& progress)
{
    qsizetype byte = chunkStart;
    qsizetype lastChar = 0;
    for (auto it = re.globalMatch(chunk); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength() == 0)
            continue;
        const QStringView text(chunk);
        const qsizetype start = byte + textops::utf8Length(text.sliced(lastChar, m.capturedStart() - lastChar));
        byte = start + textops::utf8Length(text.sliced(m.capturedStart(), m.capturedLength()));
        lastChar = m.capturedEnd();
        visit(m, ByteRange{start, byte});
        if (progress)
            progress(byte, total);
    }
}
}

void forEachMatch(QByteArrayView text, const QRegularExpression& re, bool byLines,
                  const std::function<void(const QRegularExpressionMatch&, ByteRange)>& visit,
                  const std::function<void(qint64, qint64)>& progress)
{
    if (!byLines) {
        const QString whole = wholeText(text, progress);
        matchesIn(whole, 0, text.size(), re, visit, progress);
        return;
    }
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype stop = lineEndAfter(text, std::min(start + kChunk, text.size()) - 1);
        const QString chunk = QString::fromUtf8(text.sliced(start, stop - start));
        matchesIn(chunk, start, text.size(), re, visit, progress);
        start = stop;
        if (progress)
            progress(start, text.size());
    }
}

bool fitsChunks(const EditorGlobals::Search& search)
{
    return !search.regularExpression && !search.text.contains(u'\n') && !search.text.contains(u'\r');
}

std::optional<ByteRange> findForward(QByteArrayView text, qsizetype from, const QRegularExpression& re, bool wrap,
                                     const std::function<void(qint64, qint64)>& progress)
{
    from = std::clamp<qsizetype>(from, 0, text.size());
    qint64 done = 0;
    // Chunks begin at line starts, so a word's edge reads as it does in the whole text.
    if (auto m = findIn(text, lineStart(text, from), from, text.size(), text.size(), re, progress, &done))
        return m;
    if (!wrap)
        return std::nullopt;
    return findIn(text, 0, 0, lineEndAfter(text, from), from, re, progress, &done);
}

}

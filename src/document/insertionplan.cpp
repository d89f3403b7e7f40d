#include "document/insertionplan.h"

#include <QList>
#include <cmath>

namespace {
// Converts and records, for every offset of the input (0..size), its offset in the output.
// An offset between CR and LF maps to the start of the converted line end.
QString convertWithMap(const QString& text, const QString& eol, QList<int>* map)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    if (map)
        map->resize(text.size() + 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (map)
            (*map)[i] = int(out.size());
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            if (map)
                (*map)[i + 1] = int(out.size());
            out += eol;
            ++i;
        } else if (c == u'\r' || c == u'\n') {
            out += eol;
        } else {
            out += c;
        }
    }
    if (map)
        (*map)[text.size()] = int(out.size());
    return out;
}
}

QString convertLineEnds(const QString& text, const QString& eol)
{
    return convertWithMap(text, eol, nullptr);
}

InsertionPlan planInsertion(const QString& generated, const QString& eol)
{
    InsertionPlan plan;
    plan.text = convertLineEnds(generated, eol);
    plan.caret = int(plan.text.size());
    return plan;
}

InsertionPlan planWrap(const QString& prefix, const QString& selection, const QString& suffix,
                       double caretBack, const QString& eol)
{
    const QString p = convertLineEnds(prefix, eol);
    const WrapCaret caret = wrapCaret(prefix, suffix, caretBack, eol);
    return {p + selection + convertLineEnds(suffix, eol), caret.inSuffix ? int(p.size() + selection.size()) + caret.offset : caret.offset};
}

WrapCaret wrapCaret(const QString& prefix, const QString& suffix, double caretBack, const QString& eol)
{
    QList<int> prefixMap, suffixMap;
    convertWithMap(prefix, eol, &prefixMap);
    convertWithMap(suffix, eol, &suffixMap);
    // A back-off longer than the suffix counts its rest back from the end of the prefix, so
    // the selected text never pushes the caret into the generated markup.
    if (std::isfinite(caretBack) && caretBack > double(suffix.size())) {
        const qint64 target = qint64(std::floor(double(prefix.size() + suffix.size()) - caretBack));
        return {false, prefixMap.at(qBound<qint64>(0, target, prefix.size()))};
    }
    const qint64 target = std::isfinite(caretBack) ? qint64(std::floor(double(suffix.size()) - caretBack)) : suffix.size();
    return {true, suffixMap.at(qBound<qint64>(0, target, suffix.size()))};
}

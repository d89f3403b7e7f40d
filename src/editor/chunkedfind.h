#pragma once

#include "editor/textops.h"

#include <QByteArrayView>
#include <QRegularExpression>

#include <functional>
#include <optional>

// A forward search in a document's own UTF-8 bytes, a chunk of whole lines at a time: a large
// document is never copied whole, and the search stops at its first match.
namespace chunkedfind {

struct ByteRange {
    qsizetype start = 0;
    qsizetype end = 0;
};

// Whether a search can go chunk by chunk: its matches never cross a line end (a plain text
// without one; a regular expression could).
bool fitsChunks(const EditorGlobals::Search& search);

// The first match starting at or after byte `from`; with `wrap`, else the first from the
// start up to `from`. `progress` hears of the bytes searched between chunks.
std::optional<ByteRange> findForward(QByteArrayView text, qsizetype from, const QRegularExpression& re, bool wrap,
                                     const std::function<void(qint64 done, qint64 total)>& progress = {});

// Every non-empty match in `text` with where it stands in bytes: a chunk of whole lines at a time
// when `byLines` (see fitsChunks), else over the text whole, made a piece at a time. `progress`
// hears of the bytes gone through between chunks and matches.
void forEachMatch(QByteArrayView text, const QRegularExpression& re, bool byLines,
                  const std::function<void(const QRegularExpressionMatch&, ByteRange)>& visit,
                  const std::function<void(qint64 done, qint64 total)>& progress = {});

}

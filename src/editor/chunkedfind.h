#pragma once

#include "editor/textops.h"

#include <QByteArrayView>
#include <QRegularExpression>

#include <functional>

// A regular expression over a document's own UTF-8 bytes, made text a chunk of lines at a time.
namespace chunkedfind {

using textops::ByteRange;

// Every non-empty match in `text` with where it stands in bytes, over the text whole (a regular
// expression may cross lines). `progress` hears of the bytes gone through between chunks and
// matches.
void forEachMatch(QByteArrayView text, const QRegularExpression& re,
                  const std::function<void(const QRegularExpressionMatch&, ByteRange)>& visit,
                  const std::function<void(qint64 done, qint64 total)>& progress = {});

}

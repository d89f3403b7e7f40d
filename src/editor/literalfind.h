#pragma once

#include "editor/textops.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <functional>
#include <optional>

// Text found as it is written, of any length, in a page's own UTF-8 bytes: never made into a
// regular expression (whose compiled size has a limit), never copied whole.
namespace literalfind {

using textops::ByteRange;

// `done` of `total` bytes gone through.
using Progress = std::function<void(qint64 done, qint64 total)>;

// What to find. With case off two characters match when their simple case foldings are the same
// (K, k and the Kelvin sign alike), as the regular expressions' caseless matching has them. A
// whole word has no word character (wordrule) just before or after it.
// A match never begins or ends inside an invalid sequence of held bytes (shown as one character).
class Literal {
public:
    Literal(QStringView text, bool matchCase, bool wholeWord);

    bool isEmpty() const { return m_needle.isEmpty(); }
    // Whether `bytes` read as the text from end to end. They stand alone: no word edge is looked at.
    bool isWhole(QByteArrayView bytes) const;

    // Matches in order, each after the end of the one before, that start at or after `from` and
    // at or before `lastStart`, until `visit` returns false.
    void scan(QByteArrayView text, qsizetype from, qsizetype lastStart, const std::function<bool(ByteRange)>& visit,
              const std::function<void(qint64 done)>& progress = {}) const;

private:
    bool standsAlone(QByteArrayView text, qsizetype start, qsizetype end) const;

    QByteArray m_needle;   // UTF-8, folded when case is off
    bool m_fold;
    bool m_wholeWord;
};

// Forward: the first match starting at or after `from`; with `wrap`, else the first from the
// start at or before `from`.
std::optional<ByteRange> findForward(QByteArrayView text, qsizetype from, const Literal& literal, bool wrap,
                                     const Progress& progress = {});
// Backward: the last match ending at or before `from`; with `wrap`, else the last starting at or
// after `from`. Matches are counted from the start, each after the end of the one before.
std::optional<ByteRange> findBackward(QByteArrayView text, qsizetype from, const Literal& literal, bool wrap,
                                      const Progress& progress = {});
// Every match, in order.
void forEachMatch(QByteArrayView text, const Literal& literal, const std::function<void(ByteRange)>& visit,
                  const Progress& progress = {});

// `utf8` with each character replaced by its simple case folding; bytes that are no character of
// UTF-8 are kept as they are.
QByteArray folded(QByteArrayView utf8);

}

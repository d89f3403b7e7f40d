#pragma once

#include "editor/editorglobals.h"
#include "editor/literalfind.h"

#include <QRegularExpression>

#include <functional>
#include <optional>

// Find and Replace as they run over a page's UTF-8 bytes: the text as it is written, of any
// length, unless "Regular expression" is asked.
class PageSearch {
public:
    using ByteRange = textops::ByteRange;
    using Progress = literalfind::Progress;

    // Ready to run, or why not: nothing to find, a regular expression not valid or too large. A
    // line end a replacement writes is `lineEnd`, the page's.
    static std::optional<PageSearch> prepare(const EditorGlobals::Search& search, QStringView lineEnd, QString* error);

    // Forward: the first match at or after `caret`; backward: the last ending at or before
    // `anchor`; wrapping as the search asks.
    std::optional<ByteRange> find(QByteArrayView text, qsizetype anchor, qsizetype caret, bool forward,
                                  const Progress& progress) const;
    // Replace on a selection: what to write over `selected` when it is a match read alone.
    std::optional<QString> replacementOf(const QString& selected, bool preserveCase) const;
    // Replace All: each match in order with what to write there, null when the match reads so
    // already.
    void forEachReplacement(QByteArrayView text, bool preserveCase,
                            const std::function<void(ByteRange, const QByteArray* with)>& visit,
                            const Progress& progress) const;

private:
    PageSearch(const EditorGlobals::Search& search, QStringView lineEnd);

    EditorGlobals::Search m_search;
    QString m_lineEnd;
    std::optional<literalfind::Literal> m_literal;   // no regular expression asked
    QRegularExpression m_re;
    QRegularExpression m_whole;   // m_re over a text from end to end
    QByteArray m_replacement;   // UTF-8, as typed
};

/*
 * Runs one prepared search over a page's UTF-8 bytes or over a selected string, and works out what
 * to write in place of a match. prepare() fills either the literal or the two compiled
 * expressions, and the later calls branch on whether the literal is set. Literal searches stay in
 * byte positions throughout; expressions match UTF-16 text, so find() converts positions both
 * ways. Nothing here edits the page: results go back as byte ranges and replacement text.
 */
#include "editor/pagesearch.h"

#include "editor/chunkedfind.h"
#include "platform/text/pagetext.h"

#include <QCoreApplication>

using vm::pagetext::LoneSurrogate;

PageSearch::PageSearch(const EditorGlobals::Search& search, QStringView lineEnd)
    : m_search(search), m_lineEnd(lineEnd.toString()), m_replacement(search.replacement.toUtf8())
{
}

std::optional<PageSearch> PageSearch::prepare(const EditorGlobals::Search& search, QStringView lineEnd, QString* error)
{
    if (search.text.isEmpty()) {
        *error = QCoreApplication::translate("EditorSearch", "There is nothing to find.");
        return std::nullopt;
    }
    PageSearch prepared(search, lineEnd);
    // m_whole is the same search compiled with the last argument true, for replacementOf(). If
    // either compile fails, no half-ready object gets out.
    if (!search.regularExpression)
        prepared.m_literal.emplace(search.text, search.matchCase, search.wholeWord);
    else if (!textops::compileSearch(search, &prepared.m_re, error) || !textops::compileSearch(search, &prepared.m_whole, error, true))
        return std::nullopt;
    return prepared;
}

std::optional<PageSearch::ByteRange> PageSearch::find(QByteArrayView text, qsizetype anchor, qsizetype caret,
                                                      bool forward, const Progress& progress) const
{
    if (m_literal)
        return forward ? literalfind::findForward(text, caret, *m_literal, m_search.wrap, progress)
                       : literalfind::findBackward(text, anchor, *m_literal, m_search.wrap, progress);
    // A regular expression may cross lines: it is matched over the text whole.
    const QString whole = vm::pagetext::text(text, LoneSurrogate::Replacement);
    // The start is counted in the same surrogate mode as `whole` was made with; otherwise the two
    // could disagree on where a unit lies.
    const qsizetype from = vm::pagetext::units(text.first(forward ? caret : anchor), LoneSurrogate::Replacement);
    const auto match = textops::find(whole, from, m_re, forward, m_search.wrap);
    if (!match)
        return std::nullopt;
    // Back to bytes by measuring the UTF-8 of what precedes the match: in "é=1" a match on "1"
    // starts at unit 2, and "é=" takes 3 bytes, so the range is 3 to 4.
    const qsizetype start = textops::utf8Length(QStringView(whole).first(match->start));
    return ByteRange{start, start + textops::utf8Length(QStringView(whole).sliced(match->start, match->length))};
}

std::optional<QString> PageSearch::replacementOf(const QString& selected, bool preserveCase) const
{
    if (selected.isEmpty())
        return std::nullopt;
    if (m_literal) {
        if (!m_literal->isWhole(selected.toUtf8()))
            return std::nullopt;
        // Case is carried over only from a search that ignored it.
        return preserveCase && !m_search.matchCase ? textops::matchCase(selected, m_search.replacement)
                                                   : m_search.replacement;
    }
    // The selection is the whole subject here, so a lookbehind or lookahead can't see the page
    // text around it.
    const auto m = m_whole.match(selected);
    if (!m.hasMatch())
        return std::nullopt;
    return textops::replacementFor(m, m_search.replacement, true, preserveCase, m_lineEnd);
}

void PageSearch::forEachReplacement(QByteArrayView text, bool preserveCase,
                                    const std::function<void(ByteRange, const QByteArray*)>& visit,
                                    const Progress& progress) const
{
    if (m_literal) {
        const bool carryCase = preserveCase && !m_search.matchCase;
        literalfind::forEachMatch(
            text, *m_literal,
            [&](ByteRange at) {
                const QByteArrayView matched = text.sliced(at.start, at.end - at.start);
                const QByteArray with =
                    carryCase ? vm::pagetext::bytes(textops::matchCase(vm::pagetext::text(matched), m_search.replacement))
                              : m_replacement;
                // `with` is a local, so the visitor may use the pointer only during the call. Null
                // is decided on the bytes, after any change of case.
                visit(at, matched == QByteArrayView(with) ? nullptr : &with);
            },
            progress);
        return;
    }
    chunkedfind::forEachMatch(
        text, m_re,
        [&](const QRegularExpressionMatch& m, ByteRange at) {
            const QString with = textops::replacementFor(m, m_search.replacement, true, preserveCase, m_lineEnd);
            const QByteArray bytes = vm::pagetext::bytes(with);
            visit(at, with == m.captured(0) ? nullptr : &bytes);
        },
        progress);
}

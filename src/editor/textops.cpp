#include "editor/textops.h"

#include "editor/wordrule.h"
#include "platform/text/lettercase.h"

#include <QCoreApplication>

#include <algorithm>

namespace textops {

QString expandTabs(const QString& text, int tabWidth, int startColumn)
{
    tabWidth = std::max(1, tabWidth);
    QString out;
    out.reserve(text.size());
    int column = startColumn;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\t') {
            const int spaces = tabWidth - column % tabWidth;
            out.append(QString(spaces, u' '));
            column += spaces;
        } else {
            out.append(c);
            // A character beyond U+FFFF is one column, as the editor counts it: its second half
            // adds none.
            const bool secondHalf = c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate();
            column = (c == u'\n' || c == u'\r') ? 0 : secondHalf ? column : column + 1;
        }
    }
    return out;
}

QString leadingSpacesToTabs(const QString& text, int tabWidth, int startColumn)
{
    tabWidth = std::max(1, tabWidth);
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    int column = startColumn;
    while (i < text.size()) {
        // The blanks at the start of a line: recount them as tabs plus the spaces left over.
        qsizetype j = i;
        int width = column;
        while (j < text.size() && (text[j] == u' ' || text[j] == u'\t')) {
            width = text[j] == u'\t' ? (width / tabWidth + 1) * tabWidth : width + 1;
            ++j;
        }
        const int tabs = width / tabWidth - column / tabWidth;
        const int spaces = tabs > 0 ? width % tabWidth : width - column;
        out.append(QString(tabs, u'\t'));
        out.append(QString(spaces, u' '));
        qsizetype end = j;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        if (end < text.size())
            end += (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1;
        out.append(QStringView(text).mid(j, end - j));
        i = end;
        column = 0;
    }
    return out;
}

QString deleteBlankLines(const QString& text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype end = i;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        qsizetype next = end;
        if (next < text.size())
            next += (text[next] == u'\r' && next + 1 < text.size() && text[next + 1] == u'\n') ? 2 : 1;
        if (!QStringView(text).mid(i, end - i).trimmed().isEmpty())
            out.append(QStringView(text).mid(i, next - i));
        i = next;
    }
    return out;
}

qsizetype positionAfterLinesOut(QByteArrayView before, QByteArrayView after, qsizetype position)
{
    qsizetype at = 0;
    qsizetype kept = 0;
    while (at < before.size()) {
        qsizetype next = at;
        while (next < before.size() && before[next] != '\n' && before[next] != '\r')
            ++next;
        if (next < before.size())
            next += before[next] == '\r' && next + 1 < before.size() && before[next + 1] == '\n' ? 2 : 1;
        // The lines that stayed are the next ones of `after` in turn.
        const QByteArrayView line = before.sliced(at, next - at);
        const bool stayed = after.sliced(kept).startsWith(line);
        if (position < next)
            return stayed ? kept + std::max<qsizetype>(0, position - at) : kept;
        if (stayed)
            kept += line.size();
        at = next;
    }
    return kept;
}

QString matchCase(const QString& matched, const QString& replacement)
{
    using namespace vm::lettercase;
    const QString capitals = upper(matched);
    const QString small = lower(matched);
    // No letter of two cases: nothing to carry over.
    if (capitals == small || replacement.isEmpty())
        return replacement;
    if (matched == capitals)
        return upper(replacement);
    if (matched == small)
        return lower(replacement);
    const auto firstLength = [](QStringView t) -> qsizetype {
        return t.size() > 1 && t[0].isHighSurrogate() && t[1].isLowSurrogate() ? 2 : 1;
    };
    const char32_t first = QStringView(matched).first(firstLength(matched)).toUcs4().value(0);
    if (!QChar::isUpper(first) && !QChar::isTitleCase(first))
        return replacement;
    // The first letter a capital and the rest as typed, so a name keeps the capitals it was given.
    const qsizetype typed = firstLength(replacement);
    return capitalized(QStringView(replacement).first(typed)) + replacement.sliced(typed);
}

bool compileSearch(const EditorGlobals::Search& search, QRegularExpression* out, QString* error, bool wholeText)
{
    // ^ and $ at every line's start and end, whatever the page's line ends (LF, CR LF, CR or
    // mixed); a verb the pattern starts with itself comes later and wins.
    QString pattern = QStringLiteral("(*ANYCRLF)");
    if (wholeText)
        pattern += u"\\A(?:";
    if (search.wholeWord)
        pattern += QStringLiteral("(?<!%1)(?:").arg(wordrule::kPatternClass);
    // Where the text typed starts, for the place of a fault in it.
    const qsizetype typedAt = pattern.size();
    pattern += search.text;
    if (search.wholeWord)
        pattern += QStringLiteral(")(?!%1)").arg(wordrule::kPatternClass);
    if (wholeText)
        pattern += u")\\z";
    // \w, \d, \b and the POSIX classes of a pattern read every script, as the word rule does.
    QRegularExpression re(pattern, QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::MultilineOption
                                       | (search.matchCase ? QRegularExpression::NoPatternOption
                                                           : QRegularExpression::CaseInsensitiveOption));
    if (!re.isValid()) {
        if (!error)
            return false;
        // The engine's own words for a compiled form past its limit say nothing of what to do.
        if (re.errorString() == QCoreApplication::translate("QRegularExpression", "regular expression is too large"))
            *error = QCoreApplication::translate("EditorSearch",
                                                 "The regular expression is too large: compiled, it passes the limit of "
                                                 "the regular expression engine. Make it shorter, or turn off \"Regular "
                                                 "expression\" to find the text as it is written, of any length.");
        else
            *error = QCoreApplication::translate("EditorSearch", "The regular expression is not valid: %1 (at %2).")
                         .arg(re.errorString())
                         .arg(std::clamp(re.patternErrorOffset() - typedAt, qsizetype(0), search.text.size()));
        return false;
    }
    *out = re;
    return true;
}

std::optional<Match> find(const QString& text, qsizetype from, const QRegularExpression& re, bool forward,
                          bool wrap)
{
    auto forwardFrom = [&](qsizetype start, qsizetype limit) -> std::optional<Match> {
        auto it = re.globalMatch(text, start);
        while (it.hasNext()) {
            const auto m = it.next();
            if (m.capturedLength() == 0)
                continue;
            if (m.capturedStart() > limit)
                break;
            return Match{m.capturedStart(), m.capturedLength()};
        }
        return std::nullopt;
    };
    auto backwardFrom = [&](qsizetype end, qsizetype floor) -> std::optional<Match> {
        std::optional<Match> last;
        auto it = re.globalMatch(text, floor);
        while (it.hasNext()) {
            const auto m = it.next();
            if (m.capturedEnd() > end)
                break;
            if (m.capturedLength() > 0)
                last = Match{m.capturedStart(), m.capturedLength()};
        }
        return last;
    };
    if (forward) {
        if (auto m = forwardFrom(from, text.size()))
            return m;
        return wrap ? forwardFrom(0, from) : std::nullopt;
    }
    if (auto m = backwardFrom(from, 0))
        return m;
    // Round from the end: the last match of all, one the anchor stands inside included.
    return wrap ? backwardFrom(text.size(), 0) : std::nullopt;
}

QString replacementFor(const QRegularExpressionMatch& match, const QString& replacement, bool regularExpression,
                       bool preserveCase, QStringView lineEnd)
{
    QString out;
    if (regularExpression) {
        const QStringView typed(replacement);
        for (qsizetype i = 0; i < typed.size(); ++i) {
            if (typed[i] == u'\\' && i + 1 < typed.size()) {
                const QChar next = typed[i + 1];
                if (next.isDigit()) {
                    out += match.captured(next.digitValue());
                    ++i;
                    continue;
                }
                // \r\n, \n or \r: one line end, the page's own, so that a replacement never mixes
                // them.
                if (next == u'n' || next == u'r') {
                    out += lineEnd;
                    i += typed.sliced(i).startsWith(u"\\r\\n") ? 3 : 1;
                    continue;
                }
                if (next == u't' || next == u'\\') {
                    out += next == u't' ? u'\t' : u'\\';
                    ++i;
                    continue;
                }
            }
            out += typed[i];
        }
    } else {
        out = replacement;
    }
    // Case is carried over only from a search that ignored it: a case-sensitive search found
    // the letters the user typed, and its replacement is written as typed.
    const bool ignoredCase = match.regularExpression().patternOptions() & QRegularExpression::CaseInsensitiveOption;
    return preserveCase && ignoredCase ? matchCase(match.captured(0), out) : out;
}

qsizetype utf8Length(QStringView text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80)
            n += 1;
        else if (c < 0x800)
            n += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            n += 4;
            ++i;
        } else
            n += 3;
    }
    return n;
}
}

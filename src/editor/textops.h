#pragma once

#include "editor/editorglobals.h"

#include <QRegularExpression>
#include <QString>

#include <optional>

// Pure text transforms and search helpers behind the editor's commands.
namespace textops {
// `startColumn`: the column the text starts at, counted as the editor counts columns (each
// character one, a TAB to the next stop) from its line's start.
QString expandTabs(const QString& text, int tabWidth, int startColumn = 0);
// Leading blanks only, so strings and aligned comments inside lines are left alone.
QString leadingSpacesToTabs(const QString& text, int tabWidth, int startColumn = 0);
// Removes lines that are empty or hold only blanks; the other lines keep their line ends.
QString deleteBlankLines(const QString& text);
// Where `position` of `before` stands in `after`, the same text with some of its lines taken out
// (UTF-8): at the same place of its line when the line stayed, else where the line was.
qsizetype positionAfterLinesOut(QByteArrayView before, QByteArrayView after, qsizetype position);
// The replacement in the letter case of the match, for every search that carries case over: a
// match in capitals gives it in capitals, one in lower case in lower case, one that starts with a
// capital gives it with its first letter a capital and the rest as typed; any other match, and
// one with no letter of two cases, gives it as typed.
QString matchCase(const QString& matched, const QString& replacement);

// A search that asks for a regular expression, compiled; false with the reason for a bad one.
// With `wholeText`, it matches only a text it reads from end to end.
bool compileSearch(const EditorGlobals::Search& search, QRegularExpression* out, QString* error, bool wholeText = false);

struct Match {
    qsizetype start = 0;
    qsizetype length = 0;
};
// Where a match stands in a text's UTF-8 bytes.
struct ByteRange {
    qsizetype start = 0;
    qsizetype end = 0;
};
// Forward: first match at or after from; backward: last match ending at or before from.
std::optional<Match> find(const QString& text, qsizetype from, const QRegularExpression& re, bool forward,
                          bool wrap);
// The replacement for one match. When the search is a regular expression, \0-\9 refer to groups,
// \t is a tab, \\ a backslash, and \n, \r and \r\n each write `lineEnd` (the page's). `preserveCase`
// gives it the match's letter case, only when the search ignored case.
QString replacementFor(const QRegularExpressionMatch& match, const QString& replacement, bool regularExpression,
                       bool preserveCase, QStringView lineEnd);

qsizetype utf8Length(QStringView text);
}

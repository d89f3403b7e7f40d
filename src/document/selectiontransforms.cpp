/*
 * Splits text into lines and builds new text from them, for lists, inserted text and files read as
 * lists. The splitter drops the line breaks and reports whether the last line had one, which lets
 * a caller put it back after joining.
 */
#include "document/selectiontransforms.h"
#include "platform/files/regularfile.h"

#include <QFile>

QStringList splitSelectionLines(const QString& text, bool* endsWithBreak)
{
    QStringList lines;
    qsizetype start = 0;
    bool lastWasBreak = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') {
            lastWasBreak = false;
            continue;
        }
        lines << text.mid(start, i - start);
        // CR LF is one break; without this skip its LF would add an empty line.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
        lastWasBreak = true;
    }
    // "a", CR LF, LF, "b" gives "a", "" and "b", the last added here. "a" and LF gives just "a",
    // and an empty text no lines.
    if (start < text.size() || (!lastWasBreak && !text.isEmpty()))
        lines << text.mid(start);
    if (endsWithBreak)
        *endsWithBreak = lastWasBreak;
    return lines;
}

namespace {
QString joinLines(const QStringList& lines, const QString& eol, bool endsWithBreak)
{
    QString out = lines.join(eol);
    // join() puts the line end between lines only, so the final one is added here.
    if (endsWithBreak)
        out += eol;
    return out;
}
}

QString listFromLines(const QString& selection, const QString& open, const QString& close)
{
    const QString crlf = QStringLiteral("\r\n");
    QString out = open + crlf;
    for (const QString& line : splitSelectionLines(selection))
        out += line.isEmpty() ? crlf : QStringLiteral("<li>") + line + QStringLiteral("</li>") + crlf;
    return out + close + crlf;
}

QString insertIntoLines(const QString& selection, const QString& text, bool atStart, bool tab,
                        const QString& eol)
{
    bool endsWithBreak = false;
    QStringList lines = splitSelectionLines(selection, &endsWithBreak);
    const QString prefix = (tab ? QStringLiteral("\t") : QString()) + text;
    // A selection of no text (a row of a zero-width column) takes it where it stands.
    if (selection.isEmpty())
        return atStart ? prefix : text;
    for (QString& line : lines) {
        if (line.isEmpty())
            continue;
        // Empty lines were skipped above but stay in the list, so the line count holds.
        line = atStart ? prefix + line : line + text;
    }
    return joinLines(lines, eol, endsWithBreak);
}

QString ReplaceText(const QString& text, const QString& find, const QString& replacement)
{
    // QString::replace with an empty search text would insert the replacement around every
    // character.
    if (find.isEmpty())
        return text;
    QString out = text;
    return out.replace(find, replacement, Qt::CaseSensitive);
}

QStringList LoadFileIntoList(const QString& path)
{
    QByteArray bytes;
    if (!vm::regularfile::read(path, &bytes, nullptr))
        return {};
    // Bytes that are not valid UTF-8 become U+FFFD. An empty file gives an empty list too, just
    // like a failed read.
    return splitSelectionLines(QString::fromUtf8(bytes));
}

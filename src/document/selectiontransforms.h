#pragma once

#include <QString>
#include <QStringList>

// Line-wise rewrites of a selection, all in memory. `eol` is the document's line end.

// Lines of `text`, split at CR LF, CR or LF. A final line break gives no extra empty line;
// `endsWithBreak` tells whether there was one.
QStringList splitSelectionLines(const QString& text, bool* endsWithBreak = nullptr);

// Opening tag on its own line, each non-empty line as "<li>" + line + "</li>", empty lines
// kept, closing tag; every line ended by CR LF.
QString listFromLines(const QString& selection, const QString& open, const QString& close);

// `text` put at the start (after a TAB when `tab`) or at the end of every non-empty line;
// joined with `eol`, the final line break kept as it was. A selection of no text (a row of a
// zero-width column) takes it alone.
QString insertIntoLines(const QString& selection, const QString& text, bool atStart, bool tab,
                        const QString& eol);

// Every occurrence of `find` replaced (ordinal); an empty `find` changes nothing.
QString ReplaceText(const QString& text, const QString& find, const QString& replacement);

// The lines of a text file, read whole (an unreadable file gives an empty list).
QStringList LoadFileIntoList(const QString& path);

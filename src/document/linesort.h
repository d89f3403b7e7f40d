#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>

// Sort Text over UTF-8 bytes: the lines are held as places in the text and sorted so, and the
// text is written once, sorted; no line is copied on the way.

// The lines of `utf8`, split at CR LF, CR or LF (a final line break gives no extra empty line),
// sorted, stable. With case: in the order QString::compare gives, by UTF-16 code units. Without:
// by the collator of `collation` ignoring case, as QCollator::compare gives; the C locale's
// compares each character's case folding by UTF-16 code units. The three-byte form of a lone
// surrogate (the editor's for one read from UTF-16) is that code unit, and is kept as it is.
// Joined with `eol`, the final line break kept as it was.
QByteArray sortLines(QByteArrayView utf8, bool caseSensitive, QByteArrayView eol, const QLocale& collation);

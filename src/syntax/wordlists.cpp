/*
 * Turns word tables into the line-feed-separated text that language definitions store.
 */
#include "syntax/wordlists.h"

QString joinWordList(std::span<const char* const> entries, ListEnd end)
{
    QString text;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('\n');
        text += QLatin1String(entries[i]);
    }
    // An empty table gives empty text, not one blank line.
    if (end == ListEnd::LineFeed && !entries.empty())
        text += QLatin1Char('\n');
    return text;
}

QString emptyProperty()
{
    return QStringLiteral("");
}

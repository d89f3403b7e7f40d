#pragma once

#include <QString>
#include <QStringList>

// Pure rules of the recent-files list: at most eight paths, most recent first, compared
// exactly (case-sensitive), never an empty entry.
constexpr int kRecentFileCount = 8;

// `path` at the top; an entry already listed moves up, the ninth falls off.
QStringList recentListAdd(const QStringList& list, const QString& path);

// Moves a listed `path` to the top; a path not listed (or empty) changes nothing.
QStringList recentListMoveToTop(const QStringList& list, const QString& path);

// Drops empty entries and keeps the first eight.
QStringList recentListCleaned(const QStringList& list);

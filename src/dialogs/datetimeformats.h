#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QTime>

#include <array>
#include <optional>

namespace vm::elementdialogs {

// What the date patterns take from the user's regional settings.
struct DateTokens {
    std::array<QString, 12> monthShort, monthLong;
    std::array<QString, 7> dayShort, dayLong; // Monday first, as QDate::dayOfWeek - 1
    QString am, pm;
    QString dateSeparator, timeSeparator;
    QString shortDateFormat, longTimeFormat; // Qt formats; the long time has no zone part
    QLocale locale = QLocale::c();

    static DateTokens fromLocale(const QLocale& locale);
};

// In date patterns "m" is the month, in time patterns the minute.
enum class PatternMode { Date, Time };
QString formatDatePattern(const QString& pattern, const QDateTime& value, const DateTokens& tokens, PatternMode mode);

// The date written in every pattern that applies to it (28 to 52 entries).
QStringList dateEntries(const QDate& date, const DateTokens& tokens);
// The time written in the twelve time patterns.
QStringList timeEntries(const QTime& time, const DateTokens& tokens);

// What the three insert commands write; a missing entry falls back to the system formats.
QString dateInsertText(const std::optional<QString>& dateEntry, const QDate& calendarDate, const DateTokens& tokens);
QString timeInsertText(const std::optional<QString>& timeEntry, const QDateTime& now, const DateTokens& tokens);
QString dateTimeInsertText(const std::optional<QString>& dateEntry, const std::optional<QString>& timeEntry,
                           const QDateTime& now, const DateTokens& tokens);

} // namespace vm::elementdialogs

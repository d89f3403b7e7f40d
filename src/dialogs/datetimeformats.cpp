/*
 * Writes dates and times by small patterns, using names and separators taken from a locale.
 * DateTokens::fromLocale gathers those first; dateEntries and timeEntries then run tables of
 * patterns through formatDatePattern to fill the lists. The insert functions return a chosen entry
 * unchanged, or else let QLocale write the value in the system format. Two pattern languages meet
 * here: the tables use lower-case letters with "AMPM", while shortDateFormat and longTimeFormat
 * are Qt formats, and neither suits the other's formatter.
 */
#include "dialogs/datetimeformats.h"

#include <QRegularExpression>

namespace vm::elementdialogs {
namespace {
// A rule with a null `padded` always gives an entry. The others are tried out with two patterns
// first, so that zero padding which changes nothing adds no duplicate.
struct DateRule {
    const char* pattern;
    const char* padded; // the entry is added only when these two differ
    const char* plain;
};

// For 5 March 2024 "mm-dd-yy" gives 03-05-24 and "m-d-yy" 3-5-24, so the padded rows are added.
// For 12 November 2024 both give 11-12-24 and those rows are left out. Where the month is a name,
// only the day can make the difference. The order here is the order in the list.
constexpr DateRule kDateRules[] = {
    {"mmm yy", nullptr, nullptr}, {"mmm yyyy", nullptr, nullptr},
    {"mmmm yy", nullptr, nullptr}, {"mmmm yyyy", nullptr, nullptr},
    {"m-d-yy", nullptr, nullptr}, {"m-d-yyyy", nullptr, nullptr},
    {"mm-dd-yy", "mm-dd-yy", "m-d-yy"}, {"mm-dd-yyyy", "mm-dd-yy", "m-d-yy"},
    {"d-mmm-yy", nullptr, nullptr}, {"d-mmm-yyyy", nullptr, nullptr},
    {"dd-mmm-yy", "dd-mmm-yy", "d-mmm-yy"}, {"dd-mmm-yyyy", "dd-mmm-yy", "d-mmm-yy"},
    {"m/d/yy", nullptr, nullptr}, {"m/d/yyyy", nullptr, nullptr},
    {"mm/dd/yy", "mm/dd/yy", "m/d/yy"}, {"mm/dd/yyyy", "mm/dd/yy", "m/d/yy"},
    {"d/mmm/yy", nullptr, nullptr}, {"d/mmm/yyyy", nullptr, nullptr},
    {"dd/mmm/yy", "dd/mmm/yy", "d/mmm/yy"}, {"dd/mmm/yyyy", "dd/mmm/yy", "d/mmm/yy"},
    {"d mmm yy", nullptr, nullptr}, {"d mmm yyyy", nullptr, nullptr},
    {"mmm, d yy", nullptr, nullptr}, {"mmm, d yyyy", nullptr, nullptr},
    {"dd mmm yy", "dd mmm yy", "d mmm yy"}, {"dd mmm yyyy", "dd mmm yy", "d mmm yy"},
    {"mmm, dd yy", "dd mmm yy", "d mmm yy"}, {"mmm, dd yyyy", "dd mmm yy", "d mmm yy"},
    {"d mmmm yy", nullptr, nullptr}, {"d mmmm yyyy", nullptr, nullptr},
    {"mmmm, d yy", nullptr, nullptr}, {"mmmm, d yyyy", nullptr, nullptr},
    {"dd mmmm yy", "mmmm, dd yy", "mmmm, d yy"}, {"dd mmmm yyyy", "mmmm, dd yy", "mmmm, d yy"},
    {"mmmm, dd yy", "mmmm, dd yy", "mmmm, d yy"}, {"mmmm, dd yyyy", "mmmm, dd yy", "mmmm, d yy"},
    {"ddd d mmmm yy", nullptr, nullptr}, {"ddd d mmmm yyyy", nullptr, nullptr},
    {"ddd mmmm, d yy", nullptr, nullptr}, {"ddd mmmm, d yyyy", nullptr, nullptr},
    {"ddd dd mmmm yy", "mmmm, dd yy", "mmmm, d yy"}, {"ddd dd mmmm yyyy", "mmmm, dd yy", "mmmm, d yy"},
    {"ddd mmmm, dd yy", "mmmm, dd yy", "mmmm, d yy"}, {"ddd mmmm, dd yyyy", "mmmm, dd yy", "mmmm, d yy"},
    {"dddd d mmmm yy", nullptr, nullptr}, {"dddd d mmmm yyyy", nullptr, nullptr},
    {"dddd mmmm, d yy", nullptr, nullptr}, {"dddd mmmm, d yyyy", nullptr, nullptr},
    {"dddd dd mmmm yy", "mmmm, dd yy", "mmmm, d yy"}, {"dddd dd mmmm yyyy", "mmmm, dd yy", "mmmm, d yy"},
    {"dddd mmmm, dd yy", "mmmm, dd yy", "mmmm, d yy"}, {"dddd mmmm, dd yyyy", "mmmm, dd yy", "mmmm, d yy"},
};
static_assert(std::size(kDateRules) == 52);

// Long keeps the seconds and Short sets them to zero, so "hh:mm:ss" can give 14:05:37 from the one
// and 14:05:00 from the other.
enum class TimeSource { Long, Short };
struct TimeRule {
    TimeSource source;
    const char* pattern;
};
// A "/" becomes the locale's date separator in times too: with "." as that separator "h/m/s" gives
// 14.5.37.
constexpr TimeRule kTimeRules[] = {
    {TimeSource::Long, "hh:mm:ss"}, {TimeSource::Long, "h:m:s"}, {TimeSource::Long, "hh:mm:ss AMPM"},
    {TimeSource::Long, "hh:mm AMPM"}, {TimeSource::Short, "hh:mm"}, {TimeSource::Short, "hh:mm:ss"},
    {TimeSource::Short, "h:m"}, {TimeSource::Long, "h/m/s"}, {TimeSource::Long, "hh/mm/ss AMPM"},
    {TimeSource::Long, "hh/mm AMPM"}, {TimeSource::Short, "hh/mm"}, {TimeSource::Short, "hh/mm/ss"},
};
static_assert(std::size(kTimeRules) == 12);

// The length of the run of `c` at `i`.
int runLength(const QString& s, qsizetype i, QChar c)
{
    // The result is at least 1 when `c` stands at `i`, as it does in formatDatePattern, so the
    // scan there moves on.
    int n = 0;
    while (i + n < s.size() && s.at(i + n) == c)
        ++n;
    return n;
}

QString number(int value, bool padded)
{
    // Padding gives 7 as "07" and leaves 12 alone; it never cuts a longer number.
    return padded ? QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')) : QString::number(value);
}

QString separatorOf(const QString& format, const QString& fallback)
{
    // "dd.MM.yyyy" gives "."; a format with only letters, quotes and blanks gives the fallback.
    for (const QChar c : format) {
        if (!c.isLetter() && c != u'\'' && !c.isSpace())
            return QString(c);
    }
    return fallback;
}
} // namespace

DateTokens DateTokens::fromLocale(const QLocale& locale)
{
    DateTokens t;
    t.locale = locale;
    for (int i = 0; i < 12; ++i) {
        // QLocale counts months and days from 1, the arrays from 0.
        t.monthShort[i] = locale.monthName(i + 1, QLocale::ShortFormat);
        t.monthLong[i] = locale.monthName(i + 1, QLocale::LongFormat);
    }
    for (int i = 0; i < 7; ++i) {
        t.dayShort[i] = locale.dayName(i + 1, QLocale::ShortFormat);
        t.dayLong[i] = locale.dayName(i + 1, QLocale::LongFormat);
    }
    t.am = locale.amText();
    t.pm = locale.pmText();
    t.shortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    t.dateSeparator = separatorOf(t.shortDateFormat, QStringLiteral("/"));
    t.timeSeparator = separatorOf(locale.timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
    // The zone names ("t", "tt"...) stand at one end of the format; drop them with their blanks.
    QString longTime = locale.timeFormat(QLocale::LongFormat);
    // "HH:mm:ss tttt" becomes "HH:mm:ss". The word boundaries confine the match to a run of "t"
    // standing alone.
    longTime.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b\\s*")));
    t.longTimeFormat = longTime.trimmed();
    return t;
}

QString formatDatePattern(const QString& pattern, const QDateTime& value, const DateTokens& tokens, PatternMode mode)
{
    // The date must be valid. An invalid one has month and weekday 0, and the name lookups below
    // would then use index -1.
    const QDate date = value.date();
    const QTime time = value.time();
    // Decided before the scan, because the hour usually stands ahead of the mark that changes how
    // it is written.
    const bool twelveHour = pattern.contains(QStringLiteral("AMPM"));
    QString out;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        // Looked for before the single letters, or "A", "P" and "M" would be copied out one by
        // one.
        if (pattern.mid(i, 4) == u"AMPM") {
            out += time.hour() < 12 ? tokens.am : tokens.pm;
            i += 4;
            continue;
        }
        const int n = runLength(pattern, i, c);
        if (c == u'd') {
            // A run longer than four is split: "ddddd" gives the long day name, then the day
            // number.
            const int len = std::min(n, 4);
            if (len <= 2)
                out += number(date.day(), len == 2);
            else
                out += (len == 3 ? tokens.dayShort : tokens.dayLong)[date.dayOfWeek() - 1];
            i += len;
        } else if (c == u'm' && mode == PatternMode::Time) {
            // Must come before the month branch, which takes "m" in the other mode.
            const int len = std::min(n, 2);
            out += number(time.minute(), len == 2);
            i += len;
        } else if (c == u'm') {
            const int len = std::min(n, 4);
            if (len <= 2)
                out += number(date.month(), len == 2);
            else
                out += (len == 3 ? tokens.monthShort : tokens.monthLong)[date.month() - 1];
            i += len;
        } else if (c == u'y') {
            // For 2005 four letters give "2005" and fewer give "05". The step is at most the run
            // itself, so a lone "y" does not swallow the character after it.
            const int len = n >= 4 ? 4 : 2;
            out += len == 4 ? QString::number(date.year()) : number(date.year() % 100, true);
            i += std::min(n, len);
        } else if (c == u'h') {
            const int len = std::min(n, 2);
            int hour = time.hour();
            // Hours 0 and 12 are both written as 12, and 13 as 1.
            if (twelveHour)
                hour = hour % 12 == 0 ? 12 : hour % 12;
            out += number(hour, len == 2);
            i += len;
        } else if (c == u's') {
            const int len = std::min(n, 2);
            out += number(time.second(), len == 2);
            i += len;
        } else if (c == u'/') {
            out += tokens.dateSeparator;
            ++i;
        } else if (c == u':') {
            out += tokens.timeSeparator;
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QStringList dateEntries(const QDate& date, const DateTokens& tokens)
{
    const QDateTime value(date, QTime(0, 0));
    auto format = [&](const char* p) { return formatDatePattern(QLatin1String(p), value, tokens, PatternMode::Date); };
    QStringList out;
    for (const DateRule& rule : kDateRules) {
        // A null `padded` ends the test at once, so the null `plain` beside it is never formatted.
        if (rule.padded && format(rule.padded) == format(rule.plain))
            continue;
        out << format(rule.pattern);
    }
    return out;
}

QStringList timeEntries(const QTime& time, const DateTokens& tokens)
{
    // The time patterns have no day or year letters, so the date never shows; it only has to be
    // valid.
    const QDateTime longForm(QDate(2000, 1, 1), QTime(time.hour(), time.minute(), time.second()));
    const QDateTime shortForm(QDate(2000, 1, 1), QTime(time.hour(), time.minute()));
    QStringList out;
    for (const TimeRule& rule : kTimeRules) {
        out << formatDatePattern(QLatin1String(rule.pattern), rule.source == TimeSource::Long ? longForm : shortForm,
                                 tokens, PatternMode::Time);
    }
    return out;
}

namespace {
QString shortDate(const QDate& date, const DateTokens& tokens)
{
    // shortDateFormat has to go through QLocale: its capital "M" would be copied as a plain letter
    // by formatDatePattern.
    return tokens.locale.toString(date, tokens.shortDateFormat);
}

QString longTime(const QTime& time, const DateTokens& tokens)
{
    return tokens.locale.toString(time, tokens.longTimeFormat);
}
} // namespace

QString dateInsertText(const std::optional<QString>& dateEntry, const QDate& calendarDate, const DateTokens& tokens)
{
    // An entry is written as it stands; calendarDate counts only without one.
    return dateEntry ? *dateEntry : shortDate(calendarDate, tokens);
}

QString timeInsertText(const std::optional<QString>& timeEntry, const QDateTime& now, const DateTokens& tokens)
{
    return timeEntry ? *timeEntry : longTime(now.time(), tokens);
}

QString dateTimeInsertText(const std::optional<QString>& dateEntry, const std::optional<QString>& timeEntry,
                           const QDateTime& now, const DateTokens& tokens)
{
    // Each half falls back by itself, so a chosen date can stand beside the current time in the
    // system format.
    const QString date = dateEntry ? *dateEntry : shortDate(now.date(), tokens);
    const QString time = timeEntry ? *timeEntry : longTime(now.time(), tokens);
    return date + u' ' + time;
}

} // namespace vm::elementdialogs

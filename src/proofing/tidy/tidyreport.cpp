/*
 * Picks the findings out of a Tidy report and numbers them for display.
 */
#include "proofing/tidy/tidyreport.h"

#include <QRegularExpression>

namespace vm::proofing {

QList<TidyReportEntry> parseTidyReport(const QString& report)
{
    static const QRegularExpression pattern(QStringLiteral("^line (\\d+) column (\\d+) - ([A-Za-z]+): "));
    QList<TidyReportEntry> entries;
    for (QString line : report.split(QLatin1Char('\n'))) {
        // Splitting at LF leaves the CR of a CR LF pair, which would stay in the stored text.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QRegularExpressionMatch m = pattern.match(line);
        if (!m.hasMatch())
            continue;
        const QString level = m.captured(3);
        if (level == QLatin1String("Info"))
            continue;
        entries.append({m.captured(1).toInt(), m.captured(2).toInt(), level, line});
    }
    return entries;
}

QString tidyWarningList(const QList<TidyReportEntry>& entries)
{
    QString list;
    for (int i = 0; i < entries.size(); ++i)
        list += QString::number(i + 1) + QStringLiteral(". ") + entries[i].text + QStringLiteral("\r\n\r\n");
    return list;
}

}

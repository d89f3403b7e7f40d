#pragma once

#include <QList>
#include <QString>

namespace vm::proofing {

// One finding of a Tidy report: the report line as Tidy wrote it, with its place and level.
struct TidyReportEntry {
    int line = 0;
    int column = 0;
    QString level;   // "Warning", "Error"...
    QString text;    // the whole report line
    bool operator==(const TidyReportEntry&) const = default;
};

// The findings of a report text; Info lines and summaries are not findings.
QList<TidyReportEntry> parseTidyReport(const QString& report);

// The warnings window's list: "n. " + entry + CR LF CR LF for each entry.
QString tidyWarningList(const QList<TidyReportEntry>& entries);

}

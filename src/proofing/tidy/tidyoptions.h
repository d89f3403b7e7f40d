#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace vm::proofing {

enum class TidyRun { Html, Xhtml, Xml };

// One libtidy option by its libtidy name, with the value as libtidy parses it ("yes", "8", "utf8").
struct TidyOptionValue {
    QString name;
    QString value;
    bool operator==(const TidyOptionValue&) const = default;
};
using TidyOptionList = QList<TidyOptionValue>;

// Reads a stored Tidy value ("t1".."t23") with its default; the runs read at each use.
using TidySettingReader = std::function<QString(const QString& name, const QString& defaultValue)>;

struct TidyRunOptions {
    TidyOptionList options;
    bool split = false;   // HTML run with stored settings and "Split HTML to slides"
    QString error;        // not empty: the run fails with this message
};

// The option list of a clean-up run: mode switches, the three tag declarations, then the fixed
// defaults (t21 = 1) or the stored settings, each value read through `read` when it is used.
// `newline` is the document's line end ("LF", "CRLF" or "CR").
TidyRunOptions tidyOptionsFor(TidyRun run, const TidySettingReader& read, const QString& newline);

// A report looks at the text with the engine's defaults and only the run's mode switches.
TidyOptionList tidyReportOptions(TidyRun run);

// The stored settings of the options dialog (section "ordu\tidy\").
TidySettingReader storedTidySettings();

// libtidy's newline name for a line end text ("\r\n" -> "CRLF").
QString tidyNewlineName(const QString& lineEnd);

}

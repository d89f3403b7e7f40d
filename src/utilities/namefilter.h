#pragma once

#include <QString>
#include <QStringList>

namespace vm {

// "*.htm; *.html" -> {"*.htm", "*.html"}: split at ";", blanks trimmed, empty parts dropped.
QStringList filterPatterns(const QString& filterText);

// True when the name matches one of the patterns. Only "*" and "?" are special, and case is
// ignored, as the file lists always did; "*.*" and "*" match every name, also one without a dot.
// A pattern whose extension has exactly three characters also matches longer extensions that
// begin with them ("*.htm" matches a.html; "*.js" and "*.html" match only themselves).
bool nameMatchesFilter(const QString& name, const QString& filterText);
bool nameMatchesPatterns(const QString& name, const QStringList& patterns);

}

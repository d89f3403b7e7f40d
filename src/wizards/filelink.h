#pragma once

#include <QString>

namespace vm {

// The link to a local file: its name alone when `relative`, else a file URL. Linux paths are
// percent-encoded; a drive-letter path keeps the classic form ("C:\a b.gif" ->
// "file:///C|/a%20b.gif"). No path gives "file:///", or nothing when relative.
QString fileLink(const QString& path, bool relative);

}

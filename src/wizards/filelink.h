#pragma once

#include <QString>

namespace vm {

// The link to a local file. With `relative`, the address from the page `documentPath` (see
// markupPath: full when the page has no file); a drive-letter path gives its bare name.
// Else a file URL: Linux paths are percent-encoded, a drive-letter path keeps the classic
// form ("C:\a b.gif" -> "file:///C|/a%20b.gif"). No path gives "file:///", or nothing when
// relative.
QString fileLink(const QString& path, bool relative, const QString& documentPath = {});

}

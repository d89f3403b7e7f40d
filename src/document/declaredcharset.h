#pragma once

#include <QString>

// The character set a document declares for itself, from the first declaration found in its
// first 4 KB: an XML declaration's encoding (also written through a PHP echo), a meta or JSP
// "charset=", an ASP.NET ResponseEncoding or an ASP CODEPAGE. Lower case; CODEPAGE 1252
// reads "windows-1252", 65001 "utf-8", any other number "cp" + number. "" when none.
QString declaredCharset(const QString& text);

// Whether a declared character set names Windows-1252 or its ISO 8859-1 subset.
bool isWindows1252Charset(const QString& charset);

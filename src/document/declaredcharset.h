#pragma once

#include <QString>

// The character set a document declares for itself: the label of the first declaration found
// in its first 4 KB (see vm::charsets::declaredLabel), lower case, "" when none.
QString declaredCharset(const QString& text);

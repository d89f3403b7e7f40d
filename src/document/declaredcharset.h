#pragma once

#include <QString>

// The character set a document declares for itself: the label of the declaration that decides
// (see vm::charsets::declaredLabel), lower case, "" when none.
QString declaredCharset(const QString& text);

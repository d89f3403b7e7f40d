#pragma once

#include <QString>

// The address a dialog writes into markup for a file the user chose: relative to the folder
// of the saved document `documentPath` ("bg.gif" beside it, "img/bg.gif", "../index.html"),
// the full path when the document has no file yet (empty) or when the two share nothing but
// the root (as a file on another drive). '%', '#' and '?' are percent-encoded, so the address
// still names the file; a path that is not absolute is returned as it is.
QString markupPath(const QString& filePath, const QString& documentPath);

// The active document's file; empty when there is none or it is untitled.
QString savedActiveDocumentPath();

// markupPath for the active document.
QString markupPathForActiveDocument(const QString& filePath);

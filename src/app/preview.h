#pragma once

#include <QString>

class DocumentWindow;
class QWidget;

namespace vm::app {

// Starts `program` (a path, or a name found on PATH) with `file` as its only argument, never
// through a shell.
bool startProgramWithFile(const QString& program, const QString& file, QString* error);

// Previews the current document: offers to save an untitled or changed one, then hands its
// file on (item 0: default viewer, item 1: `programPath`). An untitled document whose save
// was cancelled is previewed from a private copy of its text. Failures are shown.
void mnuPBrows(int item, const QString& programPath, QWidget* parent);

// Where the copy of an untitled document in `slot` is written.
QString previewCopyPath(int slot);

// Writes the copy of the document's text (in its encoding) and returns its path; empty with
// the reason when it could not be written.
QString writePreviewCopy(DocumentWindow* document, QString* error);

}

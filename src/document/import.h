#pragma once

#include "platform/text/converters.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class DocumentWindow;

// The import dialog's filter, with its first entry chosen.
inline const QString ImportFilter = QStringLiteral(
    "Import Files (*.doc;*.htm;*.html;*.rtf;*.txt)|*.doc;*.htm;*.html;*.rtf;*.txt|Microsoft Word (*.doc)|*.doc|"
    "Rich Text Format (*.rtf)|*.rtf|HTML (*.htm;*.html)|*.htm;*.html|Text Documents (*.txt)|*.txt|"
    "All Files (*.*)|*.*");

// A chosen path without one enclosing pair of quotation marks, and the format its
// ending asks for: .doc Word, .rtf rich text, .htm/.html HTML, anything else (.TXM too)
// plain text.
struct ImportChoice {
    QString path;
    vm::PageLoadFormat format = vm::PageLoadFormat::PlainText;
};
ImportChoice importChoice(const QString& chosen);

// File > Import As HTML: asks for a file, converts it to HTML and opens that as a new untitled,
// changed document. Cancel does nothing; a failed load says why and creates no document.
void mnuFileImport(DocumentWindow* window);

// Shows the import dialog when path is empty; the file's HTML when one was chosen and
// converted ("" when it holds nothing). A path already open in a window brings that window to the
// front and converts nothing.
std::optional<QByteArray> ImportDocumentDialog(DocumentWindow* window, QString& path);

// Converts the file to HTML marked as an import (UTF-8) on a thread of its own, under the progress
// window, with Cancel while a converter runs (Qt building the document from the text cannot be
// stopped). Shows "Error loading file: " and the reason on failure; nothing on a cancel (nullopt
// both). A page record sets the page values. The window's page document is not used.
std::optional<QByteArray> LoadImportFile(DocumentWindow* window, const QString& path, vm::PageLoadFormat format);

// For tests: runs on the conversion's thread before the file is read, given whether the work may
// go on (false once Cancel is heard), so that a test can hold the conversion until then.
void beforeImportConversionForTests(std::function<void(const std::function<bool()>& keepGoing)> hook);

// Loads an HTML file into the window's own editor and marks it like an import. False when it
// cannot be read, or the memory rule refuses the marking (the page left as read, the refusal shown).
bool OpenConv(DocumentWindow* window, const QString& path);

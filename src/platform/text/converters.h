#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace vm {

// Load formats, numbered as the document window knows them.
enum class PageLoadFormat : int {
    PlainText = 1,
    PageRecord = 3, // 32-bit tag, optional page record, then the content
    Html = 4,
    RichText = 5,
    WordDocument = 9,
};

// Margins and paper of a page record, in twips, in the order they are stored.
struct PageRecord {
    qint32 left = 1440, top = 1440, right = 1440, bottom = 1440;
    qint32 paperHeight = 16837, paperWidth = 11906;
    qint16 paperSizeIndex = 0;
};

struct ConverterOptions {
    int timeoutMs = 60000;
    // Polled while a converter runs; returning false cancels it.
    std::function<bool()> keepGoing;
    // Called when a load starts building its document, which cannot be stopped.
    std::function<void()> cannotStop;
};

struct ConverterResult {
    bool ok = false;
    bool cancelled = false;
    QString html;  // UTF-8 HTML of the document
    QString error; // what went wrong, with the converter's own words
};

// One outside program, run with an argument list (never through a shell).
struct ConverterCommand {
    QString program;
    QString package; // Debian package that installs it
    QStringList arguments;
    QString outputFile; // empty: the HTML is the program's standard output
};

// The command that turns `path` into HTML, with its output going to `workDir`.
ConverterCommand rtfConverterCommand(const QString& path);
ConverterCommand docConverterCommand(const QString& path, const QString& workDir);

// Signature checks, so content that does not match its ending is refused
// before a converter gets it.
bool looksLikeRtf(const QByteArray& head);
bool looksLikeOleDocument(const QByteArray& head);

// Converts a rich-text or Word file to HTML in a private temporary folder that
// is removed afterwards.
ConverterResult convertToHtml(const QString& path, PageLoadFormat format,
                              const ConverterOptions& options = {});

} // namespace vm

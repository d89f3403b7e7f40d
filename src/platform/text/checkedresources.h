#pragma once

#include <QTextDocument>

namespace vm {

// A text document for markup from outside (a page, a converted file). Qt opens a picture or
// style sheet the markup names by its name, and when the document gives no picture it opens the
// name once more itself; either waits for good on a pipe another user put in a file's place.
// Local files are read through the one open, and every picture asked for is given, decoded here
// or as a placeholder, so Qt never falls back to opening it.
class CheckedResourceDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

}

#pragma once

#include <QString>

class DocumentWindow;

namespace vm::proofing {

enum class DocumentKind { Html, Xml };
// Whether the caption's file name has one of the kind's endings (case ignored).
bool hasDocumentEnding(const QString& caption, DocumentKind kind);

// The document window's tool hand-offs; each does nothing without a document.
void fHTMLTidy(DocumentWindow* doc);   // HTML check, then the HTML report
void CH3(DocumentWindow* doc);         // XML check, then the XML parser window
void CH2(DocumentWindow* doc);         // XML check, then the XML report
void mnuFileMail(DocumentWindow* doc); // mails the file as last saved
void ShowWordCount(DocumentWindow* doc); // the whole text in the word count

}

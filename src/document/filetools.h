#pragma once

class DocumentWindow;

// The document side of the file tools: opening a found file, the open-document check and
// reload around a replace run, the listing's new document.
void installFileToolHooks();

// "Extract Text": the selection, or the whole text, of the document turned from HTML into
// plain text in one undo step. Nothing without a document.
void ConvertHtmlToText(DocumentWindow* window);

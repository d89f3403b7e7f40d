#pragma once

#include "platform/text/memorybudget.h"

#include <QString>

#include <functional>

class DocumentWindow;

namespace vm {
class PageDocument;
}

// The document window's side of page setup, preview and print. Each window owns one
// page document (`txTemp`), created on first use with the stored page values of
// ordu\general and then zora\general applied.
vm::PageDocument& txTemp(DocumentWindow* window);

// Applies the stored page values of a settings section ("ordu\general\",
// "zora\general\") to the page document and sets the program's measure unit.
void ApplyStoredPageSettings(vm::PageDocument& document, const QString& section);

// The editor's text, font and tab width into the window's page document, with page
// numbers following the stored "pnum" at every draw. The page is laid out whole for `step`
// (a preview or a print), many times its size: false when the memory rule refuses it, the
// refusal shown and the page document as it was.
bool dajPP(DocumentWindow* window, vm::memorybudget::Step step = vm::memorybudget::Step::Preview);

// The page setup dialog over the window's page document; the six page values go in
// before and come back after, whichever button closed it.
void PageSetupDialog(DocumentWindow* window);
void mnuFileSetup(DocumentWindow* window);
void mnuFilePP(DocumentWindow* window);
void mnuFilePrint(DocumentWindow* window);
void StampajScr(DocumentWindow* window);
void PrintWithTextControl(DocumentWindow* window);
void mnuFileCode(DocumentWindow* window);

// Writes the page count into *lastPageCount when it changed; true when it did.
bool UpdatePageCountField(DocumentWindow* window, int* lastPageCount);

// Asks to save an untitled or changed document, then opens its file in the browser.
// False when the user cancelled or the file could not be opened.
bool PreviewFileInBrowser(DocumentWindow* window);

// Registers the File menu items Page Setup, Print Preview, Print, Print Code and Import
// with the main window (its Print and Print Preview buttons run the same handlers).
using HandlerSetter = std::function<void(const QString& key, std::function<void()> handler)>;
void installPrintingHandlers(const HandlerSetter& setHandler);

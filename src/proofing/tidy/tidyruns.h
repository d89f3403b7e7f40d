#pragma once

#include "proofing/tidy/tidyoptions.h"

#include <QString>
#include <QStringList>

class DocumentWindow;

namespace vm::proofing {

// The clean-up runs: the stored Tidy settings, then the document's text replaced by Tidy's
// output (one undo step), or, for the HTML run with "Split HTML to slides", slide files in the
// document's folder. Each shows its own failure ("Tidy HTML Error") and leaves the text as it was.
void runTidyCleanup(TidyRun run, DocumentWindow* doc);
inline void RunHtmlTidy(DocumentWindow* doc) { runTidyCleanup(TidyRun::Html, doc); }
inline void RunXhtmlTidy(DocumentWindow* doc) { runTidyCleanup(TidyRun::Xhtml, doc); }
inline void RunXmlTidy(DocumentWindow* doc) { runTidyCleanup(TidyRun::Xml, doc); }

// Writes `slides` as slide1.html, slide2.html ... beside `page`, in `encoding`. False with the
// failure to show.
bool writeSlideFiles(const QString& page, const QStringList& slides, const QString& encoding, QString* failure);

// The reports: Tidy's findings in the warnings window, or, without findings, the clean-up.
void TidHTMLErr(DocumentWindow* doc);
// Returns the failure for the caller to show, or "".
QString TidXMLErr(DocumentWindow* doc);
void TidhtoMLErr(DocumentWindow* doc);
// The XML report of the current document, when there is one.
void VeziMe();

}

#pragma once

#include <QList>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace vm {

class PageDocument;

// Pages in print order: collated, the range once per copy, so 2-3 in two copies is 2, 3, 2, 3;
// not collated, each page's copies together: 2, 2, 3, 3. Last page first reverses the range.
QList<int> printSequence(int from, int to, int copies, bool collate = true, bool lastPageFirst = false);

// Why a printer cannot take a job, or empty when it looks usable.
QString printerProblem(const QPrinter& printer);

// Prints the pages, each on its own sheet, in one job at the printer's true size.
// The printer's paper becomes the document's. False with the reason on failure. Printed to a
// file, the pages are a copy of `source` (the page's file, if any): no wider than it. `step` is
// told the pages done of all before each; false from it stops the job, which then leaves no file.
bool printPages(const PageDocument& document, QPrinter& printer, const QList<int>& pages, QString* error,
                const QString& source = {}, const std::function<bool(qint64, qint64)>& step = {});

// Lays the document's pages out, under the progress window over `over` when that takes a while:
// false when the user cancelled it.
bool layOutPages(const PageDocument& document, QWidget* over);

enum class PrintOutcome { Printed, Cancelled, Failed };

// The print dialog on the program's printer (page range on, pages 1 to the page count,
// selection off, print to file allowed), then the chosen range times the chosen copies, under the
// progress window. A failure is shown in a message box with its reason; a cancel of the dialog shows
// nothing, a cancel of the layout or of a print to a file says that nothing was printed (a
// printer's job cannot be taken back once started, so it has no Cancel). `source` is the file printed, whose
// mode a printed copy keeps. `stillWanted`, asked once the dialog is answered, says whether
// the document printed is still there (its window may have been closed meanwhile, its text
// discarded); false ends the job as cancelled.
PrintOutcome printWithDialog(const PageDocument& document, QWidget* parent, const QString& source = {},
                             const std::function<bool()>& stillWanted = {});

}

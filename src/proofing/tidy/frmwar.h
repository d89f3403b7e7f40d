#pragma once

#include "proofing/tidy/tidyoptions.h"
#include "proofing/tidy/tidyreport.h"

#include <QPointer>
#include <QWidget>

class DocumentWindow;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vm::proofing {

// The floating Tidy warnings window: the numbered findings, the totals, Apply and Close.
// Apply cleans the document that was reported on.
class frmWar : public QWidget {
    Q_OBJECT
public:
    // Fills the one window (creating and placing it when there is none) and shows it.
    static frmWar* showReport(TidyRun run, DocumentWindow* doc, const QList<TidyReportEntry>& entries,
                              int warnings, int errors);
    static frmWar* instance();

    QPlainTextEdit* List1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Command2 = nullptr; // Apply
    QPushButton* Command1 = nullptr; // Close

    static QString captionFor(TidyRun run);

private:
    frmWar();
    void apply();

    TidyRun m_run = TidyRun::Html;
    QPointer<DocumentWindow> m_doc;
};

}

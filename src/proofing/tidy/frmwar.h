#pragma once

#include "proofing/tidy/tidyoptions.h"
#include "proofing/tidy/tidyreport.h"

#include <QPointer>
#include <QWidget>

class DocumentWindow;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vm {
class WorkProgress;
}

namespace vm::proofing {

// The floating Tidy warnings window: the numbered findings, the totals, Apply and Close.
// Apply cleans the document that was reported on.
class frmWar : public QWidget {
    Q_OBJECT
public:
    // Fills the one window with `list` (tidyWarningList; creating and placing the window when
    // there is none) and shows it. Given `progress`, the list goes in a piece at a time under it:
    // a large page's runs to millions of lines. Cancelled there, the window is closed.
    static frmWar* showReport(TidyRun run, DocumentWindow* doc, const QString& list, int warnings, int errors,
                              WorkProgress* progress = nullptr);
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

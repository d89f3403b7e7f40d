#pragma once

#include "proofing/xml/xmlparse.h"

#include <QPointer>
#include <QWidget>

class DocumentWindow;
class QLabel;
class QPushButton;
class QTextEdit;

namespace vm::proofing {

// Renders the parse-error report into the box, replacing what it held.
void renderReport(QTextEdit* box, const QList<ReportRun>& runs);

// The bytes Save would write for the document.
QByteArray bytesAsSaved(DocumentWindow* doc);
// The same, without a copy where the editor holds them already: valid only until the text
// changes, so not to be kept across a turn of the event loop.
QByteArray bytesAsSavedView(DocumentWindow* doc);

// "XML Parser": validates the current document, shows the report or "No Errors Found" and
// has the document select the failing line.
class frmParse : public QWidget {
    Q_OBJECT
public:
    // Shows the one window, validating `doc` when the window is new; else brings it forward.
    static frmParse* showFor(DocumentWindow* doc);
    static frmParse* instance();

    QTextEdit* txtOutput = nullptr;
    QPushButton* Command1 = nullptr; // Validate
    QPushButton* Command2 = nullptr; // Cancel
    QLabel* lb1 = nullptr;           // hidden: the line of the last error

    // Validates the document that is current now.
    void ValidateActiveXml(DocumentWindow* doc);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmParse();
    // Has the document validated last select the failing line, once.
    void markFailingLine();

    QPointer<DocumentWindow> m_markIn; // waits for the report to be painted
};

}

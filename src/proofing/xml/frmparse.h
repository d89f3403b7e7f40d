#pragma once

#include "proofing/xml/xmlparse.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

struct BusyCursor;
class DocumentWindow;
class TextCopyInPieces;
class QLabel;
class QPushButton;
class QTextEdit;

namespace vm::proofing {

// Renders the parse-error report into the box, replacing what it held.
void renderReport(QTextEdit* box, const QList<ReportRun>& runs);


struct XmlOpenResult;
struct ParseCheck;

// "XML Parser": validates the current document, shows the report or the verdict (see
// passedCheckVerdict) and has the document select the failing line. The check runs on the XML worker thread while
// the window answers, under a busy cursor.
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

    ~frmParse() override;

    // Validates the document that is current now; the verdict follows once the check ends.
    void ValidateActiveXml(DocumentWindow* doc);
    // Whether a check is running.
    bool isChecking() const { return m_check != nullptr; }
    // Whether the check is still copying the text (an edit starts the copy again).
    bool isCopying() const { return m_check && !m_posted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmParse();
    void showVerdict(const std::shared_ptr<ParseCheck>& check, const XmlOpenResult& result, bool outOfMemory);
    // Drops the running check: its verdict is not shown.
    void dropCheck();
    // Copies a slice of the document's text; once it is whole, has the worker check it.
    void copySlice();
    // Styles the document a slice at a time, ahead of the line to be marked: marking a late
    // line at once would style every line above it in one go.
    void styleSlice();
    // Has the document validated last select the failing line, once its text is styled there.
    void markFailingLine();

    std::shared_ptr<ParseCheck> m_check;
    std::unique_ptr<BusyCursor> m_busy;
    QPointer<DocumentWindow> m_checked; // the document of the running check
    QPointer<DocumentWindow> m_markIn;  // waits for the report to be painted
    bool m_painted = false;             // the report has been painted since the verdict
    int m_markLine = 0;                 // styled up to this line (from 1) before marking; 0: none
    QTimer m_styling;                   // copies, then styles, a slice at each turn
    std::unique_ptr<TextCopyInPieces> m_copy;   // the text being copied for the check
    bool m_posted = false;              // the copy is whole and with the worker
    quint64 m_checkedVersion = 0;       // the editor's text version the check is of
};

}

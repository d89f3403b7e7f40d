#pragma once

#include "proofing/spelling/spellingcheckerform2.h"
#include "proofing/spelling/trackedrange.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

class DocumentWindow;
class EditorControl;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace vm::proofing {

// A copy of the editor's `text` as it leaves the page, each held byte the U+FFFD browsers showed,
// and for each U+FFFD of it what it stands for in the page (held bytes, or a U+FFFD typed).
struct ShownCopy {
    QString shown;
    QStringList boxes;
};

// "Spelling": a copy of the document's selection (or whole text) to check and correct, and
// Apply to write it back over exactly the stretch it was copied from.
class frmRtfSpell : public QDialog {
    Q_OBJECT
public:
    ~frmRtfSpell() override;

    // A window of the document's selection, or whole text when nothing is selected, copied once
    // the memory rule lets it (the box, a block a line, and its layout): null when refused, the
    // refusal shown. Its Start and Apply ask for their own.
    static frmRtfSpell* create(DocumentWindow* doc, QWidget* parent);
    // The one window, made for the document when none is open; null when refused.
    static frmRtfSpell* showFor(DocumentWindow* doc);
    static frmRtfSpell* instance();

    // Runs the spelling dialog on the copy.
    void PocniSpl();
    // The spelling dialog while it runs.
    SpellingCheckerForm2* checker() const { return m_checker; }
    void Command2_Click();

    QPlainTextEdit* rtf1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* Command1 = nullptr;   // Start
    QPushButton* Command2 = nullptr;   // Apply
    QPushButton* Command3 = nullptr;   // Cancel

private:
    frmRtfSpell(DocumentWindow* doc, QWidget* parent);
    void finishCheck();
    void warn(const QString& text);

    QPointer<DocumentWindow> m_doc;
    QPointer<TrackedRange> m_range;
    QPointer<SpellingCheckerForm2> m_checker;
    ShownCopy m_copy;
};

// The window's text as the document writes it: its line breaks as the document's.
QString textForDocument(const QString& boxText, const QString& lineEnd);

ShownCopy shownCopy(const QString& text);
// `edited`, once `copy.shown`, with each U+FFFD given back what it stood for: all in order when
// as many are left, else those in the start and end left unchanged.
QString withHeldBytesBack(const QString& edited, const ShownCopy& copy);

}

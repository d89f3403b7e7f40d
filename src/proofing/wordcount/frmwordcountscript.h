#pragma once

#include "proofing/wordcount/wordcount.h"

#include <QDialog>

class DocumentWindow;
class QLabel;
class QPushButton;

namespace vm::proofing {

// "Statistics": size, words, lines and characters of the text handed over (the selection or
// the whole document), measured once when the dialog is made.
class frmWordCountScript : public QDialog {
    Q_OBJECT
public:
    // `selection` empty: the whole document is counted.
    frmWordCountScript(DocumentWindow* doc, const QString& selection, QWidget* parent = nullptr);

    // Measures the document's size (the text as Save would write it).
    void OsveziKB();
    // Puts the figures on the clipboard; returns the copied text.
    QString Kopir();

    QLabel* lblPageCnt = nullptr;
    QLabel* lblWordCnt = nullptr;
    QLabel* lblLineCnt = nullptr;
    QLabel* lblCharNoSpCnt = nullptr;
    QLabel* lblCharCnt = nullptr;
    QPushButton* Command2 = nullptr; // Copy
    QPushButton* Command1 = nullptr; // OK

private:
    DocumentWindow* m_doc;
    QString m_selection;
};

// The Tools menu's word count: the selection, else the whole text, shown window-modal.
void showWordCount(DocumentWindow* doc);

}

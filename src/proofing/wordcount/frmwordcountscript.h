#pragma once

#include "proofing/wordcount/wordcount.h"

#include <QDialog>

#include <optional>

class DocumentWindow;
class QLabel;
class QPushButton;

namespace vm::proofing {

// What the dialog shows of a text: its counts and its size as Save would write it.
struct TextStatistics {
    TextCounts counts;
    qint64 bytes = 0;
};

// The selection's statistics, or the whole text's when nothing is selected or `wholePage`,
// measured through the memory rule (a text of a legacy charset is encoded to be measured);
// none when refused, the refusal shown.
std::optional<TextStatistics> measureText(DocumentWindow* doc, bool wholePage);

// "Statistics": size, words, lines and characters of a text (the selection or the whole
// document), measured once before the dialog is made.
class frmWordCountScript : public QDialog {
    Q_OBJECT
public:
    frmWordCountScript(DocumentWindow* doc, const TextStatistics& statistics, QWidget* parent = nullptr);

    // Shows the text's size (the text as Save would write it).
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
    TextStatistics m_statistics;
};

// The Tools menu's word count: the selection, else the whole text, shown window-modal.
void showWordCount(DocumentWindow* doc);

}

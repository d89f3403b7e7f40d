#pragma once

#include <QDialog>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace vm::proofing {

// "Misspelled Words": every misspelled word of the box's text once, in alphabetical order,
// checked with the same language, switches and user dictionaries as the spelling dialog.
class BatchForm : public QDialog {
    Q_OBJECT
public:
    BatchForm(QPlainTextEdit* checkTextBox2, QWidget* parent = nullptr);

    QListWidget* MisspelledWordList = nullptr;
    QPushButton* CloseBtn = nullptr;
};

}

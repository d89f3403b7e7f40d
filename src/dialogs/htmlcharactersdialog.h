#pragma once

#include "dialogs/elementdialog.h"

class QLabel;
class QTableWidget;

namespace vm::elementdialogs {

// The character window: characters inserted or copied as a character, entity or reference.
class CharacterGridDialog : public ElementDialog {
    Q_OBJECT
public:
    CharacterGridDialog();
    void FillSpecialCharGrid();
    void insert();
    void copy();

private:
    // The current cell's text; nullopt (after the message) on the Description column.
    std::optional<QString> chosenText();

    QTableWidget* m_grid;
    QLabel* m_description;
    QLabel* m_altCode;
};

} // namespace vm::elementdialogs

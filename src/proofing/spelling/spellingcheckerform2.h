#pragma once

#include "proofing/spelling/spellingsession.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace vm::proofing {

// The stored dialog position (twips) in pixels, moved so the dialog lies on the screen.
QPoint storedDialogPosition(double leftTwips, double topTwips, QSize size, QRect screen);

// The interactive spelling dialog over a text box, which it corrects in place.
class SpellingCheckerForm2 : public QDialog {
    Q_OBJECT
public:
    SpellingCheckerForm2(QPlainTextEdit* checkTextBox, QWidget* parent = nullptr);

    // Reads the box and the settings and finds the first problem. False when no check can run
    // (the reason was shown); a text without problems ends with the session's CheckDone.
    bool load();
    // Back to the stored position, and the stored switches to the checker.
    void RestoreW2();
    void SaveWindowPosition();
    SpellingSession& session() { return m_session; }
    void UpdateButtons();

    QLabel* ProblemLabel = nullptr;
    QLineEdit* ProblemWord = nullptr;
    QLineEdit* ReplacementWord = nullptr;
    QListWidget* SuggestionsList = nullptr;
    QComboBox* UserDictList = nullptr;
    QPushButton* IgnoreBtn = nullptr;
    QPushButton* IgnoreAllBtn = nullptr;
    QPushButton* ChangeBtn = nullptr;
    QPushButton* ChangeAllBtn = nullptr;
    QPushButton* SuggestBtn = nullptr;
    QPushButton* UndoBtn = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* Command1 = nullptr;   // Dictionaries...
    QPushButton* Command2 = nullptr;   // All Misspelled...
    QPushButton* CancelBtn = nullptr;

    void IgnoreBtn_Click();
    void IgnoreAllBtn_Click();
    void ChangeBtn_Click();
    void ChangeAllBtn_Click();
    void AddBtn_Click();
    void SuggestBtn_Click();
    void UndoBtn_Click();
    void Command1_Click();
    void Command2_Click();
    void CancelBtn_Click();
    void reject() override;

protected:
    bool event(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void onSpellEvent(SpellEvent e);
    void FillSuggestions();
    void fillUserDictList();
    int selectedDictionary() const;

    QPlainTextEdit* m_box;
    SpellingSession m_session;
};

}

#pragma once

#include <QDialog>

class EditorControl;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

// Find and Replace: thin forms over EditorControl's search. One class serves both; the
// replace form adds the replacement field and its buttons.
class EditorFindDialog : public QDialog {
    Q_OBJECT
public:
    EditorFindDialog(EditorControl* editor, bool replace);

    // The editor's Find (or Replace) window, brought forward with the keyboard in its first box
    // when it is open already, else a new one: one window per editor and purpose.
    static EditorFindDialog* open(EditorControl* editor, bool replace);
    bool isReplace() const { return m_replaceWith != nullptr; }
    // A selection that shows in this many characters or fewer is put in "Find what".
    static constexpr int FindPrefillCharacters = 1024;

private:
    void takeSelection();
    // Puts a text to find in its field, shown as the page shows it.
    void showFindText(const QString& text);
    // Keeps the fields as the last search; false, with the reason shown, when they hold text that
    // cannot come in.
    bool storeSearch();
    void findNext();
    void replaceNext();
    void replaceAll();

    EditorControl* m_editor;
    QComboBox* m_findWhat = nullptr;
    QComboBox* m_replaceWith = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QCheckBox* m_regex = nullptr;
    QCheckBox* m_wrap = nullptr;
    QRadioButton* m_up = nullptr;
    QRadioButton* m_down = nullptr;
    QLabel* m_status = nullptr;
    // The text to find as the page holds it, while its field still shows it (boxes as U+FFFD).
    QString m_findShown;
    QString m_findHeld;
};

#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vm::proofing {

class UserDictionaries;

// "User Dictionaries": the words of each open user dictionary, to add to or remove from.
class UserDictionariesDialog : public QDialog {
    Q_OBJECT
public:
    UserDictionariesDialog(UserDictionaries& lists, QWidget* parent = nullptr);

    QComboBox* cmbDictionary = nullptr;
    QListWidget* lstWords = nullptr;
    QLineEdit* txtWord = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdClose = nullptr;

    void addWord();
    void removeWord();

private:
    void refill();
    void report(bool written, const QString& error);

    UserDictionaries& m_lists;
};

}

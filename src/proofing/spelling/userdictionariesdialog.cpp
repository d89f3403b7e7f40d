#include "proofing/spelling/userdictionariesdialog.h"

#include "platform/windows/dialogservice.h"
#include "platform/windows/viewrows.h"
#include "proofing/spelling/userdictionaries.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vm::proofing {

UserDictionariesDialog::UserDictionariesDialog(UserDictionaries& lists, QWidget* parent) : QDialog(parent), m_lists(lists)
{
    setWindowTitle(QStringLiteral("User Dictionaries"));
    cmbDictionary = new QComboBox;
    cmbDictionary->setAccessibleName(QStringLiteral("Dictionary"));
    for (int i = 0; i < lists.count(); ++i)
        cmbDictionary->addItem(lists.name(i));
    lstWords = new QListWidget;
    lstWords->setAccessibleName(QStringLiteral("Words"));
    txtWord = new QLineEdit;
    txtWord->setAccessibleName(QStringLiteral("Word"));
    cmdAdd = new QPushButton(QStringLiteral("&Add"));
    cmdRemove = new QPushButton(QStringLiteral("&Remove"));
    cmdClose = new QPushButton(QStringLiteral("Close"));
    for (QPushButton* b : {cmdAdd, cmdRemove, cmdClose}) {
        b->setAccessibleName(b->text().remove(QLatin1Char('&')));
        b->setAutoDefault(false);
    }
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Dictionary:"), cmbDictionary);
    form->addRow(QStringLiteral("&Word:"), txtWord);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdRemove);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lstWords);
    layout->addLayout(buttons);
    resize(320, 360);

    connect(cmbDictionary, &QComboBox::currentIndexChanged, this, &UserDictionariesDialog::refill);
    connect(lstWords, &QListWidget::currentTextChanged, txtWord, &QLineEdit::setText);
    connect(cmdAdd, &QPushButton::clicked, this, &UserDictionariesDialog::addWord);
    connect(cmdRemove, &QPushButton::clicked, this, &UserDictionariesDialog::removeWord);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    refill();
}

void UserDictionariesDialog::refill()
{
    vm::emptyView(lstWords);
    QStringList words = m_lists.words(cmbDictionary->currentText());
    words.sort(Qt::CaseInsensitive);
    lstWords->addItems(words);
}

void UserDictionariesDialog::report(bool written, const QString& error)
{
    if (!written)
        vm::dialogs().message(this, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QStringLiteral("User Dictionaries"), error);
    refill();
}

void UserDictionariesDialog::addWord()
{
    const QString word = txtWord->text().trimmed();
    if (word.isEmpty() || cmbDictionary->currentIndex() < 0)
        return;
    QString error;
    report(m_lists.addWord(cmbDictionary->currentText(), word, &error), error);
}

void UserDictionariesDialog::removeWord()
{
    const QString word = txtWord->text().trimmed();
    if (word.isEmpty() || cmbDictionary->currentIndex() < 0)
        return;
    QString error;
    report(m_lists.removeWord(cmbDictionary->currentText(), word, &error), error);
}

}

/*
 * Shows a list of misspelled words, filled once while the dialog is being built. The constructor
 * lays out the widgets, prepares a spelling engine from the stored settings, gives it the box's
 * text and adds what the engine finds. The engine is local, so the list does not follow later
 * edits of the box.
 */
#include "proofing/spelling/batchform.h"

#include "platform/windows/dialogservice.h"
#include "proofing/spelling/boxtext.h"
#include "proofing/spelling/spellingsession.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vm::proofing {

BatchForm::BatchForm(QPlainTextEdit* checkTextBox2, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Misspelled Words"));
    MisspelledWordList = new QListWidget;
    MisspelledWordList->setAccessibleName(QStringLiteral("Misspelled Words"));
    CloseBtn = new QPushButton(QStringLiteral("Close"));
    CloseBtn->setAccessibleName(QStringLiteral("Close"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MisspelledWordList);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(CloseBtn);
    layout->addLayout(row);
    resize(260, 320);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);

    SpellEngine engine;
    QString error;
    // On failure the message hangs on the parent, as this dialog is not shown yet, and the list
    // stays empty.
    if (!prepareEngine(engine, storedSpellSettings(), &error, nullptr)) {
        vm::dialogs().message(parent, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QStringLiteral("Spelling"), error);
        return;
    }
    engine.setText(boxText(checkTextBox2));
    MisspelledWordList->addItems(misspelledWords(engine));
}

}

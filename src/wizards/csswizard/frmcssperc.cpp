/*
 * Asks for a number and a unit, then puts them into the document as one piece of text. showFor
 * opens the dialog and returns at once, and the insertion happens later, when OK runs
 * Command1_Click.
 */
#include "wizards/csswizard/frmcssperc.h"

#include "document/insertion.h"
#include "wizards/csswizard/valuespinner.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

frmCssPerc::frmCssPerc(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCssPerc"));
    setWindowTitle(QStringLiteral("Font Size"));
    // Closing by OK or Cancel deletes the dialog, so a pointer from showFor must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    Text24 = new ValueSpinner(QStringLiteral("Value"), this);
    lbl4 = createUnitCombo(QStringLiteral("Unit"), this);
    auto* buttons = new QDialogButtonBox(this);
    Command1 = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    Command1->setDefault(true);
    Command2 = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);

    auto* value = new QHBoxLayout;
    value->addWidget(Text24, 1);
    value->addWidget(lbl4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(value);
    layout->addWidget(buttons);

    connect(Command1, &QPushButton::clicked, this, &frmCssPerc::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

frmCssPerc* frmCssPerc::showFor(QWidget* parent, const QString& unit)
{
    auto* dialog = new frmCssPerc(parent);
    // The combo isn't editable, so a unit missing from its list leaves the selection unchanged.
    dialog->lbl4->setCurrentText(unit);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    return dialog;
}

void frmCssPerc::Command1_Click()
{
    // Built before close() as a local copy; "12" and "px" give "12px;".
    const QString text = Text24->text() + lbl4->currentText() + QStringLiteral(";");
    // The document, not this dialog, must be current for the insertion.
    close();
    InsertTextAtCaret(text);
}

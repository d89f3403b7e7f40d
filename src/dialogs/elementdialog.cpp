/*
 * Gives the element dialogs their common frame, buttons and message box, so that a derived dialog
 * adds only its own fields and the action of its Insert button.
 */
#include "dialogs/elementdialog.h"

#include "dialogs/formparts.h"
#include "platform/windows/dialogservice.h"

#include <QBoxLayout>
#include <QPushButton>

namespace vm::elementdialogs {

ElementDialog::ElementDialog(const QString& objectName, const QString& caption, bool onTop)
    : QDialog(dialogOwner())
{
    prepareFloatingDialog(this, objectName, caption, onTop);
}

QPushButton* ElementDialog::addButton(QBoxLayout* row, const QString& objectName, const QString& caption)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(objectName);
    // Turns off QDialog's habit of letting Enter press whichever button has the focus or comes
    // first; the default button is chosen explicitly.
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

QPushButton* ElementDialog::addInsertCancel(QBoxLayout* layout, const QString& insertName, const QString& cancelName,
                                            const QString& insertCaption)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    QPushButton* insert = addButton(row, insertName, insertCaption);
    insert->setDefault(true);   // Enter in any field presses it
    QPushButton* cancel = addButton(row, cancelName, QStringLiteral("Cancel"));
    // Only Cancel is connected here. The caller connects the returned Insert button to its own
    // slot.
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    layout->addLayout(row);
    return insert;
}

void ElementDialog::tell(vm::MsgIcon icon, const QString& text, const QString& title)
{
    vm::dialogs().message(this, icon, vm::MsgButtons::OK, title, text);
}

} // namespace vm::elementdialogs

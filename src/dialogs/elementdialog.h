#pragma once

#include "platform/windows/dialogservice.h"

#include <QDialog>

class QBoxLayout;
class QPushButton;

namespace vm::elementdialogs {

// What every element dialog shares: a caption, an object name, a row of buttons.
class ElementDialog : public QDialog {
    Q_OBJECT
public:
    // A floating dialog owned by the main window, kept on top when `onTop`.
    ElementDialog(const QString& objectName, const QString& caption, bool onTop = true);

protected:
    QPushButton* addButton(QBoxLayout* row, const QString& objectName, const QString& caption);
    // The right-aligned Insert and Cancel row; Insert is the default button, Cancel closes (and
    // so deletes) the dialog.
    QPushButton* addInsertCancel(QBoxLayout* layout, const QString& insertName, const QString& cancelName,
                                 const QString& insertCaption = QStringLiteral("Insert"));
    // A message box over this dialog.
    void tell(vm::MsgIcon icon, const QString& text, const QString& title = {});
};

} // namespace vm::elementdialogs

/*
 * Names the focused widget, looking one parent up first, since an editable combo box gives the
 * keyboard to its inner QLineEdit.
 */
#include "support/focusname.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace vm::test {

QString focusName()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return QString();
    if (auto* combo = qobject_cast<QComboBox*>(focus->parentWidget()); combo && combo->lineEdit() == focus)
        focus = combo;
    return focus->objectName().isEmpty() ? QString::fromLatin1(focus->metaObject()->className()) : focus->objectName();
}

}

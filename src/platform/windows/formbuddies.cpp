/*
 * Links form labels to a control where the row's field is a nested layout. It works on the rows
 * present at the time of the call, so the forms have to be filled first.
 */
#include "platform/windows/formbuddies.h"

#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QWidget>

namespace vm {

namespace {

QWidget* firstControl(QLayout* layout)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        // Depth first, in layout order. A widget that refuses focus is passed over without
        // searching its children.
        if (QWidget* widget = item->widget(); widget && widget->focusPolicy() != Qt::NoFocus)
            return widget;
        if (QLayout* inner = item->layout())
            if (QWidget* widget = firstControl(inner))
                return widget;
    }
    return nullptr;
}

}

void buddyFormLabels(QWidget* window)
{
    for (QFormLayout* form : window->findChildren<QFormLayout*>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* labelItem = form->itemAt(row, QFormLayout::LabelRole);
            QLayoutItem* fieldItem = form->itemAt(row, QFormLayout::FieldRole);
            // Either cell of a row may be empty, which gives a null item.
            auto* label = labelItem ? qobject_cast<QLabel*>(labelItem->widget()) : nullptr;
            if (!label || label->buddy() || !fieldItem || !fieldItem->layout())
                continue;
            if (QWidget* control = firstControl(fieldItem->layout()))
                label->setBuddy(control);
        }
    }
}

}

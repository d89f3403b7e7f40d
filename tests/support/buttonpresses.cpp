/*
 * Connects to each button found below the window at construction and appends its name, fixed at
 * that moment, on every click.
 */
#include "support/buttonpresses.h"

#include <QAbstractButton>

namespace vm::test {

ButtonPresses::ButtonPresses(QWidget* window)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const QString name = button->objectName().isEmpty() ? button->text() : button->objectName();
        QObject::connect(button, &QAbstractButton::clicked, this, [this, name] { m_pressed << name; });
    }
}

}

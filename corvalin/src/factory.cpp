#include <corvalin/factory.h>

#include <QWidget>

extern "C" QWidget* corvalin_create_control(const char* className, QWidget* parent)
{
    Q_UNUSED(className);
    Q_UNUSED(parent);
    return nullptr; // the picker arrives with the control itself
}

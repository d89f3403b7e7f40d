#include <corvalin/colorpicker.h>
#include <corvalin/factory.h>

#include <QByteArray>

extern "C" QWidget* corvalin_create_control(const char* className, QWidget* parent)
{
    // Class names compare without regard to letter case.
    if (className && qstricmp(className, "Corvalin.ColorPicker") == 0)
        return new corvalin::ColorPicker(parent);
    return nullptr;
}

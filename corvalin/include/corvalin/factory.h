#pragma once

#include <corvalin/export.h>

class QWidget;

extern "C" {
// Creates a control by its registered class name ("Corvalin.ColorPicker"); nullptr for any other name.
CORVALIN_EXPORT QWidget* corvalin_create_control(const char* className, QWidget* parent);
}

namespace corvalin {
inline QWidget* createControl(const char* className, QWidget* parent = nullptr)
{
    return corvalin_create_control(className, parent);
}
}

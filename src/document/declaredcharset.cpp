#include "document/declaredcharset.h"

#include "platform/charsets.h"

QString declaredCharset(const QString& text)
{
    return vm::charsets::declaredLabel(text);
}

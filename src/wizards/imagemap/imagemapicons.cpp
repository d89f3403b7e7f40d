#include "wizards/imagemap/imagemapicons.h"

#include "platform/windows/themeicon.h"

// A resource inside a static library must be registered by hand.
static void initImageMapIcons() { Q_INIT_RESOURCE(imagemapicons); }

namespace vm::imagemap {

QIcon imageMapIcon(const QString& name)
{
    static const bool registered = (initImageMapIcons(), true);
    Q_UNUSED(registered);
    return vm::themeIcon(name);
}

}

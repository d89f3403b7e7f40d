/*
 * Holds the product's names, addresses and legal texts, and formats the version line from build
 * macros.
 */
#include "app/productinfo.h"

#ifndef VM_VERSION_MAJOR
// Only the major macro is tested, so a build must define all three or none.
#define VM_VERSION_MAJOR 0
#define VM_VERSION_MINOR 0
#define VM_VERSION_PATCH 0
#endif

namespace vm::app {

const ProductInfo& productInfo()
{
    // Built on the first call and kept until exit, so callers may hold the reference.
    static const ProductInfo info{
        QStringLiteral("Velmorane"),
        QStringLiteral("http://www.example.com"),
        QStringLiteral("Velmorane Web Site"),
        QStringLiteral("support@example.com"),
        QStringLiteral("Velmorane Techical Support"),
        QStringLiteral("Copyright \u00A9 the Velmorane developers. All rights reserved."),
        QStringLiteral("This program is protected by copyright law."),
    };
    return info;
}

QString versionLine(int major, int minor, int revision)
{
    return QStringLiteral("Version: %1.%2.%3").arg(major).arg(minor).arg(revision);
}

QString versionLine()
{
    return versionLine(VM_VERSION_MAJOR, VM_VERSION_MINOR, VM_VERSION_PATCH);
}

}

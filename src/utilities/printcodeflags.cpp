/*
 * Packs the print code choices into one integer by adding distinct powers of two.
 */
#include "utilities/printcodeflags.h"

namespace vm {

int printCodeFlags(const PrintCodeOptions& options, bool hasSelection)
{
    // 513 is 512 + 1. The default options give 1 + 4 + 8 + 16 + 64 = 93, or 605 with a selection.
    int flags = hasSelection ? 513 : 1;
    if (options.richFonts)
        flags += 4;
    if (options.color)
        flags += 8;
    if (options.pageNumbers)
        flags += 16;
    if (options.dateTime)
        flags += 32;
    switch (options.border) {
    case PrintCodeOptions::Border::Double: flags += 256; break;
    case PrintCodeOptions::Border::Thin: flags += 64; break;
    case PrintCodeOptions::Border::Thick: flags += 128; break;
    case PrintCodeOptions::Border::None: break;
    }
    return flags;
}

}

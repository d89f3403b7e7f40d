/*
 * Keeps one program-wide set of hooks, created on first call.
 */
#include "utilities/filetoolhooks.h"

namespace vm {

FileToolHooks& fileToolHooks()
{
    static FileToolHooks hooks;
    return hooks;
}

}

/*
 * Keeps one listener for the whole process and hands it non-empty path lists; setting another
 * replaces it.
 */
#include "platform/files/writtenfiles.h"

namespace vm {
namespace {
WrittenFilesListener& listener()
{
    static WrittenFilesListener one;
    return one;
}
}

void setWrittenFilesListener(WrittenFilesListener l) { listener() = std::move(l); }

void announceWrittenFiles(const QStringList& paths)
{
    if (listener() && !paths.isEmpty())
        listener()(paths);
}

}

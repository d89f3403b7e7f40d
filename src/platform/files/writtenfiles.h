#pragma once

#include <QStringList>

#include <functional>

// Files the program wrote itself outside a document's own save (a download, a tool run). The
// document layer listens, so that open documents of those files do not keep stale text.
namespace vm {

// Paths of files, or of folders for every file below them.
using WrittenFilesListener = std::function<void(const QStringList& paths)>;

void setWrittenFilesListener(WrittenFilesListener listener);

// Tells the listener, if there is one, that these files were written.
void announceWrittenFiles(const QStringList& paths);

}

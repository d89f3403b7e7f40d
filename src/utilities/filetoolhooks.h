#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace vm {

// What the file tools need of the open documents; the document layer fills these in
// (src/document/filetools.cpp). Unset hooks do nothing.
struct FileToolHooks {
    // Brings an open window of the file to the front, else opens it in a new one.
    std::function<void(const QString& path)> openFile;
    // True when a document window shows the file and has unsaved changes.
    std::function<bool(const QString& path)> openWithChanges;
    // Reloads the open, unchanged documents of these files after they were rewritten.
    std::function<void(const QStringList& paths)> reloadChanged;
    // A new untitled document holding the text, marked as changed.
    std::function<void(const QString& text)> newDocument;
};

FileToolHooks& fileToolHooks();

}

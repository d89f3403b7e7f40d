#pragma once

#include <QByteArray>
#include <QString>

namespace vm::ftp {

// Names an upload uses on the server beside its target: "velmorane-upload-XXXXXX-NAME" for the
// new file until it is complete, "velmorane-old-XXXXXX-NAME" for the old one while a server
// that will not rename over a file swaps them. Visible (servers often hide dot-files from
// listings) and ending in the target's name, so the server treats them as it would the file.
enum class ServerTemporary { None, Upload, OldCopy };

// A fresh temporary's path beside `remote` (a path with its folder).
QByteArray serverTemporaryPath(const QByteArray& remote, ServerTemporary kind);
// What a listed name is; *forName gets the target's name when it is a temporary.
ServerTemporary serverTemporaryKind(const QString& name, QString* forName = nullptr);
// What a listed temporary is, in words for the user; empty for any other name.
QString serverTemporaryText(const QString& name);

}

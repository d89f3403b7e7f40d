#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace vm::ftp {

// Names an upload uses on the server beside its target: ".velmorane-upload-XXXXXX-HEX.part" for
// the new file until it is complete, ".velmorane-old-XXXXXX-HEX.part" for the old one while a
// server that will not rename over a file swaps them. HEX is the target's name in hexadecimal
// (left out when the name would grow too long): a web server serving the folder hides a
// dot-file from its index pages, and no ending of the page (".php", ".htaccess") appears
// anywhere in the name, so no server runs or maps a half-sent file by its name.
// Leftovers of the earlier form, "velmorane-upload-XXXXXX-NAME", are still recognised.
enum class ServerTemporary { None, Upload, OldCopy };

// A fresh temporary's path beside `remote` (a path with its folder).
QByteArray serverTemporaryPath(const QByteArray& remote, ServerTemporary kind);
// What a listed name is; *forName gets the target's name when the temporary tells it.
ServerTemporary serverTemporaryKind(const QString& name, QString* forName = nullptr);
// What a listed temporary is, in words for the user; empty for any other name.
QString serverTemporaryText(const QString& name);

// Whether a failed upload to a temporary name was the server refusing that name for good (a
// name or a pattern it does not take), so that nothing was made: the last command sent was the
// STOR, no transfer began, and the server's final answer was a permanent refusal. A passing
// failure (425, 426, 452) or one after the data began is a failure like any other.
bool temporaryNameRefused(const QByteArray& lastSent, const QList<QByteArray>& replies);

}

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Rows about bytes a page's charset gives no character write its text with each held character
// as held(byte), U+F700 plus its byte, whatever its sequence and state.
namespace vm::test {

QString held(uchar byte);

// The text `rowForm` writes, each held(byte) in it the held character of that byte in `page`
// (UTF-8), which holds just one; nothing when it holds none or more.
std::optional<QByteArray> withHeldOf(const QByteArray& page, const QString& rowForm);
}

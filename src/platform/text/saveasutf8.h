#pragma once

#include "platform/text/textfile.h"

#include <QString>

class QWidget;

namespace vm::textfile {

// The one question before a text is saved in a format that cannot hold it: whether to save it
// as UTF-8 instead. `declared`, when not empty, is the charset label the page declares, which
// a Yes also rewrites to UTF-8, and the question says so; it says too how many bytes of
// `text` that charset left undefined are written as U+FFFD, and whether the format was a guess
// (Format::guessed). No, which saves nothing, is the default. True for Yes: then save in
// utf8Instead(format).
bool askSaveAsUtf8(QWidget* parent, const Format& format, const QString& declared, const QByteArray& text);
}

#pragma once

#include <QString>

class QPlainTextEdit;

namespace vm::proofing {

// The box's text exactly, one character per line break (NBSP kept), so that offsets into it
// are cursor positions.
QString boxText(const QPlainTextEdit* box);
// Replaces `length` characters at `position` with `text`.
void replaceInBox(QPlainTextEdit* box, int position, int length, const QString& text);
void selectInBox(QPlainTextEdit* box, int position, int length);
// The box keeps drawing its selection while another window has the focus.
void keepSelectionVisible(QPlainTextEdit* box);

}

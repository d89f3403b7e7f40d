#pragma once

#include <QString>

class QPlainTextEdit;

namespace vm {
class WorkProgress;
}

namespace vm::proofing {

// Puts `text` in the empty box as setPlainText would, a piece at a time under `progress`: a large
// text takes seconds. False, the box left empty, when the user cancelled.
bool fillBox(QPlainTextEdit* box, const QString& text, WorkProgress& progress);

// The box's text exactly, one character per line break (NBSP kept), so that offsets into it
// are cursor positions.
QString boxText(const QPlainTextEdit* box);
// Replaces `length` characters at `position` with `text`.
void replaceInBox(QPlainTextEdit* box, int position, int length, const QString& text);
void selectInBox(QPlainTextEdit* box, int position, int length);
// The box keeps drawing its selection while another window has the focus.
void keepSelectionVisible(QPlainTextEdit* box);

}

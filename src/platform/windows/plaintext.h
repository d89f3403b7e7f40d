#pragma once

#include <QString>

class QWidget;

namespace vm {

// Text from outside (file and folder names, server replies, words of a page) is shown as it
// stands, never guessed to be markup: Qt opens any picture such markup names by its name, which
// waits for good on a pipe another user put there, and would show tags as formatting.

// Every label in `root` (and `root` itself) that would guess its text's format shows plain text.
// Call it before the labels get such text: some widgets lay their text out as it is set.
void keepLabelsPlain(QWidget* root);

// A tool tip that shows `text` as it stands.
QString plainToolTip(const QString& text);

}

#pragma once

#include <QString>

class QComboBox;
class QIcon;

namespace vm {

// The text without its first character when that is "\" or "/".
QString StripLeadingSlash(const QString& text);
// A found file as the list shows it: its path below the search folder.
QString resultText(const QString& path, const QString& folder);
// The icon key of a result from its text (the file-type rule of the file panes).
QString FileIconKey(const QString& text);
QIcon resultIcon(const QString& text);
// True when the combo box holds an item equal to the text (case counts).
bool ListContainsItem(const QString& text, const QComboBox* list);
// New texts go first; a text already there keeps its place.
void addToHistory(QComboBox* list, const QString& text);
// "mm:ss" of an elapsed time in milliseconds.
QString elapsedText(qint64 ms);

}

#pragma once

#include <QAccessible>
#include <QString>

#include <utility>

namespace vm {

// Line edits and spin boxes as a screen reader sees them. Qt's own interfaces for them find the
// text around an offset by a walk that never ends at the end of the text (a client asking for
// the character or word at the caret after typing froze the program): these find it by their
// own. Installed once, at start-up; installing again does nothing.
void installTextBoxAccessibility();

// The span of the unit of `type` that holds `offset` of a one-line text (the one that begins at
// it; at the end, the last one, or nothing for a character), and the units before and after it
// (nothing at either end, at 0 and at the end). Offsets past either end are taken as that end.
std::pair<int, int> textUnitAt(const QString& text, int offset, QAccessible::TextBoundaryType type);
std::pair<int, int> textUnitBefore(const QString& text, int offset, QAccessible::TextBoundaryType type);
std::pair<int, int> textUnitAfter(const QString& text, int offset, QAccessible::TextBoundaryType type);

}

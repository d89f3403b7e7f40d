#pragma once

#include <QList>

// Text without a language is styled in runs of two styles that look alike. A run of one style
// is a span the editor must walk whole, at every repaint of any part of it, to find where the
// drawing segment ends; a megabyte-long line in one style makes every caret blink walk it.
namespace plainstyling {
// A run ends after a blank once it holds RunBytes bytes, else at a character start at twice that.
inline constexpr long RunBytes = 1024;

// Lengths of the runs that cover text[0, size), UTF-8, styles alternating; the first continues
// a run that holds `carried` bytes already, and is empty when that run ends right there.
QList<long> runLengths(const char* text, long size, long carried);
}

#pragma once

// Text without a language is styled in two styles that look alike. A run of one style is a
// span the editor must walk whole, at every repaint of any part of it, to find where the
// drawing segment ends: a megabyte-long line in one style makes every caret blink walk it.
// Every edit of a line also measures the whole line again, run by run; only runs under 30
// bytes that recur are kept measured. So a long line is styled by character: each ASCII
// character is a run of its own (together with the non-ASCII characters that follow it, which
// may be marks on it), and such runs recur throughout. A long line that holds right-to-left
// text keeps runs of about RunBytes that end after a blank. Short lines keep one style.
namespace plainstyling {
// A run ends at a character start once it holds twice RunBytes bytes.
inline constexpr long RunBytes = 1024;
// Lines of this many bytes or more (line end included) are styled by character.
inline constexpr long LongLine = 4096;

// The styles (0 or 1) of one whole line's bytes, UTF-8, line end included, into styles[0, size).
void styleLine(const char* line, long size, char* styles);
}

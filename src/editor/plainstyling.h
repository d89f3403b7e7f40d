#pragma once

// Text without a language is styled in two styles that look alike. A run of one style is a
// span the editor must walk whole, at every repaint of any part of it, to find where the
// drawing segment ends: a megabyte-long line in one style makes every caret blink walk it.
// Every edit of a line also measures the whole line again, run by run; only runs under 30
// bytes that recur are kept measured (see positionCacheEntries). So a long line is styled in
// short runs that recur throughout: each ASCII character starts a run once the run in hand
// holds shortRunBytes(size) bytes (the non-ASCII characters that follow an ASCII one, which
// may be marks on it, stay in its run). The editor adds the runs' widths up in single
// precision: a run narrower than half the last bit of the sum adds nothing, and from there
// on the whole rest of the line sits at one spot, so runs grow with the line to stay wider
// than that bit. A long line that holds right-to-left text keeps runs of about RunBytes that
// end after a blank. Short lines keep one style.
namespace plainstyling {
// A run ends at a character start once it holds twice RunBytes bytes.
inline constexpr long RunBytes = 1024;
// Lines of this many bytes or more (line end included) are styled in short runs.
inline constexpr long LongLine = 4096;
// The bytes after which an ASCII character starts a new run on a long line of `size` bytes:
// one byte more for each 16 MiB, so that a run of average characters stays wider than half the
// last bit of a single-precision sum as wide as the line.
long shortRunBytes(long size);
// Room in the editor's cache of measured runs for the distinct short runs of a line of `size`
// bytes: with all of them kept, an edit measures only the runs it made.
long positionCacheEntries(long size);

// The styles (0 or 1) of one whole line's bytes, UTF-8, line end included, into styles[0, size).
void styleLine(const char* line, long size, char* styles);
}

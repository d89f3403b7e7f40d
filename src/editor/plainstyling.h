#pragma once

// Text without a language is styled in two styles that look alike. A run of one style is a
// span the editor must walk whole, at every repaint of any part of it, to find where the
// drawing segment ends: a megabyte-long line in one style makes every caret blink walk it.
// Every edit of a line also measures the whole line again, run by run; only runs under 30
// bytes that recur are kept measured (see positionCacheEntries). So a long line is styled in
// short runs that recur throughout, in any script: each character that starts a cluster (one
// that is no mark, joiner or joined letter after the one before; see startsCluster) starts a
// run once the run in hand holds runBytesFor(line, size) bytes. The editor adds the runs' widths up
// in single precision: a run narrower than half the last bit of the sum adds nothing, and from
// there on the whole rest of the line sits at one spot, so runs grow with the line to stay
// wider than that bit.
//
// The editor measures each run as a paragraph of its own, in the direction of its first strong
// letter, and takes where its logical end falls as its width: a run that starts with a
// right-to-left letter, or ends in one, is measured narrower than it is drawn and what follows
// is drawn over it. A line that holds right-to-left text (at any length) is therefore cut only
// where the text after the cut starts left to right (its next letter with a direction is a
// left-to-right one) and the run in hand ends so (its last strong letter left-to-right, or
// blanks or punctuation after its last right-to-left word and the digits after it):
// right-to-left words stay whole with what surrounds them, laid out as a left-to-right
// paragraph lays them out. Short lines of other text keep one style.
namespace plainstyling {
// A run ends at a character start once it holds twice RunBytes bytes.
inline constexpr long RunBytes = 1024;
// Each run is a segment the editor draws on its own (a font set, a text shaped), so a repaint
// of a line cut character by character costs several times one of coloured text. Where runs
// of RecurringRunBytes recur throughout a line of SampledLine bytes or more (a sample of it holds
// at most one new run in eight) they are that long instead: few enough distinct ones that the
// cache of measured runs holds them all. Text whose runs of that length hardly recur (base64,
// most prose, CJK text at large) and shorter lines keep the shortest runs, which recur in any
// text.
inline constexpr long RecurringRunBytes = 4;
inline constexpr long SampledLine = 64 * 1024;
// Lines of this many bytes or more (line end included) are styled in short runs.
inline constexpr long LongLine = 4096;
// The bytes after which a cluster start starts a new run on a long line of `size` bytes: one
// byte more for each 16 MiB, so that a run of average characters stays wider than half the
// last bit of a single-precision sum as wide as the line.
long shortRunBytes(long size);
// The bytes after which a cluster start starts a new run on the long line `line` of `size`
// bytes: shortRunBytes(size), or RecurringRunBytes where runs of that length recur on a line of
// SampledLine bytes or more.
long runBytesFor(const char* line, long size);
// Room in the editor's cache of measured runs for the distinct short runs of a line of `size`
// bytes: with all of them kept, an edit measures only the runs it made.
long positionCacheEntries(long size);
// Whether code point `c` may start a run after `previous` (0 at a line start) without cutting
// a cluster or a joined word: no mark, format character, emoji modifier or Hangul vowel or
// final jamo; nothing after a joiner, a virama or a leading jamo; no cut between two letters
// that join; flags stay in pairs (`pairedFlags`: regional indicators before `c` in a row).
bool startsCluster(char32_t previous, char32_t c, long pairedFlags = 0);
// Whether the UTF-8 text holds a right-to-left letter or mark.
bool holdsRightToLeft(const char* text, long size);

// The styles (0 or 1) of one whole line's bytes, UTF-8, line end included, into styles[0, size).
void styleLine(const char* line, long size, char* styles);
}

#pragma once

#include <QString>

// Pure arithmetic of the insertion hand-off: line-end conversion of generated text and
// the caret position inside the converted result.

// Every line end (CR LF, CR, LF) of `text` becomes `eol`.
QString convertLineEnds(const QString& text, const QString& eol);

struct InsertionPlan {
    QString text;  // what replaces the selection
    int caret = 0; // caret offset from the start of `text`
};

// Generated text, converted; caret at its end.
InsertionPlan planInsertion(const QString& generated, const QString& eol);

// prefix and suffix are generated (converted), the selection is document text (kept).
// The back-off counts characters of the unconverted result from its end.
InsertionPlan planWrap(const QString& prefix, const QString& selection, const QString& suffix,
                       double caretBack, const QString& eol);

// Where a wrap's caret goes, whatever the selection: in the converted prefix, or in the converted
// suffix (whose start is the selection's end), `offset` characters into it.
struct WrapCaret {
    bool inSuffix = false;
    int offset = 0;
};
WrapCaret wrapCaret(const QString& prefix, const QString& suffix, double caretBack, const QString& eol);

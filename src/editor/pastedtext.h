#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

// A text as the editor engine takes it in from a paste or a drop, counted without the copy: its
// line ends made the page's, the text ending at a NUL. The count and the conversion are one rule,
// so that what a paste is admitted for is what goes in.
namespace pastedtext {

// The page's line end as the engine names it (SC_EOL_CRLF, SC_EOL_CR, SC_EOL_LF); -1 keeps the
// text's own.
using EolMode = long;

struct Shape {
    qint64 bytes = 0;        // what goes in as a stream
    qint64 longestLine = 0;  // in bytes, without its line end
    // As a rectangle: the text of its rows without their line ends, and the line ends between
    // them (those after the last row's text are dropped).
    qint64 rowBytes = 0;
    qint64 rowBreaks = 0;
};

// `utf8` is UTF-8 already (a page's own copy); `text` becomes UTF-8 as QString::toUtf8 makes it.
Shape shapeOf(QByteArrayView utf8, EolMode eolMode);
Shape shapeOf(QStringView text, EolMode eolMode);

// The text with its line ends made the page's, cut at a NUL.
QByteArray withLineEnds(const QByteArray& text, EolMode eolMode);

}

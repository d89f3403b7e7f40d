#pragma once

#include <QFont>
#include <QTextCharFormat>

#include <array>

class QPainter;
class QPaintDevice;
class QRect;
class QsciScintillaBase;

// Printed code: a range of the editor's text in its styles, laid out by the program a line, or a
// piece of a long line, at a time. The editor's own page drawing lays a line out whole for every
// page it touches and loses the text of a line that runs over more than a page; here a page costs
// what it holds, however long its lines.
namespace codepages {

struct Look {
    bool colour = false;      // the styles' colours, else black
    bool lineNumbers = false; // each line's number beside its first printed line
    int magnification = 0;    // points added to every font
};

class Pages {
public:
    // Prints [from, to) of `editor`'s text, in its styles as they are now, on `device`.
    Pages(QsciScintillaBase& editor, long from, long to, const Look& look, const QPaintDevice& device);

    long from() const { return m_from; }
    long to() const { return m_to; }

    // Lays out the page that begins at `at` in `area` (device pixels), drawing it when `painter` is
    // given, and returns where the next page begins: to() after the last. A page begins where the
    // one before it ended, so pages laid out again (the last first, a range) are the same.
    long page(QPainter* painter, const QRect& area, long at);

private:
    struct Piece;
    Piece piece(long start, long end);
    void styleTo(long end);

    QsciScintillaBase& m_editor;
    long m_from;
    long m_to;
    Look m_look;
    const QPaintDevice& m_device;
    std::array<QTextCharFormat, 256> m_formats;
    QFont m_font; // of the default style: a layout's own font, and the tab stops' measure
    qreal m_tabStop = 0;
    qreal m_lineHeight = 0;
    qreal m_ascent = 0;
    QFont m_numberFont;
    qreal m_numberWidth = 0; // of the numbers' column, 0 without numbers
};

}

#include "editor/codepages.h"

#include "platform/text/kept.h"
#include "platform/text/utf8.h"

#include <Qsci/qsciscintillabase.h>

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace codepages {

namespace {
using SB = QsciScintillaBase;

// A piece of a long line holds about a page: what is laid out past the page's end, or past the
// piece's last whole printed line, is laid out again with the next.
constexpr long kPieceBytes = 6 << 10;
// A lexer styles a line from its start, so a long line is styled ahead by what it holds so far.
constexpr long kStyleAhead = 1 << 20;
constexpr QLatin1String kNumberGap("  ");

QColor scintillaColour(long bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// A style's font as the editor prints it, sized in the device's pixels: a layout's formats carry
// no device of their own.
QFont styleFont(const SB& editor, long style, int magnification, const QPaintDevice& device)
{
    QByteArray name(editor.SendScintilla(SB::SCI_STYLEGETFONT, style, static_cast<void*>(nullptr)) + 1, '\0');
    editor.SendScintilla(SB::SCI_STYLEGETFONT, style, name.data());
    QFont font(QString::fromUtf8(name.constData()));
    const double points = double(editor.SendScintilla(SB::SCI_STYLEGETSIZEFRACTIONAL, style)) / 100 + magnification;
    font.setPixelSize(std::max(1, qRound(std::max(1.0, points) * device.logicalDpiY() / 72)));
    font.setWeight(QFont::Weight(std::clamp(int(editor.SendScintilla(SB::SCI_STYLEGETWEIGHT, style)), 1, 1000)));
    font.setItalic(editor.SendScintilla(SB::SCI_STYLEGETITALIC, style));
    font.setUnderline(editor.SendScintilla(SB::SCI_STYLEGETUNDERLINE, style));
    return font;
}
}

struct Pages::Piece {
    QString text;
    std::vector<long> bytes; // where each of its UTF-16 units begins in the editor, and its end
    QList<QTextLayout::FormatRange> formats;
};

Pages::Pages(QsciScintillaBase& editor, long from, long to, const Look& look, const QPaintDevice& device)
    : m_editor(editor), m_from(from), m_to(to), m_look(look), m_device(device)
{
    qreal ascent = 0;
    qreal descent = 0;
    for (long style = 0; style <= SB::STYLE_MAX; ++style) {
        const QFont font = styleFont(editor, style, look.magnification, device);
        QTextCharFormat& format = m_formats[size_t(style)];
        format.setFont(font, QTextCharFormat::FontPropertiesAll);
        format.setForeground(look.colour ? scintillaColour(editor.SendScintilla(SB::SCI_STYLEGETFORE, style)) : QColor(Qt::black));
        const QFontMetricsF metrics(font, &device);
        ascent = std::max(ascent, metrics.ascent());
        descent = std::max(descent, metrics.descent());
        if (style == SB::STYLE_DEFAULT)
            m_font = font;
        // Black: the numbers' colour goes with the band the editor shows them on, which paper has not.
        if (style == SB::STYLE_LINENUMBER)
            m_numberFont = font;
    }
    // Every printed line as high as the tallest style, as the editor shows them.
    m_ascent = ascent;
    m_lineHeight = ascent + descent;
    m_tabStop = std::max<long>(1, editor.SendScintilla(SB::SCI_GETTABWIDTH))
        * QFontMetricsF(m_font, &device).horizontalAdvance(QLatin1Char(' '));
    if (look.lineNumbers) {
        // As wide as the largest number, five digits at least, and a gap.
        const long lastLine = editor.SendScintilla(SB::SCI_LINEFROMPOSITION, std::max(from, to)) + 1;
        const int digits = std::max<int>(5, int(QString::number(lastLine).size()));
        m_numberWidth = QFontMetricsF(m_numberFont, &device).horizontalAdvance(QString(digits, u'9') + kNumberGap);
    }
}

void Pages::styleTo(long end)
{
    const long styled = m_editor.SendScintilla(SB::SCI_GETENDSTYLED);
    if (styled >= end)
        return;
    const long lineStart = m_editor.SendScintilla(SB::SCI_POSITIONFROMLINE, m_editor.SendScintilla(SB::SCI_LINEFROMPOSITION, styled));
    const long length = m_editor.SendScintilla(SB::SCI_GETLENGTH);
    m_editor.SendScintilla(SB::SCI_COLOURISE, styled, std::min(length, std::max(end + kStyleAhead, styled + (styled - lineStart))));
}

// The text of [start, end) as printed, with a held byte's invalid sequence as one U+FFFD in the
// style of its first byte. A piece begins where a printed line does, never inside a character or
// a sequence, or where the range does, which shows a box there as every copy of it does; a piece
// cut inside a character ends in a box on its last printed line, which is laid out again with the
// rest of the line.
Pages::Piece Pages::piece(long start, long end)
{
    styleTo(end);
    QByteArray styled(2 * (end - start) + 2, '\0');
    m_editor.SendScintilla(SB::SCI_GETSTYLEDTEXT, start, end, styled.data());
    QByteArray text(end - start, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = styled[2 * i];

    Piece piece;
    piece.text.reserve(text.size());
    piece.bytes.reserve(size_t(text.size()) + 1);
    int style = -1;
    const auto append = [&](char32_t cp, qsizetype at) {
        const int unitStyle = uchar(styled[2 * at + 1]);
        if (unitStyle != style || piece.formats.isEmpty()) {
            piece.formats.append({int(piece.text.size()), 0, m_formats[size_t(unitStyle)]});
            style = unitStyle;
        }
        const int units = QChar::requiresSurrogates(cp) ? 2 : 1;
        if (units == 2) {
            piece.text.append(QChar::highSurrogate(cp)).append(QChar::lowSurrogate(cp));
        } else {
            piece.text.append(QChar(char16_t(cp)));
        }
        piece.formats.last().length += units;
        for (int u = 0; u < units; ++u)
            piece.bytes.push_back(start + at);
    };
    for (qsizetype at = 0; at < text.size();) {
        if (vm::charsets::heldAt(QByteArrayView(text).sliced(at))) {
            if (!vm::charsets::continuesAt(text, at))
                append(U'\uFFFD', at);
            at += vm::charsets::kHeldUtf8Size;
            continue;
        }
        qsizetype size = 1;
        const int32_t cp = vm::utf8::nextCodePoint(text.constData() + at, text.constData() + text.size(), &size);
        append(cp < 0 ? U'\uFFFD' : char32_t(cp), at);
        at += cp < 0 ? 1 : size;
    }
    piece.bytes.push_back(end);
    return piece;
}

long Pages::page(QPainter* painter, const QRect& area, long at)
{
    const qreal left = area.left() + m_numberWidth;
    const qreal width = std::max<qreal>(1, area.width() - m_numberWidth);
    const qreal bottom = area.top() + area.height();
    qreal y = area.top();
    bool any = false;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(m_tabStop);
    option.setUseDesignMetrics(true);
    if (painter)
        painter->save();
    const auto done = [painter](long next) {
        if (painter)
            painter->restore();
        return next;
    };
    while (at < m_to) {
        const long line = m_editor.SendScintilla(SB::SCI_LINEFROMPOSITION, at);
        const long lineStart = std::max(m_from, m_editor.SendScintilla(SB::SCI_POSITIONFROMLINE, line));
        const long lineEnd = std::min(m_to, m_editor.SendScintilla(SB::SCI_GETLINEENDPOSITION, line));
        const long nextLine = m_editor.SendScintilla(SB::SCI_POSITIONFROMLINE, line + 1);
        const long next = nextLine < 0 || nextLine > m_to ? m_to : nextLine;
        bool numbered = m_look.lineNumbers && at == lineStart;
        long pieceBytes = kPieceBytes;
        while (at < lineEnd || (at == lineEnd && at == lineStart)) {
            const Piece piece = this->piece(at, std::min(lineEnd, at + pieceBytes));
            const bool toLineEnd = piece.bytes.back() == lineEnd;
            // No device: its fonts are sized in its pixels already, and a layout given one would
            // scale the tab stops by its resolution once more.
            QTextLayout layout(piece.text, m_font);
            layout.setTextOption(option);
            layout.setFormats(piece.formats);
            layout.setCacheEnabled(true);
            layout.beginLayout();
            std::vector<QTextLine> lines;
            for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
                l.setLineWidth(width);
                l.setPosition(QPointF(0, 0));
                lines.push_back(l);
            }
            layout.endLayout();
            // The last printed line of a piece may take more of the text after it: it begins the
            // next piece. A piece that makes one line is too short to tell.
            if (!toLineEnd && lines.size() < 2) {
                pieceBytes *= 2;
                continue;
            }
            const size_t kept = toLineEnd ? lines.size() : lines.size() - 1;
            for (size_t i = 0; i < kept; ++i) {
                const QTextLine& printed = lines[i];
                const qreal ascent = std::max(m_ascent, printed.ascent());
                const qreal height = std::max(m_lineHeight, ascent + std::max(m_lineHeight - m_ascent, printed.descent()));
                if (any && y + height > bottom)
                    return done(piece.bytes[size_t(printed.textStart())]);
                if (painter) {
                    printed.draw(painter, QPointF(left, y + ascent - printed.ascent()));
                    if (numbered) {
                        // Set right, a gap before the text.
                        const QString number = QString::number(line + 1) + kNumberGap;
                        painter->setFont(m_numberFont);
                        painter->setPen(Qt::black);
                        painter->drawText(QPointF(left - QFontMetricsF(m_numberFont, &m_device).horizontalAdvance(number), y + ascent),
                                          number);
                    }
                }
                numbered = false;
                y += height;
                any = true;
            }
            if (toLineEnd)
                break;
            at = piece.bytes[size_t(lines[kept].textStart())];
            pieceBytes = kPieceBytes;
        }
        at = std::max(next, at + 1);
    }
    return done(m_to);
}

}

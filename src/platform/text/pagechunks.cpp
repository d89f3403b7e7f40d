#include "platform/text/pagechunks.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace vm {

namespace {
// Positions stay well inside what 26.6 fixed point holds (2^25 units): past this a piece is
// taken for one whose positions may have run over, and is made smaller.
constexpr double kLargestPosition = double(1 << 24);
constexpr size_t kLaidKept = 3;
constexpr int kMostTries = 40;

double g_linesForTests = 0;

// The characters a plain-text document starts a new paragraph at ("\r\n" is one).
bool separates(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

qsizetype separatorLength(const QString& text, qsizetype at)
{
    return text.at(at) == u'\r' && at + 1 < text.size() && text.at(at + 1) == u'\n' ? 2 : 1;
}

struct Cut {
    qsizetype end = 0;
    bool insideParagraph = false; // the last paragraph goes on in the next piece
};

// Where a piece from `from` ends: after the last whole paragraph that keeps it within about
// `lines` lines, or inside the paragraph that runs past them when the whole ones before it fill
// less than half of that (a short line before a page that is one long line): cut before it, the
// piece would hold too little to keep a page, and grow until it held the long line whole.
Cut pieceCut(const QString& text, qsizetype from, double lines, const PageChunks::Size& size)
{
    const qsizetype n = text.size();
    double used = 0;
    double width = 0;
    qsizetype lastEnd = -1;
    double usedAtLastEnd = 0;
    for (qsizetype i = from; i < n; ++i) {
        const QChar c = text.at(i);
        if (separates(c)) {
            used += 1 + std::floor(width / size.charactersPerLine);
            if (used > lines && lastEnd >= 0)
                return {lastEnd, false};
            lastEnd = i;
            usedAtLastEnd = used;
            width = 0;
            i += separatorLength(text, i) - 1;
            continue;
        }
        // Wide characters and tabs take more of a line; an estimate errs towards more lines.
        width += c == u'\t' ? size.tabWidth : c.unicode() >= 0x1100 ? 2 : 1;
        if (used + 1 + std::floor(width / size.charactersPerLine) > lines) {
            if (lastEnd >= 0 && usedAtLastEnd >= lines / 2)
                return {lastEnd, false};
            qsizetype end = i;
            if (c.isLowSurrogate() && end - 1 > from)
                --end;
            return {std::max(end, from + 1), true};
        }
    }
    return {n, false};
}

struct Examined {
    bool sound = true;     // every position counted without running over
    int keptPages = 0;     // pages that are as in one layout of the whole
    qsizetype next = 0;    // where the page after them begins in the text
    Qt::LayoutDirection nextDirection = Qt::LayoutDirectionAuto;
};

// Which of a laid-out piece's pages are final. Its last lines may change once the text after them
// is there: the last whole paragraph's last line may take the next paragraph's lines beside it on
// its page, and a line before a cut inside a paragraph may be longer with the rest there (it takes
// the word after it if that fits), so the pages before the one such a line is on are kept. The
// next piece starts at the first line of a page that begins where a piece's first line stands.
Examined examine(const QTextDocument& document, const QString& text, qsizetype start, const Cut& cut)
{
    struct Line {
        double top;
        qsizetype at;
        QTextBlock block;
        bool insideParagraph;
    };
    std::vector<Line> lines;
    qsizetype blockAt = start;
    double last = -1;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const double top = layout->position().y();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const double y = top + line.y();
            if (!(y >= last) || y > kLargestPosition)
                return {false};
            last = y;
            lines.push_back({y, blockAt + line.textStart(), block, line.textStart() > 0});
        }
        const qsizetype separator = blockAt + block.length() - 1;
        if (separator < text.size())
            blockAt = separator + separatorLength(text, separator);
    }
    const qsizetype unsure = qsizetype(lines.size()) - (cut.insideParagraph ? 2 : 1);
    if (unsure < 1)
        return {};
    // The layout's page height in its own 1/64 units.
    const double pageHeight = std::round(document.pageSize().height() * 64) / 64;
    const double firstLine = lines.front().top;
    for (int page = int(lines[size_t(unsure)].top / pageHeight); page >= 1; --page) {
        const double pageTop = page * pageHeight;
        const auto end = lines.begin() + unsure + 1;
        const auto first = std::lower_bound(lines.begin(), end, pageTop,
                                            [](const Line& line, double y) { return line.top < y; });
        if (first == end || std::abs(first->top - pageTop - firstLine) > 1.0 / 128)
            continue;
        return {true, page, first->at,
                first->insideParagraph ? first->block.textDirection() : Qt::LayoutDirectionAuto};
    }
    return {};
}
}

bool PageChunks::paginate(const QString& text, const Size& size, LayOut layOut,
                          const std::function<bool(qint64, qint64)>& step)
{
    clear();
    m_text = text;
    m_layOut = std::move(layOut);
    const qsizetype n = m_text.size();
    const double usualLines = std::max(1.0, g_linesForTests > 0 ? std::min(g_linesForTests, size.lines) : size.lines);
    double lines = usualLines;
    Piece piece;
    int pages = 0;
    int tries = 0;
    for (;;) {
        if (step && !step(piece.start, n)) {
            clear();
            return false;
        }
        const Cut cut = pieceCut(m_text, piece.start, lines, size);
        piece.end = cut.end;
        piece.firstPage = pages + 1;
        std::unique_ptr<QTextDocument> document = layOutPiece(piece);
        Examined examined = examine(*document, m_text, piece.start, cut);
        // Sizes that keep failing (a line taller than positions can count) end the piece where it
        // was cut, all its pages kept: the text stays whole.
        const bool lastTry = ++tries > kMostTries;
        if (!examined.sound && cut.end - piece.start > 1 && !lastTry) {
            lines = std::max(1.0, lines / 2);
            continue;
        }
        const bool toEnd = cut.end == n;
        if (examined.keptPages == 0 && !toEnd && !lastTry) {
            lines *= 2;
            continue;
        }
        if (toEnd || examined.keptPages == 0) {
            examined.keptPages = std::max(1, document->pageCount());
            examined.next = cut.insideParagraph || toEnd ? cut.end : cut.end + separatorLength(m_text, cut.end);
            examined.nextDirection = Qt::LayoutDirectionAuto;
        }
        piece.pages = examined.keptPages;
        m_pieces.push_back(piece);
        if (m_pieces.size() == 1 || toEnd)
            keep(m_pieces.size() - 1, std::move(document)); // a preview shows the first
        pages += piece.pages;
        if (toEnd)
            break;
        piece.start = examined.next;
        piece.firstBlock = examined.nextDirection;
        lines = usualLines;
        tries = 0;
    }
    m_pageCount = std::max(1, pages);
    m_paginated = true;
    return true;
}

PageChunks::LinesForTests::LinesForTests(double lines)
    : m_before(g_linesForTests)
{
    g_linesForTests = lines;
}

PageChunks::LinesForTests::~LinesForTests()
{
    g_linesForTests = m_before;
}

void PageChunks::clear()
{
    m_pieces.clear();
    m_laid.clear();
    m_text.clear();
    m_pageCount = 1;
    m_paginated = false;
}

std::unique_ptr<QTextDocument> PageChunks::layOutPiece(const Piece& piece) const
{
    return m_layOut(m_text.mid(piece.start, piece.end - piece.start), piece.firstBlock);
}

void PageChunks::keep(size_t piece, std::unique_ptr<QTextDocument> document) const
{
    m_laid.push_front({piece, std::move(document)});
    if (m_laid.size() > kLaidKept)
        m_laid.pop_back();
}

const QTextDocument* PageChunks::documentOf(int page, int* pageInDocument) const
{
    if (m_pieces.empty() || page < 1 || page > m_pageCount)
        return nullptr;
    const auto after = std::upper_bound(m_pieces.begin(), m_pieces.end(), page,
                                        [](int n, const Piece& piece) { return n < piece.firstPage; });
    const size_t index = size_t(after - m_pieces.begin()) - 1;
    if (pageInDocument)
        *pageInDocument = page - m_pieces[index].firstPage + 1;
    const auto laid = std::find_if(m_laid.begin(), m_laid.end(), [index](const Laid& l) { return l.piece == index; });
    if (laid != m_laid.end()) {
        m_laid.splice(m_laid.begin(), m_laid, laid);
    } else {
        keep(index, layOutPiece(m_pieces[index]));
    }
    return m_laid.front().document.get();
}

}

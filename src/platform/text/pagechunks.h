#pragma once

#include <QString>
#include <QTextDocument>

#include <functional>
#include <list>
#include <memory>
#include <vector>

namespace vm {

// A plain text laid out on pages a piece of some tens of pages at a time. One layout of the whole
// text counts its positions in 26.6 fixed point, which pages measured in twips run past after
// about two thousand pages (the text after that lands on top of the first pages, or nowhere).
// Each piece starts at the top of a page with the line that begins that page in one layout of the
// whole, so the pieces' pages are that layout's pages; a short text is one piece, laid out whole.
class PageChunks {
public:
    // A document holding `text`, laid out on the page; `firstBlock` is the direction of its first
    // paragraph when that is the rest of one begun in the piece before (else Auto).
    using LayOut = std::function<std::unique_ptr<QTextDocument>(const QString& text, Qt::LayoutDirection firstBlock)>;

    // What a piece may hold, from the page and the font: its text is cut where it would take
    // about `lines` lines of about `charactersPerLine` characters (a tab counts `tabWidth`).
    struct Size {
        double lines = 2000;
        double charactersPerLine = 80;
        int tabWidth = 4;
    };

    // Lays `text` out piece by piece, keeping only where each piece begins and its pages;
    // `step` gets the characters done of the total between pieces, and false from it stops
    // (the pages then unknown). The text must stay unchanged while the pages are used.
    bool paginate(const QString& text, const Size& size, LayOut layOut,
                  const std::function<bool(qint64, qint64)>& step = {});
    void clear();
    bool paginated() const { return m_paginated; }

    int pageCount() const { return m_pageCount; }

    // For tests, while it lives: pieces of at most about `lines` lines, so that a short text is
    // cut as a long one is.
    class LinesForTests {
    public:
        explicit LinesForTests(double lines);
        ~LinesForTests();
        LinesForTests(const LinesForTests&) = delete;
        LinesForTests& operator=(const LinesForTests&) = delete;

    private:
        double m_before;
    };

    // The laid-out document that holds page `page` (from 1), laid out again if it is not one of
    // the last few used, and the number of that page within it.
    const QTextDocument* documentOf(int page, int* pageInDocument) const;

private:
    struct Piece {
        qsizetype start = 0;
        qsizetype end = 0;
        Qt::LayoutDirection firstBlock = Qt::LayoutDirectionAuto;
        int firstPage = 1;
        int pages = 0;
    };
    struct Laid {
        size_t piece;
        std::unique_ptr<QTextDocument> document;
    };

    std::unique_ptr<QTextDocument> layOutPiece(const Piece& piece) const;
    void keep(size_t piece, std::unique_ptr<QTextDocument> document) const;

    QString m_text;
    LayOut m_layOut;
    std::vector<Piece> m_pieces;
    int m_pageCount = 1;
    bool m_paginated = false;
    mutable std::list<Laid> m_laid; // the last used first
};

}

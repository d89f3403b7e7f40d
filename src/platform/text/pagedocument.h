#pragma once

#include <QFont>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QTextDocument>

#include "platform/text/converters.h"
#include "platform/text/pagechunks.h"

#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace vm {

// The hidden word-processor of a document window (`txTemp`): it holds a text
// and a font, lays them out on pages of a given paper size and margins (all in
// twips), and draws single pages for preview and print. Layout runs once per
// change against one fixed 1440 dpi device, so one layout unit is one twip and
// preview and printer paginate alike. A plain text is laid out a piece at a time
// (PageChunks), however long; markup is laid out whole.
class PageDocument {
public:
    PageDocument();
    ~PageDocument();
    PageDocument(const PageDocument&) = delete;
    PageDocument& operator=(const PageDocument&) = delete;

    // Content.
    void setText(const QString& text);   // plain text, replaces everything
    QString text() const;                // plain text
    void setHtml(const QString& html);   // replaces everything
    QString toHtml() const;              // full HTML page; "<head>" ends its line
    bool isEmpty() const;

    void setFont(const QFont& font);
    QFont font() const { return m_font; }
    void setTabWidth(int characters);
    int tabWidth() const { return m_tabWidth; }

    // Page geometry in twips (twips / 20 = points).
    double pageMarginL() const { return m_marginL; }
    double pageMarginT() const { return m_marginT; }
    double pageMarginR() const { return m_marginR; }
    double pageMarginB() const { return m_marginB; }
    double pageWidth() const { return m_pageWidth; }
    double pageHeight() const { return m_pageHeight; }
    void setPageMarginL(double twips);
    void setPageMarginT(double twips);
    void setPageMarginR(double twips);
    void setPageMarginB(double twips);
    void setPageWidth(double twips);
    void setPageHeight(double twips);

    // Kept only so the preview can save and restore it; drawing takes its own scale.
    int zoomFactor() const { return m_zoom; }
    void setZoomFactor(int percent) { m_zoom = percent; }

    // Lays the pages out now if a change left them to do; `step` is told the characters done of
    // the total between pieces, and false from it stops, the pages left to do. False when stopped.
    bool paginate(const std::function<bool(qint64, qint64)>& step = {}) const;
    int pageCount() const;

    // Draws page n (from 1) with its top-left corner at the painter's origin;
    // scale is device units per twip. When the page-number switch answers
    // true at draw time, the page gets its number centred in the top margin.
    void drawPage(QPainter* painter, int n, double scale) const;

    // Asked on every draw, so preview and print follow the current setting.
    void setPageNumberSwitch(std::function<bool()> on) { m_pageNumbers = std::move(on); }
    bool pageNumbersOn() const { return m_pageNumbers && m_pageNumbers(); }

    // Replaces the whole content with a file read in the given format. On
    // failure the content is unchanged and errorString() says why.
    bool load(const QString& path, PageLoadFormat format, const ConverterOptions& options = {});
    QString errorString() const { return m_error; }

    // The reason a PageRecord load gives for a file that does not start with 20 or 23.
    static QString wrongFileType() { return QStringLiteral("Wrong file type."); }

    // The page record read by the last load in PageRecord format, if any.
    const std::optional<PageRecord>& loadedPageRecord() const { return m_record; }

    // Smallest text area kept whatever the margins say, in twips.
    static constexpr double minimumTextSide = 1440.0;

private:
    void markChanged();
    void setGeometry(double* member, double twips);
    // Font, tabs, margins and page size onto a document that holds its text.
    void setUpPage(QTextDocument& document) const;
    std::unique_ptr<QTextDocument> plainPiece(const QString& text, Qt::LayoutDirection firstBlock) const;
    PageChunks::Size pieceSize() const;
    QRectF bodyRect() const; // text area of one page, in twips, relative to the page
    bool loadPageRecordFile(const QString& path, const ConverterOptions& options);

    std::unique_ptr<QTextDocument> m_doc; // markup
    QString m_plain;
    bool m_rich = false;
    mutable PageChunks m_pieces;
    mutable QImage m_layoutDevice; // only measured and laid out on
    QFont m_font;
    int m_tabWidth = 4;
    double m_marginL = 1440, m_marginT = 1440, m_marginR = 1440, m_marginB = 1440;
    double m_pageWidth = 11906, m_pageHeight = 16837;
    int m_zoom = 100;
    mutable bool m_layoutDirty = true;
    mutable bool m_paginating = false;
    mutable int m_pageCount = 1;
    std::function<bool()> m_pageNumbers;
    std::optional<PageRecord> m_record;
    QString m_error;
};

} // namespace vm

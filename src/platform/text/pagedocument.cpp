/*
 * Holds one text, plain in m_plain or as markup in m_doc with m_rich telling which, and turns it
 * into numbered pages measured in twips. A change of content, font, tabs or geometry goes through
 * markChanged(), which drops the laid-out pieces and marks the layout stale. The work waits for
 * paginate(), which pageCount() and drawPage() call themselves. Loading reads and checks a file
 * before it reaches setText() or setHtml(), so the old text stands until the new one is ready.
 */
#include "platform/text/pagedocument.h"

#include "platform/files/regularfile.h"
#include "platform/text/checkedresources.h"
#include "platform/text/memorybudget.h"
#include "platform/text/textfile.h"

#include <QAbstractTextDocumentLayout>
#include <QDataStream>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QTextOption>

#include <cmath>

namespace vm {

namespace {
constexpr double TwipsPerInch = 1440.0;

double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// Shrinks two opposite margins so the text keeps at least `minimum` of the side.
void fitMargins(double side, double minimum, double* a, double* b)
{
    *a = std::max(0.0, *a);
    *b = std::max(0.0, *b);
    // What both margins may take together. With a side of 5000 and a minimum of 1440 it is 3560,
    // so margins of 3000 and 1000 are scaled by 0.89 to 2670 and 890, leaving exactly 1440 for the
    // text. On a side below the minimum it is 0 and both margins vanish.
    const double room = std::max(0.0, side - minimum);
    if (*a + *b > room && *a + *b > 0) {
        const double factor = room / (*a + *b);
        *a *= factor;
        *b *= factor;
    }
}
// Paper up to a few metres, margins that leave part of it: anything else is a damaged record
// (and would send the layout through an endless run of pages).
bool saneGeometry(const PageRecord& r)
{
    constexpr qint64 largestPaper = qint64(5 / 0.0254 * TwipsPerInch);   // 5 m
    const auto paper = [](qint32 side) { return side > 0 && side <= largestPaper; };
    // Added in 64 bits, as two large qint32 margins could overflow. The sum must stay below the
    // side: 1440 and 1440 on a side of 2880 are refused, for no text would fit between them.
    const auto margins = [](qint32 a, qint32 b, qint32 side) { return a >= 0 && b >= 0 && qint64(a) + b < side; };
    return paper(r.paperWidth) && paper(r.paperHeight) && margins(r.left, r.right, r.paperWidth)
        && margins(r.top, r.bottom, r.paperHeight);
}
} // namespace

PageDocument::PageDocument()
    : m_doc(std::make_unique<CheckedResourceDocument>())
    , m_layoutDevice(1, 1, QImage::Format_RGB32)
    , m_font(QStringLiteral("Monospace"), 10)
{
    // QImage takes its resolution in whole dots per metre: 1440 / 0.0254 rounds to 56693. Font
    // metrics taken on this device therefore come out in twips.
    const int dotsPerMeter = qRound(TwipsPerInch / 0.0254);
    m_layoutDevice.setDotsPerMeterX(dotsPerMeter);
    m_layoutDevice.setDotsPerMeterY(dotsPerMeter);
    m_doc->setUndoRedoEnabled(false);
}

PageDocument::~PageDocument() = default;

void PageDocument::markChanged()
{
    // m_pageCount keeps the number of the last finished layout until paginate() sets a new one.
    m_layoutDirty = true;
    m_pieces.clear();
}

void PageDocument::setText(const QString& text)
{
    m_plain = text;
    m_rich = false;
    m_doc->clear();
    markChanged();
}

QString PageDocument::text() const
{
    return m_rich ? m_doc->toPlainText() : m_plain;
}

void PageDocument::setHtml(const QString& html)
{
    m_doc->setHtml(html);
    m_plain.clear();
    m_rich = true;
    markChanged();
}

QString PageDocument::toHtml() const
{
    QString html;
    if (m_rich) {
        html = m_doc->toHtml();
    } else {
        // Plain text never enters m_doc, so a throwaway document makes its HTML and the laid-out
        // pages stay valid.
        CheckedResourceDocument plain;
        plain.setUndoRedoEnabled(false);
        plain.setPlainText(m_plain);
        html = plain.toHtml();
    }
    // One line per head element start, so lines can be added after "<head>" without
    // touching any line of the output.
    const qsizetype head = html.indexOf(QLatin1String("<head>"), 0, Qt::CaseInsensitive);
    if (head >= 0) {
        const qsizetype end = head + 6;
        if (end < html.size() && html.at(end) != QLatin1Char('\n'))
            html.insert(end, QLatin1Char('\n'));
    }
    return html;
}

bool PageDocument::isEmpty() const
{
    return m_rich ? m_doc->isEmpty() : m_plain.isEmpty();
}

void PageDocument::setFont(const QFont& font)
{
    if (font == m_font)
        return;
    m_font = font;
    markChanged();
}

void PageDocument::setTabWidth(int characters)
{
    // Clamped before the comparison, so asking for 100 when the width is already 64 costs no new
    // layout.
    characters = std::clamp(characters, 1, 64);
    if (characters == m_tabWidth)
        return;
    m_tabWidth = characters;
    markChanged();
}

void PageDocument::setGeometry(double* member, double twips)
{
    // NaN or infinity turns into the current value, and the next test then returns with nothing
    // changed. Negative or tiny values are stored as given; bodyRect() and setUpPage() bound them
    // where they are used.
    twips = finiteOr(twips, *member);
    if (twips == *member)
        return;
    *member = twips;
    markChanged();
}

void PageDocument::setPageMarginL(double twips) { setGeometry(&m_marginL, twips); }
void PageDocument::setPageMarginT(double twips) { setGeometry(&m_marginT, twips); }
void PageDocument::setPageMarginR(double twips) { setGeometry(&m_marginR, twips); }
void PageDocument::setPageMarginB(double twips) { setGeometry(&m_marginB, twips); }
void PageDocument::setPageWidth(double twips) { setGeometry(&m_pageWidth, twips); }
void PageDocument::setPageHeight(double twips) { setGeometry(&m_pageHeight, twips); }

// With the default paper of 11906 by 16837 and margins of 1440 this is 9026 by 13957 at (1440,
// 1440). Margins too large for the paper are shrunk in local copies, so the getters still return
// what was set.
QRectF PageDocument::bodyRect() const
{
    const double width = std::max(m_pageWidth, minimumTextSide);
    const double height = std::max(m_pageHeight, minimumTextSide);
    double left = m_marginL, right = m_marginR, top = m_marginT, bottom = m_marginB;
    fitMargins(width, minimumTextSide, &left, &right);
    fitMargins(height, minimumTextSide, &top, &bottom);
    return QRectF(left, top, width - left - right, height - top - bottom);
}

void PageDocument::setUpPage(QTextDocument& document) const
{
    const QRectF body = bodyRect();
    const double width = std::max(m_pageWidth, minimumTextSide);
    const double height = std::max(m_pageHeight, minimumTextSide);

    document.setDefaultFont(m_font);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Tab stops, like frame margins, are given at 96 dpi and scaled to the device.
    const double toFrame = 96.0 / TwipsPerInch;
    const QFontMetricsF metrics(m_font, &m_layoutDevice);
    // A space 120 twips wide and a tab width of 4 make 480 twips, given as 32 at 96 dpi.
    option.setTabStopDistance(metrics.horizontalAdvance(QLatin1Char(' ')) * m_tabWidth * toFrame);
    document.setDefaultTextOption(option);
    // Must come before the frame margins below: Qt writes this margin into the root frame's format
    // and would overwrite them.
    document.setDocumentMargin(0);

    // The page size is taken in device units, which here are twips.
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    frame.setLeftMargin(body.left() * toFrame);
    // body.right() is measured from the left paper edge, so the right margin is what remains:
    // 11906 - 10466 = 1440, or 96 in frame units. The bottom margin is found likewise.
    frame.setRightMargin((width - body.right()) * toFrame);
    frame.setTopMargin(body.top() * toFrame);
    frame.setBottomMargin((height - body.bottom()) * toFrame);
    document.rootFrame()->setFrameFormat(frame);
    document.setPageSize(QSizeF(width, height));
}

std::unique_ptr<QTextDocument> PageDocument::plainPiece(const QString& text, Qt::LayoutDirection firstBlock) const
{
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    document->documentLayout()->setPaintDevice(&m_layoutDevice);
    document->setPlainText(text);
    // A fresh cursor stands in the first block, so only that block gets the direction; the others
    // keep Qt's automatic choice.
    if (firstBlock != Qt::LayoutDirectionAuto) {
        QTextCursor cursor(document.get());
        QTextBlockFormat format = cursor.blockFormat();
        format.setLayoutDirection(firstBlock);
        cursor.setBlockFormat(format);
    }
    setUpPage(*document);
    document->pageCount(); // lays it out
    return document;
}

PageChunks::Size PageDocument::pieceSize() const
{
    // Some tens of pages a piece, a few hundred milliseconds of layout at most; fewer on tall
    // paper, so that a piece stays far from where positions run over.
    constexpr double piecePages = 32;
    constexpr double pieceHeight = double(1 << 21);
    const QFontMetricsF metrics(m_font, &m_layoutDevice);
    const QRectF body = bodyRect();
    const double height = std::max(m_pageHeight, minimumTextSide);
    const double linesPerPage = std::max(1.0, std::floor(body.height() / std::max(1.0, metrics.lineSpacing())));
    PageChunks::Size size;
    // Paper 16837 high would allow 124 pages and is held to 32; paper 283464 high gets 7. Even
    // taller paper still gets one page, so a piece is never without lines.
    size.lines = std::clamp(std::floor(pieceHeight / height), 1.0, piecePages) * linesPerPage;
    size.charactersPerLine = std::max(1.0, std::floor(body.width() / std::max(1.0, metrics.averageCharWidth())));
    size.tabWidth = m_tabWidth;
    return size;
}

bool PageDocument::paginate(const std::function<bool(qint64, qint64)>& step) const
{
    if (!m_layoutDirty)
        return true;
    // A page drawn from the events let through between pieces waits for the pages.
    if (m_paginating)
        return false;
    // Reset on every way out, including a stop by `step`, so that a later call can start again.
    const QScopedValueRollback paginating(m_paginating, true);
    if (m_rich) {
        // Attached only now: markup read for its HTML alone is never laid out.
        m_doc->documentLayout()->setPaintDevice(&m_layoutDevice);
        setUpPage(*m_doc);
        // Markup is laid out in one go here, without calling `step`, so it cannot be stopped
        // midway.
        m_pageCount = std::max(1, m_doc->pageCount());
    } else {
        if (!m_pieces.paginate(
                m_plain, pieceSize(),
                [this](const QString& text, Qt::LayoutDirection firstBlock) { return plainPiece(text, firstBlock); },
                step))
            return false;
        m_pageCount = m_pieces.pageCount();
    }
    m_layoutDirty = false;
    return true;
}

int PageDocument::pageCount() const
{
    // The result is ignored: called while a pagination is running, this gives the count of the
    // last finished layout, or 1 if there was none.
    paginate();
    return m_pageCount;
}

void PageDocument::drawPage(QPainter* painter, int n, double scale) const
{
    // Written as !(scale > 0) so that NaN is refused along with zero and negative scales.
    if (!paginate() || !painter || n < 1 || n > m_pageCount || !(scale > 0))
        return;
    // For plain text the page within its piece can differ from n, so the position uses this one
    // and the printed number uses n. Markup is a single document, where both are the same.
    int pageInDocument = n;
    const QTextDocument* document = m_rich ? m_doc.get() : m_pieces.documentOf(n, &pageInDocument);
    if (!document)
        return;
    const QSizeF page = document->pageSize();
    painter->save();
    painter->scale(scale, scale);
    painter->setClipRect(QRectF(QPointF(0, 0), page), Qt::IntersectClip);

    painter->save();
    // Qt lays the pages out in one tall column: page 3 on paper 16837 high starts at 33674, and
    // the painter is moved up by that much.
    const double top = (pageInDocument - 1) * page.height();
    painter->translate(0, -top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, top, page.width(), page.height());
    context.palette.setColor(QPalette::Text, Qt::black);
    document->documentLayout()->draw(painter, context);
    painter->restore();

    if (pageNumbersOn()) {
        const QRectF margin(0, 0, page.width(), bodyRect().top());
        // A pixel size is a size in layout units (twips) whatever the painter's device.
        QFont number(m_font);
        // pointSizeF() is not positive for a font sized in pixels, so 10 points stand in. At 20
        // twips a point that makes a number 200 units high.
        const double points = m_font.pointSizeF() > 0 ? m_font.pointSizeF() : 10.0;
        number.setPixelSize(std::max(1, qRound(points * 20.0)));
        painter->setFont(number);
        painter->setPen(Qt::black);
        painter->drawText(margin, Qt::AlignCenter, QString::number(n));
    }
    painter->restore();
}

bool PageDocument::load(const QString& path, PageLoadFormat format, const ConverterOptions& options)
{
    m_error.clear();
    // Cleared before reading, so after a failed load there is no record although the old text
    // remains.
    m_record.reset();
    switch (format) {
    case PageLoadFormat::PlainText:
    case PageLoadFormat::Html: {
        QString content;
        if (!textfile::readText(path, &content, nullptr, &m_error))
            return false;
        // Called once the reading has succeeded and just before the content is replaced; the other
        // formats keep the same order.
        if (options.cannotStop)
            options.cannotStop();
        if (format == PageLoadFormat::Html)
            setHtml(content);
        else
            setText(content);
        return true;
    }
    case PageLoadFormat::RichText:
    case PageLoadFormat::WordDocument: {
        const ConverterResult converted = convertToHtml(path, format, options);
        if (!converted.ok) {
            m_error = converted.error;
            return false;
        }
        if (options.cannotStop)
            options.cannotStop();
        setHtml(converted.html);
        return true;
    }
    case PageLoadFormat::PageRecord:
        return loadPageRecordFile(path, options);
    }
    m_error = QStringLiteral("Unknown format.");
    return false;
}

bool PageDocument::loadPageRecordFile(const QString& path, const ConverterOptions& options)
{
    QFile file;
    if (!regularfile::openForReading(&file, path, &m_error))
        return false;
    if (m_error = memorybudget::documentRefusal(path, file.size(), 0); !m_error.isEmpty())
        return false;
    QDataStream in(&file);
    in.setByteOrder(QDataStream::LittleEndian);
    qint32 tag = 0;
    in >> tag;
    // An empty or too short file fails the status test and gets the same message as a wrong tag.
    if (in.status() != QDataStream::Ok || (tag != 20 && tag != 23)) {
        m_error = wrongFileType();
        return false;
    }
    PageRecord record;
    // Only tag 23 is followed by geometry, with the paper height before the width. After tag 20
    // the text starts at once and the record keeps its default values.
    if (tag == 23) {
        in >> record.left >> record.top >> record.right >> record.bottom >> record.paperHeight
            >> record.paperWidth >> record.paperSizeIndex;
        if (in.status() != QDataStream::Ok) {
            m_error = QStringLiteral("The page record is cut short.");
            return false;
        }
        if (!saneGeometry(record)) {
            m_error = QStringLiteral("The page record holds an impossible paper size or margins.");
            return false;
        }
    }
    // The stream has read just the header, so the file now stands at the first byte of the text.
    const QByteArray rest = file.readAll();
    textfile::Decoded decoded;
    if (!textfile::decode(rest, &decoded, &m_error))
        return false;
    const QString content = QString::fromUtf8(decoded.utf8);
    if (options.cannotStop)
        options.cannotStop();
    // The content chooses its own format.
    if (Qt::mightBeRichText(content))
        setHtml(content);
    else
        setText(content);
    // Applied for tag 20 too, so geometry set before the load does not survive it. Each setter
    // only marks the layout stale; nothing is laid out here.
    setPageMarginL(record.left);
    setPageMarginT(record.top);
    setPageMarginR(record.right);
    setPageMarginB(record.bottom);
    setPageHeight(record.paperHeight);
    setPageWidth(record.paperWidth);
    m_record = record;
    return true;
}

} // namespace vm

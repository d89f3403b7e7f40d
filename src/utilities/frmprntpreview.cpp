/*
 * Shows a laid-out document on screen and prints it from there. ShowPreview lays out the pages,
 * then runs the dialog on them; buttons, list and clicks change the page, the zoom level or the
 * two-page mode, and the change then reaches the screen through UpdatePreviewControls, relayout
 * and RefreshPages. relayout places the two page boxes and the scroll bars, and each PreviewPage
 * paints its own page. The document belongs to the caller, so its zoom factor is noted at the
 * start and put back before printing and on closing.
 */
#include "utilities/frmprntpreview.h"

#include "platform/text/pagedocument.h"
#include "platform/windows/nestedloop.h"
#include "platform/windows/toolbaroverflow.h"
#include "utilities/pageprinting.h"

#include <QComboBox>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vm {

namespace {
// Twips are 1440 to the inch, so a page of 12240 by 15840 twips gives 816 by 1056 pixels at 96
// dpi.
QSizeF pagePixels(const PageDocument& document, const QWidget* widget)
{
    return QSizeF(document.pageWidth() * widget->logicalDpiX() / 1440.0,
                  document.pageHeight() * widget->logicalDpiY() / 1440.0);
}
}

QCursor magnifierCursor()
{
    // Built on the first call and then reused; a QPixmap needs the running application, so this
    // cannot be a global made at start-up.
    static const QCursor cursor = [] {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF lens(12, 12);
        // Each shape is drawn in white and then two pixels thinner in black, which leaves a
        // one-pixel white rim that shows on dark ground.
        p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(18, 18), QPointF(29, 29));
        p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(18, 18), QPointF(29, 29));
        p.setBrush(QColor(255, 255, 255, 160));
        p.setPen(QPen(Qt::white, 4));
        p.drawEllipse(lens, 8, 8);
        p.setPen(QPen(Qt::black, 2));
        p.drawEllipse(lens, 8, 8);
        // The painter has to let go of the pixmap before the cursor takes it.
        p.end();
        return QCursor(pixmap, 12, 12);
    }();
    return cursor;
}

// Keeps a reference, so the document has to outlive the box.
PreviewPage::PreviewPage(const PageDocument& document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
{
    setCursor(magnifierCursor());
    // paintEvent can return without painting, so Qt has to go on filling the background first.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PreviewPage::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    update();
}

// Paints nothing below MinimumDrawnZoom, a blank white sheet for page 0, and otherwise the page
// itself.
void PreviewPage::paintEvent(QPaintEvent*)
{
    const QSizeF page = pagePixels(m_document, this);
    m_lastZoom = fitZoomFactor(size(), page);
    if (m_lastZoom < MinimumDrawnZoom) {
        m_lastZoom = 0;
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_page < 1)
        return;
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Pixels per twip, the smaller of the two ratios so that the whole page fits: a 12240 by 15840
    // page in 612 by 1056 pixels takes 612 / 12240 = 0.05, not 0.067.
    const double scale = std::min(width() / m_document.pageWidth(), height() / m_document.pageHeight());
    m_document.drawPage(&painter, m_page, scale);
}

void PreviewPage::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked(event->position().toPoint(), event->modifiers());
}

// The document must be laid out already, since its page count is read once here. The zoom factor
// is saved for the later restores. At 96 dpi the window asks for 666 by 468 pixels, or more width
// for the strip.
frmPrntPreview::frmPrntPreview(PageDocument& document, QWidget* parent)
    : QDialog(parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("frmPrntPreview"));
    m_pageCount = document.pageCount();
    m_savedZoom = document.zoomFactor();
    buildForm();
    for (int i = 1; i <= m_pageCount; ++i)
        m_list->addItem(QString::number(i));
    // The first addItem makes entry 0 current; this clears it, so the list starts blank.
    m_list->setCurrentIndex(-1);
    m_boxes[1]->hide();
    m_scrollH->hide();
    m_scrollV->hide();
    // 9990 by 7020 twips inside, wider where the tool strip needs it to show every button; a
    // screen too narrow for that takes the rest into the strip's » menu.
    resize(std::max(int(std::lround(9990.0 * logicalDpiX() / 1440)), sizeHint().width()),
           int(std::lround(7020.0 * logicalDpiY() / 1440)));
    UpdatePreviewControls();
}

// Covers a preview that is destroyed without done having run.
frmPrntPreview::~frmPrntPreview()
{
    m_document.setZoomFactor(m_savedZoom);
}

void frmPrntPreview::ShowPreview(PageDocument& document, QWidget* parent, const QString& source,
                                 std::function<bool()> stillWanted)
{
    if (!layOutPages(document, parent))
        return;
    // Lives on the stack while runModal runs, so its reference to the document ends with this
    // call.
    frmPrntPreview preview(document, parent);
    preview.m_source = source;
    preview.m_stillWanted = std::move(stillWanted);
    runModal(preview);
}

void frmPrntPreview::buildForm()
{
    // A tool bar, so that a window narrower than the strip keeps the rest in its » menu.
    auto* strip = new QToolBar(this);
    strip->setObjectName(QStringLiteral("Picture1"));
    strip->setMovable(false);
    // The object name is the key by which button() finds the button later, so it must match the
    // names in UpdatePreviewControls.
    const auto addButton = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), strip);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        strip->addWidget(b);
        return b;
    };
    QPushButton* print = addButton("btnPrint", "&Print");
    m_list = new QComboBox(strip);
    m_list->setObjectName(QStringLiteral("Combo1"));
    m_list->setAccessibleName(QStringLiteral("Page"));
    m_list->setMinimumContentsLength(4);
    strip->addWidget(m_list);
    QPushButton* previous = addButton("btnPrevious", "Pre&vious");
    QPushButton* next = addButton("btnNext", "&Next");
    QPushButton* pages = addButton("btnPages", "&Two Pages");
    QPushButton* zoomIn = addButton("btnZoomIn", "Zoom &In");
    QPushButton* zoomOut = addButton("btnZoomOut", "Zoom &Out");
    QPushButton* close = addButton("btnClose", "&Close");
    keepToolBarItemsReachable(strip);

    m_main = new QWidget(this);
    m_main->setObjectName(QStringLiteral("picMain"));
    m_main->setAutoFillBackground(true);
    QPalette workspace = m_main->palette();
    workspace.setColor(QPalette::Window, workspace.color(QPalette::Dark));
    m_main->setPalette(workspace);
    // The layout sizes m_main separately from the dialog's own resizeEvent, so its resizes are
    // watched as well.
    m_main->installEventFilter(this);
    for (int i = 0; i < 2; ++i) {
        m_boxes[i] = new PreviewPage(m_document, m_main);
        m_boxes[i]->setObjectName(QStringLiteral("picPage%1").arg(i + 1));
        connect(m_boxes[i], &PreviewPage::clicked, this,
                [this, i](QPoint pos, Qt::KeyboardModifiers m) { onPageClicked(i, pos, m); });
    }
    m_boxes[0]->setPage(1);
    m_scrollV = new QScrollBar(Qt::Vertical, m_main);
    m_scrollV->setObjectName(QStringLiteral("scrollV"));
    m_scrollH = new QScrollBar(Qt::Horizontal, m_main);
    m_scrollH->setObjectName(QStringLiteral("scrollH"));
    // The bars move nothing themselves; relayout reads their values and places the page anew.
    connect(m_scrollV, &QScrollBar::valueChanged, this, &frmPrntPreview::relayout);
    connect(m_scrollH, &QScrollBar::valueChanged, this, &frmPrntPreview::relayout);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip);
    layout->addWidget(m_main, 1);

    connect(print, &QPushButton::clicked, this, &frmPrntPreview::printDocument);
    // At the first page this asks for page 0, which goToPage refuses.
    connect(previous, &QPushButton::clicked, this, [this] { goToPage(m_page - 1); });
    connect(next, &QPushButton::clicked, this, [this] { goToPage(m_page + 1); });
    connect(pages, &QPushButton::clicked, this, &frmPrntPreview::toggleTwoPages);
    connect(zoomIn, &QPushButton::clicked, this, [this] { SetZoomLevel(m_level + 1); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { SetZoomLevel(m_level - 1); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Entries count from 0, pages from 1. setCurrentIndex does not emit activated, so goToPage can
    // set the list without being called again.
    connect(m_list, &QComboBox::activated, this, [this](int index) { goToPage(index + 1); });
}

QPushButton* frmPrntPreview::button(const char* objectName) const
{
    return findChild<QPushButton*>(QLatin1String(objectName));
}

QSizeF frmPrntPreview::pageSizePixels() const
{
    return pagePixels(m_document, m_main);
}

// Button states and caption follow from page, count and level, so this has to run after one of
// them changes.
void frmPrntPreview::UpdatePreviewControls()
{
    const PreviewControls c = previewControls(m_page, m_pageCount, m_level);
    button("btnNext")->setEnabled(c.next);
    button("btnPrevious")->setEnabled(c.previous);
    button("btnPages")->setEnabled(c.twoPages);
    button("btnZoomIn")->setEnabled(c.zoomIn);
    button("btnZoomOut")->setEnabled(c.zoomOut);
    setWindowTitle(c.caption);
}

void frmPrntPreview::relayout()
{
    // A call that arrives while boxes and bars are being placed is dropped, so passes do not nest.
    if (m_layingOut)
        return;
    m_layingOut = true;
    PreviewGeometry geometry;
    // The gap is 100 twips, about 7 pixels at 96 dpi, and at least 1.
    geometry.gap = std::max(1, int(std::lround(100.0 * m_main->logicalDpiX() / 1440.0)));
    geometry.barExtent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const PreviewLayout l = previewLayout(m_main->size(), pageSizePixels(), m_level, m_twoPages, geometry,
                                          QPoint(m_scrollH->value(), m_scrollV->value()));
    const auto place = [](PreviewPage* box, const QRect& r, bool shown) {
        box->setVisible(shown && !r.isEmpty());
        if (shown && !r.isEmpty())
            box->setGeometry(r);
    };
    place(m_boxes[0], l.page1, true);
    // The second page appears only when fitted; a zoomed view shows a single page even with
    // m_twoPages on.
    place(m_boxes[1], l.page2, m_twoPages && m_level == ZoomFit);
    const auto bar = [](QScrollBar* b, const PreviewScroll& s, const QRect& r) {
        b->setVisible(s.visible);
        if (!s.visible)
            return;
        // setRange can pull the value back into range and emit valueChanged, which is tied to
        // relayout.
        const QSignalBlocker block(b);
        b->setRange(0, s.range);
        b->setPageStep(s.pageStep);
        b->setSingleStep(s.singleStep);
        b->setEnabled(s.enabled);
        b->setGeometry(r);
    };
    bar(m_scrollV, l.vertical, QRect(l.viewport.width(), 0, geometry.barExtent, l.viewport.height()));
    bar(m_scrollH, l.horizontal, QRect(0, l.viewport.height(), l.viewport.width(), geometry.barExtent));
    m_layingOut = false;
}

void frmPrntPreview::RefreshPages()
{
    m_boxes[0]->setPage(m_page);
    // A 0 from rightPage means that no page stands beside this one.
    m_boxes[1]->setPage(rightPage(m_page, m_pageCount));
    // setPage does nothing for an unchanged page, so the repaint is asked for outright.
    m_boxes[0]->update();
    if (m_twoPages)
        m_boxes[1]->update();
}

// Levels off either end are ignored, so the zoom buttons can simply pass m_level plus or minus 1.
// The level is set before relayout, which reads it.
void frmPrntPreview::SetZoomLevel(int level)
{
    if (level < ZoomFit || level > Zoom100)
        return;
    // The bars keep their values; only their ranges follow the new page size.
    m_level = level;
    UpdatePreviewControls();
    relayout();
    RefreshPages();
}

// No relayout is needed: the layout depends on page size and zoom level, not on the page number.
void frmPrntPreview::goToPage(int page)
{
    if (page < 1 || page > m_pageCount)
        return;
    m_page = page;
    UpdatePreviewControls();
    RefreshPages();
    m_list->setCurrentIndex(page - 1);
}

void frmPrntPreview::toggleTwoPages()
{
    m_level = ZoomFit;
    m_twoPages = !m_twoPages;
    UpdatePreviewControls();
    relayout();
    RefreshPages();
}

void frmPrntPreview::onPageClicked(int box, QPoint pos, Qt::KeyboardModifiers modifiers)
{
    // Noted before zooming, because pos was measured in the box at its old size.
    const QSize noted = m_boxes[box]->size();
    const bool modifier = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (box == 0) {
        SetZoomLevel(clickedZoomLevel(m_level, modifier));
    } else {
        if (rightPage(m_page, m_pageCount) == 0 || modifier)
            return;
        // The clicked page becomes the current one and moves to the left box: with 3 and 4 side by
        // side, a click on 4 goes to page 4, then zooms in.
        goToPage(m_page + 1);
        SetZoomLevel(m_level + 1);
    }
    // An empty size would make the fractions below divide by zero.
    if (m_level > ZoomFit && !noted.isEmpty()) {
        // Bring the clicked spot into view.
        m_scrollH->setValue(int(std::lround(double(pos.x()) / noted.width() * m_scrollH->maximum())));
        m_scrollV->setValue(int(std::lround(double(pos.y()) / noted.height() * m_scrollV->maximum())));
    }
}

void frmPrntPreview::printDocument()
{
    // Printing starts from the zoom the document had when the preview opened. Only a Printed
    // outcome closes the preview.
    m_document.setZoomFactor(m_savedZoom);
    if (printWithDialog(m_document, this, m_source, m_stillWanted) == PrintOutcome::Printed)
        accept();
}

void frmPrntPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    relayout();
}

// The result comes from the base class, so watching a resize does not swallow it.
bool frmPrntPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_main && event->type() == QEvent::Resize)
        relayout();
    return QDialog::eventFilter(watched, event);
}

// accept and reject both end here, so the zoom factor is back before the dialog emits finished.
void frmPrntPreview::done(int result)
{
    m_document.setZoomFactor(m_savedZoom);
    QDialog::done(result);
}

}

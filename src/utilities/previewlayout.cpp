/*
 * Computes where the print preview draws its pages, how its scroll bars behave and which controls
 * are enabled. It is plain arithmetic on the arguments with no state kept, so a resize, scroll or
 * zoom change needs a new call. Zoomed levels place one page per axis from the scroll values; fit
 * sizes one or two pages to the area.
 */
#include "utilities/previewlayout.h"

#include <algorithm>
#include <cmath>

namespace vm {

namespace {
int even(double v)
{
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
    return int(std::nearbyint(v));
}

QRect box(double left, double top, int w, int h)
{
    if (w < 1 || h < 1)
        return {};
    return QRect(even(left), even(top), w, h);
}

// One axis of a zoomed page: where the box starts and how the bar behaves.
int placeZoomed(int viewport, int side, int gap, int value, PreviewScroll* bar)
{
    bar->visible = true;
    // A viewport of 600, side 1056 and gap 7 give range 470, page step 264 and small step 94.
    // Scrolled to 470 the page starts at -463 and ends at 593, again one gap from the edge.
    bar->range = std::max(0, side + 2 * gap - viewport);
    // The large step is the share of the range the area shows; the small one a fifth of it.
    bar->pageStep = std::max(1, even(double(bar->range) * viewport / (side + 2 * gap)));
    // Needs pageStep set, and at least 1, or the clamp's bounds would cross.
    bar->singleStep = std::clamp(even(bar->range * 0.2), 1, bar->pageStep);
    const int centred = even((viewport - side) / 2.0);
    if (centred >= gap) {
        bar->enabled = false;
        return centred;
    }
    bar->enabled = true;
    return gap - std::clamp(value, 0, bar->range);
}
}

PreviewLayout previewLayout(QSize area, QSizeF page, int level, bool twoPages, const PreviewGeometry& geometry,
                            QPoint scroll)
{
    PreviewLayout out;
    const int g = geometry.gap;
    const double areaW = std::max(0, area.width());
    const double areaH = std::max(0, area.height());
    out.viewport = QSize(int(areaW), int(areaH));
    // Written as a negation so that NaN is refused too.
    if (!(page.width() > 0) || !(page.height() > 0))
        return out;
    const double ratio = page.height() / page.width();

    if (level == Zoom75 || level == Zoom100) {
        const double factor = level == Zoom75 ? 0.75 : 1.0;
        const int w = even(page.width() * factor);
        const int h = even(page.height() * factor);
        // Both bars stay visible when zoomed, so their thickness always comes off.
        out.viewport = QSize(std::max(0, int(areaW) - geometry.barExtent), std::max(0, int(areaH) - geometry.barExtent));
        const int left = placeZoomed(out.viewport.width(), w, g, scroll.x(), &out.horizontal);
        const int top = placeZoomed(out.viewport.height(), h, g, scroll.y(), &out.vertical);
        out.page1 = box(left, top, w, h);
        return out;
    }

    if (!twoPages) {
        // Height decides first: area 800 x 600 and page 816 x 1056 give 447 x 579 at (176, 7). If
        // that is too wide, width decides.
        int h = even(areaH - 3 * g);
        int w = even(h / ratio);
        if (areaW - 3 * g >= w) {
            out.page1 = box((areaW - w) / 2, g, w, h);
        } else {
            w = even(areaW - 3 * g);
            h = even(w * ratio);
            out.page1 = box(g, (areaH - h) / 2, w, h);
        }
        return out;
    }

    int w = even((areaW - 4 * g) / 2);
    int h = even(w * ratio);
    if (areaH - 3 * g >= h) {
        const double top = (areaH - h) / 2;
        out.page1 = box(g, top, w, h);
        out.page2 = box(w + 2 * g, top, w, h);
    } else {
        h = even(areaH - 3 * g);
        w = even(h / ratio);
        // The spare width is split evenly left of, between and right of the pages.
        const double gap = (areaW - 2.0 * w) / 3;
        out.page1 = box(gap, g, w, h);
        out.page2 = box(2 * gap + w, g, w, h);
    }
    return out;
}

int fitZoomFactor(QSize box, QSizeF page)
{
    if (box.isEmpty() || !(page.width() > 0) || !(page.height() > 0))
        return 0;
    const int zh = even(box.height() * 100.0 / page.height());
    const int zw = even(box.width() * 100.0 / page.width());
    // The smaller percentage keeps both sides inside: page 816 x 1056 in 408 x 400 gives min(38,
    // 50) = 38.
    return std::min(zh, zw);
}

PreviewControls previewControls(int page, int pageCount, int level)
{
    PreviewControls c;
    c.next = page < pageCount;
    c.previous = page > 1;
    c.twoPages = level == ZoomFit && pageCount > 1;
    c.zoomIn = level < Zoom100;
    c.zoomOut = level > ZoomFit;
    c.caption = QStringLiteral("Print Preview - Page %1 of %2").arg(page).arg(pageCount);
    return c;
}

int rightPage(int page, int pageCount)
{
    return page < pageCount ? page + 1 : 0;
}

int clickedZoomLevel(int level, bool modifier)
{
    if (modifier)
        return level - 1;
    // Plain clicks alternate between 75 and 100 without returning to fit.
    return level == Zoom100 ? Zoom75 : level + 1;
}

}

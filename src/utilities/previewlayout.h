#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>

namespace vm {

// Zoom levels of the preview: fit to the window, 75 % and 100 % of the printed size.
enum PreviewZoom { ZoomFit = 0, Zoom75 = 1, Zoom100 = 2 };

struct PreviewScroll {
    bool visible = false;
    bool enabled = false;
    int range = 0;      // maximum; the minimum is 0
    int pageStep = 0;
    int singleStep = 0;
};

struct PreviewLayout {
    QRect page1;        // empty: nothing drawn
    QRect page2;        // empty unless two pages are shown
    QSize viewport;     // the page area left after the scroll bars
    PreviewScroll horizontal, vertical;
};

struct PreviewGeometry {
    int gap = 7;        // the page's distance from the area's edge (100 twips at 96 dpi)
    int barExtent = 16; // thickness of a scroll bar
};

// Boxes and scroll bars for a page area `area` (pixels) and a page of `page` pixels at
// 100 %. `scroll` is the bars' current value, used at the zoomed levels.
PreviewLayout previewLayout(QSize area, QSizeF page, int level, bool twoPages,
                            const PreviewGeometry& geometry = {}, QPoint scroll = {});

// Percent at which a page of `page` pixels (at 100 %) fills `box`; the smaller of the two
// sides. Below 10 nothing is drawn.
int fitZoomFactor(QSize box, QSizeF page);
constexpr int MinimumDrawnZoom = 10;

struct PreviewControls {
    bool next = false, previous = false, twoPages = false, zoomIn = false, zoomOut = false;
    QString caption;
};
PreviewControls previewControls(int page, int pageCount, int level);

// The page shown in the right box in two-page mode, or 0 when there is none.
int rightPage(int page, int pageCount);

// The level after a click on the left page: modifiers step back, else fit -> 75 -> 100 -> 75.
int clickedZoomLevel(int level, bool modifier);

}

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Frameset documents in fifteen layouts (1..15, in the order of framesetLayoutNames()).

// The list texts of the fifteen layouts, in layout order (also alphabetical).
const QStringList& framesetLayoutNames();

// The frameset lines of `layout` (CR LF after each); "" outside 1..15.
QString framesetLayoutText(int layout);

// The whole HTML 4.01 Frameset document around `layoutText`.
QString framesetDocumentText(const QString& layoutText);

// The layout text last built; a layout outside 1..15 keeps it.
extern QString FramesetMarkup;

// Builds the layout into FramesetMarkup, inserts the document at the caret of the active
// document and switches it to HTML colouring.
void InsertFramesetDocument(int layout);

// Preview bars: rectangles in twips on the 2055 x 2475 preview area (unclipped).
struct FramesetBar {
    int left, top, width, height;
};
inline constexpr int kFramesetPreviewWidth = 2055;
inline constexpr int kFramesetPreviewHeight = 2475;
const FramesetBar& framesetBar(int index);  // 0..13
// The bar indexes a layout's preview shows; empty outside 1..15.
QList<int> framesetBarsForLayout(int layout);

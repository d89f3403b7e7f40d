#pragma once

// Facts about a loaded picture: the map name, the scroll ranges and the size text.

#include <QLocale>
#include <QString>

#include <optional>

namespace vm::imagemap {

// Pictures larger than this on either side are refused: positions are 16-bit.
inline constexpr int kMaxPictureSide = 32767;

// "_" and the file name less its last four characters ("photo.jpeg" -> "_photo."), each
// character but ASCII letters, digits, "_", "-" and "." as "_" ("sunset & sea.jpg" -> "_sunset___sea").
QString mapNameSuffix(const QString& imageTitle);

// One scroll bar fitted to the picture: its maximum and, when it scrolls at all, the step
// (page and line alike); without a step the bar keeps the steps it had.
struct ScrollFit {
    int maximum = 0;
    std::optional<int> step;
    bool operator==(const ScrollFit&) const = default;
};
ScrollFit FitScrollBars(int pictureSize, int viewportSize);

// Bytes as kilobytes with at most two decimals, halves to even, no trailing zeros
// (12,800 -> "12.5").
QString kilobytesText(qint64 bytes, const QLocale& locale = QLocale::system());
// "Size (gif): 320 x 200, 12.5 KB".
QString sizePanelText(const QString& path, int width, int height, qint64 bytes,
                      const QLocale& locale = QLocale::system());

}

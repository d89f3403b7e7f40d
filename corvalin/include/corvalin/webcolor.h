#pragma once

#include <corvalin/export.h>

#include <QString>
#include <QStringView>

// Colour numbers are qint32 laid out 0x00BBGGRR (red in the low byte). 0..0xFFFFFF are plain
// colours; DefaultColor is the button-face system colour that stands for "no colour".
namespace corvalin {

inline constexpr qint32 DefaultColor = qint32(0x8000000F);
inline constexpr qint32 NoColor = -1;

// True for the numbers the control shows: 0..0xFFFFFF and DefaultColor.
constexpr bool isColorNumber(qint32 color)
{
    return (color >= 0 && color <= 0xFFFFFF) || color == DefaultColor;
}

// "#RRGGBB" for 0x00BBGGRR. Numbers outside that range keep their two's-complement digits,
// so -1 gives "#FFFFFF" and DefaultColor "#000080".
CORVALIN_EXPORT QString GetWebRGB(qint32 color);

// The colour number of "#RRGGBB", "#RGB" or a CSS colour name (any letter case); -1 otherwise.
// Digits after the sixth are ignored ("#FF000080" is red).
CORVALIN_EXPORT qint32 GetLongRGB(QStringView webColor);

// The six RRGGBB digits the named-colour table holds for a whole name, or an empty text.
CORVALIN_EXPORT QString LookupNamedColor(QStringView name);

// Every named colour as " NAME(#RRGGBB)" entries, one after the other, in alphabetical order.
CORVALIN_EXPORT extern const QStringView NamedColorTable;

}

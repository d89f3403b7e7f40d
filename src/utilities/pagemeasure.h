#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace vm {

// Units of the page setup: 1 inches, 2 centimetres.
enum MeasureUnitValue : qint16 { MeasureInches = 1, MeasureCentimetres = 2 };

constexpr int TwipsPerInch = 1440;
constexpr int TwipsPerCentimetre = 567;
int twipsPerUnit(int unit);

struct TwipsConversion {
    bool ok = true;
    qint32 twips = 0;
    QString error; // why the text did not convert
};

// Measurement text in the unit -> twips, half to even. "" is 0. Text that is not a
// number in the locale, or a value beyond 32 bits, fails with a reason.
TwipsConversion TextToTwips(const QString& text, int unit, const QLocale& locale = QLocale());
// Twips -> text in the unit, two decimals, no grouping.
QString TwipsToText(qint32 twips, int unit, const QLocale& locale = QLocale());

struct PaperSize {
    const char* name;
    qint32 width;
    qint32 height;
};
// A4, A5, B5, Letter, Legal; the list's sixth entry is "Custom".
inline constexpr std::array<PaperSize, 5> PaperSizes{{
    {"A4", 11906, 16837},
    {"A5", 8418, 11906},
    {"B5", 9978, 14174},
    {"Letter", 12240, 15840},
    {"Legal", 12240, 20160},
}};
constexpr int PaperCustom = 5;
QStringList paperListTexts();

// The paper whose size lies within 4 twips of the given one, else PaperCustom.
int DetectPaperSize(qint32 width, qint32 height);

// The six boxes converted; nullopt where the text did not convert.
struct PageBoxValues {
    std::optional<qint32> left, top, right, bottom, width, height;
};
// The rules, one bit each (1 << (rule - 1)): 1 left and 2 right margin in 1..width,
// 3 top and 4 bottom margin in 1..height, 5 width in 1..16383, 6 height in 1..32767.
// A box that did not convert counts as 0.
int brokenPageRules(const PageBoxValues& values);
inline bool PageValuesValid(const PageBoxValues& values) { return brokenPageRules(values) == 0; }

}

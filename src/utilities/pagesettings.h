#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace vm {

// The page values shared by the document windows and the page setup dialog (twips).
struct PageSettings {
    qint16 MeasureUnit = 0; // 1 inches, 2 centimetres
    qint32 PageMarginLeft = 0;
    qint32 PageMarginTop = 0;
    qint32 PageMarginRight = 0;
    qint32 PageMarginBottom = 0;
    qint32 PaperWidth = 0;
    qint32 PaperHeight = 0;
    qint16 PaperSizeIndex = 0; // 0 A4 ... 4 Legal, 5 Custom, -1 none
};

// The one record of the program.
PageSettings& pageSettings();

// A stored "meas": "0" centimetres, "1" inches; anything else (missing, "x", "7")
// gives defaultUnit.
int parseMeasureUnit(const QString& stored, int defaultUnit);

// The page values a stored section asks for, in twips.
struct StoredPageValues {
    int unit = 1;
    double left = 0, right = 0, top = 0, bottom = 0;
    std::optional<double> paperWidth, paperHeight; // unset: leave the paper as it is
};

// read(name, default) returns the stored text or the default.
using StoredValueReader = std::function<QString(const QString& name, const QString& defaultValue)>;
StoredPageValues storedPageValues(const StoredValueReader& read);
// The same from a section of the settings store, e.g. "zora\general\".
StoredPageValues storedPageValues(const QString& section);

// The "pnum" switch of the page setup defaults ("1" on; anything not a number counts as "1").
bool pageNumbersStored();

}

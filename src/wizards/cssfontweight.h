#pragma once

#include <QString>

// The CSS value for a font-weight name as font lists write it: "extra-light" or
// "Extra Light" -> "200", "demi-bold" -> "600" (case ignored, blank and hyphen alike).
// "normal", "bold", numbers and any other text come back unchanged.
QString cssFontWeightValue(const QString& name);

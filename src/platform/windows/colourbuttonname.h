#pragma once

#include <QString>

class QAbstractButton;
class QColor;

namespace vm {

// Names a button that shows a colour by what it is for and the colour it shows ("Background:
// #FF8000", "Background: default"), so that a reader says the colour a sighted user sees. The
// caption is kept on the button: later calls may leave it empty to keep the one given first.
void nameColourButton(QAbstractButton* button, const QColor& colour, const QString& caption = QString());

}

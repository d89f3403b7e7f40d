#pragma once

class QWidget;

namespace vm {

// A form row whose field is a row of controls (a box and its Browse button) leaves its label
// without a buddy, so that the box is spoken by its value ("http://"): the label is made the
// buddy of the row's first control that takes the keyboard. Rows with a buddy are left alone.
void buddyFormLabels(QWidget* window);

}

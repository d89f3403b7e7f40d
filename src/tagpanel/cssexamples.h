#pragma once

#include <QString>

namespace vm::tagpanel {

// The example style sheets of the style-sheet tree, every line ended by CR LF.
QString CssExampleBasic();
QString CssExampleFullDesign();
QString CssExampleForms();
QString CssExampleLinks();
QString CssExampleText();
QString CssExampleLayerOpacity();
QString CssExampleScrollbars();

} // namespace vm::tagpanel

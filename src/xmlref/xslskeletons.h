#pragma once

#include <QString>

// Empty XSL style sheets that start a new XSL document. Every line ends with CR LF, the
// last one too; the fourth line (the fifth of the msxsl variant) is the empty template body.

// An XSLT 1.0 style sheet.
QString XslStylesheetText();
// The same, with the msxsl extension namespace declared on a line of its own.
QString XslMsStylesheetText();
// A style sheet in the namespace of the older XSL working draft (no version attribute).
QString XslWdStylesheetText();

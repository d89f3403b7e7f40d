#pragma once

#include <QString>

namespace vm {

// "<!-- written by Velmorane 0.1 -->" with this build's major and minor version.
QString generatorLine();
QString generatorLine(int major, int minor);

// The hint put after the generator line by Import As HTML and by OpenConv.
inline const QString ImportHintLine = QStringLiteral("<!--If you are using relative path, comment src path, base href etc.-->");
inline const QString ConvHintLine = QStringLiteral("<!--If you are using relative path, comment src paths, base href etc.-->");

// Puts the two lines on lines of their own after the line holding "<head>", or at the
// top when there is none. Every line of the HTML is kept as it was.
QString markConvertedHtml(const QString& html, const QString& generator, const QString& hint);

}

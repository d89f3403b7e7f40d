#pragma once

// The image map markup: one AREA line per hot spot and the whole MAP/IMG text around them.
// Line ends are CR LF; the text has no final line break.

#include <QString>
#include <QStringList>

namespace vm::imagemap {

// What the link dialog gives a hot spot.
struct AreaFields {
    QString link;
    QString alt;
    QString target = QStringLiteral("None");
    QString over;
    QString out;
};

// "<AREA SHAPE=\"RECT\" COORDS=\"10, 20, 110, 80\" HREF=\"page.html\">"; the optional parts
// appear when their field is filled (a target of "None" writes none).
QString areaLine(const QString& kind, const QString& coords, const AreaFields& fields);

// The banner, the MAP line, the rectangle and circle entries, the polygon entries and the
// IMG element.
struct MapPicture {
    QString mapNameSuffix;
    QString source;   // the picture's address from the page
    int width = 0;
    int height = 0;
};
QString BuildImageMapHtml(const MapPicture& picture, const QStringList& shapeLines, const QStringList& polygonLines);

// Every occurrence of `find` replaced, left to right, without overlap.
QString ReplaceAll(const QString& source, const QString& find, const QString& replacement);

// The entry with its COORDS value `from` rewritten to `to`; unchanged when it has no such value.
QString withCoords(const QString& entry, const QString& from, const QString& to);

}

// Draws the bundled SVG icons at the sizes the tool bars and menus use, at build time, so
// that the program's first paint copies pixels instead of parsing and drawing SVGs.
// Usage: vm_rasterize_icons OUT_DIR SIDE[,SIDE...] SVG...
// Writes OUT_DIR/NAME-SIDE.raw for each: the SVG's own size and the picture's size (four
// 32-bit numbers), then the picture as premultiplied ARGB32, drawn exactly as the program
// would draw it.
#include "platform/windows/iconraster.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: vm_rasterize_icons OUT_DIR SIDE[,SIDE...] SVG...\n");
        return 2;
    }
    const QDir out(args[1]);
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(args[1]));
        return 1;
    }
    for (const QString& svg : args.mid(3)) {
        const QSize own = QImageReader(svg).size();
        if (!own.isValid()) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(svg));
            return 1;
        }
        const QString name = QFileInfo(svg).completeBaseName();
        for (const QString& sideText : args[2].split(u',')) {
            const int side = sideText.toInt();
            const QSize actual = own.scaled(side, side, Qt::KeepAspectRatio);
            QImageReader reader(svg);
            reader.setScaledSize(actual);
            const QImage picture = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QSaveFile file(out.filePath(vm::iconraster::fileName(name, side)));
            if (picture.isNull() || !file.open(QIODevice::WriteOnly) || !file.write(vm::iconraster::encode(own, picture))
                || !file.commit()) {
                std::fprintf(stderr, "cannot draw %s at %d: %s\n", qPrintable(svg), side, qPrintable(file.errorString()));
                return 1;
            }
        }
    }
    return 0;
}

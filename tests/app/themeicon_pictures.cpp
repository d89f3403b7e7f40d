/*
 * Holds vm::themeIcon() against a plain QIcon made from the same bundled SVG, pixel for pixel, and
 * checks how the raw raster format takes damaged bytes. initTestCase() runs once before the rest:
 * it registers the resources and empties the icon search paths, so names resolve to bundled
 * pictures by default. Each function ending in _data supplies the rows for the test slot of the
 * same name. The search paths and theme name belong to the whole process, so themeOrBundled(),
 * which installs themes of its own, puts both back before it compares anything.
 */
#include "platform/windows/iconraster.h"
#include "platform/windows/themeicon.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QIcon>
#include <QImage>
#include <QtTest>

// The bundled pictures look exactly as the plain SVG icon draws them, in every mode and size.
class ThemeIconPictures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A resource collection linked in from a static library does not register itself, so both
        // are registered by hand before the first lookup under :/icons.
        Q_INIT_RESOURCE(menuicons);
        Q_INIT_RESOURCE(iconraster);
        // The tool bar and menu sizes below come drawn at build time; the others parse the SVG.
        QVERIFY(QFile::exists(QStringLiteral(":/icons/raster/edit-cut-16.raw")));
        QVERIFY(QFile::exists(QStringLiteral(":/icons/raster/edit-copy-24.raw")));
        // No theme to find anything in: every name falls back to the bundled picture.
        QIcon::setThemeSearchPaths({});
        // The fallback paths are a separate list that a theme lookup also searches; clearing only
        // the theme paths would still let a picture from the machine in.
        QIcon::setFallbackSearchPaths({});
    }

    void bundledLikePlainSvg_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("mode");
        // Besides square sizes there are two oblong ones, 24x16 and 16x24, which show whether the
        // picture is fitted and placed in the box as the plain icon does it.
        const struct {
            const char* name;
            QSize size;
            QIcon::Mode mode;
        } rows[] = {
            {"edit-cut", {16, 16}, QIcon::Normal},
            {"edit-cut", {22, 22}, QIcon::Normal},
            {"edit-cut", {22, 22}, QIcon::Disabled},
            {"edit-copy", {24, 24}, QIcon::Disabled},
            {"document-save", {32, 32}, QIcon::Selected},
            {"document-save", {24, 16}, QIcon::Normal},
            {"edit-undo", {16, 24}, QIcon::Disabled},
            {"accessories-character-map", {48, 48}, QIcon::Active},
        };
        // Row names are built from the values, such as "edit-cut 22x22 mode 1" for the disabled
        // one, so a picture tested in several sizes or modes still gets a distinct name.
        for (const auto& r : rows)
            QTest::addRow("%s %dx%d mode %d", r.name, r.size.width(), r.size.height(), int(r.mode))
                << QString::fromLatin1(r.name) << r.size << int(r.mode);
    }
    void bundledLikePlainSvg()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(int, mode);
        const QIcon plain(QStringLiteral(":/icons/%1.svg").arg(name));
        const QIcon icon = vm::themeIcon(name);
        QVERIFY(!icon.isNull());
        // The reported size is compared as well as the pixels, because layouts ask for it without
        // drawing anything.
        QCOMPARE(icon.actualSize(size, QIcon::Mode(mode)), plain.actualSize(size, QIcon::Mode(mode)));
        // Twice: the second picture comes from what the first one kept.
        for (int i = 0; i < 2; ++i) {
            // The device pixel ratio is fixed at 1.0, so a scaled screen does not change the
            // number of pixels compared.
            const QImage got = icon.pixmap(size, 1.0, QIcon::Mode(mode)).toImage();
            const QImage want = plain.pixmap(size, 1.0, QIcon::Mode(mode)).toImage();
            QCOMPARE(got.size(), want.size());
            // QImage treats pictures of different formats as unequal even when they look the same,
            // hence one common format for both.
            QCOMPARE(got.convertToFormat(QImage::Format_ARGB32), want.convertToFormat(QImage::Format_ARGB32));
        }
    }

    // hicolor, the theme every desktop falls back on, never hides a bundled picture; a theme
    // the desktop names does. Each row uses a name no other test has looked up.
    void themeOrBundled_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("themed");
        QTest::newRow("hicolor") << "hicolor" << "edit-paste" << false;
        QTest::newRow("named theme") << "desk" << "edit-redo" << true;
        QTest::newRow("no theme") << "" << "edit-find" << false;
    }
    void themeOrBundled()
    {
        QFETCH(QString, theme);
        QFETCH(QString, name);
        QFETCH(bool, themed);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(Qt::red);
        // Both themes get the same red picture on every row, so the theme name alone decides the
        // outcome: with "desk" the red one must appear, with "hicolor" it must not, although the
        // file is there.
        for (const QString& t : {QStringLiteral("hicolor"), QStringLiteral("desk")}) {
            QVERIFY(QDir(root.path()).mkpath(t + QStringLiteral("/16x16/actions")));
            QFile index(root.filePath(t + QStringLiteral("/index.theme")));
            QVERIFY(index.open(QIODevice::WriteOnly));
            index.write("[Icon Theme]\nName=T\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\nType=Fixed\n");
            index.close();
            QVERIFY(red.save(root.filePath(t + QStringLiteral("/16x16/actions/") + name + QStringLiteral(".png"))));
        }
        // The icon is turned into pixels while the theme is still installed. The reset comes
        // before the comparisons because a failing QCOMPARE returns at once and would leave the
        // theme behind for later tests.
        QIcon::setThemeSearchPaths({root.path()});
        QIcon::setThemeName(theme);
        const QImage got = vm::themeIcon(name).pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
        QIcon::setThemeSearchPaths({});
        QIcon::setThemeName(QString());
        const QImage bundled = QIcon(QStringLiteral(":/icons/%1.svg").arg(name)).pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(got == red, themed);
        QCOMPARE(got == bundled, !themed);
    }

    void rasterBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        // The picture is 3x2 while the SVG size is 16x16, so a decoder that mixed the two up would
        // be noticed. The damaged rows below start from this one good encoding.
        QImage picture(3, 2, QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor(10, 20, 30, 128));
        const QByteArray good = vm::iconraster::encode(QSize(16, 16), picture);
        QTest::newRow("whole") << good << true;
        QTest::newRow("cut short") << good.left(good.size() - 1) << false;
        QTest::newRow("header only") << good.left(16) << false;
        QTest::newRow("nothing") << QByteArray() << false;
        QByteArray wide = good;
        wide[8] = 4; // says 4 wide, holds 3
        QTest::newRow("size disagrees") << wide << false;
    }
    void rasterBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        const auto raster = vm::iconraster::decode(bytes);
        QCOMPARE(raster.has_value(), valid);
        if (valid) {
            QCOMPARE(raster->svgSize, QSize(16, 16));
            QCOMPARE(raster->picture.size(), QSize(3, 2));
            // Pixel (2, 1) is the last of the 3x2 picture, so a wrong row length would show here.
            // It is expected premultiplied: with alpha 128, the colour 10, 20, 30 becomes 5, 10,
            // 15.
            QCOMPARE(raster->picture.pixel(2, 1), qPremultiply(QColor(10, 20, 30, 128).rgba()));
        }
    }

    void unknownNameIsNull() { QVERIFY(vm::themeIcon(QStringLiteral("no-such-picture")).isNull()); }
};

QTEST_MAIN(ThemeIconPictures)
#include "themeicon_pictures.moc"

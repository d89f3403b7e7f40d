#include "platform/windows/themeicon.h"

#include "platform/windows/iconraster.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <memory>
#include <optional>
#include <utility>

namespace vm {
namespace {

QString bundledPath(const QString& name) { return QStringLiteral(":/icons/%1.svg").arg(name); }

// The picture drawn at build time to fit side x side, if there is one.
std::optional<iconraster::Raster> prerendered(const QString& name, int side, bool withPicture)
{
    QFile file(QStringLiteral(":/icons/raster/") + iconraster::fileName(name, side));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return iconraster::decode(file.readAll(), withPicture);
}

// Menus and the format bar, a document window's title bar, the tool bars.
constexpr int kPrerenderedSides[] = {16, 18, 24};

// Draws a bundled SVG: the file is parsed once per size drawn, and the other modes (disabled,
// selected) are made from the normal picture rather than by drawing the SVG again. The sizes
// the tool bars and menus show come drawn at build time, and need no parse at all.
class BundledSvgIconEngine : public QIconEngine {
public:
    explicit BundledSvgIconEngine(QString name) : m_name(std::move(name)), m_path(bundledPath(m_name)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        QSize size = rect.size();
        if (painter->device())
            size *= painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(size, mode, state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        QSize actual = defaultSize();
        if (!actual.isNull())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const QSize actual = actualSize(size, mode, state);
        if (actual.isEmpty())
            return {};
        const Key key{actual.width(), actual.height(), int(mode)};
        if (auto it = m_pixmaps.constFind(key); it != m_pixmaps.cend())
            return *it;
        QPixmap drawn;
        if (mode == QIcon::Normal) {
            drawn = QPixmap::fromImage(render(actual));
        } else if (const QPixmap normal = pixmap(size, QIcon::Normal, state); !normal.isNull()) {
            drawn = styledForMode(mode, normal);
        }
        m_pixmaps.insert(key, drawn);
        return drawn;
    }
    bool isNull() override { return !defaultSize().isValid(); }
    QString key() const override { return QStringLiteral("BundledSvgIconEngine"); }
    QIconEngine* clone() const override
    {
        // A reader reads once: the copy parses its own.
        auto* copy = new BundledSvgIconEngine(*this);
        copy->m_parsed.reset();
        return copy;
    }

private:
    struct Key {
        int width, height, mode;
        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& k, size_t seed = 0) { return qHashMulti(seed, k.width, k.height, k.mode); }
    };

    QSize defaultSize()
    {
        if (!m_sizeKnown) {
            m_sizeKnown = true;
            if (const auto raster = prerendered(m_name, kPrerenderedSides[0], false)) {
                m_defaultSize = raster->svgSize;
            } else {
                // The reader keeps what it parsed for the first picture, which is asked for next.
                m_parsed = std::make_shared<QImageReader>(m_path);
                m_defaultSize = m_parsed->size();
            }
        }
        return m_defaultSize;
    }
    QImage render(const QSize& size)
    {
        for (int side : kPrerenderedSides) {
            if (size == defaultSize().scaled(side, side, Qt::KeepAspectRatio)) {
                if (auto raster = prerendered(m_name, side, true); raster && raster->picture.size() == size)
                    return raster->picture;
            }
        }
        std::shared_ptr<QImageReader> reader = std::exchange(m_parsed, nullptr);
        if (!reader)
            reader = std::make_shared<QImageReader>(m_path);
        reader->setScaledSize(size);
        return reader->read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // The look the style gives a picture in that mode, as for any icon.
    static QPixmap styledForMode(QIcon::Mode mode, const QPixmap& normal)
    {
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, normal, &option);
    }

    QString m_name;
    QString m_path;
    QSize m_defaultSize;
    bool m_sizeKnown = false;
    std::shared_ptr<QImageReader> m_parsed;
    QHash<Key, QPixmap> m_pixmaps;
};

// Looks the icon up when it is first needed: the menus ask for a hundred icons that are only
// seen once a menu opens, and each lookup reads the theme's folders or parses an SVG.
class DeferredThemeIconEngine : public QIconEngine {
public:
    // `bundled`: the bundled picture exists, so the icon is surely not null without a lookup.
    DeferredThemeIconEngine(QString name, bool bundled) : m_name(std::move(name)), m_bundled(bundled) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    // `size` is in device pixels already.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    bool isNull() override { return (m_bundled && !m_resolved) ? false : icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredThemeIconEngine"); }
    QIconEngine* clone() const override { return new DeferredThemeIconEngine(*this); }

private:
    const QIcon& icon()
    {
        if (!m_resolved) {
            m_resolved = true;
            QIcon bundled(new BundledSvgIconEngine(m_name));
            m_icon = (m_bundled && onlyFallbackTheme()) ? bundled : QIcon::fromTheme(m_name, bundled);
        }
        return m_icon;
    }
    // hicolor is the theme every desktop falls back on: it holds programs' own icons, not
    // action pictures. Looking a bundled name up there first reads its index of hundreds
    // of folders (the first paint's largest cost) only to come back to the bundled picture.
    static bool onlyFallbackTheme()
    {
        const QString theme = QIcon::themeName();
        return theme.isEmpty() || theme == QLatin1String("hicolor");
    }

    QString m_name;
    bool m_bundled;
    QIcon m_icon;
    bool m_resolved = false;
};

QHash<QString, QIcon>& sharedIcons()
{
    static QHash<QString, QIcon>* icons = [] {
        auto* hash = new QHash<QString, QIcon>;
        // Pictures go with the application, not after it.
        qAddPostRoutine([] { sharedIcons().clear(); });
        return hash;
    }();
    return *icons;
}

} // namespace

QIcon themeIcon(const QString& name)
{
    // One icon per name: the tool bars and menus share pictures, looked up once.
    QHash<QString, QIcon>& icons = sharedIcons();
    auto it = icons.find(name);
    if (it == icons.end()) {
        it = icons.insert(name, QIcon(new DeferredThemeIconEngine(name, QFile::exists(bundledPath(name)))));
    }
    return *it;
}

}

#include "platform/themeicon.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>

namespace vm {
namespace {

// Looks the icon up when it is first needed: the menus ask for a hundred icons that are only
// seen once a menu opens, and each lookup reads the theme's folders or parses an SVG.
class DeferredIconEngine : public QIconEngine {
public:
    // `knownNotNull`: the picture surely exists, so asking whether it is null needs no lookup.
    DeferredIconEngine(std::function<QIcon()> resolve, bool knownNotNull)
        : m_resolve(std::move(resolve)), m_knownNotNull(knownNotNull) {}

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
    bool isNull() override { return (m_knownNotNull && !m_resolved) ? false : icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& icon()
    {
        if (!m_resolved) {
            m_resolved = true;
            m_icon = m_resolve();
        }
        return m_icon;
    }

    std::function<QIcon()> m_resolve;
    bool m_knownNotNull;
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
        const QString bundled = QStringLiteral(":/icons/%1.svg").arg(name);
        it = icons.insert(name, deferredIcon([name, bundled] { return QIcon::fromTheme(name, QIcon(bundled)); },
                                             QFile::exists(bundled)));
    }
    return *it;
}

QIcon deferredIcon(std::function<QIcon()> resolve, bool knownNotNull)
{
    return QIcon(new DeferredIconEngine(std::move(resolve), knownNotNull));
}

}

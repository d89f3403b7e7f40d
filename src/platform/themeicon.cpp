#include "platform/themeicon.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>

namespace vm {
namespace {

QString bundledPath(const QString& name) { return QStringLiteral(":/icons/%1.svg").arg(name); }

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
            m_icon = QIcon::fromTheme(m_name, QIcon(bundledPath(m_name)));
        }
        return m_icon;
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

/*
 * Reads the colour of a screen pixel by grabbing a 1x1 picture at that point. Callers go through
 * screenSampler(), which gives the installed sampler if there is one and otherwise the built-in
 * one.
 */
#include "platform/windows/screensampler.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace vm {
namespace {
class DisplaySampler : public ScreenSampler {
public:
    bool available() const override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return false;
        // A display that refuses a 1x1 grab cannot be sampled either.
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen && !screen->grabWindow(0, 0, 0, 1, 1).isNull();
    }

    std::optional<QColor> pixelAt(const QPoint& globalPos) const override
    {
        QScreen* screen = QGuiApplication::screenAt(globalPos);
        if (!screen)
            return std::nullopt;
        // The grab counts from the screen's own corner: on a screen starting at x = 1920, global x
        // 2000 becomes 80.
        const QPoint local = globalPos - screen->geometry().topLeft();
        const QPixmap grab = screen->grabWindow(0, local.x(), local.y(), 1, 1);
        if (grab.isNull())
            return std::nullopt;
        return grab.toImage().pixelColor(0, 0);
    }
};

ScreenSampler* g_installed = nullptr;
} // namespace

ScreenSampler::~ScreenSampler() = default;

ScreenSampler& screenSampler()
{
    static DisplaySampler display;
    return g_installed ? *g_installed : display;
}

void setScreenSampler(ScreenSampler* sampler)
{
    // Only the pointer is kept, so the sampler must outlive its use here or be replaced first.
    g_installed = sampler;
}

} // namespace vm

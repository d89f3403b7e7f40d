#pragma once

#include <QColor>
#include <QPoint>

#include <optional>

namespace vm {

// Reads the colour of any pixel on the screen. Only X11 lets a program do that; elsewhere
// available() is false.
class ScreenSampler {
public:
    virtual ~ScreenSampler();
    virtual bool available() const = 0;
    // nullopt when the pixel cannot be read.
    virtual std::optional<QColor> pixelAt(const QPoint& globalPos) const = 0;
};

// The sampler in use: the screen's own unless another was installed (tests).
ScreenSampler& screenSampler();
// Installs a sampler (not owned); nullptr restores the screen's own.
void setScreenSampler(ScreenSampler* sampler);

} // namespace vm

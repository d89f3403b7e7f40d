/*
 * Works out the box and colour of a horizontal rule and paints it on a small white page. Setting
 * options only stores them and asks for a repaint; painting then derives the shape anew through
 * ruleShape(), so no geometry is kept that could go stale. An invalid fill colour is the signal
 * from ruleShape() to paintEvent() to draw a groove.
 */
#include "dialogs/rulepreview.h"

#include "dialogs/conversions.h"

#include <QPainter>

namespace vm::elementdialogs {
namespace {
constexpr int kPageMargin = 8;
constexpr int kDefaultHeight = 2;
const QColor kFlatGrey(128, 128, 128);
const QColor kGrooveLight(200, 200, 200);
}

RuleShape ruleShape(const RuleOptions& o, const QRect& area)
{
    int width = area.width();
    if (const std::optional<qint32> n = parseWholeNumber(o.width)) {
        // Percentages are held to 0..100, so "150" fills the area, and "50" of 184 pixels gives
        // 92. The product is taken in 64 bits so that it cannot overflow.
        if (o.unit == u"%")
            width = int(qint64(area.width()) * qBound(0, *n, 100) / 100);
        else if (o.unit == u"px")
            width = qBound(0, *n, area.width());
    }
    const std::optional<qint32> size = parseWholeNumber(o.size);
    // A typed 0 still gives a line one pixel high.
    const int height = qBound(1, size ? *size : kDefaultHeight, area.height());
    int left = area.left() + (area.width() - width) / 2;
    if (o.align.compare(u"left", Qt::CaseInsensitive) == 0)
        left = area.left();
    else if (o.align.compare(u"right", Qt::CaseInsensitive) == 0)
        left = area.left() + area.width() - width;
    const QRect box(left, area.top() + (area.height() - height) / 2, width, height);
    // A valid typed colour wins over the shading choice.
    const QColor typed(o.color.trimmed());
    if (typed.isValid())
        return {box, typed};
    return {box, o.noshade ? kFlatGrey : QColor()};
}

RulePreview::RulePreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picRule"));
    setAccessibleName(QStringLiteral("Preview"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RulePreview::setOptions(const RuleOptions& options)
{
    m_options = options;
    update();
}

QRect RulePreview::page() const
{
    return rect().adjusted(kPageMargin, kPageMargin, -kPageMargin, -kPageMargin);
}

RuleShape RulePreview::shape() const
{
    return ruleShape(m_options, page());
}

QSize RulePreview::sizeHint() const
{
    return {200, 48};
}

void RulePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(palette().color(QPalette::Mid));
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's size, so it is
    // shrunk to stay inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const RuleShape s = shape();
    // A width of 0 leaves just the empty page.
    if (s.box.isEmpty())
        return;
    if (s.fill.isValid()) {
        painter.fillRect(s.box, s.fill);
        return;
    }
    // A groove: dark above and left, light below and right.
    const QRect& b = s.box;
    painter.fillRect(b, kGrooveLight);
    painter.fillRect(QRect(b.left(), b.top(), b.width(), 1), kFlatGrey);
    painter.fillRect(QRect(b.left(), b.top(), 1, b.height()), kFlatGrey);
}

} // namespace vm::elementdialogs

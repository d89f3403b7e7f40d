/*
 * Puts a colour field, a swatch button and a picker on one widget and keeps them in step. A swatch
 * click sends the field's text to the picker and opens it below; the ColorSelect signal comes back
 * through takeColor(), which repaints the swatch, fills the field and closes the panel. The picker
 * stays null when the factory makes none, so openPicker() and mousePressEvent() check it first.
 */
#include "pickerdemo.h"

#include <corvalin/factory.h>

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

namespace {
constexpr qint32 kDefaultColor = qint32(0x8000000F);
}

PickerDemo::PickerDemo(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(tr("Colour picker"));
    resize(420, 250);
    auto* label = new QLabel(tr("BgColor"), this);
    label->setGeometry(12, 14, 60, 20);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("txtColor"));
    m_field->setAccessibleName(label->text());
    m_field->setGeometry(72, 12, 110, 24);
    m_swatch = new QToolButton(this);
    m_swatch->setObjectName(QStringLiteral("lblSwatch"));
    m_swatch->setToolTip(tr("Click to change color"));
    m_swatch->setAccessibleName(m_swatch->toolTip());
    m_swatch->setGeometry(188, 12, 24, 24);
    m_swatch->setIconSize(QSize(16, 16));
    connect(m_swatch, &QToolButton::clicked, this, &PickerDemo::openPicker);

    m_picker = corvalin::createControl("Corvalin.ColorPicker", this);
    if (m_picker) {
        m_picker->setProperty("ShowColor", false);
        connect(m_picker, SIGNAL(ColorSelect(int,QString)), this, SLOT(takeColor(int,QString)));
    }
    paintSwatch();
}

void PickerDemo::openPicker()
{
    if (!m_picker)
        return;
    const QString text = m_field->text().trimmed();
    if (!text.isEmpty())
        m_picker->setProperty("ColorWebRGB", text);
    // QRect::bottom() is the last row inside the button, here 12 + 24 - 1 = 35, so one more puts
    // the panel at y 36, right under it.
    m_picker->move(m_swatch->x(), m_swatch->geometry().bottom() + 1);
    m_picker->setProperty("ShowColor", true);
}

void PickerDemo::mousePressEvent(QMouseEvent* event)
{
    if (m_picker)
        m_picker->setProperty("ShowColor", false);
    QWidget::mousePressEvent(event);
}

void PickerDemo::takeColor(int color, const QString& webRGB)
{
    m_swatchColor = color;
    paintSwatch();
    m_field->setText(color == kDefaultColor ? QString() : webRGB);
    m_picker->setProperty("ShowColor", false);
}

void PickerDemo::paintSwatch()
{
    // Red sits in the low byte: 0x563412 gives red 0x12, green 0x34 and blue 0x56.
    const QColor fill = m_swatchColor == kDefaultColor
        ? palette().color(QPalette::Button)
        : QColor(m_swatchColor & 0xFF, (m_swatchColor >> 8) & 0xFF, (m_swatchColor >> 16) & 0xFF);
    QPixmap pixmap(16, 16);
    pixmap.fill(fill);
    QPainter(&pixmap).drawRect(0, 0, 15, 15);
    m_swatch->setIcon(pixmap);
}

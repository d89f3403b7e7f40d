/*
 * Supplies the shared building blocks of the element dialogs: window set-up, file browsing,
 * labelled inputs and colour choice. A colour reaches a swatch from the picker panel, from the
 * colour dialog or from typed text; the first two also write the text box. PickerHost keeps one
 * panel per dialog and remembers the swatch and box last given to open, so a choice goes to that
 * pair.
 */
#include "dialogs/formparts.h"

#include "dialogs/conversions.h"
#include "document/documents.h"
#include "document/insertion.h"
#include "document/documentwindow.h"
#include "document/markuppath.h"
#include "platform/system/controllibrary.h"
#include "platform/windows/colourbuttonname.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/windowontop.h"

#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>

namespace vm::elementdialogs {

QWidget* dialogOwner()
{
    DocumentHost* host = DocumentHost::instance();
    return host ? host->frame() : nullptr;
}

void prepareFloatingDialog(QDialog* dialog, const QString& objectName, const QString& caption, bool onTop)
{
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(caption);
    dialog->setAccessibleName(caption);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The tool window type is tied to having an owner; a dialog without a parent does not get it.
    dialog->setWindowFlag(Qt::Tool, dialog->parentWidget() != nullptr);
    if (onTop)
        vm::SetFormOnTop(dialog);
}

std::optional<QString> browseForFile(QWidget* parent, const QString& filter)
{
    vm::FileDialogRequest request;
    request.filter = filter;
    const vm::FileDialogResult result = vm::dialogs().openFile(parent, request);
    // An accepted result without files counts as a cancel, which keeps first() from running on an
    // empty list.
    if (!result.accepted || result.files.isEmpty())
        return std::nullopt;
    return result.files.first();
}

std::optional<QString> browseForMarkupPath(QWidget* parent, const QString& filter)
{
    const std::optional<QString> path = browseForFile(parent, filter);
    if (!path)
        return std::nullopt;
    return markupPathForActiveDocument(*path);
}

ColourSwatch::ColourSwatch(const QString& objectName, QWidget* parent) : QToolButton(parent)
{
    setObjectName(objectName);
    setToolTip(QStringLiteral("Click to change color"));
    nameColourButton(this, QColor(), QStringLiteral("Color"));
    setAutoRaise(false);
    setFixedSize(22, 20);
    setAutoFillBackground(true);
    setColour(QColor());
}

void ColourSwatch::setColour(const QColor& colour)
{
    m_colour = colour;
    nameColourButton(this, colour);
    // m_colour keeps the invalid value, so colour() still reports "none" while the style sheet
    // gets a real colour to paint.
    const QColor shown = colour.isValid() ? colour : palette().color(QPalette::Button);
    setStyleSheet(QStringLiteral("QToolButton { background-color: %1; border: 1px solid palette(dark); }").arg(shown.name()));
}

QColor colourFromNumber(qint32 number)
{
    // The marker must be caught before decoding, or its low bytes would come out as a very dark
    // red (15, 0, 0). An ordinary number such as 0xCC9966 gives red 0x66, green 0x99 and blue
    // 0xCC.
    if (number == kDefaultColour)
        return QColor();
    const quint32 n = quint32(number);
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

void takeColour(ColourSwatch* swatch, QLineEdit* box, qint32 color, const QString& web)
{
    swatch->setColour(colourFromNumber(color));
    box->setText(color == kDefaultColour ? QString() : web);
}

PickerHost::PickerHost(QDialog* dialog) : QObject(dialog), m_dialog(dialog)
{
    m_picker = vm::ControlLibrary::create(QStringLiteral("Corvalin.ColorPicker"), dialog);
    if (!m_picker)
        return;
    m_picker->setProperty("ShowColor", false);
    // The control is made by name and held as a plain QWidget, so its signal can only be named as
    // text. The match happens at run time: a changed signature here or in onSelect still compiles
    // but no longer connects.
    connect(m_picker, SIGNAL(ColorSelect(qint32, QString)), this, SLOT(onSelect(qint32, QString)));
    dialog->installEventFilter(this);
}

void PickerHost::open(ColourSwatch* swatch, QLineEdit* box, bool rightAligned)
{
    // Both are guarded pointers that turn null when their widget is destroyed, which is why
    // onSelect tests them before use.
    m_swatch = swatch;
    m_box = box;
    if (!m_picker)
        return;
    const QString text = box->text().trimmed();
    // An empty box sets nothing, so the picker keeps the colour it had.
    if (!text.isEmpty())
        m_picker->setProperty("ColorWebRGB", text);
    const QPoint corner = swatch->mapTo(m_dialog, QPoint(0, swatch->height()));
    int left = rightAligned ? corner.x() + swatch->width() - m_picker->width() : corner.x();
    int top = corner.y();
    // Keeps the panel inside the dialog. With a dialog 380 wide and a panel 200 wide, a left edge
    // of 300 moves back to 180. The inner max covers a panel larger than the dialog: the upper
    // limit becomes 0, as std::clamp needs limits in order.
    left = std::clamp(left, 0, std::max(0, m_dialog->width() - m_picker->width()));
    top = std::clamp(top, 0, std::max(0, m_dialog->height() - m_picker->height()));
    m_picker->move(left, top);
    m_picker->raise();
    m_picker->setProperty("ShowColor", true);
}

void PickerHost::hide()
{
    if (m_picker)
        m_picker->setProperty("ShowColor", false);
}

void PickerHost::closeOnClick(QWidget* frame)
{
    frame->installEventFilter(this);
}

void PickerHost::onSelect(qint32 color, const QString& web)
{
    if (m_swatch && m_box)
        takeColour(m_swatch, m_box, color, web);
    hide();
    emit taken();
}

bool PickerHost::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the dialog's background or on a frame closes the panel.
    if (event->type() == QEvent::MouseButtonPress && watched != m_picker)
        hide();
    // The event is passed on, so the click that hides the panel still reaches its widget.
    return false;
}

void followTypedColour(QLineEdit* box, ColourSwatch* swatch)
{
    // The swatch is the connection's context object, so the connection ends with it and the
    // captured pointer is not used afterwards. Text that yields no colour leaves the swatch as it
    // was.
    QObject::connect(box, &QLineEdit::textChanged, swatch, [swatch](const QString& text) {
        if (const std::optional<QColor> colour = typedSwatchColour(text))
            swatch->setColour(*colour);
    });
}

void pickColourInto(QWidget* parent, QLineEdit* box, ColourSwatch* swatch)
{
    const QColor initial(box->text().trimmed());
    const std::optional<QColor> chosen = vm::dialogs().color(parent, initial.isValid() ? initial : QColor(Qt::black), QString());
    if (!chosen)
        return;
    // Packs red into the low byte, the layout colourFromNumber reads: red 255, green 128, blue 0
    // becomes 0x0080FF.
    box->setText(ColorText(quint32(chosen->red()) | quint32(chosen->green()) << 8 | quint32(chosen->blue()) << 16));
    swatch->setColour(*chosen);
}

QLineEdit* addLine(QGridLayout* grid, int row, int column, const QString& label, const QString& objectName,
                   const QString& initial)
{
    auto* edit = new QLineEdit(initial);
    edit->setObjectName(objectName);
    edit->setAccessibleName(label.trimmed());
    auto* caption = new QLabel(label);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, column);
    grid->addWidget(edit, row, column + 1);
    return edit;
}

QComboBox* addCombo(QGridLayout* grid, int row, int column, const QString& label, const QString& objectName,
                    const QStringList& items, const QString& initial, bool editable)
{
    auto* combo = new QComboBox;
    combo->setObjectName(objectName);
    combo->setEditable(editable);
    combo->addItems(items);
    combo->setAccessibleName(label);
    // An editable box shows the initial text even when the list lacks it. A fixed one needs an
    // index, and the -1 for a missing value is raised to 0, the first item.
    if (editable)
        combo->setCurrentText(initial);
    else
        combo->setCurrentIndex(std::max<int>(0, int(items.indexOf(initial))));
    auto* caption = new QLabel(label);
    caption->setBuddy(combo);
    grid->addWidget(caption, row, column);
    grid->addWidget(combo, row, column + 1);
    return combo;
}

QToolButton* browseButton(const QString& objectName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(QStringLiteral("..."));
    button->setIcon(button->style()->standardIcon(QStyle::SP_DirOpenIcon));
    button->setToolTip(QStringLiteral("Browse for File"));
    button->setAccessibleName(QStringLiteral("Browse for File"));
    return button;
}

} // namespace vm::elementdialogs

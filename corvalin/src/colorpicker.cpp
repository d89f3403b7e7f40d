/*
 * Builds a colour picker panel from a swatch, a hex label, three tool buttons, a palette view and
 * a popup menu, and reports the outcome to the host by signals. Hovering a palette cell, or moving
 * the marker by keyboard, sets the swatch, and a palette choice then reads its colour from there,
 * so the hover signal has to come before the choice signal. An event filter on the buttons and the
 * palette view sees their keys before they do. The custom colour dialog is shared by the whole
 * process: a function the host installed, or else the Qt dialog.
 */
#include <corvalin/colorpicker.h>
#include <corvalin/webcolor.h>

#include "buttonpictures.h"
#include "paletteview.h"

#include <QActionGroup>
#include <QColorDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QToolButton>

#include <array>
#include <optional>

namespace {
CorvalinColorDialogFn g_colorDialog = nullptr;
void* g_colorDialogContext = nullptr;
}

// Replaces the dialog for all pickers in the process; a null function brings back the Qt dialog.
// The context pointer is only stored here and handed back on each call.
extern "C" void corvalin_set_color_dialog(CorvalinColorDialogFn dialog, void* context)
{
    g_colorDialog = dialog;
    g_colorDialogContext = context;
}

namespace corvalin {

namespace {
constexpr int kTopRowHeight = 24;
constexpr int kHiddenKey = -1;

QColor toQColor(qint32 color, const QPalette& palette)
{
    // Tested before the masks below, which would turn 0x8000000F into a near-black with red 15.
    if (color == DefaultColor)
        return palette.color(QPalette::Button);
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The character code of a typed key, or kHiddenKey for keys that type nothing (arrows, Tab,
// modifiers alone).
int typedKeyCode(const QKeyEvent* event)
{
    // Keys with a fixed code are mapped by key, so Return and keypad Enter both give 13. Other
    // keys use the first character of their text: "a" gives 97.
    switch (event->key()) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return kHiddenKey;
    default: break;
    }
    const QString text = event->text();
    if (text.isEmpty() || text.front() == u'\t')
        return kHiddenKey;
    return text.front().unicode();
}

// The system colour dialog, used while the host has installed none.
bool systemColorDialog(QWidget* parent, qint32* color)
{
    const QColor chosen = QColorDialog::getColor(QColor(), parent);
    // Cancelling yields an invalid QColor; the caller's number is then left as it was.
    if (!chosen.isValid())
        return false;
    *color = chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
    return true;
}

// The swatch: a plain box showing one colour.
class Swatch : public QWidget {
public:
    explicit Swatch(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("lblColor"));
    }
    void setColor(const QColor& color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_color);
        p.setPen(palette().color(QPalette::Dark));
        // drawRect paints one pixel beyond the given width and height, so the rectangle is shrunk
        // by one to keep the right and bottom edges visible.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor m_color;
};

struct PaletteItem {
    Palette palette;
    const char* objectName;
    const char* text;
};
// The order matters: paletteActions uses the same indexes, and selectPalette walks both together.
constexpr std::array<PaletteItem, 5> kPaletteItems = {{
    {Palette::ColorCubes, "mnuColorCubes", "Color Cubes"},
    {Palette::ContinuousTones, "mnuContinuousTones", "Continuous Tones"},
    {Palette::WindowsOS, "mnuWindowsOS", "Windows OS"},
    {Palette::MacOS, "mnuMacOS", "Mac OS"},
    {Palette::GrayScale, "mnuGrayScale", "Gray Scale"},
}};
}

// The widget pointers are plain because Qt's parent-child tree owns the objects; Parts never
// deletes them.
struct ColorPicker::Parts {
    bool showColor = false;
    Palette palette = Palette::ColorCubes;
    // The colour on display, which changes while the pointer hovers; storedColor below is the one
    // the host set, and stays empty until it sets a valid one.
    qint32 swatchColor = DefaultColor;
    std::optional<qint32> storedColor;

    Swatch* swatch = nullptr;
    QLabel* hexCode = nullptr;
    QToolButton* cmdDefault = nullptr;
    QToolButton* cmdCustomColor = nullptr;
    QToolButton* cmdTables = nullptr;
    detail::PaletteView* picColor = nullptr;
    QMenu* menu = nullptr;
    std::array<QAction*, 5> paletteActions{};
    QAction* snapAction = nullptr;
};

// The order counts: the font is set before buildParts derives the smaller and bold fonts from it,
// and the parts must exist before setSwatch and selectPalette use them.
ColorPicker::ColorPicker(QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<Parts>())
{
    setObjectName(QStringLiteral("ColorPicker"));
    setAccessibleName(tr("Colour picker"));
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    QFont face = font();
    face.setPixelSize(11);
    setFont(face);
    buildParts();
    setSwatch(DefaultColor);
    selectPalette(Palette::ColorCubes);
    // The panel starts closed, in step with ShowColor.
    hide();
}

// Defined here, where Parts is a complete type, because unique_ptr needs that to delete it.
ColorPicker::~ColorPicker() = default;

void ColorPicker::buildParts()
{
    d->swatch = new Swatch(this);
    d->swatch->setGeometry(2, 2, 36, 20);

    d->hexCode = new QLabel(this);
    d->hexCode->setObjectName(QStringLiteral("lblHexCode"));
    d->hexCode->setAlignment(Qt::AlignCenter);
    d->hexCode->setGeometry(39, 4, 104, 16);
    // The longest hint, "System Color Picker", has to fit between the swatch and the buttons.
    QFont small = font();
    small.setPixelSize(10);
    d->hexCode->setFont(small);

    auto makeButton = [this](const char* name, const QString& tip, int x, int width, int y, int height) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::TabFocus);
        button->setGeometry(x, y, width, height);
        // Brings the button's Enter and KeyPress events to eventFilter, which shows the hover
        // hints and reports the keys.
        button->installEventFilter(this);
        return button;
    };
    d->cmdDefault = makeButton("cmdDefault", tr("Default Color"), 144, 21, 3, 19);
    d->cmdDefault->setIcon(detail::defaultColorPicture());
    d->cmdCustomColor = makeButton("cmdCustomColor", tr("Custom Color"), 167, 21, 3, 19);
    d->cmdCustomColor->setIcon(detail::customColorPicture());
    d->cmdTables = makeButton("cmdTables", tr("Color Tables"), 193, 16, 0, kTopRowHeight);
    d->cmdTables->setText(QStringLiteral(">"));
    QFont bold = font();
    bold.setPixelSize(13);
    bold.setBold(true);
    d->cmdTables->setFont(bold);

    d->picColor = new detail::PaletteView(this);
    d->picColor->move(0, kTopRowHeight);
    d->picColor->installEventFilter(this);

    d->menu = new QMenu(tr("File"), this);
    d->menu->setObjectName(QStringLiteral("mnuFile"));
    auto* group = new QActionGroup(d->menu);
    for (size_t i = 0; i < kPaletteItems.size(); ++i) {
        const PaletteItem item = kPaletteItems[i];
        QAction* action = d->menu->addAction(tr(item.text));
        action->setObjectName(QString::fromLatin1(item.objectName));
        action->setCheckable(true);
        group->addAction(action);
        // The item is captured by value, as the loop variable is gone when the action fires. The
        // signal is triggered, not toggled, so the setChecked calls in selectPalette do not call
        // back into it.
        connect(action, &QAction::triggered, this, [this, item] { selectPalette(item.palette); });
        d->paletteActions[i] = action;
    }
    d->menu->addSeparator()->setObjectName(QStringLiteral("mnucrta"));
    d->snapAction = d->menu->addAction(tr("Snap to Web Safe"));
    d->snapAction->setObjectName(QStringLiteral("mnusnap"));
    d->snapAction->setCheckable(true);
    connect(d->snapAction, &QAction::triggered, this, [this] { toggleSnap(); });

    connect(d->cmdTables, &QToolButton::clicked, this, [this] {
        d->menu->popup(d->cmdTables->mapToGlobal(QPoint(0, d->cmdTables->height())));
    });
    connect(d->cmdDefault, &QToolButton::clicked, this, [this] { chooseDefaultColor(); });
    connect(d->cmdCustomColor, &QToolButton::clicked, this, [this] { chooseCustomColor(); });
    // markCell emits cellHovered before a click emits cellChosen, so hoverPalette has already put
    // the clicked cell's colour into the swatch when choosePaletteColor reads it.
    connect(d->picColor, &detail::PaletteView::cellHovered, this, [this](qint32 c) { hoverPalette(c); });
    connect(d->picColor, &detail::PaletteView::cellChosen, this, [this] { choosePaletteColor(); });
}

bool ColorPicker::showColor() const
{
    return d->showColor;
}

// Opening also clears the old marker, so the first arrow key starts at the top-left cell, and
// gives the palette the focus so that arrow keys work at once.
void ColorPicker::setShowColor(bool visible)
{
    d->showColor = visible;
    d->picColor->hideMarker();
    if (visible) {
        show();
        raise();
        d->picColor->setFocus(Qt::PopupFocusReason);
    } else {
        hide();
    }
}

qint32 ColorPicker::color() const
{
    return d->swatchColor;
}

// An invalid number, such as the -1 that GetLongRGB gives for an unknown text, only forgets the
// stored colour; the swatch and the label stay as they are. No signal is emitted either way.
void ColorPicker::setColor(qint32 color)
{
    if (!isColorNumber(color)) {
        d->storedColor.reset();
        return;
    }
    d->storedColor = color;
    setSwatch(color);
    d->hexCode->setText(corvalin::GetWebRGB(color));
}

QString ColorPicker::colorWebRGB() const
{
    return corvalin::GetWebRGB(d->swatchColor);
}

void ColorPicker::setColorWebRGB(const QString& webColor)
{
    setColor(corvalin::GetLongRGB(webColor));
}

QString ColorPicker::GetWebRGB(qint32 pColor) const
{
    return corvalin::GetWebRGB(pColor);
}

qint32 ColorPicker::GetLongRGB(const QString& pWebColor) const
{
    return corvalin::GetLongRGB(pWebColor);
}

Palette ColorPicker::currentPalette() const
{
    return d->palette;
}

bool ColorPicker::snapToWebSafe() const
{
    return d->snapAction->isChecked();
}

// Also sets the check marks, so that a call from code, like the one in the constructor, leaves the
// menu in step with the picture.
void ColorPicker::selectPalette(Palette palette)
{
    d->palette = palette;
    for (size_t i = 0; i < kPaletteItems.size(); ++i)
        d->paletteActions[i]->setChecked(kPaletteItems[i].palette == palette);
    applyPicture();
}

void ColorPicker::toggleSnap()
{
    // The action has already flipped its own check mark.
    applyPicture();
}

void ColorPicker::applyPicture()
{
    // The view keeps only the address, which stays valid because paletteImage returns images that
    // live in a function-level static.
    d->picColor->setPicture(&paletteImage(d->palette, snapToWebSafe()));
    // The panel is as tall as the button row plus the picture: 24 + 121 = 145 pixels for 12 rows,
    // 155 for 13.
    setFixedSize(PaletteWidth, kTopRowHeight + paletteHeight(d->palette));
    // A closed panel must not take the focus from the host's controls.
    if (isVisible())
        d->cmdDefault->setFocus(Qt::OtherFocusReason);
}

// The one place that changes swatchColor, which keeps the number and the painted box in agreement.
void ColorPicker::setSwatch(qint32 color)
{
    d->swatchColor = color;
    d->swatch->setColor(toQColor(color, palette()));
}

void ColorPicker::showHint(const QString& text)
{
    d->hexCode->setText(text);
}

void ColorPicker::hidePanel()
{
    d->picColor->hideMarker();
    hide();
}

void ColorPicker::hoverPalette(qint32 cellColor)
{
    if (cellColor != d->swatchColor) {
        setSwatch(cellColor);
        showHint(corvalin::GetWebRGB(cellColor));
    }
}

// The colour is copied before the panel closes, and the signal comes last, so the handler finds
// the panel already hidden.
void ColorPicker::choosePaletteColor()
{
    const qint32 chosen = d->swatchColor;
    hidePanel();
    emit ColorSelect(chosen, corvalin::GetWebRGB(chosen));
}

// Here the signal goes out before the panel closes, so the code after it has to check that the
// picker still exists.
void ColorPicker::chooseDefaultColor()
{
    setSwatch(DefaultColor);
    showHint(corvalin::GetWebRGB(DefaultColor));
    const QPointer<ColorPicker> alive(this); // a host may close its dialog in the handler
    emit ColorSelect(DefaultColor, corvalin::GetWebRGB(DefaultColor));
    if (alive)
        setShowColor(false);
}

void ColorPicker::chooseCustomColor()
{
    hidePanel();
    const QPointer<ColorPicker> alive(this);
    // Starts as NoColor, so a dialog function that reports success without writing a colour ends
    // up as a cancel.
    qint32 chosen = NoColor;
    bool accepted = false;
    // The host's function may throw, and an exception must not travel through Qt's event handling;
    // it counts as a cancel.
    try {
        accepted = g_colorDialog ? g_colorDialog(window(), &chosen, g_colorDialogContext) != 0
                                 : systemColorDialog(window(), &chosen);
    } catch (...) {
        accepted = false;
    }
    // The modal dialog runs the event loop, in which the host may have gone away.
    if (!alive)
        return;
    // Only a plain colour counts; anything else the dialog hands back is a cancel.
    if (accepted && chosen >= 0 && chosen <= 0xFFFFFF)
        emit ColorSelect(chosen, corvalin::GetWebRGB(chosen));
    else
        emit ColorCancel();
}

void ColorPicker::hoverDefaultButton()
{
    setSwatch(DefaultColor);
    showHint(tr("Default Color"));
}

// Previews the colour the host stored. Without one the swatch keeps what it last showed, and only
// the hint changes.
void ColorPicker::hoverCustomButton()
{
    if (d->storedColor)
        setSwatch(*d->storedColor);
    showHint(tr("System Color Picker"));
}

// A move over the panel's own area ends a preview: a differing swatch goes back to the stored
// colour. With none stored the swatch stays and the label returns to its code, so "Default Color"
// becomes "#000080".
void ColorPicker::mouseMoveEvent(QMouseEvent* event)
{
    if (childAt(event->position().toPoint()) == d->swatch)
        return;
    if (d->storedColor) {
        // Compared first, so that a stream of mouse moves does not repaint the swatch and label
        // each time.
        if (d->swatchColor != *d->storedColor) {
            setSwatch(*d->storedColor);
            showHint(corvalin::GetWebRGB(*d->storedColor));
        }
    } else if (d->hexCode->text() != corvalin::GetWebRGB(d->swatchColor)) {
        showHint(corvalin::GetWebRGB(d->swatchColor));
    }
}

bool ColorPicker::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
        if (watched == d->cmdDefault)
            hoverDefaultButton();
        else if (watched == d->cmdCustomColor)
            hoverCustomButton();
        break;
    case QEvent::KeyPress:
        // A true result stops the key here; with false it goes on to the button or palette view
        // that has the focus.
        return handleKey(watched, static_cast<QKeyEvent*>(event));
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Esc closes the panel and is reported afterwards. Other typed keys are reported first and then
// act, so the host hears of code 13 before the signal of the button that Enter clicks.
bool ColorPicker::handleKey(QObject* watched, QKeyEvent* event)
{
    const int code = typedKeyCode(event);
    if (code == 27) {
        setShowColor(false);
        emit KeyPress(code);
        return true;
    }
    if (code != kHiddenKey)
        emit KeyPress(code);
    if (code == 13) {
        // The palette view is no QToolButton, so Enter passes through to it and chooses the marked
        // cell in its own key handler.
        if (auto* button = qobject_cast<QToolButton*>(watched)) {
            button->click();
            return true;
        }
    }
    return false;
}

void ColorPicker::keyPressEvent(QKeyEvent* event)
{
    // Keys the parts leave alone stop here, so Esc or Enter never reach the host's dialog.
    event->accept();
}

void ColorPicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(0, 0, width() - 1, kTopRowHeight - 1);
    // The frame behind ">".
    p.drawRect(192, 0, 16, kTopRowHeight - 1);
}

// While the panel is open, Tab and Shift+Tab go round the four parts and do not leave it; true
// tells Qt that the focus has been moved.
bool ColorPicker::focusNextPrevChild(bool next)
{
    // A closing panel hands the focus on to the host; cycling would leave it on a hidden part.
    if (!isVisible())
        return QWidget::focusNextPrevChild(next);
    const std::array<QWidget*, 4> ring = {d->picColor, d->cmdDefault, d->cmdCustomColor, d->cmdTables};
    const QWidget* current = focusWidget();
    for (size_t i = 0; i < ring.size(); ++i) {
        if (ring[i] == current) {
            // Going back is done by adding size - 1, since an unsigned index must not drop below
            // zero: from 0, (0 + 3) % 4 gives 3, the tables button.
            const size_t step = next ? 1 : ring.size() - 1;
            ring[(i + step) % ring.size()]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

}

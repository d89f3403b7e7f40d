/*
 * Lets the user take a colour from the picker or from a pixel on the screen, then insert it at the
 * caret or copy it. The read-only text field holds the result: insert, copy and colourText read
 * only that. Sampling is driven by the mouse events of the pipette label, which reach eventFilter:
 * a press starts a timer, each tick reads the pixel under the cursor, and a release stops it.
 * Starting changes the cursor and perhaps the main window's state, and stopping undoes both, so
 * the two must stay paired; m_sampling sees to that.
 */
#include "dialogs/colourdialog.h"

#include "dialogs/formparts.h"
#include "document/insertion.h"
#include "platform/windows/screensampler.h"
#include "platform/windows/themeicon.h"
#include "platform/windows/windowframe.h"
#include "platform/windows/windowontop.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// A resource inside a static library must be registered by hand.
static void initDialogIcons() { Q_INIT_RESOURCE(dialogicons); }

namespace vm::elementdialogs {

QIcon pipetteIcon()
{
    // The static initialiser registers the icons once, on the first call, and the comma expression
    // gives it a value to store. It has to run before the icon is looked up.
    static const bool registered = (initDialogIcons(), true);
    Q_UNUSED(registered);
    return vm::themeIcon(QStringLiteral("color-select"));
}

// Owned by the main window, so it opens over it, yet a plain window rather than a dialog: the
// window manager would minimise a transient with the main window, which sampling does.
ColourDialog::ColourDialog() : QDialog(dialogOwner(), Qt::Window)
{
    setObjectName(QStringLiteral("frmKolor"));
    setWindowTitle(QStringLiteral("Select Color"));
    setAccessibleName(windowTitle());
    // Closing deletes the dialog, so it must be created with new, and a pointer to it is dead
    // after close.
    setAttribute(Qt::WA_DeleteOnClose);
    vm::SetFormOnTop(this);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Custom Color:")));
    auto* pick = new QToolButton;
    pick->setObjectName(QStringLiteral("Command4"));
    pick->setToolTip(QStringLiteral("Custom colors"));
    pick->setAccessibleName(QStringLiteral("Custom colors"));
    pick->setText(QStringLiteral("..."));
    top->addWidget(pick);
    m_swatch = new ColourSwatch(QStringLiteral("picPreView"));
    m_swatch->setFixedSize(72, 21);
    m_swatch->setToolTip(QString());
    m_swatch->setAccessibleName(QStringLiteral("Colour"));
    top->addWidget(m_swatch);
    m_hex = new QLineEdit;
    m_hex->setObjectName(QStringLiteral("lblHex"));
    m_hex->setAccessibleName(QStringLiteral("Colour text"));
    m_hex->setReadOnly(true);
    m_hex->setAlignment(Qt::AlignCenter);
    // Text and background are set together, so the field stays readable under a dark theme too.
    m_hex->setStyleSheet(QStringLiteral("background: white; color: black;"));
    top->addWidget(m_hex);
    layout->addLayout(top);

    auto* frame = new QGroupBox(QStringLiteral("Screen Color"));
    frame->setObjectName(QStringLiteral("Frame2"));
    auto* frameLayout = new QHBoxLayout(frame);
    m_pipette = new QLabel;
    m_pipette->setObjectName(QStringLiteral("picScreenColor"));
    m_pipette->setAccessibleName(QStringLiteral("Screen Color"));
    m_pipette->setFixedSize(33, 33);
    m_pipette->setFrameShape(QFrame::Box);
    m_pipette->setAlignment(Qt::AlignCenter);
    m_pipette->setPixmap(pipetteIcon().pixmap(24));
    // A QLabel has no pressed or released signals, so eventFilter watches its events instead.
    m_pipette->installEventFilter(this);
    frameLayout->addWidget(m_pipette);
    m_minimise = new QCheckBox(QStringLiteral("Minimize main window"));
    m_minimise->setObjectName(QStringLiteral("Check1"));
    frameLayout->addWidget(m_minimise);
    layout->addWidget(frame);
    // Without a sampler the pipette and its check box are disabled, with the reason as their
    // tooltip; the picker button still works.
    if (vm::screenSampler().available()) {
        m_pipette->setToolTip(QStringLiteral("Hold mouse down and capture screen color"));
    } else {
        const QString why = QStringLiteral("Screen sampling is not available on this display.");
        for (QWidget* w : {static_cast<QWidget*>(m_pipette), static_cast<QWidget*>(m_minimise)}) {
            w->setEnabled(false);
            w->setToolTip(why);
        }
    }

    auto* buttons = new QHBoxLayout;
    auto add = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QLatin1String(name));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
        // one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    connect(add("Command1", QStringLiteral("&Insert")), &QPushButton::clicked, this, &ColourDialog::insert);
    connect(add("Command2", QStringLiteral("&Copy")), &QPushButton::clicked, this, &ColourDialog::copy);
    buttons->addStretch();
    connect(add("Command3", QStringLiteral("Cancel")), &QPushButton::clicked, this, &QDialog::close);
    layout->addLayout(buttons);

    m_picker = new PickerHost(this);
    m_picker->closeOnClick(frame);
    connect(pick, &QToolButton::clicked, this, [this] { m_picker->open(m_swatch, m_hex); });
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &ColourDialog::sample);
    // Comes last because the size hint counts only the widgets already in the layout.
    vm::setFixedFrame(this, sizeHint().expandedTo(QSize(320, 200)));
}

QString ColourDialog::colourText() const
{
    return m_hex->text();
}

void ColourDialog::insert()
{
    // An empty colour would only delete the selection.
    if (!m_hex->text().isEmpty())
        InsertTextAtCaret(m_hex->text());
}

void ColourDialog::copy()
{
    if (!m_hex->text().isEmpty())
        QApplication::clipboard()->setText(m_hex->text());
}

bool ColourDialog::eventFilter(QObject* watched, QEvent* event)
{
    // While the button is held Qt sends mouse events to the label even when the cursor is far
    // outside it, so the release arrives here. A lost grab or a hidden label ends a press that
    // gets no release. The events are watched, not consumed.
    if (watched == m_pipette) {
        if (event->type() == QEvent::MouseButtonPress && m_pipette->isEnabled())
            startSampling();
        else if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::UngrabMouse
                 || event->type() == QEvent::Hide)
            stopSampling();
    }
    return QDialog::eventFilter(watched, event);
}

void ColourDialog::startSampling()
{
    if (m_sampling)
        return;
    // The window state is saved before minimising; saved afterwards, it would bring the main
    // window back minimised.
    m_sampling = true;
    QWidget* main = dialogOwner();
    m_savedState = main ? main->windowState() : Qt::WindowNoState;
    // The flag is added to the present state, so a maximised window stays marked as maximised.
    if (main && m_minimise->isChecked())
        main->setWindowState(main->windowState() | Qt::WindowMinimized);
    // Override cursors form a stack: this one needs exactly one restoreOverrideCursor, in
    // stopSampling.
    QApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    // The first sample comes one interval later, so a press shorter than 20 ms leaves the colour
    // as it was.
    m_timer.start();
}

void ColourDialog::sample()
{
    // A failed grab keeps the last colour.
    if (const std::optional<QColor> c = vm::screenSampler().pixelAt(QCursor::pos())) {
        m_swatch->setColour(*c);
        // Red goes into the lowest byte, then green, then blue: 255, 128, 0 gives 255 + 128 * 256
        // = 33023.
        m_hex->setText(ColorText(quint32(c->red()) | quint32(c->green()) << 8 | quint32(c->blue()) << 16));
    }
}

void ColourDialog::stopSampling()
{
    // One press can end in several events, such as a release and then a hide. Only the first may
    // restore the cursor and the window.
    if (!m_sampling)
        return;
    m_sampling = false;
    m_timer.stop();
    QApplication::restoreOverrideCursor();
    if (QWidget* main = dialogOwner())
        main->setWindowState(m_savedState);
}

} // namespace vm::elementdialogs

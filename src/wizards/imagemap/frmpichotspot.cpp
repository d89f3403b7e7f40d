/*
 * Shows the image map window: a tool bar, the picture, the generated tags and a status bar around
 * one editor object that holds the state. Tool buttons and their keys pass a position number to
 * the editor, which calls back through hooks to load a picture, show the link dialog, copy or
 * insert. After a command syncAll copies the session into the widgets, so the widgets follow the
 * session and are not its source. One window exists at a time, and closing it asks first if tags
 * would be lost.
 */
#include "wizards/imagemap/frmpichotspot.h"

#include "document/insertion.h"
#include "platform/windows/busycursor.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/plaintext.h"
#include "wizards/imagemap/frmpicurl.h"
#include "wizards/imagemap/imagemapcanvas.h"
#include "wizards/imagemap/imagemapicons.h"
#include "wizards/imagemap/pictureread.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace vm::imagemap {

namespace {
// Becomes null by itself when the window is deleted, so no stale pointer is handed out.
QPointer<frmPicHotspot> g_window;

// The index is the tool-bar position that the editor receives on a click, not the place in this
// array.
struct ToolButton {
    int index;
    const char* icon;
    const char* tip;
    const char* keys;   // the command's key, shown in the tip
    bool toPicture;     // the command is used on the picture next: the picture takes the focus
};
// Positions 3, 6 and 11 are separators.
constexpr ToolButton kButtons[] = {
    {1, "imagemap-refresh", "Refresh", "Ctrl+R", false},
    {2, "document-open", "Load image", "Ctrl+O", false},
    {4, "edit-copy", "Copy tags", "Ctrl+Shift+C", false},
    {5, "insert-text", "Insert tags", "Ctrl+I", false},
    {7, "imagemap-rectangle", "Rectangular hotspot", "R", true},
    {8, "imagemap-circle", "Circular hotspot ", "C", true},
    {9, "imagemap-polygon", "Polygonal hotspot", "P", true},
    {10, "imagemap-select", "Select shaped hotspot to move or resize", "S", true},
    {12, "object-select", "Confirm position and size of hotspot", "Ctrl+Return", false},
    {13, "insert-link", "Create hyperlink", "Ctrl+K", false},
    {14, "edit-delete", "Delete active hotspot", "Delete", false},
};
// Together with the positions in kButtons these must cover 1 to 14 without gaps or repeats,
// because buildToolbar steps through both.
constexpr int kSeparators[] = {3, 6, 11};

const QString kPictureFilter = QStringLiteral(
    "(*.bmp;*.jpg;*.gif;*.png)|*.bmp;*.jpg;*.gif;*.png|(*.jpg;*.jpeg)|*.jpg;*.jpeg|(*.gif)|*.gif|(*.bmp)|*.bmp|(*.*)|*.*|");
}

frmPicHotspot::frmPicHotspot(QWidget* owner) : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("frmPicHotspot"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_editor.setDialogParent(this);
    // The hooks run only when the editor calls them, so they may name widgets that are created
    // further down.
    m_editor.setHooks({[this] { LoadMapImage(); }, [this](bool modal) { showLinkDialog(modal); },
                       [](const QString& markup) { QApplication::clipboard()->setText(markup); },
                       [this](const QString& markup) { insertMarkup(markup); }});

    buildToolbar();
    m_canvas = new ImageMapCanvas(m_editor, this);
    m_canvas->setMinimumSize(200, 150);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("Generated tags"));
    Text1->setReadOnly(true);   // Copy and Insert take the generated tags, not the box
    Text1->setFixedHeight(110);
    SB1 = new QStatusBar(this);
    SB1->setObjectName(QStringLiteral("SB1"));
    SB1->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(SB1);
        label->setObjectName(QStringLiteral("SB1Panel%1").arg(i + 1));
        label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        label->setMinimumWidth(i == 2 ? 80 : 160);
        vm::keepLabelsPlain(label); // the picture's file name shows here
        SB1->addWidget(label, i == 2 ? 1 : 3);
        m_panels << label;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(Toolbar1);
    layout->addWidget(m_canvas, 1);
    layout->addWidget(Text1);
    layout->addWidget(SB1);
    resize(620, 520);

    // An edit on the canvas updates the buttons, panels and tags through sync; commands use
    // syncAll, which refreshes the canvas as well.
    connect(m_canvas, &ImageMapCanvas::edited, this, &frmPicHotspot::sync);
    // A key pressed on the canvas goes through the same action as the button, so a disabled or
    // hidden command does nothing and an unknown number is ignored.
    connect(m_canvas, &ImageMapCanvas::commandRequested, this, [this](int index) {
        QAction* action = m_actions.value(index);
        if (action && action->isEnabled() && action->isVisible())
            action->trigger();
    });
    syncAll();
}

frmPicHotspot::~frmPicHotspot() = default;

frmPicHotspot* frmPicHotspot::instance(QWidget* owner, bool* created)
{
    // Has to be set before the window is made, or it would report false every time.
    if (created)
        *created = !g_window;
    if (!g_window)
        g_window = new frmPicHotspot(owner);
    return g_window;
}

frmPicHotspot* frmPicHotspot::current() { return g_window; }

frmPicUrl* frmPicHotspot::linkDialog() const { return m_link; }

void frmPicHotspot::buildToolbar()
{
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(16, 16));
    m_shapeTools = new QActionGroup(this);
    // Allows no shape tool to be checked, which a plain exclusive group would not.
    m_shapeTools->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // b moves on only at positions that are not separators, so the entries of kButtons must be in
    // position order: position 4 takes entry 2, as position 3 is skipped.
    for (int index = 1, b = 0; index <= 14; ++index) {
        if (std::find(std::begin(kSeparators), std::end(kSeparators), index) != std::end(kSeparators)) {
            Toolbar1->addSeparator();
            continue;
        }
        const ToolButton& button = kButtons[b++];
        QAction* action = Toolbar1->addAction(imageMapIcon(QLatin1String(button.icon)), QString::fromLatin1(button.tip));
        const QKeySequence keys(QString::fromLatin1(button.keys));
        action->setShortcut(keys);
        // Trimmed because one of the tips ends in a space, which would show before the bracket.
        action->setToolTip(QStringLiteral("%1 (%2)").arg(QString::fromLatin1(button.tip).trimmed(),
                                                         keys.toString(QKeySequence::NativeText)));
        action->setObjectName(QStringLiteral("Toolbar1_%1").arg(index));
        // Tool buttons take no focus by default; here they are the only way to some commands.
        Toolbar1->widgetForAction(action)->setFocusPolicy(Qt::TabFocus);
        if (index >= 7 && index <= 9) {
            action->setCheckable(true);
            m_shapeTools->addAction(action);
        }
        // The index and the focus flag are copied into the handler, since the loop's variables are
        // gone by the time a button is pressed.
        connect(action, &QAction::triggered, this, [this, index, toPicture = button.toPicture] {
            m_editor.Toolbar1_ButtonClick(index);
            syncAll();
            // Checked after the command and its refresh, and only with a picture loaded; otherwise
            // the focus stays where it was.
            if (toPicture && !m_canvas->picture().isNull())
                m_canvas->setFocus(Qt::OtherFocusReason);
        });
        m_actions.insert(index, action);
    }
}

void frmPicHotspot::sync()
{
    const ImageMapSession& s = m_editor.session();
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        const ButtonState& b = m_editor.button(it.key());
        it.value()->setEnabled(b.enabled);
        it.value()->setVisible(b.visible);
        if (it.value()->isCheckable()) {
            // The pressed state comes from the session, so the action must not report it as a
            // change made by the user.
            const QSignalBlocker block(it.value());
            it.value()->setChecked(b.pressed);
        }
    }
    // Status texts count from 1: the first panel shows status[1].
    for (int i = 0; i < 3; ++i)
        m_panels[i]->setText(s.status[std::size_t(i + 1)]);
    // Setting the text resets the cursor and scroll position of the box, so this is done only when
    // the tags have changed.
    if (m_shownMarkup != s.markup) {
        m_shownMarkup = s.markup;
        Text1->setPlainText(s.markup);
    }
    setWindowTitle(s.caption);
}

void frmPicHotspot::syncAll()
{
    sync();
    m_canvas->refresh();
}

// Asks for a file, reads it completely, and only then replaces the picture and tells the editor
// its path, pixel size and file size. Cancelling or a failed read leaves the present map alone,
// and every way out gives the canvas the focus.
void frmPicHotspot::LoadMapImage()
{
    FileDialogRequest request;
    request.filter = kPictureFilter;
    const FileDialogResult chosen = vm::dialogs().openFile(this, request);
    if (!chosen.accepted || chosen.file().isEmpty()) {
        m_canvas->setFocus();
        return;
    }
    const QString path = chosen.file();
    PictureRead read;
    QPixmap pixmap;
    {
        // Lives only in this block, so it is gone before a failure message opens.
        BusyCursor busy;
        read = readMapPicture(path);
        if (read.failure.isEmpty())
            pixmap = QPixmap::fromImage(read.image);
    }
    // Nothing of the earlier picture changes unless the new one was read whole.
    if (!read.failure.isEmpty()) {
        vm::dialogs().message(this, MsgIcon::Critical, MsgButtons::OK, QString(), read.failure);
        m_canvas->setFocus();
        return;
    }
    m_canvas->setPicture(pixmap);
    m_editor.pictureLoaded(path, pixmap.width(), pixmap.height(), QFileInfo(path).size());
    m_canvas->setFocus();
}

void frmPicHotspot::showLinkDialog(bool modal)
{
    // The dialog is created once and used again. The connections are made along with it, so one OK
    // is not handled twice after several openings.
    if (!m_link) {
        m_link = new frmPicUrl(this);
        connect(m_link, &frmPicUrl::okPressed, this, [this](const AreaFields& fields) {
            m_editor.linkAccepted(fields);
            syncAll();
        });
        connect(m_link, &frmPicUrl::cancelPressed, this, [this] {
            m_editor.linkCancelled();
            syncAll();
        });
    }
    // A dialog already on screen is just brought to the front and keeps its modality, whatever was
    // asked for.
    if (m_link->isVisible()) {
        m_link->raise();
        m_link->activateWindow();
        return;
    }
    if (modal) {
        m_link->open();
    } else {
        // open() leaves the dialog window-modal, so a later showing that should not block has to
        // reset it.
        m_link->setWindowModality(Qt::NonModal);
        m_link->show();
    }
}

void frmPicHotspot::insertMarkup(const QString& markup)
{
    raise();
    activateWindow();
    InsertTextAtCaret(markup);
}

void frmPicHotspot::AddTag2()
{
    m_editor.AddTag();
    syncAll();
}

// Without tags there is nothing to lose and no question; otherwise any answer but Yes keeps the
// window open.
bool frmPicHotspot::confirmClose()
{
    if (m_editor.session().markup.isEmpty())
        return true;
    return vm::dialogs().message(this, MsgIcon::Exclamation, MsgButtons::YesNo, QStringLiteral("Image Mapper"),
                                 QStringLiteral("You will loose generated tags. Continue?"))
        == MsgAnswer::Yes;
}

// Finds the command by its shortcut even when it is disabled, so the caller can hold the key back.
// The number pad flag is removed before comparing; null means the key is not one of the mapper's.
QAction* frmPicHotspot::commandForKey(const QKeyEvent* key) const
{
    const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    for (QAction* action : m_actions) {
        if (action->shortcut() == pressed)
            return action;
    }
    return nullptr;
}

bool frmPicHotspot::event(QEvent* event)
{
    // A tool window also answers to its owner's shortcuts: where a key is the mapper's own too,
    // Qt would find it ambiguous and run neither. The mapper keeps its keys, greyed ones too.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        if (QAction* action = commandForKey(static_cast<QKeyEvent*>(event))) {
            // Accepting the override makes Qt deliver the key as a normal press instead of a
            // shortcut. The command runs on that press only, so it runs once. Returning true for a
            // disabled command keeps the key from going further.
            event->accept();
            if (event->type() == QEvent::KeyPress && action->isEnabled() && action->isVisible())
                action->trigger();
            return true;
        }
    }
    return QWidget::event(event);
}

void frmPicHotspot::closeEvent(QCloseEvent* event)
{
    // The question comes before anything is touched, so a refused close leaves a drag and the link
    // dialog as they are.
    if (!confirmClose()) {
        event->ignore();
        return;
    }
    m_canvas->endDrag();
    if (m_link)
        m_link->close();
    // Deletion after closing comes later, through the event loop, so until then the pointer would
    // still lead to this window.
    if (g_window == this)
        g_window.clear();   // the next opening starts afresh, even before this one is deleted
    event->accept();
}

// When the window loses activation in the middle of a drag, the drag is ended here and does not
// wait for a button release.
void frmPicHotspot::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        m_canvas->endDrag();
    QWidget::changeEvent(event);
}

}

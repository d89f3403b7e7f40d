/*
 * Ties one editor to one document slot and to the status panels and signals of the host. The
 * constructor registers the window in its slot, applies the stored settings and only then connects
 * the editor's signals; from there edits mark the slot's state dirty, and selection moves refresh
 * the caret panels and enable states. Closing runs through closeEvent, which may ask about unsaved
 * text and then frees the slot before the object is destroyed. Settings reach the windows through
 * a shared generation number that each one compares with its own when it is activated. The host is
 * held weakly, so most steps that need it do nothing once it is gone.
 */
#include "document/documentwindow.h"


#include "document/declaredcharset.h"
#include "document/documents.h"
#include "document/sizetext.h"
#include "editor/editorcontrol.h"
#include "editor/editorglobals.h"
#include "settings/editorappearance.h"
#include "settings/hotkeys.h"
#include "settings/registrylayout.h"
#include "settings/regsettings.h"
#include "syntax/languageforfile.h"
#if __has_include("syntax/registerlanguages.h")
#include "syntax/registerlanguages.h"
#define VM_HAVE_REGISTER_LANGUAGES 1
#endif
#include "platform/windows/dialogservice.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace {
// Raised on each settings change. A window starts at -1, which never equals this count, so its
// first PodesiCM loads the settings.
int g_settingsGeneration = 0;
bool g_keyTableInstalled = false;
}

void EditorSettingsChanged() { ++g_settingsGeneration; }

DocumentWindow::DocumentWindow(int slot, QWidget* parent)
    : QWidget(parent), m_host(DocumentHost::instance()), m_slot(slot)
{
    // The sub-window made by addWindow carries the delete-on-close flag and destroys this widget
    // as its child.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Untitled"));
    cdm1 = new EditorControl(this);
    cdm1->setObjectName(QStringLiteral("cdm1"));
    // The text is spoken under the document's name.
    cdm1->setAccessibleName(windowTitle());
    connect(this, &QWidget::windowTitleChanged, cdm1, &QWidget::setAccessibleName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cdm1);
    setFocusProxy(cdm1);

    if (DocumentHost* host = documentHost())
        host->documentSlots().setWindow(slot, this);

    // The stored key table is installed once per run; LoadHotKeys unbinds the seven menu
    // commands again after every install.
    if (!g_keyTableInstalled) {
        g_keyTableInstalled = true;
        LoadHotKeys();
    }
    cdm1->ClearUndoBuffer();
    PodesiCM();
    r = cdm1->GetSel(false);

    // Connected after the setup above, so nothing the editor signals during it can mark the new
    // document dirty.
    connect(cdm1, &EditorControl::change, this, &DocumentWindow::onChange);
    connect(cdm1, &EditorControl::selChange, this, &DocumentWindow::onSelChange);
    connect(cdm1, &EditorControl::mouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint position) {
                DocumentHost* host = documentHost();
                if (button != Qt::RightButton || !host)
                    return;
                if (host->completionListOpen && host->completionListOpen(this))
                    return;
                // Enable states are refreshed before the menu is requested, so that it opens with
                // current ones.
                daliedit();
                emit host->editMenuRequested(cdm1->viewport()->mapToGlobal(position));
            });
    connect(cdm1, &EditorControl::registeredCommand, this, [this](int command) {
        const int line = cdm1->GetSel(false).EndLineNo;
        if (command == 1000 || command == 1001)
            cdm1->SetHighlightedLine(line);
        else if (command == 1002)
            cdm1->SetMarks(line, cdm1->GetMarks(line) ^ 2);
    });
}

DocumentWindow::~DocumentWindow()
{
    releaseSlot();
}

void DocumentWindow::releaseSlot()
{
    if (m_slotReleased)
        return;
    // Set before the host is told, so the destructor that follows a close, or a slot handler that
    // comes back here, does not free the slot twice. By then the slot may already belong to a
    // newer window.
    m_slotReleased = true;
    if (DocumentHost* host = documentHost()) {
        if (host->documentSlots().window(m_slot) == this)
            host->windowClosed(m_slot);
    }
}

DocumentHost* DocumentWindow::documentHost() const { return m_host; }

// Needs a live host, so test documentHost() first. Don't keep the reference while documents are
// being created: a slot appended to the list can move its storage.
DocumentState& DocumentWindow::state() const
{
    return documentHost()->documentSlots().state(m_slot);
}

void DocumentWindow::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

bool DocumentWindow::isUntitled() const
{
    // The prefix is enough, as it matches both "Untitled" and "Untitled:3", while a file's caption
    // is an absolute path and cannot begin with it.
    return Caption().startsWith(QLatin1String("Untitled"));
}

QString DocumentWindow::pageFile() const
{
    return isUntitled() ? QString() : Caption();
}

QString DocumentWindow::lineEnd() const
{
    return QString::fromLatin1(vm::textfile::lineEndBytes(cdm1->fileFormat().lineEnd));
}

qint64 DocumentWindow::encodedSize() const
{
    const vm::textfile::Format format = saveFormat(*this);
    if (format.encoding != vm::textfile::Encoding::Named)
        return encodedSizeOf(editorBytes(*cdm1), format);
    // Stays -1 unless the callback runs, and refreshSizePanel then leaves the panel as it was.
    qint64 size = -1;
    cdm1->WithText(vm::memorybudget::Step::Measure, EditorControl::Copied::Page,
                   [&](QByteArrayView utf8) { size = encodedSizeOf(utf8, format); });
    return size;
}

void DocumentWindow::PodesiCM()
{
    if (m_appliedSettingsGeneration != g_settingsGeneration) {
        LoadEditorSettings(*cdm1);
        m_appliedSettingsGeneration = g_settingsGeneration;
    }
    m_highlightCaretLine =
        vm::regInt(vm::GetRegSetting(vm::reg::App, vm::reg::SectionGeneral, vm::reg::FirstLine, QStringLiteral("1")), 1) == 1;
    r = cdm1->GetSel(true);
    cdm1->SetHighlightedLine(m_highlightCaretLine ? r.EndLineNo : -1);
#ifdef VM_HAVE_REGISTER_LANGUAGES
    RegisterEditorLanguages();
#endif
    // A language already set is kept across activations; only an empty one is derived from the
    // caption.
    if (cdm1->Language().isEmpty())
        setLanguageFromCaption();
}

void DocumentWindow::setLanguageFromCaption()
{
    const QString language = isUntitled() ? QString() : LanguageForFile(Caption());
    cdm1->SetLanguage(language);
    if (DocumentHost* host = documentHost())
        host->setPanelText(4, SyntaxPanelText(cdm1->Language()));
}

void DocumentWindow::activated()
{
    PodesiCM();
    UpdateCaretStatus();
    if (DocumentHost* host = documentHost()) {
        host->setPanelText(4, SyntaxPanelText(cdm1->Language()));
        // This window's own size, not the one of the window active before; a page that was
        // never read, saved or measured shows none, as a new page does.
        host->setPanelText(3, m_sizeText);
    }
}

void DocumentWindow::setSizePanel(qint64 bytes)
{
    m_sizeText = SizeText(bytes);
    if (DocumentHost* host = documentHost())
        host->setPanelText(3, m_sizeText);
}

void DocumentWindow::daliedit()
{
    if (DocumentHost* host = documentHost())
        emit host->documentStateChanged();
}

void DocumentWindow::onChange()
{
    DocumentHost* host = documentHost();
    if (!host)
        return;
    DocumentState& s = state();
    // Swallows exactly one change event, leaving Dirty untouched; the next one counts as an edit.
    if (s.SkipNextChange) {
        s.SkipNextChange = false;
        return;
    }
    // The signal goes out only on the step from clean to dirty, not on each keystroke.
    if (!s.Dirty) {
        s.Dirty = true;
        emit host->documentStateChanged();
    }
}

void DocumentWindow::onSelChange()
{
    r = cdm1->GetSel(true);
    cdm1->SetHighlightedLine(m_highlightCaretLine ? r.EndLineNo : -1);
    UpdateCaretStatus();
    daliedit();
    // Remembered for dajDiv, which puts its divider on this line.
    SelectionStartLine = r.StartLineNo;
}

void DocumentWindow::UpdateCaretStatus()
{
    DocumentHost* host = documentHost();
    // The panels are shared by all windows, so an inactive one must not write its caret there.
    if (!host || host->ActiveForm() != this)
        return;
    const EditorRange sel = cdm1->GetSel(true);
    // The editor's lines and columns count from 0: with numbering from 1, line index 4 of 120 and
    // column index 0 show as "Line: 5/120" and "Col: 1".
    host->setPanelText(1, QStringLiteral("Line: %1/%2").arg(cdm1->LineNumberStart() + sel.StartLineNo).arg(cdm1->LineCount()));
    host->setPanelText(2, QStringLiteral("Col: %1").arg(sel.StartColNo + 1));
}

bool DocumentWindow::queryClose()
{
    DocumentHost* host = documentHost();
    if (!host || !state().Dirty)
        return true;
    QWidget* frame = host->frame();
    const vm::MsgAnswer answer = vm::dialogs().message(
        frame, vm::MsgIcon::Exclamation, vm::MsgButtons::YesNoCancel, frame ? frame->windowTitle() : QString(),
        QStringLiteral("The text in [") + Caption() + QStringLiteral("] has changed.\r\nDo you want to save the changes?"));
    // Closed under this question by a second close, whose own question was answered: that
    // answer stands, and the close is done.
    if (isClosed())
        return true;
    // A save that wrote nothing returns false and keeps the window open, as Cancel does below.
    if (answer == vm::MsgAnswer::Yes)
        return mnuFileSave();
    return answer == vm::MsgAnswer::No;
}

void DocumentWindow::closeEvent(QCloseEvent* event)
{
    if (!m_closeConfirmed && !queryClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // The slot is free at once, not when the window object goes later.
    releaseSlot();
}

// Macros, dividers, editor properties, tag panel.

void DocumentWindow::Snimaj()
{
    cdm1->ExecuteCmd(EditorCmdRecordMacro);
    MakroProba = true;
}

void DocumentWindow::Igraj(int n)
{
    // Play commands follow the record command by number, so macro 3 is EditorCmdRecordMacro + 3.
    // The lower bound matters: 0 would send the record command itself.
    if (n >= 1 && n <= 10)
        cdm1->ExecuteCmd(EditorCmdRecordMacro + n);
}

int DocumentWindow::macroCount()
{
    return EditorGlobals::instance().macroCount();
}

// The main window derives the macro items from the count whenever a document's state
// changes; both members ask it to do so now.
void DocumentWindow::Dalimakro()
{
    if (macroCount() > 0)
        if (DocumentHost* host = documentHost())
            emit host->documentStateChanged();
}

void DocumentWindow::fTools0() { Dalimakro(); }

void DocumentWindow::dajDiv(int n)
{
    // 1 sets the divider at the selection's first line, 2 removes it there, 3 clears every line's;
    // other values do nothing.
    if (n == 1 || n == 2)
        cdm1->SetDivider(SelectionStartLine, n == 1);
    else if (n == 3) {
        for (int line = 0; line < cdm1->LineCount(); ++line)
            cdm1->SetDivider(line, false);
    }
}

void DocumentWindow::OpcijeSc()
{
    cdm1->ExecuteCmd(EditorCmdProperties);
    const bool panel = vm::regBool(vm::GetRegSetting(vm::reg::App, vm::reg::SectionData, vm::reg::TagPanel, QStringLiteral("False")), false);
    SaveEditorSettings(*cdm1, panel);
    SaveHotKeys();
    // The new count makes the other windows reload at their next activation. This one already has
    // the settings, so it is marked current: with the count going from 4 to 5, it takes 5 while
    // the others still hold 4.
    EditorSettingsChanged();
    m_appliedSettingsGeneration = g_settingsGeneration;
}

void DocumentWindow::BrziBar()
{
    if (DocumentHost* host = documentHost())
        emit host->tagPanelToggleRequested();
}

DocumentWindow* CreateFirstDocumentWindow()
{
    DocumentHost* host = DocumentHost::instance();
    if (!host)
        return nullptr;
    // Must come before the window is built: reset empties the window list, and the constructor
    // then registers in slot 1, which reset has also marked as in use.
    host->documentSlots().reset();
    auto* window = new DocumentWindow(1);
    host->documentSlots().state(1).Dirty = false;
    host->addWindow(window);
    return window;
}

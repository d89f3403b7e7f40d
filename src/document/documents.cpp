#include "document/documents.h"

#include "document/documentwindow.h"
#include "platform/files/writtenfiles.h"
#include "platform/windows/mdiareakeys.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

void DocumentSlots::reset()
{
    m_states = {DocumentState{true}, DocumentState{}};
    m_windows = {nullptr, nullptr};
}

int DocumentSlots::FindFreeDocumentIndex()
{
    for (int i = 1; i < m_states.size(); ++i) {
        if (m_states[i].Deleted) {
            m_states[i] = DocumentState{};
            return i;
        }
    }
    m_states.append(DocumentState{});
    m_windows.append(nullptr);
    return upperBound();
}

DocumentState& DocumentSlots::state(int slot)
{
    Q_ASSERT(slot > 0 && slot < m_states.size());
    return m_states[slot];
}

DocumentWindow* DocumentSlots::window(int slot) const
{
    return slot > 0 && slot < m_windows.size() ? m_windows[slot].data() : nullptr;
}

void DocumentSlots::setWindow(int slot, DocumentWindow* window)
{
    if (slot > 0 && slot < m_windows.size())
        m_windows[slot] = window;
}

bool DocumentSlots::AnyDocumentsLeft() const
{
    for (int i = 1; i < m_states.size(); ++i) {
        if (!m_states[i].Deleted)
            return true;
    }
    return false;
}

namespace {
DocumentHost* g_host = nullptr;
}

DocumentHost::DocumentHost(QMdiArea* area, QWidget* frame) : QObject(frame), m_area(area), m_frame(frame)
{
    g_host = this;
    // Ctrl+Tab in a dialog over a document is the dialog's.
    vm::keepAreaKeysInItsWindow(area);
    // Files the program writes elsewhere (a download) reach the open documents of them.
    vm::setWrittenFilesListener(reloadWrittenFiles);
    // Slot 1 waits for document window 1 at start-up; until then nothing is in use.
    m_slots.state(1).Deleted = true;
    UpdateDocumentStatusPanels();
    connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (!sub || sub == m_activated)
            return;
        m_activated = sub;
        if (auto* doc = qobject_cast<DocumentWindow*>(sub->widget()))
            doc->activated();
        emit documentStateChanged();
    });
}

DocumentHost::~DocumentHost()
{
    if (g_host == this)
        g_host = nullptr;
}

DocumentHost* DocumentHost::instance() { return g_host; }

DocumentWindow* DocumentHost::ActiveForm() const
{
    if (!m_area)
        return nullptr;
    QMdiSubWindow* sub = m_area->currentSubWindow();
    if (!sub) {
        // A window shown a moment ago and not yet activated by the event loop.
        const QList<QMdiSubWindow*> list = m_area->subWindowList(QMdiArea::ActivationHistoryOrder);
        sub = list.isEmpty() ? nullptr : list.constLast();
    }
    return sub ? qobject_cast<DocumentWindow*>(sub->widget()) : nullptr;
}

QList<DocumentWindow*> DocumentHost::documentWindows() const
{
    QList<DocumentWindow*> out;
    if (!m_area)
        return out;
    for (QMdiSubWindow* sub : m_area->subWindowList()) {
        if (auto* doc = qobject_cast<DocumentWindow*>(sub->widget()))
            out << doc;
    }
    return out;
}

void DocumentHost::addWindow(DocumentWindow* window)
{
    QMdiSubWindow* sub = m_area->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The window menu's Close would also take Ctrl+W, and an ambiguous key does nothing:
    // File > Close owns Ctrl+W, the window menu keeps Ctrl+F4.
    if (QMenu* system = sub->systemMenu()) {
        for (QAction* a : system->actions()) {
            if (a->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
                a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
        }
    }
    if (!windowIcon.isNull())
        sub->setWindowIcon(windowIcon);
    // Cascade from the top left, three quarters of the area (before the frame is laid out
    // the area is tiny: use a reasonable size then).
    const QSize area = m_area->viewport()->size();
    const bool laidOut = area.width() > 300 && area.height() > 200;
    sub->resize(laidOut ? QSize(area.width() * 3 / 4, area.height() * 3 / 4) : QSize(720, 480));
    const int step = int(m_area->subWindowList().size() - 1) % 8;
    sub->move(step * 24, step * 24);
    sub->show();
    activate(window);
    // With a document open the four panels are live, whatever they show.
    for (int i = 0; i < 4; ++i)
        emit panelTextChanged(i + 1, m_panels[i], true);
    emit documentCountChanged();
}

void DocumentHost::activate(DocumentWindow* window)
{
    if (!window)
        return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        if (sub->isMinimized())
            sub->showNormal();
        m_area->setActiveSubWindow(sub);
        sub->raise();
        m_activated = sub;
    }
    window->activated();
    emit documentStateChanged();
}

void DocumentHost::setPanelText(int panel, const QString& text)
{
    if (panel < 1 || panel > 4)
        return;
    m_panels[panel - 1] = text;
    m_panelsEnabled = true;
    emit panelTextChanged(panel, text, true);
}

QString DocumentHost::panelText(int panel) const
{
    return panel >= 1 && panel <= 4 ? m_panels[panel - 1] : QString();
}

void DocumentHost::UpdateDocumentStatusPanels()
{
    static const char* const texts[] = {"Line", "Col", "Size", "Syntax"};
    m_panelsEnabled = false;
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = QString::fromLatin1(texts[i]);
        emit panelTextChanged(i + 1, m_panels[i], false);
    }
}

void DocumentHost::windowClosed(int slot)
{
    if (slot > 0 && slot <= m_slots.upperBound()) {
        m_slots.state(slot).Deleted = true;
        m_slots.setWindow(slot, nullptr);
    }
    if (!m_slots.AnyDocumentsLeft())
        UpdateDocumentStatusPanels();
    emit documentCountChanged();
    emit documentStateChanged();
}

DocumentWindow* ActiveDocument()
{
    return g_host ? g_host->ActiveForm() : nullptr;
}

DocumentWindow* NewDocumentWindow()
{
    DocumentHost* host = DocumentHost::instance();
    if (!host)
        return nullptr;
    const int slot = host->documentSlots().FindFreeDocumentIndex();
    auto* window = new DocumentWindow(slot);
    window->setCaption(QStringLiteral("Untitled:%1").arg(slot));
    host->addWindow(window);
    return window;
}

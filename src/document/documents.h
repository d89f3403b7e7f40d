#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class DocumentWindow;
#include <QMdiArea>
class QWidget;

// The record of one document slot.
struct DocumentState {
    bool Deleted = false;        // the slot is free (its window was closed)
    bool Dirty = false;          // unsaved changes
    bool SkipNextChange = false; // the next change event clears this instead of setting Dirty
};

// The slot arrays: slot 0 is never used; window 1 lives in slot 1.
class DocumentSlots {
public:
    // Starts afresh with slots 0 and 1.
    void reset();
    // The first Deleted slot, with its three flags cleared; else a new slot at the end.
    int FindFreeDocumentIndex();
    int upperBound() const { return int(m_states.size()) - 1; }
    DocumentState& state(int slot);
    DocumentWindow* window(int slot) const;
    void setWindow(int slot, DocumentWindow* window);
    // True when some slot from 1 up is in use.
    bool AnyDocumentsLeft() const;

private:
    QList<DocumentState> m_states{DocumentState{true}, DocumentState{}};
    QList<QPointer<DocumentWindow>> m_windows{nullptr, nullptr};
};

// What the document layer needs of the main window: the MDI area, the frame (parent of
// dialogs, title of the close question) and the status panels. The main window creates one
// and installs it; the tests create their own.
class DocumentHost : public QObject {
    Q_OBJECT
public:
    DocumentHost(QMdiArea* area, QWidget* frame);
    ~DocumentHost() override;

    // The installed host, or null.
    static DocumentHost* instance();

    QMdiArea* area() const { return m_area; }
    QWidget* frame() const { return m_frame; }
    DocumentSlots& documentSlots() { return m_slots; }

    // The document of the current sub-window (also while a tool window has the focus).
    DocumentWindow* ActiveForm() const;
    QList<DocumentWindow*> documentWindows() const;

    // Puts the window into the area, shows and activates it.
    void addWindow(DocumentWindow* window);
    void activate(DocumentWindow* window);

    // Status panels 1..4 (line, column, size, syntax).
    void setPanelText(int panel, const QString& text);
    QString panelText(int panel) const;
    // "Line", "Col", "Size", "Syntax", disabled.
    void UpdateDocumentStatusPanels();

    // The icon of document windows' title bars.
    QIcon windowIcon;

    // Whether the completion list of a document is open (a right click then shows no menu).
    std::function<bool(DocumentWindow*)> completionListOpen;

signals:
    void panelTextChanged(int panel, const QString& text, bool enabled);
    // Dirty, selection, undo state or the active document changed: refresh enable states.
    void documentStateChanged();
    // A right click in a document's editor.
    void editMenuRequested(const QPoint& globalPosition);
    // The tag panel toggle of a document window.
    void tagPanelToggleRequested();
    // The last document closed / a document was added.
    void documentCountChanged();

private:
    friend class DocumentWindow;
    void windowClosed(int slot);

    QPointer<QMdiArea> m_area;
    QPointer<QWidget> m_frame;
    // The document window last activated: the main window coming back to the front
    // activates it again in the area, which is no new activation of the document.
    QPointer<QMdiSubWindow> m_activated;
    DocumentSlots m_slots;
    QString m_panels[4];
    bool m_panelsEnabled = false;
};

// The current document of the installed host, or null.
DocumentWindow* ActiveDocument();

// Creates and shows a new untitled window in a free slot ("Untitled:" + slot).
DocumentWindow* NewDocumentWindow();

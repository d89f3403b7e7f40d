#pragma once

#include "document/diskstamp.h"
#include "editor/editorrange.h"
#include "platform/text/textfile.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

class EditorControl;
class DocumentHost;
struct DocumentState;
namespace vm {
class WorkProgress;
}

// One open document (frmMDIChildScript): the editor `cdm1` filling an MDI child window.
// Its caption is "Untitled" / "Untitled:" + slot until it has a file, then the absolute path.
class DocumentWindow : public QWidget {
    Q_OBJECT
public:
    explicit DocumentWindow(int slot, QWidget* parent = nullptr);
    ~DocumentWindow() override;

    EditorControl* cdm1 = nullptr;
    EditorRange r;            // the editor's selection as last seen
    bool MakroProba = false;  // a quick macro was recorded in this window
    QString KojTag;           // tag name around the caret (completion)
    bool CFMLKOnt = false;    // which ColdFusion list completion offers
    // The editor's encoding is the one a file with non-ASCII bytes was read in (kept on
    // save); else the text's own declaration decides at each save (saveFormat).
    bool encodingFromFile = false;
    // The charset label the text declared when its file was last read or written: a
    // declaration changed since then decides the next save (saveFormat).
    QString declaredWhenRead;

    int slot() const { return m_slot; }
    DocumentState& state() const;
    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption);
    // True while the document has no file ("Untitled...").
    bool isUntitled() const;
    // The file the page is, empty for an untitled page.
    QString pageFile() const;
    // The document's line end ("\n", "\r\n" or "\r").
    QString lineEnd() const;
    // Bytes the text takes in the document's encoding, counted without a copy but in a legacy
    // charset, which is encoded to be measured once the memory rule lets it: -1 when refused,
    // the refusal shown.
    qint64 encodedSize() const;
    // The size panel shows `bytes` for this window, now and whenever it is activated again.
    void setSizePanel(qint64 bytes);
    // The size panel counts the text as it is now.
    void refreshSizePanel()
    {
        if (const qint64 bytes = encodedSize(); bytes >= 0)
            setSizePanel(bytes);
    }

    // Applies the stored editor settings when they changed since this window last applied
    // them, and the language of the caption's file name when the editor has none.
    void PodesiCM();
    // The selection, status panels and edit states follow the editor.
    void daliedit();
    void activated();

    // Files.
    void mnuFileOpen();
    void OpenScr() { mnuFileOpen(); }
    // Loads `path` into this window when it is untitled and empty, else into a new one.
    bool OtvoriFile(const QString& path);
    // Both return whether the document was written.
    bool mnuFileSave();
    bool SaveScr() { return mnuFileSave(); }
    bool mnuFileSaveAs();
    void FRevert();
    // Writes `thetxt` and a CR LF to `filenam`: false with the reason when it cannot.
    bool SacuvajFile(const QString& filenam, const QString& thetxt, QString* error = nullptr);
    void mnuFileSnippet();
    void mnuFileTemplate();
    void InsSnippet();
    void InsText();
    // Loads `path` into this window as its file (no dialog, no recent list); on failure a
    // message, and the window keeps its text.
    bool loadFile(const QString& path);
    // Whether the file differs from how this window last read or wrote it (always, when it
    // never did).
    bool changedOnDisk() const;
    // A file changed on disk is read again: at once when the document has no unsaved changes,
    // else when the user agrees.
    void reloadIfChangedOnDisk();

    // Selection transforms.
    void Sortiraj(int index);
    void SlovoCap();
    void UbaciList1(const QString& open, const QString& close);

    // Macros, dividers, editor properties, tag panel.
    void Snimaj();
    void Igraj(int n);
    static int macroCount();
    // With macros recorded, Play on the format bar (Dalimakro) or Tools > Play Quick Macro
    // (fTools0) and one macro item per recorded macro become enabled.
    void Dalimakro();
    void fTools0();
    void dajDiv(int n);
    void OpcijeSc();
    void BrziBar();

    // Whether the caret stands inside an opening tag; sets KojTag to its name (empty when
    // not). Without a caret line KojTag is left as it was.
    bool InTag();

    // Asks about unsaved changes; Yes saves. False when the close must not go on.
    bool queryClose();
    // The next close goes through without asking (the question was asked already).
    void setCloseConfirmed(bool confirmed) { m_closeConfirmed = confirmed; }
    // The window was closed. It outlives any dialog that was open over it then (see
    // NestedLoopGuard), but a handler that asked something meanwhile stops there.
    bool isClosed() const { return m_slotReleased; }
    // Line and column panels of the caret, when this is the active document.
    void UpdateCaretStatus();

    // Puts the caret at the start of line n (from 1), selects that line and focuses the
    // editor; each step is skipped when it fails.
    void Oznaka(int n);
    // Wraps the selection in prefix and suffix as one undo step, caret just before the suffix.
    QVariant WrapSelectionWith(const QString& prefix, const QString& suffix);
    // Writes the editor's text to Emailtmp.html in the private temporary folder: its path, or
    // "" when the write failed.
    QString SaveTextForMail(EditorControl* editor);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onChange();
    void onSelChange();
    bool writeTo(const QString& path);
    // A save over a file changed on disk since it was read or written goes on only when the
    // user agrees.
    bool confirmOverwriteChanged();
    void setSizePanelFromFile(const QString& path);
    void setLanguageFromCaption();
    void releaseSlot();
    // The host the window was created in; it holds the window's slot.
    DocumentHost* documentHost() const;

    QPointer<DocumentHost> m_host;
    DiskStamp m_diskStamp;
    DiskStamp m_keptOverStamp;   // the file as it was when the user kept the text over it
    QString m_sizeText;          // what the size panel last showed for this window
    int m_slot = 0;
    int m_appliedSettingsGeneration = -1;
    int SelectionStartLine = 0;
    bool m_highlightCaretLine = true;   // read from the settings at each activation
    bool m_closeConfirmed = false;
    bool m_slotReleased = false;
};

// Whether a document a handler asked a question about (a message, an input box, a file, colour
// or print dialog) is still open once the answer comes. While the question is up the user may
// close it (File > Close through an accessibility tool, a second pointer) and answer No to
// saving it; the handler then stops: it saves, reloads, inserts, prints or sends nothing.
// Take the pointer before asking.
inline bool stillOpen(const QPointer<DocumentWindow>& doc) { return doc && !doc->isClosed(); }

// The format Save writes the document in. A loaded file keeps the encoding it was loaded
// in, unless the user changed the charset it declares; a text that never came from a file
// (new, framesets, import) or came from one in pure ASCII is written in the charset it
// declares (Windows-1252 for iso-8859-1, latin1, CODEPAGE 1252...), else in UTF-8. The line
// end is always the editor's.
vm::textfile::Format saveFormat(const DocumentWindow& window);

// After the editor read the window's file: a file read in pure ASCII is written as its
// declaration says (as a new text is), any other keeps the encoding it was read in. A file
// whose bytes were read otherwise than it declares is said so, once (readNotice).
void takeEncodingFromRead(DocumentWindow& window, const QString& path);

// After the window's text was written: its declaration now is the one the file carries.
void takeDeclarationFromWrite(DocumentWindow& window);

// Rewrites the charset the text declares to UTF-8 as one edit the user can undo; false when
// the text declares none.
bool declareUtf8(DocumentWindow& window);

// The bytes a save would write, for a copy that asks no question (preview, mail, the tree of a
// page never saved): where the charset cannot hold the text, UTF-8, with the copy's
// declarations saying UTF-8. Made once the memory rule lets it; none when refused, the refusal
// shown or, given `refusal`, put there.
std::optional<QByteArray> bytesForCopy(const DocumentWindow& window, QString* refusal = nullptr);

// The bytes `utf8` takes written in `format`; counted without a copy but in a legacy charset,
// which is encoded to be measured.
qint64 encodedSizeOf(QByteArrayView utf8, const vm::textfile::Format& format);

// After a tool rewrote the text's declarations: where the text now declares another encoding
// than the one its file was read in, the declaration decides the next saves.
void followDeclaredCharset(DocumentWindow& window);

// Stored editor settings changed: every window applies them again on its next activation.
void EditorSettingsChanged();

// A path as the document layer keeps it: absolute and clean (symbolic links kept).
QString documentPath(const QString& path);

// The window that shows `path` (same canonical file) comes to the front: true.
bool ActivateOpenDocument(const QString& path);

// Reads `path` and opens it in a new window; nothing is created when it cannot be read.
DocumentWindow* OpenFileInNewDocument(const QString& path);

// The window already on `path` comes to the front, else a new one opens it: whether it shows.
bool OpenOrActivateDocument(const QString& path);

// Opens a file from the user (dialog, recent list): an open one comes to the front, an
// empty untitled current window is reused; with `addRecent` the recent list records it.
bool OpenDocumentFromUser(const QString& path, bool addRecent);

// A new untitled HTML document holding `text` (the import hands its result over).
DocumentWindow* OpenFileAsHtml(const QString& path);
DocumentWindow* OpenTextAsHtml(const QString& text);
// The same from UTF-8, put in a piece at a time under `progress`, for a text that may be large.
DocumentWindow* OpenUtf8AsHtml(const QByteArray& utf8, vm::WorkProgress& progress);

// A template file as a new untitled document: its text in the encoding and line ends it
// was read in, no language, not dirty, not in the recent list. A file that cannot be read
// gets an "Open File Error" message with the reason, and no window.
DocumentWindow* OpenTemplateDocument(const QString& path);

// The main Open dialog when no document is open.
void MainOpenDialog();

// Document window 1 in slot 1, captioned "Untitled".
DocumentWindow* CreateFirstDocumentWindow();

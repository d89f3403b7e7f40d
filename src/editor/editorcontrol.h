#pragma once

#include "editor/blinkframes.h"
#include "editor/editorcommands.h"
#include "editor/editorglobals.h"
#include "editor/editorrange.h"
#include "editor/linerestyle.h"
#include "editor/replacedtext.h"
#include "platform/text/memorybudget.h"
#include "platform/text/textfile.h"

#include <Qsci/qsciscintilla.h>

#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QsciLexer;
namespace vm {
class WorkProgress;
}
class EditorControl;
class EditorMacroRecorder;
class SelectionOffer;

// The selection's text for the step the memory rule let over it: only the call that asked
// (EditorControl::ReplaceSelection) hands one to what makes the replacement, which copies the
// text when it reads it. Valid during that call.
class AskedSelection {
public:
    QString text() const;

private:
    friend class EditorControl;
    explicit AskedSelection(const EditorControl& editor) : m_editor(editor) {}
    const EditorControl& m_editor;
};

// The editor's font as the appearance settings see it: the stored name stays as set even
// when the system substitutes another family.
struct EditorFont {
    QString Name = QStringLiteral("Courier New");
    double Size = 9.75;
};

// The nineteen view and editing options, each an int (Booleans 0/1).
enum class EditorOption {
    SelBounds,
    LineNumbering,
    LineToolTips,
    LineNumberStyle,
    LineNumberStart,
    DisplayLeftMargin,
    ColorSyntax,
    EnableHSplitter,
    EnableVSplitter,
    EnableDragDrop,
    SmoothScrolling,
    VScrollVisible,
    HScrollVisible,
    EnableColumnSel,
    OvertypeCaret,
    AutoIndentMode,
    TabSize,
    NormalizeCase,
    ReplacePreserveCase,
};
inline constexpr int EditorOptionCount = 19;

// Print flags of PrintContents.
enum EditorPrintFlag : int {
    EditorPrintRichFonts = 4,     // keep bold, italic and underline
    EditorPrintColor = 8,         // colour, else black on white
    EditorPrintPageNumbers = 16,  // page number in the footer
    EditorPrintDateTime = 32,     // date and time in the header
    EditorPrintBorderThin = 64,
    EditorPrintBorderThick = 128,
    EditorPrintBorderDouble = 256,
    EditorPrintSelection = 512,   // only the selection
};

// The document editor (cdm1): a QsciScintilla in UTF-8 mode with the operation set the
// program uses. The key table of EditorGlobals is its only source of key bindings.
class EditorControl : public QsciScintilla {
    Q_OBJECT
public:
    static constexpr int ColorSlots = 31;
    static constexpr int FontStyleSlots = 12;

    explicit EditorControl(QWidget* parent = nullptr);
    ~EditorControl() override;

    // Text. Writing SelText is one undo step and leaves the written text selected; over a
    // rectangular or multiple selection each piece takes the text (see ReplaceSelection). It and
    // SetText are false, the page left as it was and the refusal shown, when the page would
    // outgrow memorybudget::largestPage().
    // No call reads the page or the selection without asking the memory rule: a copy is taken
    // through WithText or CopyText, which say when it is refused, and the selection a
    // replacement is made of comes to ReplaceSelection's make.
    bool SetSelText(const QString& text);
    bool SetText(const QString& text); // fires change
    // The one way a copy of the page or of the selection leaves the editor for a step that
    // keeps it or builds on it (a window's text box, a count, a snippet, a file, a scratch
    // editor): `step` is asked of the memory rule over it first (not below the floor the rule
    // leaves unasked) and, refused, nothing is copied and false returned, the refusal with its
    // figures shown over this editor or, given `refusal`, put there. `use` gets the text's UTF-8
    // as the page holds it (held bytes in their own form; shownOutside() makes what leaves the
    // page of it), valid during the call only, the page not to be changed meanwhile: what is
    // kept of it is detached (a QByteArray::fromRawData of it, or made of one, is not).
    enum class Copied { Selection, Page, SelectionElsePage };
    bool WithText(vm::memorybudget::Step step, Copied what, const std::function<void(QByteArrayView utf8)>& use,
                  QString* refusal = nullptr);
    // The same, the text as a string; none when refused.
    std::optional<QString> CopyText(vm::memorybudget::Step step, Copied what, QString* refusal = nullptr);
    // Whether WithText would be let now: a step asks before it opens a dialog, then copies.
    bool RoomToCopy(vm::memorybudget::Step step, Copied what, QString* refusal = nullptr);
    // Whether the page holds no text, without a copy of it.
    bool IsEmpty() const;
    EditorRange GetSel(bool normalise) const;
    void SetSel(const EditorRange& range);
    void SetCaretPos(int line, int column);
    QString GetLine(int line) const; // without its line end
    int LineCount() const;
    int GetLineLength(int line) const; // in characters

    // Language by name: "" for none; false (and no colouring) for an unknown name.
    QString Language() const;
    bool SetLanguage(const QString& name);

    int HighlightedLine() const { return m_highlightedLine; }
    void SetHighlightedLine(int line); // -1 for none
    void SetFocus();
    QRect GetCharRect(int line, int column) const; // in viewport pixels

    bool CanUndo() const;
    bool CanRedo() const;
    bool CanCut() const;
    bool CanCopy() const;
    bool CanPaste() const;
    void Undo();
    void Redo();
    void Cut();
    void Copy();
    void Paste();
    void ClearUndoBuffer();

    // Whether `step` over `bytes` bytes of this page's text (of `lines` lines) fits in the memory
    // free now (a paste counts the page it leaves: its text added, a line of `longestAdded` bytes
    // the longest); else why not, with the figures.
    QString refusalFor(vm::memorybudget::Step step, qint64 bytes, qint64 longestAdded = 0, qint64 lines = 0) const;
    // The page's longest line in bytes, for a step that keeps its figure aside while it runs.
    qint64 LongestLineBytes() const { return longestLineBytes(); }
    // The same, the refusal shown over this editor.
    bool roomFor(vm::memorybudget::Step step, qint64 bytes, qint64 longestAdded = 0, qint64 lines = 0);
    // Whether the page may take `added` bytes in place of `removed` of its own within
    // memorybudget::largestPage(); else false, the refusal shown. A step that removes text before
    // it inserts asks it first, so that a refusal leaves the page as it was.
    // Said::Later for a way in that waits for its answer (an input method, an accessibility
    // client): the refusal is shown once it is done with.
    enum class Said { Now, Later };
    bool roomToGrow(qint64 added, qint64 removed = 0, Said said = Said::Now);
    // Replaces the selection by what `make` gives, as SetSelText, once the memory rule lets `step`
    // over the selection: asked before `make` runs, which may read the selection whole. False,
    // the refusal shown, when it does not fit. Every command that replaces the selection with a
    // text made of it goes through here.
    // A rectangular or multiple selection is rewritten piece by piece in place, as one undo step,
    // and stays selected: `make` runs once for each piece, the AskedSelection it gets answering
    // for that piece alone. A piece with no text (a line short of the rectangle) is left alone
    // while the selection holds text elsewhere. A text of more lines than its piece has is refused
    // for all of them (a block cannot go into a part of a line), the reason shown, nothing changed.
    bool ReplaceSelection(vm::memorybudget::Step step, const std::function<QString(const AskedSelection&)>& make);
    // The same where `make` may give nothing (text it refuses): the selection is left as it was.
    bool ReplaceSelectionIfMade(vm::memorybudget::Step step,
                                const std::function<std::optional<QString>(const AskedSelection&)>& make);
    // How the pieces of a rectangular or multiple selection go to a command's `make`: each alone,
    // or all at once as the lines of one text (LF after each), the lines it gives put back one a
    // piece (a sort of the rectangle's rows).
    enum class Pieces { EachAlone, AsLines };
    // The same for a command that takes seconds over a large selection: `make` gets the
    // selection's bytes (UTF-8, a copy of its own) on a worker thread, under the progress window
    // labelled `label`, and gives the text that replaces them, as one undo step. It touches no
    // editor and no window. False, with the reason shown, when memory ran out.
    bool ReplaceSelectionApart(vm::memorybudget::Step step, const QString& label,
                               const std::function<QByteArray(const QByteArray& selection)>& make,
                               Pieces pieces = Pieces::EachAlone);
    // The same where `make` may give nothing (text it refuses, or no change: the selection, or
    // that piece of it, is then left as it was) and, for a command that changes nothing until its
    // text is made, `cancellable`: the progress window has Cancel until then, which sets `stop`
    // (make may end early; what it gives is dropped) and leaves the page as it was. True when the
    // selection was replaced.
    using MakeApart = std::function<std::optional<QByteArray>(const QByteArray& selection, const std::atomic<bool>& stop)>;
    bool ReplaceSelectionApartIfMade(vm::memorybudget::Step step, const QString& label, bool cancellable,
                                     const MakeApart& make, Pieces pieces = Pieces::EachAlone);
    // Puts `before` and `after` round a plain selection, as one undo step, leaving the whole
    // selected: the selection itself is neither copied nor written again. False, the refusal
    // shown, when the page may not grow so.
    bool WrapSelectionIn(const QByteArray& before, const QByteArray& after);
    // A step that reads a copy of the page or of the selection (its bytes, UTF-8 as the page holds
    // them) for seconds and changes nothing: `work` runs over it on a worker thread under the
    // progress window labelled `label`, whose Cancel sets `stop`. The memory rule is asked for
    // `step` first. False when refused (the refusal shown over this editor or put in `refusal`),
    // cancelled, or out of memory (said). Given `progress`, the work goes on under it (a step that
    // goes on after it, under the same window).
    bool WorkApart(vm::memorybudget::Step step, Copied what, const QString& label,
                   const std::function<void(const QByteArray& text, const std::atomic<bool>& stop)>& work,
                   QString* refusal = nullptr, vm::WorkProgress* progress = nullptr);
    // Whether the selection is a rectangle or several stretches rather than one plain stretch.
    bool HasPieces() const;
    // For a command that has no meaning for each piece of a rectangular or multiple selection:
    // true for a plain selection, else false with why shown, naming `command`.
    bool PlainSelectionFor(const QString& command);

    // Line marks.
    void SetBookmark(int line, bool on);
    bool GetBookmark(int line) const;
    void SetDivider(int line, bool on);
    bool GetDivider(int line) const;
    quint8 GetMarks(int line) const;
    void SetMarks(int line, quint8 marks);
    void SetImageList(const QList<QPixmap>& images); // bit n of a line's marks draws image n

    // Appearance.
    EditorFont Font() const { return m_font; }
    void SetFont(const EditorFont& font);
    qint32 GetColor(int slot) const;
    bool SetColor(int slot, qint32 color); // RGB with red in the low byte; -1 = default
    qint32 GetFontStyle(int slot) const;
    bool SetFontStyle(int slot, qint32 style); // 1 bold, 2 italic, 4 underline
    int GetOption(EditorOption option) const;
    bool SetOption(EditorOption option, int value);
    static qint32 defaultColor(int slot);
    static qint32 defaultFontStyle(int slot);

    bool DisplayLeftMargin() const { return GetOption(EditorOption::DisplayLeftMargin); }
    void SetDisplayLeftMargin(bool on) { SetOption(EditorOption::DisplayLeftMargin, on); }
    bool LineNumbering() const { return GetOption(EditorOption::LineNumbering); }
    void SetLineNumbering(bool on) { SetOption(EditorOption::LineNumbering, on); }
    int LineNumberStart() const { return GetOption(EditorOption::LineNumberStart); }
    void SetLineNumberStart(int n) { SetOption(EditorOption::LineNumberStart, n); }
    bool ReplacePreserveCase() const { return GetOption(EditorOption::ReplacePreserveCase); }
    bool WhitespaceVisible() const;

    // Search on this editor. FindNext selects the match, or shows why there is none.
    bool FindNext(const EditorGlobals::Search& search, bool forward);
    // Replaces the selection when it is a match, then finds the next one.
    bool ReplaceNext(const EditorGlobals::Search& search);
    // One undo step; honours ReplacePreserveCase. Returns the number replaced, -1 on a bad pattern.
    int ReplaceAll(const EditorGlobals::Search& search);
    // Line from 0; past the end goes to the last line.
    void GoToLine(int line);

    // Commands by number; false for an unknown number or one that did not run.
    bool ExecuteCmd(int command, int argument = -1);
    bool IsRecordingMacro() const;

    // Files, through the one text codec. Loading fires no change and clears undo. A large file
    // shows progress; an open the user cancelled (only while it reads, the text untouched)
    // fails with an empty *error.
    bool OpenFile(const QString& path, QString* error = nullptr);
    // Asked, with the page live, when `format` has no form for a character of the text: true to
    // write it as UTF-8 instead (textfile::utf8Instead). Unset, the save asks the plain question.
    using AskUtf8 = std::function<bool(const vm::textfile::Format& format)>;
    // Writes the text in fileFormat() and marks it saved. The text is taken here and converted
    // once, on a worker thread under the progress window, then written on another; a save
    // declined at the question fails with "The save was cancelled.", the file untouched.
    bool SaveFile(const QString& path, QString* error = nullptr, vm::writers::Writer writer = vm::writers::Writer::PageSave,
                  const AskUtf8& askUtf8 = {});
    // Writes the text in `format` to a file of `writer`'s, no wider than `source` (a template of
    // the page), as SaveFile does; the page is not marked saved.
    bool SaveCopy(const QString& path, const vm::textfile::Format& format, vm::writers::Writer writer,
                  const QString& source, const AskUtf8& askUtf8, QString* error);
    vm::textfile::Format fileFormat() const { return m_format; }
    // The line end the page writes: the one Enter types, a paste's and a replacement's.
    QByteArray lineEnd() const;
    void setFileFormat(const vm::textfile::Format& format) { m_format = format; }
    // Text of a page as it leaves it (clipboard, drag, a snippet, a print, slides): each invalid
    // sequence of held bytes is the U+FFFD browsers showed there. Inside a page it stays bytes.
    static QByteArray shownOutside(const QByteArray& utf8);
    // The same with each held byte one U+FFFD, as many characters as the page holds: for a
    // screen reader, whose offsets count the page's characters.
    static QByteArray shownInPlace(const QByteArray& utf8);
    static QString shownOutside(const QString& text);

    // Whether text from outside the program (an input method's, an accessibility
    // client's, the Find and Replace fields', a snippet's) may come into the page; false, the
    // reason shown once the way in is done with, when it holds the range held bytes are kept in
    // (textfile::outsideTextRefusal). A paste or drop asks pasteRefusal.
    bool takesOutside(QStringView text);

    // Prints on the program's printer; false with the reason on failure. Printed to a file, the
    // pages are a copy of `source` (the page's file, if any): no wider than it.
    bool PrintContents(int flags, QString* error = nullptr, const QString& source = {});

    QsciLexer* currentLexer() const { return lexer(); }
    // Marks the text from `start` to be coloured again, a piece at a time as the view needs it
    // and in idle time after, as a page just opened is: colouring a large page whole stands the
    // window still for seconds. Every attach of a lexer comes here, whoever sets the language.
    void recolor(int start = 0, int end = -1) override;

    // Full accessibility (and the index of characters it needs) only while a screen reader is
    // active.
    void setScreenReaderActive(bool active);
    // Character offsets as assistive technology counts them: the characters before a byte
    // position, and the byte position of a character offset, both kept inside the text.
    long characterOffset(long position) const;
    long characterPosition(long offset) const;

    // Goes up with every insertion or deletion, loading included, whatever notifications are
    // asked for: a copy of the text taken in pieces is of one version when it is the same
    // before the first piece and after the last.
    quint64 textVersion() const { return m_textVersion; }

signals:
    // Every edit; never loading or saving. Raised just before the text changes (a bulk edit's
    // once, after it), so a handler must not edit the text itself.
    void change();
    void selChange();
    void keyDown(int key, Qt::KeyboardModifiers modifiers, bool* handled);
    void keyPress(QChar character, Qt::KeyboardModifiers modifiers, bool* handled);
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    void dismiss();
    void registeredCommand(int command);

protected:
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void prepareShownLines();
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    // A copy or drag of the page's kept bytes takes what browsers showed for them, and the
    // page's own form, which a paste or drop back into it takes (heldbytesform). X11's
    // selection, claimed by the engine, is made into text only when asked for (SelectionOffer).
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;
    QMimeData* withHeldForm(QMimeData* data, const QByteArray& text) const;

public:
    // Selects the whole page without the engine's copy of it for X11 (a page of 100 MB takes a
    // second to copy); every way of selecting all comes here.
    void selectAll(bool select = true) override;

    // Groups many edits: per-edit notifications (whose handling costs grow with the document)
    // are held back, and one change is reported at the end.
    class BulkEdit {
    public:
        explicit BulkEdit(EditorControl& editor);
        ~BulkEdit();
        BulkEdit(const BulkEdit&) = delete;
        BulkEdit& operator=(const BulkEdit&) = delete;

    private:
        EditorControl& m_editor;
    };

private:
    friend class AskedSelection;
    friend class EditorCommandRunner;
    friend class EditorMacroRecorder;
    void dropUnusedByteMarks();
    // SaveFile and SaveCopy: the text converted to *format (UTF-8 once the question said so)
    // and written; false with the reason.
    bool writeText(const QString& path, vm::textfile::Format* format, vm::writers::Writer writer, const QString& source,
                   const AskUtf8& askUtf8, QString* error);
    qint64 selectionBytes() const;
    // One stretch of a rectangular or multiple selection, in the page's order. A piece past its
    // line's end stands at the end with columns of virtual space before it.
    struct Piece {
        long start = 0, end = 0;
        long startSpace = 0, endSpace = 0;
        bool caretFirst = false;
        bool isEmpty() const { return end == start; }
    };
    struct SelectionRanges {
        std::vector<Piece> pieces;
        std::vector<QByteArray> texts;
        bool holdsText = false;
        std::size_t main = 0;
        bool rectangle = false;
        std::size_t anchorPiece = 0, caretPiece = 0; // where the rectangle's corners are
        // Whether piece n goes to a command's make: not an empty one while others hold text.
        bool takes(std::size_t n) const { return !pieces[n].isEmpty() || !holdsText; }
    };
    SelectionRanges selectionPieces();
    // Writes made[n] over each piece (an unchanged text is left alone), the rule of the lines
    // first; the one place where the pieces are rewritten.
    bool putPieces(const SelectionRanges& selection, const std::vector<QByteArray>& made);
    void reselectPieces(const SelectionRanges& selection, const std::vector<Piece>& after);
    void settleSelection(const std::vector<Piece>& pieces);
    // Says that a command's text of several lines cannot go into the pieces.
    void refuseLinesInPieces();
    // Replaces the selection by what `make` gives, the memory rule asked.
    bool replaceSelectionAsked(const std::function<std::optional<QString>(const AskedSelection&)>& make);
    // The piece a command's `make` is being run for: SelText and GetSel answer for it.
    const Piece* m_pieceUnderWay = nullptr;
    // Walked once for each version of the text.
    qint64 longestLineBytes() const;
    mutable qint64 m_longestLine = -1;
    mutable quint64 m_longestLineVersion = 0;
    // A paste of the clipboard (or X11's selection) or a drop: refused when outside text holds
    // the range held bytes are kept in (textfile::outsideTextRefusal), else when the memory rule
    // says so, or the page would outgrow its largest size with the bytes that really go in.
    // `replaced`: the bytes of the page the text takes the place of; `at`: the point of the
    // viewport it goes in at (a middle click, a drop), else the selection.
    QString pasteRefusal(const QMimeData* source, qint64 replaced = 0, std::optional<QPointF> at = {}) const;
    bool roomToPaste(const QMimeData* source, qint64 replaced = 0, std::optional<QPointF> at = {});
    // The line ends a paste or drop is given (pastedtext::EolMode).
    long pasteEolMode() const;
    // The bytes a rectangle of `rowBytes` bytes and `rowBreaks` line ends between its rows adds
    // at `at` (as pasteRefusal): its rows, the spaces that bring each line out to its column and
    // the lines it adds below the last. Counted at the most where the engine measures in pixels.
    qint64 rectangleBytes(qint64 rowBytes, qint64 rowBreaks, std::optional<QPointF> at) const;
    // A large plain paste, a piece at a time under the progress window: true once done with
    // (pasted, cancelled, or refused and said); false to leave the paste to the engine.
    bool pasteApart(const QMimeData* source);
    // Whether the engine takes `source` as a rectangle.
    bool pastesAsRectangle(const QMimeData* source) const;
    void applyColors();
    void applyFontAndStyles();
    // Puts the page's language on the editor, or none while colouring is off.
    void attachLexer();
    void applyOption(EditorOption option);
    void stylePlainText(int position); // up to position, when no lexer is attached
    void onModified(int position, int modificationType, const char* text, int length,
                    int linesAdded, int line, int foldNow, int foldPrev, int token,
                    int annotationLinesAdded);
    long positionOf(int line, int column) const;
    void lineColumnOf(long position, int* line, int* column) const;
    bool runKeyCommand(int command);
    // Whether the memory rule lets `command` change the text (editorCommandFigure()): the bytes of
    // text it asked for (0 for one with no figure), or -1 when refused, the refusal shown. Whether
    // it lets `step` replace `bytes` of it.
    qint64 askedForCommand(int command);
    bool roomToReplace(vm::memorybudget::Step step, qint64 bytes);
    // The bytes the selection's text holds (its pieces, without what joins them).
    qint64 selectedTextBytes() const;
    // While one lives the page takes no edit but the work's own (let): large work reads it
    // between turns of the event loop, where an input method's commit or an accessibility
    // client's edit would move the text under it.
    class HeldStill {
    public:
        explicit HeldStill(EditorControl& editor);
        ~HeldStill();
        HeldStill(const HeldStill&) = delete;
        HeldStill& operator=(const HeldStill&) = delete;
        void let(const std::function<void()>& edit);

    private:
        EditorControl& m_editor;
        bool m_wasReadOnly;
    };
    // Replaces [start, end) by `made` a piece at a time, as one undo step, `progress` going from
    // `done` to `total` meanwhile; false, nothing changed, when the page may not grow so (the
    // caller says why once its progress window is gone).
    bool putApart(HeldStill& still, long start, long end, const QByteArray& made, vm::WorkProgress& progress,
                  qint64 done, qint64 total);
    // ReplaceSelectionApartIfMade over a rectangular or multiple selection.
    bool replacePiecesApart(HeldStill& still, const QString& label, bool cancellable, const MakeApart& make,
                            Pieces pieces);
    // Steps refused so far: a macro stops at the first of its steps refused.
    quint64 m_refusals = 0;
    // Why the page may not take `added` bytes in place of `removed` (pagegrowth.cpp); "" if it may.
    QString growthRefusal(qint64 added, qint64 removed = 0) const;
    // What a paste replaces: a plain selection; in several selections or a block, counted as none.
    qint64 replacedBytes() const;
    // What typing `bytes` adds: they go into every selection (each row of a rectangle), a row
    // short of its column brought to it by spaces first.
    qint64 typedGrowth(qint64 bytes) const;
    // Types `text` as keys would, into every selection (each row of a rectangle).
    void typeText(const QString& text);
    // A paste into the rows of a rectangle or several selections: one line goes into each, as
    // typing does; lines are refused.
    void pasteIntoPieces(const QMimeData* source);
    // The engine about to insert `length` bytes: false, the insertion emptied and its refusal
    // said once the engine is done, when the page would pass its largest size.
    bool insertionChecked(long length);
    void insertionOver();
    // Runs the engine's paste, drop or middle click of a text pasteRefusal admitted: the whole of
    // it goes in.
    void putAdmitted(const std::function<void()>& put);
    int m_admittedWhole = 0;
    long m_maskBeforeRefusal = -1;
    void sayGrowthRefusalLater(const QString& why);
    bool m_growthRefusalQueued = false;
    // The most a line end or a step of indentation adds: a line end with the caret line's
    // indentation and one step more, a step on each line the selection touches.
    qint64 indentationGrowth() const;
    // QScintilla's own copies of the text, which ask nothing: for a step that asked (WithText,
    // AskedSelection, a command of the table).
    QString text() const { return QsciScintilla::text(); }
    QString selectedText() const { return QsciScintilla::selectedText(); }
    QString text(int line) const { return QsciScintilla::text(line); }
    QString text(int start, int end) const { return QsciScintilla::text(start, end); }
    // Raises selChange when the caret, the anchor or the line count moved since the last call.
    void noteSelection();
    void noteSelectionSoon();

    EditorFont m_font;
    std::array<qint32, ColorSlots> m_colors{};
    std::array<qint32, FontStyleSlots> m_fontStyles{};
    std::array<int, EditorOptionCount> m_options{};
    QString m_languageName;
    int m_highlightedLine = -1;
    struct Noted {
        long caret = -1, anchor = -1, lines = -1;
        bool operator==(const Noted&) const = default;
    } m_noted;
    // The caret and selection last told to assistive technology, as character offsets.
    struct Told {
        long caret = -1, start = -1, end = -1;
        bool operator==(const Told&) const = default;
    } m_told;
    void tellCaretAndSelection();
    bool m_noteQueued = false;
    int m_silent = 0; // >0 while loading: no change signal
    int m_repeatPending = 0;
    long normalEventMask() const;
    int m_bulk = 0;
    // A screen reader is active: offsets in characters are counted by line, caret and selection
    // are told.
    bool m_screenReader = false;
    bool m_bulkChanged = false;
    // What a change (a bulk edit, or the edits of one step) changed, for assistive technology:
    // the bytes after its last part (counted from the end), the length it began with, the text
    // it replaced from its first part on (kept only while a screen reader listens).
    struct Span {
        long tail = 0, oldLength = 0;
        long oldCharacters = 0;   // of the whole text, when listened to
        ReplacedText replaced;
    } m_changeSpan;
    // A change outside a bulk edit waits to be told.
    bool m_changeQueued = false;
    void openChange(bool listened);
    void noteChange(int type, long position, long length);
    void tellChange();
    quint64 m_textVersion = 0;
    // Events the editor or its view received, and drawn changes of the document (an underline,
    // a restyle): any of them may change what a repaint shows.
    quint64 m_stirs = 0;
    blinkframes::Frames m_blinkFrames;
    linerestyle::Keeper m_restyle{*this};
    bool m_restyleQueued = false;
    // Copy and Cut asked the memory rule before their copy; any other copy (a drag, X11's
    // selection) asks it there, and a refusal leaves the copy empty.
    bool m_copyAsked = false;
    // Runs `copy` (a Copy or Cut of `bytes` bytes) when the memory rule lets it, the refusal
    // shown otherwise; false when refused.
    bool copyIfRoom(vm::memorybudget::Step step, qint64 bytes, const std::function<void()>& copy);
    bool m_pressInSelection = false;
    bool m_dragMayStart = false;   // the press may begin a drag of the selection
    bool m_dragStarting = false;   // while a move of the mouse may start it
    mutable QString m_copyRefused;
    // X11's selection, offered without a copy (selectionclaim.cpp), told of each change of the
    // text before it is made.
    mutable QPointer<SelectionOffer> m_offer;
    // Runs a message of the engine's commands; one that extends the selection, or Select All,
    // without the engine's copy of the selection.
    void runEngineMessage(unsigned message);
    bool extendQuietly(unsigned plain);
    void selectAllQuietly();
    // Selects [anchor, caret) as SCI_SETSEL does, the caret scrolled into view, without the
    // engine's copy of the selection.
    void selectQuietly(long anchor, long caret);
    // Offers the selection as the engine would after a change it made, without its copy.
    void claimSelection();
    void settleSelectionOffer();
    void selectionOfferBeforeChange(long position, int modificationType, long length);
    // Runs `steps`, the states of the selection they pass through (which the user never sees)
    // not reported.
    void unnoted(const std::function<void()>& steps);
    int m_unnoted = 0;
    vm::textfile::Format m_format;
    std::unique_ptr<EditorMacroRecorder> m_recorder;
    std::unique_ptr<QsciLexer> m_ownedLexer;
    // Every step leaves room for this page's own later steps.
    vm::memorybudget::OpenPage m_openPage{[this](bool exact) {
        const qint64 size = const_cast<EditorControl*>(this)->SendScintilla(SCI_GETLENGTH);
        return vm::memorybudget::PageShape{size, exact ? longestLineBytes() : size};
    }};
};

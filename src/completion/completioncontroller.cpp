/*
 * Offers tags, attributes, style-sheet entries and PHP functions in small lists over the editor's
 * view and writes the chosen one into the document. A typed character either narrows the open list
 * or goes through runTyped(), which may open one; onKeyDown() handles moving, Enter and Backspace.
 * show() starts a session: it sets m_active, clears m_typed and notes the caret, and later steps
 * measure the typed prefix from that position. A choice removes the prefix, inserts its text and
 * may open the next list, as from attribute to values or from property to values. While a choice
 * runs, m_choosing mutes the editor handlers, since inserting moves the caret and dialogs take the
 * focus.
 */
#include "completion/completioncontroller.h"

#include "completion/choices.h"
#include "document/documents.h"
#include "document/markupescape.h"
#include "document/markuppath.h"
#include "document/documentwindow.h"
#include "document/insertion.h"
#include "editor/editorcontrol.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/plaintext.h"
#include "platform/windows/viewrows.h"

#include <QListWidget>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace vm::completion {
namespace {

constexpr int kOffset = 15; // pixels right of and below the caret's character

// One row per list, found by the numeric value of Popup. The caption is merely marked for
// translation in the table and goes through tr() when makeList() builds the list.
struct PopupDesign {
    const char* name;
    const char* caption; // its accessible name
    int width;
    int height;
};

// In the order of CompletionController::Popup.
constexpr PopupDesign kPopups[] = {
    {"lstTag", QT_TRANSLATE_NOOP("vm::completion::CompletionController", "Tag names"), 155, 171},
    {"lstTag2", QT_TRANSLATE_NOOP("vm::completion::CompletionController", "Attributes"), 155, 106},
    {"lstTag3", QT_TRANSLATE_NOOP("vm::completion::CompletionController", "Attribute values"), 155, 106},
    {"lstCSS", QT_TRANSLATE_NOOP("vm::completion::CompletionController", "Style properties"), 144, 106},
    {"lstCSSvalue", QT_TRANSLATE_NOOP("vm::completion::CompletionController", "Property values"), 236, 54},
    {"lstCSS3", QT_TRANSLATE_NOOP("vm::completion::CompletionController", "Font families"), 237, 122},
    {"lstPhp1", QT_TRANSLATE_NOOP("vm::completion::CompletionController", "PHP functions"), 153, 132},
    {"lstPhp2", QT_TRANSLATE_NOOP("vm::completion::CompletionController", "PHP signatures"), 205, 43},
};

using Popup = CompletionController::Popup;
// Compares the count, not the order: Php2 has to stay the last enumerator, and two swapped rows
// would still compile.
static_assert(std::size(kPopups) == size_t(Popup::Php2) + 1);

// The lists that show; lstPhp2 never does.
constexpr Popup kShown[] = {Popup::Tag, Popup::Tag2, Popup::Tag3, Popup::Css, Popup::CssValue, Popup::Css3, Popup::Php1};

// A modifier arrives as a key of its own before the character it modifies. Without this test,
// Shift would close the open list, and would use up the step over ">" before the ">" itself
// arrives.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
        return true;
    default:
        return false;
    }
}

// Null counts as not selectable, so callers can pass currentItem() unchecked. Separator rows fail
// too, because fillList() takes away their flags.
bool selectable(const QListWidgetItem* item)
{
    return item && (item->flags() & Qt::ItemIsSelectable);
}

// Editor columns count characters, while QString::size() counts UTF-16 units. A letter followed by
// one emoji has size 3 but gives 2 here, since the low surrogate is not counted.
int codePoints(const QString& text)
{
    int n = 0;
    for (int i = 0; i < text.size(); ++i)
        n += text.at(i).isLowSurrogate() ? 0 : 1;
    return n;
}

// The text without its last character (a surrogate pair counts as one).
void chopCharacter(QString& text)
{
    // The size is tested first because back() needs a non-empty string.
    const bool pair = text.size() >= 2 && text.back().isLowSurrogate();
    text.chop(pair ? 2 : 1);
}

} // namespace

// The window becomes the QObject parent, which both owns the controller and lets completionFor()
// find it among the window's direct children.
CompletionController::CompletionController(DocumentWindow* window, std::shared_ptr<CompletionServices> services)
    : QObject(window), m_window(window), m_editor(window->cdm1), m_services(std::move(services))
{
    setObjectName(QStringLiteral("completion"));
    connect(m_editor, &EditorControl::keyDown, this, &CompletionController::onKeyDown);
    // The bool that could mark the key press as handled is left untouched, so a typed character
    // still goes into the document.
    connect(m_editor, &EditorControl::keyPress, this, [this](QChar c, Qt::KeyboardModifiers, bool*) { onTyped(c); });
    connect(m_editor, &EditorControl::dismiss, this, &CompletionController::onScrolled);
    connect(m_editor, &EditorControl::selChange, this, &CompletionController::onSelectionChanged);
    // A choice may open a form or dialog that takes the focus; the lists must not be reset in the
    // middle of it.
    connect(m_editor, &QsciScintillaBase::SCN_FOCUSOUT, this, [this] {
        if (!m_choosing)
            hideAll();
    });
    // The scroll bars are watched as well, so that a press or a wheel turn on them closes an open
    // list before the text moves under it.
    m_editor->viewport()->installEventFilter(this);
    m_editor->verticalScrollBar()->installEventFilter(this);
    m_editor->horizontalScrollBar()->installEventFilter(this);
}

CompletionController::~CompletionController() = default;

QListWidget* CompletionController::list(Popup which)
{
    // Built on first use: most windows never show most lists, and every window would pay for
    // all eight when it opens.
    QListWidget*& slot = m_lists[size_t(which)];
    if (!slot)
        slot = makeList(which);
    return slot;
}

bool CompletionController::isShowing(Popup which) const
{
    // isVisible() is true only when the parents are visible too, so a list in a hidden window
    // counts as not showing.
    return built(which) && built(which)->isVisible();
}

QListWidget* CompletionController::makeList(Popup which)
{
    const PopupDesign& design = kPopups[size_t(which)];
    // The viewport owns the list, and positions given to move() are relative to that viewport, as
    // place() assumes.
    auto* list = new QListWidget(m_editor->viewport());
    list->setObjectName(QLatin1String(design.name));
    list->setAccessibleName(tr(design.caption));
    // If the list took the focus, the editor would report SCN_FOCUSOUT and the handler in the
    // constructor would hide the list at once.
    list->setFocusPolicy(Qt::NoFocus);
    list->setTextElideMode(Qt::ElideRight);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setUniformItemSizes(true);
    list->resize(design.width, design.height);
    list->hide();
    switch (which) {
    case Popup::Css3:
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        list->setToolTip(QStringLiteral("Press ENTER to Insert"));
        return list; // Enter chooses here, a double-click does not
    case Popup::Php2:
        return list;
    case Popup::Php1:
        // Keeps the hidden signature list on the same row as the function list. The lstPhp2() call
        // builds that list if it does not exist yet.
        connect(list, &QListWidget::currentRowChanged, this, [this](int row) { lstPhp2()->setCurrentRow(row); });
        break;
    default:
        break;
    }
    connect(list, &QListWidget::itemDoubleClicked, this, [this, list](QListWidgetItem* item) { choose(list, item); });
    return list;
}

CompletionLanguage CompletionController::language() const
{
    // Asked afresh each time rather than stored, so a change of the editor's language takes effect
    // with the next key.
    return completionLanguage(m_editor->Language());
}

bool CompletionController::anyListVisible() const
{
    return std::any_of(std::begin(kShown), std::end(kShown), [this](Popup which) { return isShowing(which); });
}

void CompletionController::hideAll()
{
    for (Popup which : kShown)
        hide(built(which));
    if (QListWidget* tags = built(Popup::Tag))
        vm::emptyView(tags);
    // hide() leaves m_typed alone so that a choice can still remove the prefix after closing its
    // list. Here the session is dropped, and the typed characters simply stay in the document.
    m_typed.clear();
    // The size panel may show a PHP signature, which belongs to the list just closed.
    DocumentHost* host = DocumentHost::instance();
    // A text ending in "KB" is taken to be a size and stays: "12 KB" is kept, a function signature
    // is cleared.
    if (host && language() == CompletionLanguage::Php && !host->panelText(3).endsWith(u"KB"))
        host->setPanelText(3, QString());
}

// ---- editor events ---------------------------------------------------------------------

void CompletionController::onKeyDown(int key, Qt::KeyboardModifiers modifiers, bool* handled)
{
    if (m_choosing)
        return;
    // Comes before the other cases because it must see each key that follows a tag choice: the
    // first one that is not a modifier ends the chance to step over the ">".
    if (stepOverBracket(key, modifiers)) {
        *handled = true;
        return;
    }
    // These keys work with no list open. They return without setting *handled.
    switch (keyDownAction(language(), key)) {
    case KeyAction::Preview:
        hideAll();
        m_services->previewDocument();
        return;
    case KeyAction::CssProperties:
        openCssProperties(false);
        return;
    case KeyAction::PhpFunctions:
        openPhpFunctions();
        return;
    case KeyAction::None:
        break;
    }
    if (!m_active || !m_active->isVisible())
        return;
    if (isModifierKey(key))
        return;
    // With Ctrl, Alt or Meta held, the movement keys, Enter and Backspace break out to hideAll()
    // and stay unhandled, so the editor can run its own command. Escape closes the list either
    // way.
    const bool command = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (key) {
    case Qt::Key_Escape:
        hideAll();
        *handled = true;
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (command)
            break;
        moveSelection(key);
        *handled = true;
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (command)
            break;
        *handled = enterInList();
        return;
    case Qt::Key_Backspace:
        // With nothing typed since the list opened, Backspace would delete text from before it;
        // the list closes instead and the editor does the deleting.
        if (command || m_typed.isEmpty())
            break;
        m_editor->ExecuteCmd(EditorCmdDeleteBack);
        chopCharacter(m_typed);
        narrow();
        *handled = true;
        return;
    default:
        // Qt numbers its special keys from Key_Escape upwards and printable ones below. The A key
        // keeps the list open and onTyped() then narrows it; Home or Tab reaches hideAll().
        if (key < Qt::Key_Escape && !command)
            return; // a typed character: it arrives as such
        break;
    }
    hideAll();
}

void CompletionController::onTyped(QChar character)
{
    if (m_choosing)
        return;
    const CompletionLanguage lang = language();
    if (lang == CompletionLanguage::None) {
        if (anyListVisible())
            hideAll();
        return;
    }
    // A character that still matches an entry is used up by narrowing and triggers nothing else.
    // One that matches nothing closes the list and is then looked at as a trigger, so a blank
    // typed after a full tag name can close the tag list and go on to open the attribute list.
    if (m_active && m_active->isVisible()) {
        m_typed += character;
        if (narrow())
            return;
        hideAll();
    }
    runTyped(typedCharacterAction(lang, character, InCssRule));
}

void CompletionController::onScrolled()
{
    if (m_choosing)
        return;
    // hideAll() runs even when no list shows, because it also clears a PHP signature that
    // choosePhp() left in the panel.
    if (!anyListVisible() || !caretWhereExpected()) {
        hideAll();
        return;
    }
    // The view followed the caret (typing at the edge): the open list follows too.
    const EditorRange sel = m_editor->GetSel(false);
    // The caret may be where the session expects it and yet be scrolled out of sight; a list
    // beside an invisible caret is closed.
    if (!m_editor->viewport()->rect().contains(m_editor->GetCharRect(sel.EndLineNo, sel.EndColNo).topLeft())) {
        hideAll();
        return;
    }
    PlacePopupAtCaret();
    for (Popup which : kShown) {
        if (isShowing(which))
            place(built(which));
    }
}

// Typing moves the caret too, but caretWhereExpected() allows for the typed prefix. A click
// elsewhere or a selection does not fit and closes the list.
void CompletionController::onSelectionChanged()
{
    if (!m_choosing && anyListVisible() && !caretWhereExpected())
        hideAll();
}

bool CompletionController::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Noted before hideAll() below, because this same press closes the lists and a later
        // caller of listOpenAtLastPress() could no longer tell that one was open.
        if (watched == m_editor->viewport())
            m_openAtPress = anyListVisible();
        if (anyListVisible())
            hideAll();
        break;
    case QEvent::Wheel:
        if (anyListVisible())
            hideAll();
        break;
    default:
        break;
    }
    // The base class returns false, so the press or wheel turn still reaches the widget it was
    // meant for.
    return QObject::eventFilter(watched, event);
}

// For a list opened at column 5 with "ta" typed since, the caret must be on the same line at
// column 7 with nothing selected. With no active list there is nothing to compare, and the answer
// is true.
bool CompletionController::caretWhereExpected() const
{
    if (!m_active)
        return true;
    const EditorRange sel = m_editor->GetSel(false);
    return sel.isEmpty() && sel.EndLineNo == m_openLine && sel.EndColNo == m_openColumn + codePoints(m_typed);
}

// ---- opening ------------------------------------------------------------------------------

void CompletionController::runTyped(TypedAction action)
{
    switch (action) {
    case TypedAction::None:
        return;
    case TypedAction::OpenTagList:
        openTagList();
        return;
    case TypedAction::HideTagLists:
        for (Popup which : {Popup::Tag, Popup::Tag2, Popup::Tag3})
            hide(built(which));
        if (QListWidget* tags = built(Popup::Tag))
            vm::emptyView(tags);
        return;
    case TypedAction::OpenAttributeList:
        // A list already open is left alone: opening it again would go through show() and forget
        // the typed prefix.
        if (!isShowing(Popup::Tag2))
            openAttributeListAtCaret();
        return;
    case TypedAction::BeginCssRule:
        // Remembered between characters: onTyped() hands the flag to typedCharacterAction(), so
        // the same character can mean different things inside and outside a rule. It follows what
        // is typed, not where the caret is.
        InCssRule = true;
        return;
    case TypedAction::OpenCssProperties:
        openCssProperties(true);
        return;
    case TypedAction::EndCssRule:
        InCssRule = false;
        for (Popup which : {Popup::CssValue, Popup::Css3, Popup::Css})
            hide(built(which));
        return;
    }
}

void CompletionController::openTagList()
{
    // Must come before place(), which reads the PopupLeft and PopupTop set here. The other openers
    // keep the same order.
    PlacePopupAtCaret();
    QListWidget* tags = lstTag();
    place(tags);
    fillList(tags, tagListFor(language(), m_window->CFMLKOnt));
    show(tags, true);
}

void CompletionController::openAttributeListAtCaret()
{
    m_window->InTag();
    // A blank inside a quoted value is part of the value.
    const EditorRange sel = m_editor->GetSel(false);
    const QString line = m_editor->GetLine(sel.EndLineNo);
    // The column has to be turned into a QString index first: with one emoji earlier in the line,
    // column 5 is index 6.
    if (caretInsideQuotes(line, utf16Offset(line, sel.EndColNo)))
        return;
    ListaVrednostiDruga(m_window->KojTag);
    // Set after the list has opened, since show() resets the flag to false. It stays false when
    // the tag has no attributes to offer and nothing was shown.
    m_openedByBlank = isShowing(Popup::Tag2);
}

void CompletionController::ListaVrednostiDruga(const QString& tagName)
{
    QListWidget* attributes = lstTag2();
    PlacePopupAtCaret();
    place(attributes);
    fillList(attributes, attributeListFor(language(), tagName));
    if (attributes->count() > 0)
        show(attributes, true);
    else
        hide(attributes);
}

void CompletionController::ListaVrednostiPrva(const QString& attributeName)
{
    // Kept for chooseValue(), which needs the attribute as well as the chosen value to work out
    // the text.
    m_attribute = attributeName;
    QListWidget* values = lstTag3();
    PlacePopupAtCaret();
    place(values);
    fillList(values, FillAttributeValueList(attributeName).items);
    switch (attributeFollowUp(attributeName)) {
    case AttributeFollowUp::ColorForm:
        hide(values);
        m_services->openForm(QStringLiteral("frmKolor"), QString());
        return;
    case AttributeFollowUp::FileName: {
        hide(values);
        const QString name = ChooseFileTitle();
        if (!name.isEmpty())
            InsertTextAtCaret(attributeValue(name));
        return;
    }
    case AttributeFollowUp::Values:
        // No row is preselected. Enter pressed straight away finds no current item, so
        // enterInList() closes the list and leaves the key to the editor.
        if (values->count() > 0)
            show(values, false);
        return;
    }
}

void CompletionController::ListaCSS2(QListWidget* list, const QString& property)
{
    // chooseCssValue() reads this together with the chosen text. After the font families it holds
    // "font-generic", which chooseFonts() passes in place of a property the user picked.
    m_property = property;
    PlacePopupAtCaret();
    place(list);
    fillList(list, FillCssValueList(property));
    if (list->count() > 0)
        show(list, true);
}

// selectFirst decides only whether the first row is highlighted. Enter chooses in this list only
// once m_marked is set by moving or narrowing.
void CompletionController::openCssProperties(bool selectFirst)
{
    hide(built(Popup::CssValue));
    hide(built(Popup::Css3));
    QListWidget* properties = lstCSS();
    PlacePopupAtCaret();
    place(properties);
    fillList(properties, FillCssPropertyList());
    show(properties, selectFirst);
}

void CompletionController::openPhpFunctions()
{
    QListWidget* functions = lstPhp1();
    // Filled at the first opening and kept afterwards, since hideAll() empties only the tag list.
    // If no names come back, the list stays empty and the next call asks again.
    if (functions->count() == 0) {
        const QStringList names = m_services->phpFunctions();
        if (names.isEmpty()) {
            if (DocumentHost* host = DocumentHost::instance())
                host->setPanelText(3, tr("No PHP functions: data/phpfunc.dat is missing or unreadable"));
            return;
        }
        fillList(functions, names);
        // Row n here has to be the signature of row n in the function list, because makeList()
        // links the two by row number alone.
        lstPhp2()->addItems(m_services->phpSignatures());
    }
    PlacePopupAtCaret();
    place(functions);
    show(functions, false);
}

void CompletionController::PlacePopupAtCaret()
{
    const EditorRange sel = m_editor->GetSel(false);
    const QRect cell = m_editor->GetCharRect(sel.StartLineNo, sel.StartColNo);
    // A caret cell whose top left is at 100, 40 puts the pop-up at 115, 55.
    PopupLeft = cell.left() + kOffset;
    PopupTop = cell.top() + kOffset;
}

void CompletionController::place(QListWidget* list)
{
    // Inside the editor's view; above the line when there is no room below it.
    const QSize view = m_editor->viewport()->size();
    int x = std::min(PopupLeft, view.width() - list->width());
    int y = PopupTop;
    // Taking kOffset off again gives the top of the caret's cell, so the list ends where the line
    // begins. With the cell at 200, a view 300 high and a list 171 high, 215 + 171 is too much and
    // y becomes 29.
    if (y + list->height() > view.height())
        y = PopupTop - kOffset - list->height();
    // The lower bound comes last and wins: in a view too small for the list, its top left corner
    // stays visible and the rest is cut off.
    list->move(std::max(0, x), std::max(0, y));
}

void CompletionController::fillList(QListWidget* list, const QStringList& items)
{
    vm::emptyView(list);
    list->addItems(items);
    const QFontMetrics metrics = list->fontMetrics();
    const int room = list->viewport()->width();
    // Separators lose their flags, which is what keeps moving, narrowing and choosing off them.
    // Tool tips go to entries too wide for the list; texts of up to 12 characters are not measured
    // at all.
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        if (item->text() == kCssSeparator)
            item->setFlags(Qt::NoItemFlags);
        else if (item->text().size() > 12 && metrics.horizontalAdvance(item->text()) > room)
            item->setToolTip(vm::plainToolTip(item->text()));
    }
}

void CompletionController::show(QListWidget* list, bool selectFirst)
{
    list->show();
    list->raise();
    list->scrollToTop();
    // In the font list the selected rows are the marked fonts. NoUpdate makes the first row
    // current without marking it; otherwise it would be inserted along with the user's own
    // choices.
    if (selectFirst && list->count() > 0) {
        if (list == built(Popup::Css3))
            list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        else
            list->setCurrentRow(0);
    }
    // The caret noted here is the origin for caretWhereExpected() and removeTyped(), so a
    // follow-up list must be shown after the previous choice has been inserted, not before.
    m_active = list;
    m_typed.clear();
    m_openedByBlank = false;
    m_marked = false;
    const EditorRange sel = m_editor->GetSel(false);
    m_openLine = sel.EndLineNo;
    m_openColumn = sel.EndColNo;
}

void CompletionController::hide(QListWidget* list)
{
    if (!list)
        return; // never built, so never shown
    list->hide();
    if (m_active == list)
        m_active = nullptr;
}

// ---- inside an open list -------------------------------------------------------------------

void CompletionController::moveSelection(int key)
{
    QListWidget* list = m_active;
    const int count = list->count();
    if (count == 0)
        return;
    // One row less than fits, so a page keeps a row of overlap: 170 pixels with rows of 17 give 10
    // - 1 = 9. The inner max() avoids dividing by zero or a negative hint, the outer one keeps the
    // step at 1 or more.
    const int page = std::max(1, list->viewport()->height() / std::max(1, list->sizeHintForRow(0)) - 1);
    int row = list->currentRow();
    int step = 0;
    switch (key) {
    case Qt::Key_Up: step = -1; break;
    case Qt::Key_Down: step = 1; break;
    case Qt::Key_PageUp: step = -page; break;
    default: step = page; break;
    }
    // With no current row, the first key goes to row 0 whatever its direction. Otherwise the step
    // stops at the ends: row 3 and a page of 9 upwards gives 0.
    row = row < 0 ? 0 : std::clamp(row + step, 0, count - 1);
    // Separators are skipped in the direction of the move.
    const int direction = step < 0 ? -1 : 1;
    // With a separator in row 4, Down from row 3 lands on 5. If only separators remain in that
    // direction, the row runs out of range and the selection stays as it was.
    while (row >= 0 && row < count && !selectable(list->item(row)))
        row += direction;
    if (row < 0 || row >= count)
        return;
    list->setCurrentRow(row, list == built(Popup::Css3) ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
    m_marked = true;
}

// The result becomes *handled: true uses Enter up, false closes the list and leaves the key to the
// editor. The font list uses Enter up even when no font is marked.
bool CompletionController::enterInList()
{
    QListWidget* list = m_active;
    if (list == built(Popup::Css3)) {
        chooseFonts();
        return true;
    }
    // The tag lists choose their current entry, but a blank and Enter at the end of a line only
    // end the line; the other lists choose only an entry the user moved or narrowed to.
    const bool tagLists = list == built(Popup::Tag) || list == built(Popup::Tag3) || (list == built(Popup::Tag2) && !m_openedByBlank);
    // For an attribute list opened by a blank, tagLists is false at first; after one press of
    // Down, m_marked is true and Enter chooses the entry.
    if (!(tagLists || m_marked) || !selectable(list->currentItem())) {
        hideAll();
        return false;
    }
    choose(list, list->currentItem());
    return true;
}

bool CompletionController::stepOverBracket(int key, Qt::KeyboardModifiers modifiers)
{
    if (!m_afterTagChoice || isModifierKey(key))
        return false;
    // The exchange empties the member whatever happens next, so the step is offered for one key
    // only. The test above has made sure there is a value to take.
    const EditorRange left = *std::exchange(m_afterTagChoice, std::nullopt);
    if (key != Qt::Key_Greater || modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const EditorRange sel = m_editor->GetSel(false);
    if (sel != left)
        return false;
    const QString line = m_editor->GetLine(sel.EndLineNo);
    const int at = utf16Offset(line, sel.EndColNo);
    // The bracket may have been deleted or the caret may be at the end of the line; then ">" is
    // typed as usual.
    if (at >= line.size() || line.at(at) != u'>')
        return false;
    // The caret passes the existing ">" and the key counts as handled, so the tag ends in one
    // bracket rather than two.
    m_editor->SetCaretPos(sel.EndLineNo, sel.EndColNo + 1);
    return true;
}

bool CompletionController::narrow()
{
    QListWidget* list = m_active;
    QStringList entries;
    entries.reserve(list->count());
    // Separators go in as empty strings instead of being left out, so that an index in entries is
    // also the row in the list.
    for (int row = 0; row < list->count(); ++row)
        entries << (selectable(list->item(row)) ? list->item(row)->text() : QString());
    const int row = m_typed.isEmpty() ? -1 : firstEntryStartingWith(entries, m_typed);
    // An empty prefix, as after Backspace, counts as success: the list stays open with its current
    // row unchanged. A prefix that no entry begins with returns false, and onTyped() then closes
    // the list.
    if (row < 0)
        return m_typed.isEmpty();
    list->setCurrentRow(row, list == built(Popup::Css3) ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
    list->scrollToItem(list->item(row), QAbstractItemView::PositionAtTop);
    m_marked = true;
    return true;
}

// ---- choices -----------------------------------------------------------------------------

void CompletionController::choose(QListWidget* list, QListWidgetItem* item)
{
    if (!selectable(item) || !list->isVisible())
        return;
    // Rolled back on leaving the function, whichever way the choice ends, so the handlers cannot
    // stay muted.
    QScopedValueRollback guard(m_choosing, true);
    const QString text = item->text();
    // Compared through built() so that looking does not create lists; one not yet built is null
    // and never matches. The font list has no branch, because enterInList() sends it to
    // chooseFonts().
    if (list == built(Popup::Tag))
        chooseTag(text);
    else if (list == built(Popup::Tag2))
        chooseAttribute(text);
    else if (list == built(Popup::Tag3))
        chooseValue(text);
    else if (list == built(Popup::Css))
        chooseProperty(text);
    else if (list == built(Popup::CssValue))
        chooseCssValue(text);
    else if (list == built(Popup::Php1))
        choosePhp(list->row(item));
}

void CompletionController::chooseTag(const QString& name)
{
    const TagInsertion insertion = tagChoice(name);
    // Removal and insertion form one undo step: after "ta" and a choice of "table", a single Undo
    // brings back "ta".
    m_editor->beginUndoAction();
    // The prefix has to go first. Once the insertion has moved the caret, removeTyped() would no
    // longer find it at the end of the prefix and would leave the typed characters in place.
    removeTyped();
    WrapSelection(insertion.text, insertion.suffix, insertion.back);
    m_editor->endUndoAction();
    hide(built(Popup::Tag));
    // The choice wrote the ">" that ends the start tag: a ">" typed next steps over it.
    m_afterTagChoice = m_editor->GetSel(false);
}

void CompletionController::chooseAttribute(const QString& name)
{
    const TagInsertion insertion = attributeChoice(name);
    // The file name that follows "src" and "background" is part of the same step.
    m_editor->beginUndoAction();
    removeTyped();
    WrapSelection(insertion.text, insertion.suffix, insertion.back);
    hide(built(Popup::Tag2));
    // Comes after the insertion so that a value list takes the new caret as its origin, and a file
    // name goes in at that place.
    ListaVrednostiPrva(name);
    m_editor->endUndoAction();
}

void CompletionController::chooseValue(const QString& value)
{
    const ValueChoice choice = valueChoice(m_attribute, value);
    if (choice.contentList) {
        hide(built(Popup::Tag3));
        // The form inserts the value itself; what was typed to find the command goes.
        const QString typed = m_typed;
        // When openForm() returns false, the prefix is left in the document as it was typed.
        if (m_services->openForm(QStringLiteral("frmcontentlist"), QStringLiteral("value"))) {
            m_typed = typed;
            removeTyped();
        }
        return;
    }
    m_editor->beginUndoAction();
    removeTyped();
    InsertTextAtCaret(choice.text);
    m_editor->endUndoAction();
    hide(built(Popup::Tag3));
}

void CompletionController::chooseProperty(const QString& property)
{
    m_editor->beginUndoAction();
    removeTyped();
    InsertTextAtCaret(propertyChoiceText(property));
    m_editor->endUndoAction();
    hide(built(Popup::Css));
    // Opened after the insertion, so the value list starts its prefix behind the property name. A
    // property that leads to font families gets the font list first; the generic families follow
    // from chooseFonts().
    ListaCSS2(opensFontFamilies(property) ? lstCSS3() : lstCSSvalue(), property);
}

void CompletionController::chooseCssValue(const QString& value)
{
    using Kind = CssValueChoice::Kind;
    CssValueChoice choice = cssValueChoice(m_property, value);
    // A copy, because hideAll() clears m_typed and the forms and dialogs below may run for a long
    // time before the prefix is removed.
    const QString typed = m_typed;
    hide(built(Popup::CssValue));
    // Color and Image only fill in choice.text and then share the insertion below with Insert.
    // Percentage and Length leave the value to the form and pass it the unit. A cancelled dialog
    // returns early and the typed prefix stays.
    switch (choice.kind) {
    case Kind::Nothing:
        return;
    case Kind::Percentage:
    case Kind::Length:
        if (m_services->openForm(QStringLiteral("frmCssPerc"), choice.kind == Kind::Percentage ? QStringLiteral("%") : QStringLiteral("px"))) {
            m_typed = typed;
            removeTyped();
        }
        return;
    case Kind::Color: {
        const QString color = ChooseWebColor();
        if (color.isEmpty())
            return;
        choice.text = color + u';';
        break;
    }
    case Kind::Image: {
        const QString name = ChooseFileTitle();
        if (name.isEmpty())
            return;
        choice.text = cssUrl(name) + u';';
        break;
    }
    case Kind::Insert:
        break;
    }
    m_typed = typed;
    m_editor->beginUndoAction();
    removeTyped();
    InsertTextAtCaret(choice.text);
    m_editor->endUndoAction();
}

void CompletionController::chooseFonts()
{
    QListWidget* fonts = lstCSS3();
    // Gathered from top to bottom, so the fonts are written in list order, not in the order in
    // which they were marked.
    QStringList marked;
    for (int row = 0; row < fonts->count(); ++row) {
        if (fonts->item(row)->isSelected())
            marked << fonts->item(row)->text();
    }
    const QString text = fontFamiliesText(marked);
    // Enter calls this function directly and not through choose(), so it has to set the guard
    // itself.
    QScopedValueRollback guard(m_choosing, true);
    const QString typed = m_typed;
    hide(fonts);
    if (text.isEmpty())
        return;
    m_typed = typed;
    m_editor->beginUndoAction();
    removeTyped();
    InsertTextAtCaret(text);
    m_editor->endUndoAction();
    // The inserted text ends in ", ", so the generic family chosen next continues the same font
    // list.
    ListaCSS2(lstCSSvalue(), QStringLiteral("font-generic"));
}

void CompletionController::choosePhp(int row)
{
    QListWidget* functions = lstPhp1();
    QListWidget* signatureList = lstPhp2();
    const TagInsertion insertion = tagpanel::phpInsertion(functions->item(row)->text());
    m_editor->beginUndoAction();
    removeTyped();
    WrapSelection(insertion.text, insertion.suffix, insertion.back);
    m_editor->endUndoAction();
    hide(functions);
    QStringList names;
    QStringList signatures;
    for (int i = 0; i < functions->count(); ++i)
        names << functions->item(i)->text();
    for (int i = 0; i < signatureList->count(); ++i)
        signatures << signatureList->item(i)->text();
    // Looked up by row in the two parallel lists. The signature is put in the panel after the list
    // is hidden, and stays there until a later hideAll() clears it.
    const QString signature = tagpanel::phpHelpText(names, signatures, row).signature;
    DocumentHost* host = DocumentHost::instance();
    if (host && !signature.isEmpty())
        host->setPanelText(3, signature);
}

void CompletionController::removeTyped()
{
    // For a list opened at column 4 with "ta" typed, the caret must be at column 6, and columns 4
    // to 6 are removed. m_typed is cleared even if the caret is elsewhere, so a second call does
    // nothing.
    const int count = codePoints(m_typed);
    m_typed.clear();
    if (count == 0)
        return;
    const EditorRange sel = m_editor->GetSel(false);
    if (!sel.isEmpty() || sel.EndLineNo != m_openLine || sel.EndColNo != m_openColumn + count)
        return;
    // The callers hold the m_choosing guard, so this temporary selection does not make
    // onSelectionChanged() close a list.
    m_editor->SetSel({m_openLine, m_openColumn, m_openLine, m_openColumn + count});
    m_editor->removeSelectedText();
}

QString CompletionController::ChooseFileTitle()
{
    FileDialogRequest request;
    // Pairs of description and patterns, separated by "|"; the patterns within a pair are
    // separated by ";".
    request.filter = QStringLiteral(
        "HTML & Media|*.htm;*.html;*.jpg;*.gif;*.bmp;*.png;*.wmf;*.tif;*.eps;*.ras;*.pcx;*.pcd;*.tga;*.mid;*.wav;*.au;*.aiff"
        "|HTML (*.htm;*.html)|*.htm;*.html|GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg"
        "|Sound (*.mid;*.wav;*.au;*.aiff)|*.mid;*.wav;*.au;*.aiff| All Files  (*.*)|*.*");
    DocumentHost* host = DocumentHost::instance();
    const FileDialogResult result = dialogs().openFile(host ? host->frame() : m_window.data(), request);
    // An empty result means that nothing is to be inserted, and the callers stop there. It also
    // covers a window that was closed while the dialog was up.
    if (!result.accepted || result.file().isEmpty() || !stillOpen(m_window))
        return {};
    return markupPathForActiveDocument(result.file());
}

QString CompletionController::ChooseWebColor()
{
    DocumentHost* host = DocumentHost::instance();
    const std::optional<QColor> color = dialogs().color(host ? host->frame() : m_window.data(), QColor(), QString());
    if (!color || !color->isValid() || !stillOpen(m_window))
        return {};
    // Red goes in the lowest byte and blue in the third: red 255, green 128, blue 0 gives 255 +
    // 128 * 256 = 33023.
    const quint32 number = quint32(color->red()) | quint32(color->green()) << 8 | quint32(color->blue()) << 16;
    return ColorText(number);
}

CompletionController* completionFor(DocumentWindow* window)
{
    // A null name matches a child of any name, so the type decides. The search stays with direct
    // children, where the constructor places the controller.
    return window ? window->findChild<CompletionController*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace vm::completion

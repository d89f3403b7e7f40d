#include "completion/completioncontroller.h"

#include "completion/choices.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/insertion.h"
#include "editor/editorcontrol.h"
#include "platform/dialogservice.h"

#include <QFileInfo>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QWheelEvent>

namespace vm::completion {
namespace {

constexpr int kOffset = 15; // pixels right of and below the caret's character

bool selectable(const QListWidgetItem* item)
{
    return item && (item->flags() & Qt::ItemIsSelectable);
}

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
    const bool pair = text.size() >= 2 && text.back().isLowSurrogate();
    text.chop(pair ? 2 : 1);
}

} // namespace

CompletionController::CompletionController(DocumentWindow* window, std::shared_ptr<CompletionServices> services)
    : QObject(window), m_window(window), m_editor(window->cdm1), m_services(std::move(services))
{
    setObjectName(QStringLiteral("completion"));
    lstTag = makeList("lstTag", tr("Tag names"), 155, 171);
    lstTag2 = makeList("lstTag2", tr("Attributes"), 155, 106);
    lstTag3 = makeList("lstTag3", tr("Attribute values"), 155, 106);
    lstCSS = makeList("lstCSS", tr("Style properties"), 144, 106);
    lstCSSvalue = makeList("lstCSSvalue", tr("Property values"), 236, 54);
    lstCSS3 = makeList("lstCSS3", tr("Font families"), 237, 122);
    lstPhp1 = makeList("lstPhp1", tr("PHP functions"), 153, 132);
    lstPhp2 = makeList("lstPhp2", tr("PHP signatures"), 205, 43);
    lstCSS3->setSelectionMode(QAbstractItemView::MultiSelection);
    lstCSS3->setToolTip(QStringLiteral("Press ENTER to Insert"));

    for (QListWidget* list : {lstTag, lstTag2, lstTag3, lstCSS, lstCSSvalue, lstPhp1}) {
        connect(list, &QListWidget::itemDoubleClicked, this, [this, list](QListWidgetItem* item) { choose(list, item); });
    }
    connect(lstPhp1, &QListWidget::currentRowChanged, lstPhp2, [this](int row) { lstPhp2->setCurrentRow(row); });

    connect(m_editor, &EditorControl::keyDown, this, &CompletionController::onKeyDown);
    connect(m_editor, &EditorControl::keyPress, this, [this](QChar c, Qt::KeyboardModifiers, bool*) { onTyped(c); });
    connect(m_editor, &EditorControl::dismiss, this, &CompletionController::onScrolled);
    connect(m_editor, &EditorControl::selChange, this, &CompletionController::onSelectionChanged);
    connect(m_editor, &QsciScintillaBase::SCN_FOCUSOUT, this, [this] {
        if (!m_choosing)
            hideAll();
    });
    m_editor->viewport()->installEventFilter(this);
    m_editor->verticalScrollBar()->installEventFilter(this);
    m_editor->horizontalScrollBar()->installEventFilter(this);
}

CompletionController::~CompletionController() = default;

QListWidget* CompletionController::makeList(const char* name, const QString& accessibleName, int width, int height)
{
    auto* list = new QListWidget(m_editor->viewport());
    list->setObjectName(QLatin1String(name));
    list->setAccessibleName(accessibleName);
    list->setFocusPolicy(Qt::NoFocus);
    list->setTextElideMode(Qt::ElideRight);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setUniformItemSizes(true);
    list->resize(width, height);
    list->hide();
    return list;
}

CompletionLanguage CompletionController::language() const
{
    return completionLanguage(m_editor->Language());
}

bool CompletionController::anyListVisible() const
{
    for (const QListWidget* list : {lstTag, lstTag2, lstTag3, lstCSS, lstCSSvalue, lstCSS3, lstPhp1}) {
        if (list->isVisible())
            return true;
    }
    return false;
}

void CompletionController::hideAll()
{
    for (QListWidget* list : {lstTag, lstTag2, lstTag3, lstCSSvalue, lstCSS3, lstCSS, lstPhp1})
        hide(list);
    lstTag->clear();
    m_typed.clear();
    // The size panel may show a PHP signature, which belongs to the list just closed.
    DocumentHost* host = DocumentHost::instance();
    if (host && language() == CompletionLanguage::Php && !host->panelText(3).endsWith(u"KB"))
        host->setPanelText(3, QString());
}

// ---- editor events ---------------------------------------------------------------------

void CompletionController::onKeyDown(int key, Qt::KeyboardModifiers modifiers, bool* handled)
{
    if (m_choosing)
        return;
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
    const bool command = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
        return;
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
        if (command || m_typed.isEmpty())
            break;
        m_editor->ExecuteCmd(EditorCmdDeleteBack);
        chopCharacter(m_typed);
        m_untouched = false;
        narrow();
        *handled = true;
        return;
    default:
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
    if (m_active && m_active->isVisible()) {
        m_typed += character;
        m_untouched = false;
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
    if (!anyListVisible() || !caretWhereExpected()) {
        hideAll();
        return;
    }
    // The view followed the caret (typing at the edge): the open list follows too.
    const EditorRange sel = m_editor->GetSel(false);
    if (!m_editor->viewport()->rect().contains(m_editor->GetCharRect(sel.EndLineNo, sel.EndColNo).topLeft())) {
        hideAll();
        return;
    }
    PlacePopupAtCaret();
    for (QListWidget* list : {lstTag, lstTag2, lstTag3, lstCSS, lstCSSvalue, lstCSS3, lstPhp1}) {
        if (list->isVisible())
            place(list);
    }
}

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
    return QObject::eventFilter(watched, event);
}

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
        for (QListWidget* list : {lstTag, lstTag2, lstTag3})
            hide(list);
        lstTag->clear();
        return;
    case TypedAction::OpenAttributeList:
        if (!lstTag2->isVisible())
            openAttributeListAtCaret();
        return;
    case TypedAction::BeginCssRule:
        InCssRule = true;
        return;
    case TypedAction::OpenCssProperties:
        openCssProperties(true);
        return;
    case TypedAction::EndCssRule:
        InCssRule = false;
        for (QListWidget* list : {lstCSSvalue, lstCSS3, lstCSS})
            hide(list);
        return;
    }
}

void CompletionController::openTagList()
{
    PlacePopupAtCaret();
    place(lstTag);
    fillList(lstTag, tagListFor(language(), m_window->CFMLKOnt));
    show(lstTag, true);
}

void CompletionController::openAttributeListAtCaret()
{
    m_window->InTag();
    // A blank inside a quoted value is part of the value.
    const EditorRange sel = m_editor->GetSel(false);
    const QString line = m_editor->GetLine(sel.EndLineNo);
    if (caretInsideQuotes(line, utf16Offset(line, sel.EndColNo)))
        return;
    ListaVrednostiDruga(m_window->KojTag);
    m_untouched = lstTag2->isVisible();
}

void CompletionController::ListaVrednostiDruga(const QString& tagName)
{
    PlacePopupAtCaret();
    place(lstTag2);
    fillList(lstTag2, attributeListFor(language(), tagName));
    if (lstTag2->count() > 0)
        show(lstTag2, true);
    else
        hide(lstTag2);
}

void CompletionController::ListaVrednostiPrva(const QString& attributeName)
{
    m_attribute = attributeName;
    PlacePopupAtCaret();
    place(lstTag3);
    fillList(lstTag3, FillAttributeValueList(attributeName).items);
    switch (attributeFollowUp(attributeName)) {
    case AttributeFollowUp::ColorForm:
        hide(lstTag3);
        m_services->openForm(QStringLiteral("frmKolor"), QString());
        return;
    case AttributeFollowUp::FileName: {
        hide(lstTag3);
        const QString name = ChooseFileTitle();
        if (!name.isEmpty())
            InsertTextAtCaret(name);
        return;
    }
    case AttributeFollowUp::Values:
        if (lstTag3->count() > 0)
            show(lstTag3, false);
        return;
    }
}

void CompletionController::ListaCSS2(QListWidget* list, const QString& property)
{
    m_property = property;
    PlacePopupAtCaret();
    place(list);
    fillList(list, FillCssValueList(property));
    if (list->count() > 0)
        show(list, true);
}

void CompletionController::openCssProperties(bool selectFirst)
{
    hide(lstCSSvalue);
    hide(lstCSS3);
    PlacePopupAtCaret();
    place(lstCSS);
    fillList(lstCSS, FillCssPropertyList());
    show(lstCSS, selectFirst);
}

void CompletionController::openPhpFunctions()
{
    if (lstPhp1->count() == 0) {
        const QStringList names = m_services->phpFunctions();
        if (names.isEmpty()) {
            if (DocumentHost* host = DocumentHost::instance())
                host->setPanelText(3, tr("No PHP functions: data/phpfunc.dat is missing or unreadable"));
            return;
        }
        fillList(lstPhp1, names);
        lstPhp2->addItems(m_services->phpSignatures());
    }
    PlacePopupAtCaret();
    place(lstPhp1);
    show(lstPhp1, false);
}

void CompletionController::PlacePopupAtCaret()
{
    const EditorRange sel = m_editor->GetSel(false);
    const QRect cell = m_editor->GetCharRect(sel.StartLineNo, sel.StartColNo);
    PopupLeft = cell.left() + kOffset;
    PopupTop = cell.top() + kOffset;
}

void CompletionController::place(QListWidget* list)
{
    // Inside the editor's view; above the line when there is no room below it.
    const QSize view = m_editor->viewport()->size();
    int x = std::min(PopupLeft, view.width() - list->width());
    int y = PopupTop;
    if (y + list->height() > view.height())
        y = PopupTop - kOffset - list->height();
    list->move(std::max(0, x), std::max(0, y));
}

void CompletionController::fillList(QListWidget* list, const QStringList& items)
{
    list->clear();
    list->addItems(items);
    const QFontMetrics metrics = list->fontMetrics();
    const int room = list->viewport()->width();
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        if (item->text() == kCssSeparator)
            item->setFlags(Qt::NoItemFlags);
        else if (item->text().size() > 12 && metrics.horizontalAdvance(item->text()) > room)
            item->setToolTip(item->text());
    }
}

void CompletionController::show(QListWidget* list, bool selectFirst)
{
    list->show();
    list->raise();
    list->scrollToTop();
    if (selectFirst && list->count() > 0) {
        if (list == lstCSS3)
            list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        else
            list->setCurrentRow(0);
    }
    m_active = list;
    m_typed.clear();
    m_untouched = false;
    const EditorRange sel = m_editor->GetSel(false);
    m_openLine = sel.EndLineNo;
    m_openColumn = sel.EndColNo;
}

void CompletionController::hide(QListWidget* list)
{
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
    const int page = std::max(1, list->viewport()->height() / std::max(1, list->sizeHintForRow(0)) - 1);
    int row = list->currentRow();
    int step = 0;
    switch (key) {
    case Qt::Key_Up: step = -1; break;
    case Qt::Key_Down: step = 1; break;
    case Qt::Key_PageUp: step = -page; break;
    default: step = page; break;
    }
    row = row < 0 ? 0 : std::clamp(row + step, 0, count - 1);
    // Separators are skipped in the direction of the move.
    const int direction = step < 0 ? -1 : 1;
    while (row >= 0 && row < count && !selectable(list->item(row)))
        row += direction;
    if (row < 0 || row >= count)
        return;
    list->setCurrentRow(row, list == lstCSS3 ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
    m_untouched = false;
}

bool CompletionController::enterInList()
{
    QListWidget* list = m_active;
    if (list == lstCSS3) {
        chooseFonts();
        return true;
    }
    const bool chooses = list == lstTag || list == lstTag2 || list == lstTag3;
    // A blank and Enter at the end of a line only end the line.
    if (!chooses || (list == lstTag2 && m_untouched) || !selectable(list->currentItem())) {
        hideAll();
        return false;
    }
    choose(list, list->currentItem());
    return true;
}

bool CompletionController::narrow()
{
    QListWidget* list = m_active;
    QStringList entries;
    entries.reserve(list->count());
    for (int row = 0; row < list->count(); ++row)
        entries << (selectable(list->item(row)) ? list->item(row)->text() : QString());
    const int row = m_typed.isEmpty() ? -1 : firstEntryStartingWith(entries, m_typed);
    if (row < 0)
        return m_typed.isEmpty();
    list->setCurrentRow(row, list == lstCSS3 ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
    list->scrollToItem(list->item(row), QAbstractItemView::PositionAtTop);
    return true;
}

// ---- choices -----------------------------------------------------------------------------

void CompletionController::choose(QListWidget* list, QListWidgetItem* item)
{
    if (!selectable(item) || !list->isVisible())
        return;
    QScopedValueRollback guard(m_choosing, true);
    const QString text = item->text();
    if (list == lstTag)
        chooseTag(text);
    else if (list == lstTag2)
        chooseAttribute(text);
    else if (list == lstTag3)
        chooseValue(text);
    else if (list == lstCSS)
        chooseProperty(text);
    else if (list == lstCSSvalue)
        chooseCssValue(text);
    else if (list == lstPhp1)
        choosePhp(list->row(item));
}

void CompletionController::chooseTag(const QString& name)
{
    const TagInsertion insertion = tagChoice(name);
    m_editor->beginUndoAction();
    removeTyped();
    WrapSelection(insertion.text, insertion.suffix, insertion.back);
    m_editor->endUndoAction();
    hide(lstTag);
}

void CompletionController::chooseAttribute(const QString& name)
{
    const TagInsertion insertion = attributeChoice(name);
    m_editor->beginUndoAction();
    removeTyped();
    WrapSelection(insertion.text, insertion.suffix, insertion.back);
    m_editor->endUndoAction();
    hide(lstTag2);
    ListaVrednostiPrva(name);
}

void CompletionController::chooseValue(const QString& value)
{
    const ValueChoice choice = valueChoice(m_attribute, value);
    if (choice.contentList) {
        hide(lstTag3);
        // The form inserts the value itself; what was typed to find the command goes.
        const QString typed = m_typed;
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
    hide(lstTag3);
}

void CompletionController::chooseProperty(const QString& property)
{
    m_editor->beginUndoAction();
    removeTyped();
    InsertTextAtCaret(propertyChoiceText(property));
    m_editor->endUndoAction();
    hide(lstCSS);
    ListaCSS2(opensFontFamilies(property) ? lstCSS3 : lstCSSvalue, property);
}

void CompletionController::chooseCssValue(const QString& value)
{
    using Kind = CssValueChoice::Kind;
    CssValueChoice choice = cssValueChoice(m_property, value);
    const QString typed = m_typed;
    hide(lstCSSvalue);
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
        choice.text = QStringLiteral("url(") + name + QStringLiteral(");");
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
    QStringList marked;
    for (int row = 0; row < lstCSS3->count(); ++row) {
        if (lstCSS3->item(row)->isSelected())
            marked << lstCSS3->item(row)->text();
    }
    const QString text = fontFamiliesText(marked);
    QScopedValueRollback guard(m_choosing, true);
    const QString typed = m_typed;
    hide(lstCSS3);
    if (text.isEmpty())
        return;
    m_typed = typed;
    m_editor->beginUndoAction();
    removeTyped();
    InsertTextAtCaret(text);
    m_editor->endUndoAction();
    ListaCSS2(lstCSSvalue, QStringLiteral("font-generic"));
}

void CompletionController::choosePhp(int row)
{
    const TagInsertion insertion = tagpanel::phpInsertion(lstPhp1->item(row)->text());
    m_editor->beginUndoAction();
    removeTyped();
    WrapSelection(insertion.text, insertion.suffix, insertion.back);
    m_editor->endUndoAction();
    hide(lstPhp1);
    QStringList names;
    QStringList signatures;
    for (int i = 0; i < lstPhp1->count(); ++i)
        names << lstPhp1->item(i)->text();
    for (int i = 0; i < lstPhp2->count(); ++i)
        signatures << lstPhp2->item(i)->text();
    const QString signature = tagpanel::phpHelpText(names, signatures, row).signature;
    DocumentHost* host = DocumentHost::instance();
    if (host && !signature.isEmpty())
        host->setPanelText(3, signature);
}

void CompletionController::removeTyped()
{
    const int count = codePoints(m_typed);
    m_typed.clear();
    if (count == 0)
        return;
    const EditorRange sel = m_editor->GetSel(false);
    if (!sel.isEmpty() || sel.EndLineNo != m_openLine || sel.EndColNo != m_openColumn + count)
        return;
    m_editor->SetSel({m_openLine, m_openColumn, m_openLine, m_openColumn + count});
    m_editor->removeSelectedText();
}

QString CompletionController::ChooseFileTitle()
{
    FileDialogRequest request;
    request.filter = QStringLiteral(
        "HTML & Media|*.htm;*.html;*.jpg;*.gif;*.bmp;*.png;*.wmf;*.tif;*.eps;*.ras;*.pcx;*.pcd;*.tga;*.mid;*.wav;*.au;*.aiff"
        "|HTML (*.htm;*.html)|*.htm;*.html|GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg"
        "|Sound (*.mid;*.wav;*.au;*.aiff)|*.mid;*.wav;*.au;*.aiff| All Files  (*.*)|*.*");
    DocumentHost* host = DocumentHost::instance();
    const FileDialogResult result = dialogs().openFile(host ? host->frame() : m_window.data(), request);
    if (!result.accepted || result.file().isEmpty())
        return {};
    return QFileInfo(result.file()).fileName();
}

QString CompletionController::ChooseWebColor()
{
    DocumentHost* host = DocumentHost::instance();
    const std::optional<QColor> color = dialogs().color(host ? host->frame() : m_window.data(), QColor(), QString());
    if (!color || !color->isValid())
        return {};
    const quint32 number = quint32(color->red()) | quint32(color->green()) << 8 | quint32(color->blue()) << 16;
    return ColorText(number);
}

CompletionController* completionFor(DocumentWindow* window)
{
    return window ? window->findChild<CompletionController*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace vm::completion

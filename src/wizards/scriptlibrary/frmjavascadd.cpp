/*
 * Runs the script library dialog, which lists stored scripts by name, shows the head part, body
 * part and type of one for editing, and saves, removes or inserts them. Picking a row leads
 * through listClicked, Otvori and show_entries to the boxes; saving takes the boxes back through
 * typedParts to m_library. m_state keeps the current script id, the mode and the enabled controls,
 * and a change in it shows on the buttons only after applyControls. The library is opened in
 * instance() and stays open until done() compacts and closes it.
 */
#include "wizards/scriptlibrary/frmjavascadd.h"

#include "document/insertion.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/viewrows.h"
#include "platform/windows/windowontop.h"
#include "wizards/scriptlibrary/frmnewjsb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

const QString kNotSelected = QStringLiteral("Script -  Not selected");
// Fills the list when there are no scripts. The m_placeholder flag marks this case, since a script
// could bear the same name as the text.
const QString kPlaceholder = QStringLiteral("No Scripts Found");
const QString kNone = QStringLiteral("None");

QPointer<frmJavaSCadd> g_instance;

void warn(QWidget* parent, vm::MsgIcon icon, const QString& text)
{
    vm::dialogs().message(parent, icon, vm::MsgButtons::OK, QString(), text);
}

// The selected text of a box with CR LF line ends.
QString selectedText(const QPlainTextEdit* box)
{
    QString text = box->textCursor().selectedText();
    // QTextCursor separates paragraphs in a selection with U+2029 instead of a line feed, so
    // without this the inserted text would have no ordinary line ends.
    return text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
}

} // namespace

frmJavaSCadd* frmJavaSCadd::instance(QWidget* parent)
{
    // A live dialog is returned as it is, and the parent passed in is then ignored.
    if (g_instance)
        return g_instance;
    auto* dialog = new frmJavaSCadd(parent);
    QString error;
    // Opened before g_instance is set, so after a failure the dialog can be deleted without
    // existing() ever having returned it. The message is owned by parent because this dialog is
    // not shown. The caller gets null.
    if (!dialog->m_library.open(&error)) {
        vm::dialogs().message(parent, vm::MsgIcon::Critical, vm::MsgButtons::OK, QString(),
                              QStringLiteral("The script library cannot be opened: ") + dialog->m_library.path()
                                  + QStringLiteral("\n") + error);
        delete dialog;
        return nullptr;
    }
    g_instance = dialog;
    dialog->FillScriptList();
    dialog->selectFirst();
    return dialog;
}

frmJavaSCadd* frmJavaSCadd::existing()
{
    return g_instance;
}

frmJavaSCadd::frmJavaSCadd(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmJavaSCadd"));
    setWindowTitle(kNotSelected);
    setAttribute(Qt::WA_DeleteOnClose);
    vm::SetFormOnTop(this);

    lstJavaScb = new QListWidget(this);
    lstJavaScb->setAccessibleName(QStringLiteral("Script List"));
    cmbTip = new QComboBox(this);
    cmbTip->setEditable(true);
    cmbTip->addItems({"JavaScript", "JavaScript1.1", "JavaScript1.2", "VBScript", "None"});
    // Adding items makes the first one current. Index -1 and an empty text undo that, so the type
    // counts as missing until a script is loaded.
    cmbTip->setCurrentIndex(-1);
    cmbTip->setEditText(QString());
    cmbTip->setAccessibleName(QStringLiteral("Script Type:"));
    Option1[0] = new QRadioButton(QStringLiteral("Insert to &Head section:"), this);
    Option1[1] = new QRadioButton(QStringLiteral("Insert to &Body section:"), this);
    Option1[0]->setChecked(true);
    txtHead = new QPlainTextEdit(this);
    txtHead->setAccessibleName(QStringLiteral("Insert to Head Section:"));
    txtBody = new QPlainTextEdit(this);
    txtBody->setAccessibleName(QStringLiteral("Insert to Body Section:"));
    Check1 = new QCheckBox(QStringLiteral("&Select All on Click"), this);
    const char* const captions[] = {"New...", "Save", "Remove", "Insert", "Cancel"};
    for (int i = 0; i < 5; ++i)
        cmdOpt[std::size_t(i)] = new QPushButton(QString::fromLatin1(captions[i]), this);

    auto* listLabel = new QLabel(QStringLiteral("Script List"), this);
    listLabel->setBuddy(lstJavaScb);
    auto* typeLabel = new QLabel(QStringLiteral("Script Type:"), this);
    typeLabel->setBuddy(cmbTip);
    auto* buttons = new QVBoxLayout;
    for (int i = 0; i < 4; ++i)
        buttons->addWidget(cmdOpt[std::size_t(i)]);
    buttons->addSpacing(8);
    buttons->addWidget(cmdOpt[4]);
    buttons->addStretch();
    auto* layout = new QGridLayout(this);
    layout->addWidget(listLabel, 0, 0);
    layout->addWidget(lstJavaScb, 1, 0, 3, 1);
    layout->addLayout(buttons, 1, 1, 3, 1);
    layout->addWidget(typeLabel, 4, 0);
    layout->addWidget(cmbTip, 5, 0);
    layout->addWidget(new QLabel(QStringLiteral("Insert to Head Section:"), this), 6, 0);
    layout->addWidget(Option1[0], 6, 1);
    layout->addWidget(txtHead, 7, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Insert to Body Section:"), this), 8, 0);
    layout->addWidget(Option1[1], 8, 1);
    layout->addWidget(txtBody, 9, 0, 1, 2);
    layout->addWidget(Check1, 10, 0, 1, 2);
    layout->setRowStretch(9, 2);
    layout->setRowStretch(7, 1);
    resize(420, 480);

    connect(lstJavaScb, &QListWidget::currentRowChanged, this, &frmJavaSCadd::listClicked);
    // Clicking the row that is already current emits no currentRowChanged, so this connection is
    // what loads it again.
    connect(lstJavaScb, &QListWidget::itemClicked, this, &frmJavaSCadd::listClicked);
    connect(txtHead, &QPlainTextEdit::textChanged, this, &frmJavaSCadd::applyButtonRule);
    connect(txtBody, &QPlainTextEdit::textChanged, this, &frmJavaSCadd::applyButtonRule);
    // Typing a type runs the rule; picking one from the list does not.
    connect(cmbTip->lineEdit(), &QLineEdit::textEdited, this, &frmJavaSCadd::applyButtonRule);
    // Mouse events arrive at the viewport of a text box and focus events at the box itself, so the
    // filter is needed on both.
    for (QPlainTextEdit* box : {txtHead, txtBody}) {
        box->installEventFilter(this);
        box->viewport()->installEventFilter(this);
    }
    // The number is the index into cmdOpt that cmdOpt_Click switches on: 0 New, 1 Save, 2 Remove,
    // 3 Insert, 4 Cancel.
    for (int i = 0; i < 5; ++i)
        connect(cmdOpt[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOpt_Click(i); });
    applyControls();
}

frmJavaSCadd::~frmJavaSCadd() = default;

void frmJavaSCadd::reportFailure(const QString& what, const QString& reason)
{
    warn(this, vm::MsgIcon::Critical, what + reason);
}

bool frmJavaSCadd::scriptSelected() const
{
    const QListWidgetItem* item = lstJavaScb->currentItem();
    // The placeholder row can be selected like any other, so the flag rules it out; otherwise its
    // text would be taken for a script name.
    return item && item->isSelected() && !m_placeholder;
}

ScriptParts frmJavaSCadd::typedParts() const
{
    return {txtHead->toPlainText(), txtBody->toPlainText(), cmbTip->currentText()};
}

void frmJavaSCadd::applyControls()
{
    const LibraryControls& c = m_state.controls();
    lstJavaScb->setEnabled(c.list);
    cmdOpt[0]->setEnabled(c.create);
    cmdOpt[1]->setEnabled(c.save);
    cmdOpt[2]->setEnabled(c.remove);
    cmdOpt[3]->setEnabled(c.insert);
    cmdOpt[4]->setEnabled(c.cancel);
}

void frmJavaSCadd::applyButtonRule()
{
    const ScriptParts parts = typedParts();
    // One empty field is enough: head and body filled but no type still passes true.
    m_state.applyButtonRule(parts.head.isEmpty() || parts.body.isEmpty() || parts.type.isEmpty());
    applyControls();
}

void frmJavaSCadd::FillScriptList()
{
    QStringList names;
    QString error;
    // A failed read is reported but does not end the method; if no names were gathered, the
    // placeholder is shown.
    if (!m_library.names(&names, &error))
        reportFailure(QStringLiteral("The script list cannot be read: "), error);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // Blocked so that emptying and refilling the list does not run listClicked, which would load a
    // script over the text in the boxes. The list ends with no current row, and callers that want
    // one select it themselves.
    const QSignalBlocker block(lstJavaScb);
    vm::emptyView(lstJavaScb);
    m_placeholder = names.isEmpty();
    lstJavaScb->addItems(m_placeholder ? QStringList{kPlaceholder} : names);
    lstJavaScb->setCurrentRow(-1);
}

void frmJavaSCadd::selectFirst()
{
    if (lstJavaScb->count() == 0)
        return;
    {
        // Blocked so that the row is loaded once, by the direct call below. That call also covers
        // row 0 being current already, when no signal would come.
        const QSignalBlocker block(lstJavaScb);
        lstJavaScb->setCurrentRow(0);
    }
    listClicked();
}

void frmJavaSCadd::listClicked()
{
    // Applied before Otvori, because a successful load ends in applyButtonRule, which then works
    // on the new text. When Otvori returns early, as for the placeholder, the result of the list
    // rule stands.
    m_state.applyListRule(scriptSelected());
    applyControls();
    if (lstJavaScb->currentItem())
        Otvori(lstJavaScb->currentItem()->text());
}

void frmJavaSCadd::Otvori(const QString& name)
{
    if (m_placeholder)
        return;
    std::optional<qint32> id;
    QString error;
    if (!m_library.findId(name, &id, &error)) {
        reportFailure(QStringLiteral("The script cannot be read: "), error);
        return;
    }
    // A name the library does not find leaves the title and the boxes as they were.
    if (!id)
        return;
    setWindowTitle(QStringLiteral("Script - ") + name);
    show_entries(*id);
}

// Loads the current row again without applying the list rule, unlike listClicked.
void frmJavaSCadd::Opensc()
{
    const QListWidgetItem* item = lstJavaScb->currentItem();
    if (item && !item->text().isEmpty())
        Otvori(item->text());
}

void frmJavaSCadd::show_entries(qint32 id)
{
    // Saving takes its target from the state, so this id decides which script the boxes are
    // written to.
    m_state.scriptShown(id);
    std::optional<ScriptParts> parts;
    QString error;
    if (!m_library.parts(id, &parts, &error)) {
        reportFailure(QStringLiteral("The script cannot be read: "), error);
        return;
    }
    ShowEntryFields(parts);
}

void frmJavaSCadd::ShowEntryFields(const std::optional<ScriptParts>& parts)
{
    {
        // Blocked so that the button rule does not run on a half-filled set; it runs once at the
        // end. The type box needs no blocker, because textEdited is not emitted for changes made
        // by code.
        const QSignalBlocker head(txtHead);
        const QSignalBlocker body(txtBody);
        // With no parts all three fields show None, which is text like any other, so the button
        // rule counts them as filled.
        txtBody->setPlainText(parts ? parts->body : kNone);
        txtHead->setPlainText(parts ? parts->head : kNone);
        cmbTip->setEditText(parts ? parts->type : kNone);
    }
    applyButtonRule();
}

void frmJavaSCadd::SaveJS()
{
    QString error;
    if (!m_library.saveParts(m_state.currentScriptId(), typedParts(), &error)) {
        reportFailure(QStringLiteral("The script cannot be saved: "), error);
        return;
    }
    // Unlike the Save button, this reads the saved script back into the boxes and then refills the
    // list, which leaves no row current.
    m_state.newScriptSaved();
    show_entries(m_state.currentScriptId());
    FillScriptList();
    applyControls();
}

void frmJavaSCadd::cmdOpt_Click(int index)
{
    switch (index) {
    case 0: {
        m_naming = new frmNewJsb(this);
        // show() returns at once, so the naming state set below applies while the name is being
        // typed. It ends in nameAdded() or namingCancelled().
        m_naming->show();
        m_state.startNaming();
        applyControls();
        break;
    }
    case 1: {
        // Row and mode are noted before saving, since newScriptSaved() and the refill below act on
        // both.
        const int selected = lstJavaScb->currentRow();
        const bool isNew = m_state.mode() == LibraryState::Mode::Unsaved;
        QString error;
        if (!m_library.saveParts(m_state.currentScriptId(), typedParts(), &error)) {
            reportFailure(QStringLiteral("The script cannot be saved: "), error);
            break;
        }
        // A new script is not in the list yet, so the list is refilled and its first row loaded,
        // which need not be the new script. A script already listed keeps its row.
        if (isNew) {
            m_state.newScriptSaved();
            FillScriptList();
            selectFirst();
        } else {
            const QSignalBlocker block(lstJavaScb);
            lstJavaScb->setCurrentRow(selected);
        }
        applyControls();
        break;
    }
    case 2:
        RemoveScript();
        selectFirst();
        break;
    case 3:
        UbSc(Option1[0]->isChecked() ? 0 : 1);
        break;
    case 4:
        // Ends in done(), which may refuse to close.
        reject();
        break;
    default:
        break;
    }
}

void frmJavaSCadd::RemoveScript()
{
    if (Novi())
        return;
    if (!scriptSelected()) {
        // A selected placeholder returns without a message; the warning is for having no row
        // selected.
        if (!lstJavaScb->currentItem() || !lstJavaScb->currentItem()->isSelected())
            warn(this, vm::MsgIcon::Exclamation, QStringLiteral("Select the script you want to remove."));
        return;
    }
    const QString name = lstJavaScb->currentItem()->text();
    vm::MessageRequest question;
    question.icon = vm::MsgIcon::Question;
    question.buttons = vm::MsgButtons::YesNo;
    question.title = QStringLiteral("Delete ") + name + QStringLiteral("?");
    question.text = QStringLiteral("Are you sure you want to delete\n") + name + QStringLiteral("?");
    if (vm::dialogs().message(this, question) != vm::MsgAnswer::Yes)
        return;
    bool removed = false;
    QString error;
    if (!m_library.removeScript(name, &removed, &error)) {
        reportFailure(QStringLiteral("The script cannot be removed: "), error);
        return;
    }
    // Compacting follows the removal, and a failure in it is reported without stopping the
    // clean-up below.
    compact();
    FillScriptList();
    {
        const QSignalBlocker head(txtHead);
        const QSignalBlocker body(txtBody);
        txtHead->clear();
        txtBody->clear();
        cmbTip->setEditText(QString());
    }
    // Replaces the id of the removed script, which would otherwise remain the current one in the
    // state.
    m_state.scriptShown(0);
    applyButtonRule();
    // The refilled list has no selection, so the rule is given false here. It comes after the
    // button rule and so has the last word on the controls.
    m_state.applyListRule(scriptSelected());
    applyControls();
    setWindowTitle(kNotSelected);
}

void frmJavaSCadd::UbSc(int part)
{
    if (Novi() || (part != 0 && part != 1))
        return;
    if (!scriptSelected()) {
        warn(this, vm::MsgIcon::Exclamation, QStringLiteral("Select the script you want to insert."));
        return;
    }
    // Takes what is selected in the box, not its whole text. With Check1 ticked, clicking the box
    // selects all of it beforehand.
    const QString text = selectedText(part == 0 ? txtHead : txtBody);
    // Nothing chosen in the box: the document's selection stays, and the user learns why.
    if (text.isEmpty()) {
        warn(this, vm::MsgIcon::Exclamation,
             QStringLiteral("Select the text you want to insert in the %1 box.")
                 .arg(part == 0 ? QStringLiteral("Head") : QStringLiteral("Body")));
        return;
    }
    InsertTextAtCaret(text);
}

void frmJavaSCadd::nameAdded(const QString& name, qint32 id)
{
    // The list is not refilled here; the new name enters it when the Save button stores the
    // script.
    m_state.nameAdded(id);
    setWindowTitle(QStringLiteral("Script - ") + name);
    show_entries(id);
}

void frmJavaSCadd::namingCancelled()
{
    m_state.namingCancelled();
    // The list rule comes first and the button rule second, the same order as when a row is
    // loaded. applyButtonRule also passes the result on to the buttons.
    m_state.applyListRule(scriptSelected());
    applyButtonRule();
}

void frmJavaSCadd::boxClicked(int part)
{
    // Entering a box also makes it the source for Insert, whether or not Check1 is ticked.
    Option1[std::size_t(part)]->setChecked(true);
    if (Check1->checkState() == Qt::Unchecked)
        return;
    QPlainTextEdit* box = part == 0 ? txtHead : txtBody;
    QPlainTextEdit* other = part == 0 ? txtBody : txtHead;
    box->selectAll();
    // textCursor() returns a copy, so the cleared selection takes effect only through
    // setTextCursor().
    QTextCursor cursor = other->textCursor();
    cursor.clearSelection();
    other->setTextCursor(cursor);
}

bool frmJavaSCadd::eventFilter(QObject* watched, QEvent* event)
{
    // A box entered from the keyboard is chosen as a clicked one is (a click's own focus is
    // left to the click, which places the caret after it).
    const Qt::FocusReason reason = event->type() == QEvent::FocusIn ? static_cast<QFocusEvent*>(event)->reason()
                                                                    : Qt::NoFocusReason;
    const bool entered = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    // A mouse press moves the caret and drops the selection, so selecting everything has to wait
    // for the release.
    if (event->type() == QEvent::MouseButtonRelease || entered) {
        if (watched == txtHead->viewport() || (entered && watched == txtHead))
            boxClicked(0);
        else if (watched == txtBody->viewport() || (entered && watched == txtBody))
            boxClicked(1);
    }
    // The event is passed on, so the box still does its own handling of the click or focus.
    return QDialog::eventFilter(watched, event);
}

void frmJavaSCadd::compact()
{
    QString error;
    // Runs while m_library is still open, both after a removal and in done(). Failure is shown to
    // the user but not returned, so the callers carry on.
    if (!CompactDatabaseFile(m_library.path(), true, &error))
        reportFailure(QStringLiteral("Compacting the script library failed: "), error);
}

void frmJavaSCadd::closeForShutdown()
{
    // Must be set before reject(), because done() reads it to skip its refusal; an unsaved new
    // entry is then given up.
    m_shuttingDown = true;
    reject();
}

// Returning without QDialog::done() keeps the dialog open, whichever way it was left.
void frmJavaSCadd::done(int result)
{
    if (!m_library.isOpen())
        return QDialog::done(result);   // already closed once
    // Checked before anything is closed, so after a refusal the dialog goes on working with its
    // library open.
    if (Novi() && !m_shuttingDown) {
        warn(this, vm::MsgIcon::Critical, QStringLiteral("Save a new entry before you quit."));
        return;
    }
    // A name dialog that is still up is ended while the library is open, before this dialog goes
    // away.
    if (m_naming)
        m_naming->reject();
    compact();
    // Once closed, another pass through done() goes straight to QDialog::done() and does not
    // compact again.
    m_library.close();
    QDialog::done(result);
}

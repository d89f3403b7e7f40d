/*
 * Shows spelling problems one at a time and passes the user's choices to m_session. load() has to
 * follow construction: it prepares the session, fills the dictionary list, applies the stored
 * settings and starts the check. From then on the action buttons call the session and hand the
 * event it returns to onSpellEvent(), which shows the next problem or closes the dialog.
 * UpdateButtons() works out the button states again after each event and whenever one of the text
 * fields changes.
 */
#include "proofing/spelling/spellingcheckerform2.h"

#include "platform/windows/busycursor.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/itemactivate.h"
#include "platform/windows/viewrows.h"
#include "proofing/spelling/batchform.h"
#include "proofing/spelling/userdictionariesdialog.h"
#include "settings/registrylayout.h"
#include "settings/regsettings.h"

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace vm::proofing {

namespace {
// A twip is 1/1440 inch, which makes 15 to a pixel at 96 pixels per inch. The stored window
// position is in twips.
constexpr double kTwipsPerPixel = 15.0;

// Strips the shortcut mark and the colon for screen readers: "Change &to:" becomes "Change to".
QString plainCaption(QString caption) { return caption.remove(QLatin1Char('&')).remove(QLatin1Char(':')); }

QPushButton* button(const QString& caption, const QString& toolTip = QString())
{
    auto* b = new QPushButton(caption);
    b->setAccessibleName(plainCaption(caption));
    b->setToolTip(toolTip);
    // In a QDialog push buttons are auto-default, and Enter in a text field would then press one
    // of them.
    b->setAutoDefault(false);
    return b;
}

double storedTwips(const QString& name)
{
    bool ok = false;
    const double value = vm::GetRegSetting(vm::reg::App, vm::reg::SectionSpelling, name, QStringLiteral("1000")).toString().toDouble(&ok);
    // Text that is not a number gives the same 1000 as a missing setting, which comes to 66
    // pixels.
    return ok ? value : 1000.0;
}
}

QPoint storedDialogPosition(double leftTwips, double topTwips, QSize size, QRect screen)
{
    // Keeps the whole window on the screen. QRect::right() is the last pixel inside, hence the +
    // 1: on a screen from 0 to 1919, a 500 wide dialog stored at 30000 twips would go to 2000 and
    // is held at 1420. For a dialog wider than the screen, std::max keeps the upper bound from
    // falling below the lower, and it sits at the left edge.
    const int x = qBound(screen.left(), int(leftTwips / kTwipsPerPixel), std::max(screen.left(), screen.right() + 1 - size.width()));
    const int y = qBound(screen.top(), int(topTwips / kTwipsPerPixel), std::max(screen.top(), screen.bottom() + 1 - size.height()));
    return {x, y};
}

SpellingCheckerForm2::SpellingCheckerForm2(QPlainTextEdit* checkTextBox, QWidget* parent)
    : QDialog(parent), m_box(checkTextBox), m_session(checkTextBox)
{
    setWindowTitle(QStringLiteral("Spelling"));
    const QFont wordFont(QStringLiteral("Tahoma"), 8);
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(frame);
    ProblemLabel = new QLabel(QStringLiteral("Not in dictionary:"));
    ProblemWord = new QLineEdit;
    ProblemWord->setReadOnly(true);
    auto* label1 = new QLabel(QStringLiteral("Change &to:"));
    ReplacementWord = new QLineEdit;
    auto* label3 = new QLabel(QStringLiteral("Sugg&estions:"));
    SuggestionsList = new QListWidget;
    auto* label2 = new QLabel(QStringLiteral("Add &words to:"));
    UserDictList = new QComboBox;
    UserDictList->setEditable(true);
    // The order here is the row order in the grid. Each label becomes the buddy of its field, so
    // the label's shortcut key moves the focus there.
    const std::pair<QLabel*, QWidget*> rows[] = {
        {ProblemLabel, ProblemWord}, {label1, ReplacementWord}, {label3, SuggestionsList}, {label2, UserDictList}};
    int row = 0;
    for (auto [label, field] : rows) {
        label->setBuddy(field);
        field->setFont(wordFont);
        field->setAccessibleName(plainCaption(label->text()));
        grid->addWidget(label, row, 0, Qt::AlignTop);
        grid->addWidget(field, row++, 1);
    }
    // The loop gave the combo box the word font like the other fields; this returns it to the
    // default.
    UserDictList->setFont(QFont());

    IgnoreBtn = button(QStringLiteral("&Ignore"));
    IgnoreAllBtn = button(QStringLiteral("I&gnore All"));
    ChangeBtn = button(QStringLiteral("&Change"));
    ChangeAllBtn = button(QStringLiteral("C&hange All"));
    SuggestBtn = button(QStringLiteral("&Suggest"));
    UndoBtn = button(QStringLiteral("&Undo"), QStringLiteral(" Undo last action "));
    AddBtn = button(QStringLiteral("&Add"));
    auto* buttons = new QGridLayout;
    buttons->addWidget(IgnoreBtn, 0, 0);
    buttons->addWidget(IgnoreAllBtn, 0, 1);
    buttons->addWidget(ChangeBtn, 1, 0);
    buttons->addWidget(ChangeAllBtn, 1, 1);
    buttons->addWidget(SuggestBtn, 2, 0);
    buttons->addWidget(UndoBtn, 2, 1);
    // The empty row 3 takes up the spare height and pushes Add to the bottom.
    buttons->setRowStretch(3, 1);
    buttons->addWidget(AddBtn, 4, 0);

    auto* top = new QHBoxLayout;
    top->addWidget(frame, 1);
    top->addLayout(buttons);
    Command1 = button(QStringLiteral("&Dictionaries..."), QStringLiteral("Edit user dictionaries"));
    Command2 = button(QStringLiteral("All &Misspelled..."), QStringLiteral("All misspelled words"));
    CancelBtn = button(QStringLiteral("Ca&ncel"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Command1);
    bottom->addWidget(Command2);
    bottom->addStretch();
    bottom->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);

    connect(IgnoreBtn, &QPushButton::clicked, this, &SpellingCheckerForm2::IgnoreBtn_Click);
    connect(IgnoreAllBtn, &QPushButton::clicked, this, &SpellingCheckerForm2::IgnoreAllBtn_Click);
    connect(ChangeBtn, &QPushButton::clicked, this, &SpellingCheckerForm2::ChangeBtn_Click);
    connect(ChangeAllBtn, &QPushButton::clicked, this, &SpellingCheckerForm2::ChangeAllBtn_Click);
    connect(AddBtn, &QPushButton::clicked, this, &SpellingCheckerForm2::AddBtn_Click);
    connect(SuggestBtn, &QPushButton::clicked, this, &SpellingCheckerForm2::SuggestBtn_Click);
    connect(UndoBtn, &QPushButton::clicked, this, &SpellingCheckerForm2::UndoBtn_Click);
    connect(Command1, &QPushButton::clicked, this, &SpellingCheckerForm2::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &SpellingCheckerForm2::Command2_Click);
    connect(CancelBtn, &QPushButton::clicked, this, &SpellingCheckerForm2::CancelBtn_Click);
    connect(SuggestionsList, &QListWidget::currentRowChanged, this, [this](int row) {
        // Emptying the list reports row -1, for which there is no item; the replacement text then
        // stays as it is.
        if (row >= 0)
            ReplacementWord->setText(SuggestionsList->item(row)->text());
    });
    vm::onItemActivated(SuggestionsList, this, [this](const QModelIndex& index) {
        // Setting the text comes first: its textChanged signal passes the word to the session, and
        // change() then uses it.
        ReplacementWord->setText(index.data().toString());
        onSpellEvent(m_session.change());
    });
    connect(ProblemWord, &QLineEdit::textChanged, this, &SpellingCheckerForm2::UpdateButtons);
    // textChanged also fires when the code sets the text, so the session follows suggestions and
    // new problems as well as typing. It stays silent when the text is the same as before.
    connect(ReplacementWord, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_session.setReplacement(text);
        UpdateButtons();
    });
    connect(UserDictList, &QComboBox::editTextChanged, this, &SpellingCheckerForm2::UpdateButtons);
}

bool SpellingCheckerForm2::load()
{
    QString error, warning;
    // Without a usable session the user is told why and false is returned, with no check started.
    // A warning is shown too, but the check goes ahead.
    const bool ready = m_session.prepare(storedSpellSettings(), &error, &warning);
    setWindowTitle(m_session.caption());
    if (!ready) {
        vm::dialogs().message(this, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QStringLiteral("Spelling"), error);
        return false;
    }
    if (!warning.isEmpty())
        vm::dialogs().message(this, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QStringLiteral("Spelling"), warning);
    fillUserDictList();
    // The switches reach the checker before it looks at the first word.
    RestoreW2();
    // May already report the end of the check, before the dialog is shown; load() still returns
    // true.
    onSpellEvent(m_session.start());
    return true;
}

void SpellingCheckerForm2::fillUserDictList()
{
    UserDictionaries& lists = m_session.engine().userDictionaries();
    // Items are added in the order of the engine's lists, and the first is preselected so that Add
    // has a target at once.
    UserDictList->clear();
    for (int i = 0; i < lists.count(); ++i)
        UserDictList->addItem(lists.name(i));
    if (UserDictList->count() > 0)
        UserDictList->setCurrentIndex(0);
}

void SpellingCheckerForm2::RestoreW2()
{
    // Runs from load() and again each time the window is activated during a check, so switches
    // stored in the meantime take effect on the words still to come.
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(storedDialogPosition(storedTwips(vm::reg::SpLeft), storedTwips(vm::reg::SpTop), frameGeometry().size(),
                                  screen->availableGeometry()));
    m_session.applySwitches(storedSpellSettings());
}

void SpellingCheckerForm2::SaveWindowPosition()
{
    // The reverse of storedDialogPosition(): x 66 is stored as 990 and read back as 66. x() and
    // y() include the window frame, as move() expects.
    vm::SaveRegSetting(vm::reg::App, vm::reg::SectionSpelling, vm::reg::SpLeft, QString::number(float(x() * kTwipsPerPixel)));
    vm::SaveRegSetting(vm::reg::App, vm::reg::SectionSpelling, vm::reg::SpTop, QString::number(float(y() * kTwipsPerPixel)));
}

bool SpellingCheckerForm2::event(QEvent* e)
{
    // Once the check is done there are no more words for the switches to affect, and the window is
    // left where it is.
    if (e->type() == QEvent::WindowActivate && !m_session.CheckDone)
        RestoreW2();
    return QDialog::event(e);
}

void SpellingCheckerForm2::hideEvent(QHideEvent* e)
{
    // Closing hides the dialog whether it was accepted or rejected, so saving here covers both.
    SaveWindowPosition();
    QDialog::hideEvent(e);
}

void SpellingCheckerForm2::onSpellEvent(SpellEvent e)
{
    if (e == SpellEvent::Complete || e == SpellEvent::Failed) {
        // Comes before the caption is set, because UpdateButtons() may write a caption of its own
        // to the same button.
        UpdateButtons();
        CancelBtn->setText(QStringLiteral("Close"));
        // When the check ends inside load(), the dialog is not on screen yet and there is nothing
        // to close.
        if (isVisible())
            accept();
        return;
    }
    SpellEngine& engine = m_session.engine();
    ProblemLabel->setText(problemCaption(e));
    ProblemWord->setAccessibleName(plainCaption(ProblemLabel->text()));
    ProblemWord->setText(engine.problemWord());
    // A repeated word gets an empty replacement, with which the engine's change() deletes it. For
    // a plain misspelling the engine proposes the word itself until a suggestion takes its place.
    ReplacementWord->setText(e == SpellEvent::Doubled ? QString() : engine.replacementWord());
    if (e == SpellEvent::Misspelled || e == SpellEvent::Digits)
        FillSuggestions();
    else if (e != SpellEvent::Doubled)
        vm::emptyView(SuggestionsList);
    UpdateButtons();
}

void SpellingCheckerForm2::FillSuggestions()
{
    BusyCursor busy;
    // Emptied before the search, so the old suggestions do not stay on view beside the new word.
    vm::emptyView(SuggestionsList);
    m_session.suggest();
    SuggestionsList->addItems(m_session.engine().suggestions());
    // Selecting the first row copies that suggestion into the replacement field through
    // currentRowChanged. With no suggestions the field keeps its text.
    if (SuggestionsList->count() > 0)
        SuggestionsList->setCurrentRow(0);
}

void SpellingCheckerForm2::UpdateButtons()
{
    // The full name is needed: the member function of the same name would otherwise hide the free
    // one. That function decides the states, and this method just applies them to the widgets.
    const ButtonStates s = vm::proofing::UpdateButtons(
        m_session.buttonInputs(ProblemWord->text(), ReplacementWord->text(), UserDictList->count()));
    IgnoreBtn->setEnabled(s.ignore);
    IgnoreAllBtn->setEnabled(s.ignoreAll);
    ChangeBtn->setEnabled(s.change);
    ChangeBtn->setText(s.changeCaption);
    // The caption varies with the state, so the accessible name has to change along with it.
    ChangeBtn->setAccessibleName(s.changeCaption);
    ChangeAllBtn->setEnabled(s.changeAll);
    AddBtn->setEnabled(s.add);
    SuggestBtn->setEnabled(s.suggest);
    UndoBtn->setEnabled(s.undo);
    if (m_session.CheckDone)
        CancelBtn->setText(s.cancelCaption);
}

int SpellingCheckerForm2::selectedDictionary() const
{
    const int index = UserDictList->currentIndex();
    // The combo box is editable, and typing over an entry can leave currentIndex on the old one.
    // An index counts only while its text is still what the box shows; anything else gives -1.
    return index >= 0 && UserDictList->itemText(index) == UserDictList->currentText() ? index : -1;
}

void SpellingCheckerForm2::IgnoreBtn_Click() { onSpellEvent(m_session.ignore()); }
void SpellingCheckerForm2::IgnoreAllBtn_Click() { onSpellEvent(m_session.ignoreAll()); }
void SpellingCheckerForm2::ChangeBtn_Click() { onSpellEvent(m_session.change()); }
void SpellingCheckerForm2::ChangeAllBtn_Click() { onSpellEvent(m_session.changeAll()); }
void SpellingCheckerForm2::UndoBtn_Click() { onSpellEvent(m_session.undo()); }

void SpellingCheckerForm2::SuggestBtn_Click()
{
    FillSuggestions();
    // If the first suggestion equals the text already in the field, no textChanged signal arrives,
    // so the buttons are refreshed explicitly.
    UpdateButtons();
}

void SpellingCheckerForm2::AddBtn_Click()
{
    const int index = selectedDictionary();
    // Typed text that names no listed dictionary ends here, before the session is asked to add
    // anything.
    if (index < 0) {
        vm::dialogs().message(this, vm::MsgIcon::None, vm::MsgButtons::OK, QString(), QStringLiteral("No user dictionary selected."));
        return;
    }
    QString error;
    const SpellEvent next = m_session.add(UserDictList->itemText(index), &error);
    // A failed add is reported, but the check still moves on with the event returned. The message
    // comes first because onSpellEvent() may close the dialog.
    if (!error.isEmpty())
        vm::dialogs().message(this, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QStringLiteral("Spelling"), error);
    onSpellEvent(next);
}

void SpellingCheckerForm2::Command1_Click()
{
    auto* dialog = new UserDictionariesDialog(m_session.engine().userDictionaries(), this);
    // open() returns at once while the dialog stays up, so the dialog has to delete itself when it
    // closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void SpellingCheckerForm2::Command2_Click()
{
    // Covers building and opening the list, not the time it stays open, since open() does not
    // wait.
    BusyCursor busy;
    auto* list = new BatchForm(m_box, this);
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->open();
}

void SpellingCheckerForm2::CancelBtn_Click() { reject(); }

// accept() does not pass through here, so a check that runs to its end is not cancelled. Once
// CheckDone is set, the button merely closes the dialog.
void SpellingCheckerForm2::reject()
{
    // Cancel, Esc and the close box all end here: leaving before the check finished abandons it.
    if (!m_session.CheckDone)
        m_session.cancel();
    QDialog::reject();
}

}

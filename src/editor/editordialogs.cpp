/*
 * Shows a Find or Replace window for one editor and runs the searches its buttons ask for. open()
 * finds or builds the window, the constructor fills its fields from the last search that
 * EditorGlobals keeps, and a short selection then overrides the text to find. The find and replace
 * buttons first go through storeSearch(), which writes the fields back to that shared search, and
 * only then call the editor. Because the search lives outside the window, it outlasts the window
 * and serves other editors too.
 */
#include "editor/editordialogs.h"

#include "editor/editorcontrol.h"
#include "editor/selectedline.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

EditorFindDialog::EditorFindDialog(EditorControl* editor, bool replace) : QDialog(editor), m_editor(editor)
{
    setWindowTitle(replace ? tr("Replace") : tr("Find"));
    // Closing destroys the window, so the pointer from open() holds only until then, and fields
    // changed since the last stored search are lost.
    setAttribute(Qt::WA_DeleteOnClose);
    const EditorGlobals::Search& last = EditorGlobals::instance().lastSearch();

    auto* form = new QFormLayout;
    m_findWhat = new QComboBox;
    m_findWhat->setEditable(true);
    showFindText(last.text);
    // Comes after showFindText(last.text) so that a usable selection wins over the last search;
    // both need m_findWhat to exist.
    takeSelection();
    form->addRow(tr("Fi&nd what:"), m_findWhat);
    // m_replaceWith stays null in the Find form; isReplace() and storeSearch() tell the two forms
    // apart by that.
    if (replace) {
        m_replaceWith = new QComboBox;
        m_replaceWith->setEditable(true);
        m_replaceWith->setEditText(last.replacement);
        form->addRow(tr("Re&place with:"), m_replaceWith);
    }
    m_matchCase = new QCheckBox(tr("Match &case"));
    m_wholeWord = new QCheckBox(tr("Match &whole word only"));
    m_regex = new QCheckBox(tr("Regular e&xpression"));
    m_wrap = new QCheckBox(tr("Wra&p around"));
    m_matchCase->setChecked(last.matchCase);
    m_wholeWord->setChecked(last.wholeWord);
    m_regex->setChecked(last.regularExpression);
    m_wrap->setChecked(last.wrap);
    auto* direction = new QGroupBox(tr("Direction"));
    m_up = new QRadioButton(tr("&Up"));
    m_down = new QRadioButton(tr("&Down"));
    (last.forward ? m_down : m_up)->setChecked(true);
    // Laying the buttons out here makes the group box their parent, and radio buttons with one
    // parent exclude each other. That is why storeSearch() can read m_down alone.
    auto* dirLayout = new QHBoxLayout(direction);
    dirLayout->addWidget(m_up);
    dirLayout->addWidget(m_down);

    auto* options = new QVBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(m_matchCase), static_cast<QWidget*>(m_wholeWord),
                       static_cast<QWidget*>(m_regex), static_cast<QWidget*>(m_wrap)})
        options->addWidget(w);
    auto* optionsRow = new QHBoxLayout;
    optionsRow->addLayout(options);
    optionsRow->addWidget(direction, 0, Qt::AlignTop);

    // ActionRole buttons neither accept nor reject the dialog, so it stays open for repeated
    // searches; only Cancel is connected to reject().
    auto* buttons = new QDialogButtonBox(Qt::Vertical);
    auto* findButton = buttons->addButton(tr("&Find Next"), QDialogButtonBox::ActionRole);
    findButton->setDefault(true);
    connect(findButton, &QPushButton::clicked, this, &EditorFindDialog::findNext);
    if (replace) {
        connect(buttons->addButton(tr("&Replace"), QDialogButtonBox::ActionRole), &QPushButton::clicked, this,
                &EditorFindDialog::replaceNext);
        connect(buttons->addButton(tr("Replace &All"), QDialogButtonBox::ActionRole), &QPushButton::clicked, this,
                &EditorFindDialog::replaceAll);
    }
    connect(buttons->addButton(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &QDialog::reject);

    m_status = new QLabel;
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addLayout(optionsRow);
    left->addWidget(m_status);
    // The widgets above were made without a parent; joining the layout installed on the dialog
    // gives them to it, and they are deleted with it.
    auto* root = new QHBoxLayout(this);
    root->addLayout(left, 1);
    root->addWidget(buttons);
}

EditorFindDialog* EditorFindDialog::open(EditorControl* editor, bool replace)
{
    EditorFindDialog* dialog = nullptr;
    // A window that was closed may remain a child of the editor until its deferred deletion runs,
    // so the visibility test keeps it from being picked up again.
    for (EditorFindDialog* open : editor->findChildren<EditorFindDialog*>(QString(), Qt::FindDirectChildrenOnly))
        if (open->isReplace() == replace && open->isVisible())
            dialog = open;
    if (dialog)
        dialog->takeSelection();
    else
        dialog = new EditorFindDialog(editor, replace);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    dialog->m_findWhat->setFocus(Qt::OtherFocusReason);
    // With the whole text selected, typing replaces the prefilled text at once.
    dialog->m_findWhat->lineEdit()->selectAll();
    return dialog;
}

// A short selection within one line is what to find; any other leaves the box as it was: a
// selection of a long line is rarely what is looked for, and a box of it is slow to lay out.
void EditorFindDialog::takeSelection()
{
    const selectedline::Start selected = selectedline::whole(*m_editor, FindPrefillCharacters);
    if (!selected.text.isEmpty())
        showFindText(selected.text);
}

// A box of the page leaves it only as U+FFFD, so the field shows that; while it does, the search
// is for the box itself, as the page holds it.
void EditorFindDialog::showFindText(const QString& text)
{
    // The two strings are a pair and must change together: storeSearch() compares the field with
    // m_findShown and, when they are equal, searches for m_findHeld.
    m_findHeld = text;
    m_findShown = EditorControl::shownOutside(text);
    m_findWhat->setEditText(m_findShown);
}

bool EditorFindDialog::storeSearch()
{
    // The fields' text comes from outside, unless it is the page's own as it was put there.
    const QString findWhat = m_findWhat->currentText();
    const bool fromPage = findWhat == m_findShown;
    // Both fields are checked before anything is written, so a refusal leaves the shared search as
    // it was. Text still equal to m_findShown skips the check; a single changed character makes it
    // outside text.
    if ((!fromPage && !m_editor->takesOutside(findWhat))
        || (m_replaceWith && !m_editor->takesOutside(m_replaceWith->currentText())))
        return false;
    EditorGlobals::Search& s = EditorGlobals::instance().lastSearch();
    s.text = fromPage ? m_findHeld : findWhat;
    // A Find window leaves the stored replacement alone, so the next Replace window still offers
    // it.
    if (m_replaceWith)
        s.replacement = m_replaceWith->currentText();
    s.matchCase = m_matchCase->isChecked();
    s.wholeWord = m_wholeWord->isChecked();
    s.regularExpression = m_regex->isChecked();
    s.wrap = m_wrap->isChecked();
    s.forward = m_down->isChecked();
    return true;
}

void EditorFindDialog::findNext()
{
    if (!storeSearch())
        return;
    const auto& s = EditorGlobals::instance().lastSearch();
    m_editor->FindNext(s, s.forward);
}

void EditorFindDialog::replaceNext()
{
    if (!storeSearch())
        return;
    m_editor->ReplaceNext(EditorGlobals::instance().lastSearch());
}

void EditorFindDialog::replaceAll()
{
    if (!storeSearch())
        return;
    const int count = m_editor->ReplaceAll(EditorGlobals::instance().lastSearch());
    // A negative count leaves the label as it was, while zero is reported like other counts.
    if (count >= 0)
        m_status->setText(tr("%n occurrence(s) replaced.", nullptr, count));
}

/*
 * Holds two forms that write a elements: one builds a complete link at the caret, the other wraps
 * the selection in a named anchor. The hyperlink form survives being closed, so prepare() has to
 * run before each showing to empty the boxes, while the lists that insert() has grown stay. The
 * anchor form can be given a name through setName() and does nothing but warn when the name is
 * empty.
 */
#include "dialogs/linkdialogs.h"

#include "dialogs/formparts.h"
#include "dialogs/markup.h"
#include "document/insertion.h"
#include "platform/windows/firstfield.h"
#include "settings/listutils.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vm::elementdialogs {

HyperlinkDialog::HyperlinkDialog() : ElementDialog(QStringLiteral("frmHW3"), QStringLiteral("Hyperlink"))
{
    // Cancel only hides it, so the histories last the session.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    m_type = addCombo(grid, 0, 0, QStringLiteral("Type"), QStringLiteral("Combo5"),
                      {"", "http://", "https://", "ftp://", "gopher://", "telnet://", "wais://", "news:", "file://", "#",
                       "mailto:", "JavaScript: "},
                      QString());
    m_link = addCombo(grid, 1, 0, QStringLiteral("Link"), QStringLiteral("txtActuallink"), {}, QString());
    QToolButton* browse = browseButton(QStringLiteral("Toolbar2"), this);
    grid->addWidget(browse, 1, 2);
    m_text = addCombo(grid, 2, 0, QStringLiteral("Text"), QStringLiteral("txtDesc"), {}, QString());
    m_target = addCombo(grid, 3, 0, QStringLiteral("Target"), QStringLiteral("Combo6"),
                        {"", "_blank", "_parent", "_self", "_top", "Banner", "Contents", "main", "menu"}, QString());
    m_title = addLine(grid, 4, 0, QStringLiteral("Title "), QStringLiteral("txtTitle"));
    m_tab = addLine(grid, 5, 0, QStringLiteral("Tab Index"), QStringLiteral("txttab"));
    m_tab->setToolTip(QStringLiteral("Enter a number for the tab order"));
    m_access = addLine(grid, 6, 0, QStringLiteral("Access key"), QStringLiteral("txtAcc"));
    m_access->setToolTip(QStringLiteral("Enter a keyboard equivalent (one letter)"));
    // By default an editable combo adds its text to the list when Enter is pressed. Here the lists
    // grow in insert() alone, so they hold what was really inserted.
    for (QComboBox* c : {m_type, m_link, m_text, m_target})
        c->setInsertPolicy(QComboBox::NoInsert);
    connect(browse, &QToolButton::clicked, this, [this] {
        if (const auto name = browseForMarkupPath(this, QStringLiteral("All Files (*.*)|*.*")))
            m_link->setCurrentText(*name);
    });
    connect(addInsertCancel(layout, QStringLiteral("Command1"), QStringLiteral("Command2")), &QPushButton::clicked, this,
            &HyperlinkDialog::insert);
    setMinimumWidth(360);
    // The link is typed first; the type before it is an optional prefix.
    vm::setFirstField(this, m_link);
}

void HyperlinkDialog::prepare(const QString& selectedText)
{
    // This changes the current text and not the items, so the link history survives.
    for (QComboBox* c : {m_link, m_type, m_target})
        c->setCurrentText(QString());
    for (QLineEdit* e : {m_title, m_tab, m_access})
        e->clear();
    // Replaces the text left from the last showing; with nothing selected the box becomes empty.
    m_text->setCurrentText(selectedText);
}

void HyperlinkDialog::insert()
{
    // The values are matched to the fields by position and are all strings, so a swapped pair
    // would still compile and end up in the wrong attribute.
    const LinkOptions o{m_type->currentText(), m_link->currentText(), m_text->currentText(), m_target->currentText(),
                        m_title->text(), m_tab->text(), m_access->text()};
    InsertTextAtCaret(hyperlinkMarkup(o));
    // The boxes keep their texts; adding an item must not change them.
    for (QComboBox* history : {m_text, m_link}) {
        // Read first and put back last: adding an item to an empty combo makes that item current,
        // and removing items can move the current one, either of which may replace the text in the
        // box.
        const QString text = history->currentText();
        history->addItem(text);
        vm::RemoveComboDuplicates(history);
        history->setCurrentText(text);
    }
}

AnchorDialog::AnchorDialog() : ElementDialog(QStringLiteral("frmHW4"), QStringLiteral("Named Anchor"))
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    m_name = addLine(grid, 0, 0, QStringLiteral("Anchor Name"), QStringLiteral("txtAcc"));
    connect(addInsertCancel(layout, QStringLiteral("Command1"), QStringLiteral("Command2")), &QPushButton::clicked, this,
            &AnchorDialog::insert);
    setMinimumWidth(300);
}

void AnchorDialog::setName(const QString& name)
{
    m_name->setText(name);
}

void AnchorDialog::insert()
{
    // An empty name leaves the document untouched and the form open for another try.
    if (m_name->text().isEmpty()) {
        tell(vm::MsgIcon::Exclamation, QStringLiteral("Anchor name required."));
        return;
    }
    // For the name "top" the prefix opens an anchor with that name, the suffix closes it, and the
    // selection stands between them.
    const Wrap w = anchorWrap(m_name->text());
    WrapSelection(w.prefix, w.suffix, w.caretBack);
}

} // namespace vm::elementdialogs

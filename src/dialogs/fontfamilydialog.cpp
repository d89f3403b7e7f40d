/*
 * Builds a face attribute from the fonts on this machine and writes it at the caret. The
 * constructor connects the list and the generic combo to strFont, then fills the list through
 * DajFont. Each change of selection or generic name rebuilds the family text, and insert calls
 * strFont once more for the value it writes before closing.
 */
#include "dialogs/fontfamilydialog.h"

#include "dialogs/formparts.h"
#include "dialogs/markup.h"
#include "document/insertion.h"
#include "document/markupescape.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace vm::elementdialogs {

QStringList installedFontFamilies()
{
    // Matches a bracketed suffix at the end of a name, with the blanks before it: "Name [Foundry]"
    // becomes "Name".
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    QStringList names;
    for (QString family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        names << family.remove(foundry);
    }
    // Runs after the suffixes are gone, because two foundries' versions of one family become equal
    // only then. The comparison is case-sensitive, unlike the sort below.
    names.removeDuplicates();
    names.sort(Qt::CaseInsensitive);
    return names;
}

FontFamilyDialog::FontFamilyDialog()
    : ElementDialog(QStringLiteral("frmFontGen"), QStringLiteral("Generate Font Family"))
{
    auto* layout = new QVBoxLayout(this);
    auto* fontsLabel = new QLabel(QStringLiteral("Select Fonts:"));
    layout->addWidget(fontsLabel);
    m_fonts = new QListWidget;
    m_fonts->setObjectName(QStringLiteral("txtFont1"));
    m_fonts->setAccessibleName(fontsLabel->text());
    // In this mode a click toggles one row and leaves the others selected, so several fonts can be
    // gathered without a modifier key.
    m_fonts->setSelectionMode(QAbstractItemView::MultiSelection);
    fontsLabel->setBuddy(m_fonts);
    layout->addWidget(m_fonts);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    m_generic = addCombo(grid, 0, 0, QStringLiteral("Generic:"), QStringLiteral("Combo1"),
                         {"serif", "sans-serif", "monospace", "cursive", "fantasy"}, QString());
    m_family = addLine(grid, 1, 0, QStringLiteral("Font Family:"), QStringLiteral("Text1"));
    connect(m_fonts, &QListWidget::itemSelectionChanged, this, &FontFamilyDialog::strFont);
    connect(m_generic, &QComboBox::currentTextChanged, this, &FontFamilyDialog::strFont);
    connect(addInsertCancel(layout, QStringLiteral("Command1"), QStringLiteral("Command2")), &QPushButton::clicked, this,
            &FontFamilyDialog::insert);
    resize(360, 420);
    DajFont();
}

void FontFamilyDialog::DajFont()
{
    m_fonts->addItems(installedFontFamilies());
}

QString FontFamilyDialog::strFont()
{
    // Names are gathered in row order, not in the order they were clicked.
    QStringList selected;
    for (int i = 0; i < m_fonts->count(); ++i) {
        if (m_fonts->item(i)->isSelected())
            selected << m_fonts->item(i)->text();
    }
    const QString family = fontFamilyList(selected, m_generic->currentText());
    m_family->setText(family);
    return family;
}

void FontFamilyDialog::insert()
{
    InsertTextAtCaret(QStringLiteral("face=\"") + attributeValue(strFont()) + u'"');
    close();
}

} // namespace vm::elementdialogs

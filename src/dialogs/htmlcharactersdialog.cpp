/*
 * Shows the character table as a four-column grid whose cells can be inserted into the document or
 * copied to the clipboard. Grid rows follow the table's order, so the current row number also
 * finds the record behind the two status panels. Insert, copy and item activation all go through
 * chosenText, which refuses the Description column. Neither action closes the window, so several
 * characters can be taken in turn.
 */
#include "dialogs/htmlcharactersdialog.h"

#include "dialogs/htmlcharacters.h"
#include "document/insertion.h"
#include "platform/windows/itemactivate.h"
#include "platform/windows/viewfollow.h"

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vm::elementdialogs {

CharacterGridDialog::CharacterGridDialog()
    : ElementDialog(QStringLiteral("frmCharSpec"), QStringLiteral("Special Characters"))
{
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Double click on Char,  HTML od Decimal value to insert"));
    frame->setObjectName(QStringLiteral("frSpec"));
    layout->addWidget(frame);
    auto* frameLayout = new QVBoxLayout(frame);
    m_grid = new QTableWidget(0, 4);
    m_grid->setObjectName(QStringLiteral("MSF1"));
    m_grid->setAccessibleName(QStringLiteral("Special Characters"));
    // Cells cannot be edited, so the text that insert and copy read is what the table supplied.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    frameLayout->addWidget(m_grid);
    auto* buttons = new QHBoxLayout;
    QPushButton* insertButton = addButton(buttons, QStringLiteral("Command4"), QStringLiteral("&Insert"));
    QPushButton* copyButton = addButton(buttons, QStringLiteral("Command5"), QStringLiteral("&Copy"));
    buttons->addStretch();
    QPushButton* close = addButton(buttons, QStringLiteral("Command6"), QStringLiteral("Close"));
    layout->addLayout(buttons);
    auto* status = new QHBoxLayout;
    m_description = new QLabel;
    m_description->setObjectName(QStringLiteral("SB1_1"));
    m_altCode = new QLabel;
    m_altCode->setObjectName(QStringLiteral("SB1_2"));
    for (QLabel* panel : {m_description, m_altCode}) {
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        status->addWidget(panel, 1);
    }
    layout->addLayout(status);
    connect(insertButton, &QPushButton::clicked, this, &CharacterGridDialog::insert);
    connect(copyButton, &QPushButton::clicked, this, &CharacterGridDialog::copy);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // Activating a cell does the same as the Insert button, including the message on the
    // Description column.
    vm::onItemActivated(m_grid, this, [this](const QModelIndex&) { insert(); });
    vm::followCurrentItem(m_grid, this, [this] {
        const int row = m_grid->currentRow();
        // currentRow is -1 when no cell is current. The check keeps that, or a row beyond the
        // table, from being used as an index, and the panels keep their last text.
        if (row < 0 || row >= int(characterTable().size()))
            return;
        // Valid only while the grid keeps the table's order; sorting the grid would pair a row
        // with another character's status.
        const CharacterRow& c = characterTable()[std::size_t(row)];
        m_description->setText(charDescriptionStatus(c));
        m_altCode->setText(altCodeStatus(c));
    });
    // Comes after the four columns exist and the follow handler is connected.
    FillSpecialCharGrid();
    resize(440, 420);
}

void CharacterGridDialog::FillSpecialCharGrid()
{
    m_grid->setHorizontalHeaderLabels({"Char", "Description", "HTML", "Decimal"});
    const auto rows = characterTable();
    // The rows must exist before the loop, because setItem needs a valid position. The grid owns
    // the items it is given.
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < 4; ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(characterCell(rows[std::size_t(r)], c)));
        // A character that shows nothing is spoken by what it is.
        if (characterCell(rows[std::size_t(r)], 0).trimmed().isEmpty())
            m_grid->item(r, 0)->setData(Qt::AccessibleTextRole, characterCell(rows[std::size_t(r)], 1));
    }
}

std::optional<QString> CharacterGridDialog::chosenText()
{
    // Column 1 holds the description, which is not markup. The user is told so, and the empty
    // optional makes both callers stop.
    if (m_grid->currentColumn() == 1) {
        tell(vm::MsgIcon::None, QStringLiteral("Select Char, HTML od Decimal value to insert."));
        return std::nullopt;
    }
    const QTableWidgetItem* item = m_grid->currentItem();
    // With no current cell the result is an empty string, not nullopt; the callers skip both.
    return item ? item->text() : QString();
}

void CharacterGridDialog::insert()
{
    const std::optional<QString> text = chosenText();
    // An empty cell would only delete the selection.
    if (text && !text->isEmpty())
        InsertTextAtCaret(*text);
}

void CharacterGridDialog::copy()
{
    const std::optional<QString> text = chosenText();
    // An empty cell, such as Char or Decimal in the "space" row, leaves the clipboard as it was.
    if (text && !text->isEmpty())
        QGuiApplication::clipboard()->setText(*text);
}

} // namespace vm::elementdialogs

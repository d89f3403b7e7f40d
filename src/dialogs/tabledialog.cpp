/*
 * Builds the table form and turns its boxes into markup at the caret. The constructor lays out the
 * fields and connects the insert button to insert(), which parses the two counts, weighs the
 * number of cells and may refuse or ask first. Only then does AddTable2() gather the remaining
 * boxes into a TableOptions and hand it to tableMarkup(). The member pointers set in the
 * constructor are the only state the steps share.
 */
#include "dialogs/tabledialog.h"

#include "dialogs/conversions.h"
#include "dialogs/formparts.h"
#include "dialogs/markup.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/insertion.h"
#include "platform/windows/colourbuttonname.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vm::elementdialogs {
namespace {
// Both limits are exclusive: 10,000 cells go in without a question, 10,001 up to 1,000,000 are
// asked about, and 1,000,001 are refused.
constexpr qint64 kAskAbove = 10'000;
constexpr qint64 kRefuseAbove = 1'000'000;
}

TableDialog::TableDialog() : ElementDialog(QStringLiteral("frmHW5"), QStringLiteral("Table"))
{
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox;
    layout->addWidget(frame);
    auto* grid = new QGridLayout(frame);
    m_picker = new PickerHost(this);
    m_picker->closeOnClick(frame);

    // Fields on the left start at grid column 0 and leave column 2 for a unit box, swatch or
    // browse button; those on the right start at column 3.
    m_rows = addLine(grid, 0, 0, QStringLiteral("Rows"), QStringLiteral("txtRows"), QStringLiteral("1"));
    m_cols = addLine(grid, 0, 3, QStringLiteral("Cols"), QStringLiteral("txtCols"), QStringLiteral("1"));
    m_width = addLine(grid, 1, 0, QStringLiteral("W"), QStringLiteral("txtW"), QStringLiteral("100"));
    m_widthUnit = new QComboBox;
    m_widthUnit->setObjectName(QStringLiteral("cmbW"));
    m_height = addLine(grid, 2, 0, QStringLiteral("H"), QStringLiteral("txtH"));
    m_heightUnit = new QComboBox;
    m_heightUnit->setObjectName(QStringLiteral("cmbH"));
    // Each unit box is spoken with the size it belongs to.
    for (auto [unit, initial, row, name] :
         {std::tuple{m_widthUnit, "%", 1, "W unit"}, std::tuple{m_heightUnit, "px", 2, "H unit"}}) {
        unit->setEditable(true);
        unit->addItems({"px", "%"});
        unit->setCurrentText(QLatin1String(initial));
        unit->setAccessibleName(QLatin1String(name));
        grid->addWidget(unit, row, 2);
    }
    m_border = addLine(grid, 3, 0, QStringLiteral("Border"), QStringLiteral("txtBrdr"), QStringLiteral("0"));
    const char* colourLabels[] = {"BgColor", "Brdr Color"};
    for (int i = 0; i < 2; ++i) {
        m_colours[i] = addLine(grid, 4 + i, 0, QLatin1String(colourLabels[i]), QStringLiteral("txttbg%1").arg(i));
        m_swatches[i] = new ColourSwatch(QStringLiteral("lbltbg%1").arg(i));
        nameColourButton(m_swatches[i], m_swatches[i]->colour(), QLatin1String(colourLabels[i]));
        grid->addWidget(m_swatches[i], 4 + i, 2);
        // Both swatches share one picker, so each click passes its own swatch and colour box. The
        // index is captured by value because the loop variable is gone when the click comes.
        connect(m_swatches[i], &QToolButton::clicked, this, [this, i] { m_picker->open(m_swatches[i], m_colours[i]); });
    }
    m_background = addLine(grid, 6, 0, QStringLiteral("Bg Image"), QStringLiteral("bgIm"));
    QToolButton* browse = browseButton(QStringLiteral("Toolbar1"), frame);
    grid->addWidget(browse, 6, 2);
    m_align = addCombo(grid, 1, 3, QStringLiteral("Align"), QStringLiteral("cmbAlign"), {"center", "left", "right", "Default"},
                       QStringLiteral("Default"));
    m_spacing = addLine(grid, 2, 3, QStringLiteral("CellSpace"), QStringLiteral("txtCS"), QStringLiteral("0"));
    m_padding = addLine(grid, 3, 3, QStringLiteral("CellPad"), QStringLiteral("txtCP"), QStringLiteral("0"));
    connect(browse, &QToolButton::clicked, this, [this] {
        if (const auto name = browseForMarkupPath(this, QStringLiteral("Images (*.jpg;*.gif)|*.jpg;*.gif|All Files  (*.*)|*.*")))
            m_background->setText(*name);
    });
    connect(addInsertCancel(layout, QStringLiteral("Command3"), QStringLiteral("Command2")), &QPushButton::clicked, this,
            &TableDialog::insert);
    // Measured last, with every row in the layout: the hint can raise the minimum above 440 by 330
    // but never lower it.
    setMinimumSize(sizeHint().expandedTo(QSize(440, 330)));
}

void TableDialog::insert()
{
    const std::optional<qint32> cols = parseWholeNumber(m_cols->text());
    const std::optional<qint32> rows = parseWholeNumber(m_rows->text());
    if (!cols || !rows) {
        tell(vm::MsgIcon::Exclamation, QStringLiteral("Rows and Cols must be whole numbers."));
        return;
    }
    // Widened to 64 bits before multiplying, since 100,000 rows by 100,000 columns exceed 32 bits.
    // Negative rows count as none and columns below one as one, so 5 rows by 0 columns weigh 5
    // cells. This affects only the estimate; the counts go on as parsed.
    const qint64 cells = qint64(std::max(0, *rows)) * std::max(1, *cols);
    if (cells > kRefuseAbove) {
        tell(vm::MsgIcon::Exclamation, QStringLiteral("A table of more than 1,000,000 cells cannot be inserted."));
        return;
    }
    if (cells > kAskAbove) {
        // The document may be closed while the question is up. The guarded pointer remembers which
        // one was asked about, so a Yes for a document that has gone inserts nothing.
        const QPointer<DocumentWindow> asked = ActiveDocument();
        if (vm::dialogs().message(this, vm::MsgIcon::Question, vm::MsgButtons::YesNo, QString(),
                                  QStringLiteral("The table has %1 cells. Insert it?").arg(cells))
                != vm::MsgAnswer::Yes
            || !stillOpen(asked))
            return;
    }
    AddTable2(*cols, *rows);
}

// Takes columns before rows, the reverse of the form's order. The sizes, colours and other boxes
// are passed on as text, without parsing.
void TableDialog::AddTable2(qint32 ColumnCount, qint32 RowCount)
{
    TableOptions o;
    o.width = m_width->text();
    o.widthUnit = m_widthUnit->currentText();
    o.height = m_height->text();
    o.heightUnit = m_heightUnit->currentText();
    o.border = m_border->text();
    o.bgcolor = m_colours[0]->text();
    o.bordercolor = m_colours[1]->text();
    o.background = m_background->text();
    o.align = m_align->currentText();
    o.cellSpacing = m_spacing->text();
    o.cellPadding = m_padding->text();
    InsertTextAtCaret(tableMarkup(o, ColumnCount, RowCount));
}

} // namespace vm::elementdialogs

/*
 * Replaces the editor's selection with the skeleton of a bulleted or numbered list. One class
 * serves both kinds: m_numbered decides which styles are offered, whether there is a start box and
 * which markup function runs. ok() does the work in order: build the block, warn and stay open if
 * the count is unusable, otherwise write the block and close. The position of a style in its list
 * carries meaning, so the lists must not be reordered alone.
 */
#include "dialogs/listdialogs.h"

#include "dialogs/formparts.h"
#include "dialogs/markup.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/insertionplan.h"
#include "editor/editorcontrol.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vm::elementdialogs {
namespace {
// The first entry stands for the plain list: ok() reports entry 0 to bulletListMarkup(), which
// then writes no type.
const QStringList kBulletStyles = {"bullet", "circle", "disk", "square", "none"};
// numberListMarkup() picks the type letter by index from its own array, so the two must keep the
// same order.
const QStringList kNumberStyles = {"1, 2, 3", "I, II, III", "i, ii, iii", "A, B, C", "a, b, c"};

// Small up and down buttons at the box's right end, stepping 1 to 100; typed text stays as typed.
void addStepper(QGridLayout* grid, int row, QLineEdit* box, const QString& objectName)
{
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    for (int step : {1, -1}) {
        auto* b = new QToolButton;
        b->setObjectName(objectName + (step > 0 ? QStringLiteral("Up") : QStringLiteral("Down")));
        b->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setAccessibleName(step > 0 ? QStringLiteral("More") : QStringLiteral("Fewer"));
        // Holding the button down repeats clicked, so the number keeps running.
        b->setAutoRepeat(true);
        QObject::connect(b, &QToolButton::clicked, box, [box, step] {
            bool ok = false;
            const int now = box->text().trimmed().toInt(&ok);
            // Text that is not a number counts as 1, so up gives 2, and down gives 0, which is
            // raised to 1. A typed 500 stepped down becomes 499 and is cut to 100.
            box->setText(QString::number(std::clamp((ok ? now : 1) + step, 1, 100)));
        });
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, row, 2);
}
} // namespace

ListDialog::ListDialog(bool numbered)
    : ElementDialog(numbered ? QStringLiteral("frmNumber") : QStringLiteral("frmBullet"), QStringLiteral("List"), false),
      m_numbered(numbered)
{
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox;
    layout->addWidget(frame);
    auto* grid = new QGridLayout(frame);
    const QStringList& styles = numbered ? kNumberStyles : kBulletStyles;
    m_style = addCombo(grid, 0, 0, numbered ? QStringLiteral("Number style:") : QStringLiteral("Bullet style:"),
                       QStringLiteral("Combo1"), styles, styles.first());
    // Counted at run time because the numbered form has one row more, which moves the boxes below
    // it down.
    int row = 1;
    if (numbered) {
        // Stays null in a bulleted form, so code that reads it must test m_numbered first, as ok()
        // does.
        m_start = addLine(grid, row, 0, QStringLiteral("Start with:"), QStringLiteral("Text3"), QStringLiteral("1"));
        addStepper(grid, row++, m_start, QStringLiteral("UpDown2"));
    }
    m_count = addLine(grid, row, 0, QStringLiteral("Number of items:"), QStringLiteral("text2"), QStringLiteral("1"));
    addStepper(grid, row++, m_count, QStringLiteral("UpDown1"));
    m_header = addLine(grid, row, 0, QStringLiteral("List header:"), QStringLiteral("Text1"));
    connect(addInsertCancel(layout, QStringLiteral("Command1"), QStringLiteral("Command2"), QStringLiteral("OK")),
            &QPushButton::clicked, this, &ListDialog::ok);
}

void ListDialog::ok()
{
    // A typed style equal to an entry's text counts as that entry.
    const QString style = m_style->currentText();
    // The match is exact, including case: "square" gives 3, "Square" gives -1 and is then written
    // as typed.
    const int entry = int((m_numbered ? kNumberStyles : kBulletStyles).indexOf(style));
    const std::optional<QString> block =
        m_numbered ? numberListMarkup(entry, style, m_start->text(), m_count->text(), m_header->text())
                   : bulletListMarkup(style, entry == 0, m_count->text(), m_header->text());
    if (!block) {
        tell(vm::MsgIcon::Exclamation, QStringLiteral("Number of items must be a whole number."));
        return;
    }
    // With no active document nothing is written and the form still closes.
    if (DocumentWindow* doc = ActiveDocument()) {
        // One undo step; the block stays selected with the caret at its end.
        if (doc->cdm1->ReplaceSelection(vm::memorybudget::Step::Delete,
                                        [&](const AskedSelection&) { return convertLineEnds(*block, doc->lineEnd()); }))
            doc->cdm1->SetHighlightedLine(doc->cdm1->GetSel(true).StartLineNo);
    }
    close();
}

} // namespace vm::elementdialogs

/*
 * Gathers face, size, colour, direction and language, and wraps the selected text in a font
 * element built from them. The colour box is filled by the picker, while the combos also accept
 * typed text. On apply the five texts go to fontTagPrefix, and only a prefix that comes back leads
 * to a change in the document and closes the window.
 */
#include "dialogs/fonttagdialog.h"

#include "dialogs/formparts.h"
#include "dialogs/languagecodes.h"
#include "dialogs/markup.h"
#include "document/insertion.h"
#include "platform/windows/windowframe.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vm::elementdialogs {

FontTagDialog::FontTagDialog() : ElementDialog(QStringLiteral("frmTagColor"), QStringLiteral("Format Text"), false)
{
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox;
    frame->setObjectName(QStringLiteral("frm1"));
    layout->addWidget(frame);
    auto* grid = new QGridLayout(frame);
    m_picker = new PickerHost(this);
    // PickerHost watches the dialog itself; the group boxes covering it are registered separately,
    // here and for the language frame, so that a click on them closes the panel too.
    m_picker->closeOnClick(frame);
    m_face = addCombo(grid, 0, 0, QStringLiteral("Name"), QStringLiteral("cmName"),
                      {"Courier New, Courier, monospace", "MS Serif, New York, serif", "Times New Roman, Times, serif",
                       "MS Sans Serif, Geneva, sans-serif", "Verdana, Geneva, Arial, Helvetica, sans-serif",
                       "Arial, Helvetica, sans-serif"},
                      QStringLiteral("Default"));
    m_size = addCombo(grid, 1, 0, QStringLiteral("Size"), QStringLiteral("cmSize"),
                      {"Default", "1", "2", "3", "4", "5", "6", "7", "+1", "+2", "+3", "+4", "-1", "-2", "-3"},
                      QStringLiteral("Default"));
    // The colour text is a bordered, centred label in the form; here a read-only box.
    m_colour = addLine(grid, 2, 0, QStringLiteral("Color"), QStringLiteral("lblHex"));
    // Read-only stops typing but not setText, so the picker can still write its choice here.
    m_colour->setReadOnly(true);
    m_colour->setAlignment(Qt::AlignCenter);
    auto* colourRow = new QHBoxLayout;
    m_swatch = new ColourSwatch(QStringLiteral("lColorpp"));
    // The swatch only displays the colour; the "..." button opens the picker. The panel is still
    // placed under the swatch, since that is the widget passed to open.
    m_swatch->setEnabled(false);
    auto* pick = new QToolButton;
    pick->setObjectName(QStringLiteral("Command4"));
    pick->setToolTip(QStringLiteral("Custom colors"));
    pick->setAccessibleName(QStringLiteral("Custom colors"));
    pick->setText(QStringLiteral("..."));
    colourRow->addWidget(m_swatch);
    colourRow->addWidget(pick);
    grid->addLayout(colourRow, 2, 2);
    connect(pick, &QToolButton::clicked, this, [this] { m_picker->open(m_swatch, m_colour); });

    auto* languageFrame = new QGroupBox(QStringLiteral("Language"));
    languageFrame->setObjectName(QStringLiteral("Frame1"));
    m_picker->closeOnClick(languageFrame);
    auto* languageGrid = new QGridLayout(languageFrame);
    m_dir = addCombo(languageGrid, 0, 0, QStringLiteral("Direction"), QStringLiteral("cmDir"),
                     {"None", "left to right", "right to left"}, QStringLiteral("None"));
    QStringList languages{QStringLiteral("None")};
    // A string_view need not end in a null character, so its length is passed along with the
    // pointer.
    for (std::string_view item : languageCodeItems())
        languages << QString::fromUtf8(item.data(), qsizetype(item.size()));
    m_lang = addCombo(languageGrid, 1, 0, QStringLiteral("Language"), QStringLiteral("cmlang"), languages,
                      QStringLiteral("None"));
    grid->addWidget(languageFrame, 3, 0, 1, 3);
    connect(addInsertCancel(layout, QStringLiteral("Command3"), QStringLiteral("Command2"), QStringLiteral("Apply")),
            &QPushButton::clicked, this, &FontTagDialog::apply);
    // Measured last, when the layouts hold all their widgets. Each dimension takes the larger
    // value: a hint of 350 by 320 gives 380 by 320.
    vm::setFixedFrame(this, sizeHint().expandedTo(QSize(380, 300)));
}

void FontTagDialog::apply()
{
    // The values are matched by position, so their order must stay face, size, colour, direction,
    // language.
    const std::optional<QString> prefix = fontTagPrefix(
        {m_face->currentText(), m_size->currentText(), m_colour->text(), m_dir->currentText(), m_lang->currentText()});
    // Without a prefix nothing is written and the window stays open with its choices intact.
    if (!prefix)
        return;
    WrapSelection(*prefix, QStringLiteral("</font>"), 7);
    close();
}

} // namespace vm::elementdialogs

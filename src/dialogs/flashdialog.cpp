/*
 * Collects the settings of a Flash movie and writes its markup at the caret. The constructor
 * builds the form and connects it; browse fills in the source and name from a chosen file; insert
 * checks the source, copies the fields into a FlashOptions and passes that to flashMarkup. The
 * widgets are the only store of the settings, so each insert uses what the form shows at that
 * moment.
 */
#include "dialogs/flashdialog.h"

#include "dialogs/formparts.h"
#include "dialogs/markup.h"
#include "document/insertion.h"
#include "document/markuppath.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vm::elementdialogs {

FlashDialog::FlashDialog() : ElementDialog(QStringLiteral("frmHW2"), QStringLiteral("Flash"))
{
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox;
    frame->setObjectName(QStringLiteral("Frame4"));
    layout->addWidget(frame);
    auto* grid = new QGridLayout(frame);
    m_picker = new PickerHost(this);
    m_picker->closeOnClick(frame);

    m_source = addLine(grid, 0, 0, QStringLiteral("Source"), QStringLiteral("txtFlash"));
    QToolButton* browse = browseButton(QStringLiteral("Toolbar1"), frame);
    // Column 2 takes the browse button here and the swatch further down, between the fields that
    // start at column 0 and those that start at column 3.
    grid->addWidget(browse, 0, 2);
    m_width = addLine(grid, 1, 0, QStringLiteral("W"), QStringLiteral("txtFW"));
    m_height = addLine(grid, 1, 3, QStringLiteral("H"), QStringLiteral("txtFH"));
    m_hspace = addLine(grid, 2, 0, QStringLiteral("HSpace"), QStringLiteral("txtHSp"));
    m_vspace = addLine(grid, 2, 3, QStringLiteral("VSpace"), QStringLiteral("txtVSp"));
    // insert passes the visible text of this and the other combo boxes to flashMarkup, "Default"
    // included, so rewording an item changes what flashMarkup receives.
    m_align = addCombo(grid, 3, 0, QStringLiteral("Align"), QStringLiteral("cmbFHor"),
                       {"Default", "Baseline", "Top", "Middle", "Bottom", "Absmiddle", "Absbottom", "Left", "Right"},
                       QStringLiteral("Default"));
    m_name = addLine(grid, 3, 3, QStringLiteral("Name"), QStringLiteral("txtName"));
    m_scale = addCombo(grid, 4, 0, QStringLiteral("Scale"), QStringLiteral("cmbFScale"),
                       {"Default (Show All)", "noborder", "exactfit"}, QStringLiteral("Default (Show All)"));
    m_quality = addCombo(grid, 4, 3, QStringLiteral("Quality"), QStringLiteral("cmbFQ"),
                         {"low", "autolow", "autohigh", "high"}, QStringLiteral("high"));
    m_colour = addLine(grid, 5, 0, QStringLiteral("BgColor"), QStringLiteral("lblcol"));
    m_swatch = new ColourSwatch(QStringLiteral("lbltbg"));
    grid->addWidget(m_swatch, 5, 2);
    m_transparent = new QCheckBox(QStringLiteral("Transparent"));
    m_transparent->setObjectName(QStringLiteral("Check1"));
    m_loop = new QCheckBox(QStringLiteral("Loop"));
    m_loop->setObjectName(QStringLiteral("chFP1"));
    m_loop->setChecked(true);
    m_play = new QCheckBox(QStringLiteral("AutoPlay"));
    m_play->setObjectName(QStringLiteral("chFP2"));
    m_play->setChecked(true);
    grid->addWidget(m_transparent, 6, 0, 1, 2);
    grid->addWidget(m_loop, 6, 3);
    grid->addWidget(m_play, 6, 4);
    auto* textLabel = new QLabel(QStringLiteral("Text used in the movie (Line1/Line2/...):"));
    grid->addWidget(textLabel, 7, 0, 1, 5);
    m_text = new QPlainTextEdit;
    m_text->setObjectName(QStringLiteral("txtTekst"));
    m_text->setAccessibleName(textLabel->text());
    m_text->setFixedHeight(60);
    grid->addWidget(m_text, 8, 0, 1, 5);

    connect(m_swatch, &QToolButton::clicked, this, [this] { m_picker->open(m_swatch, m_colour); });
    // Turning transparency on clears the background colour and locks the swatch. Turning it off
    // unlocks the swatch but does not bring the old colour back.
    connect(m_transparent, &QCheckBox::toggled, this, [this](bool on) {
        m_swatch->setEnabled(!on);
        if (on) {
            // An invalid QColor stands for the default colour.
            m_swatch->setColour(QColor());
            m_colour->clear();
        }
    });
    connect(browse, &QToolButton::clicked, this, &FlashDialog::browse);
    connect(addInsertCancel(layout, QStringLiteral("Command1"), QStringLiteral("Command2")), &QPushButton::clicked, this,
            &FlashDialog::insert);
    // Measured after the button row is added, so the minimum covers the whole form and is never
    // below 420 by 360.
    setMinimumSize(sizeHint().expandedTo(QSize(420, 360)));
}

void FlashDialog::insert()
{
    // A refused source ends here with a message: nothing is written, and the dialog stays open
    // with its fields as they were.
    if (!flashSourceAccepted(m_source->text())) {
        tell(vm::MsgIcon::Critical, QStringLiteral("Select Source File (extension .SWF required)."),
             QStringLiteral("Insert Flash"));
        return;
    }
    // The plain struct keeps flashMarkup free of widgets. Numbers such as the width go over as
    // typed text, with no check here.
    FlashOptions o;
    o.source = m_source->text();
    o.width = m_width->text();
    o.height = m_height->text();
    o.hspace = m_hspace->text();
    o.vspace = m_vspace->text();
    o.align = m_align->currentText();
    o.name = m_name->text();
    o.scale = m_scale->currentText();
    o.quality = m_quality->currentText();
    o.bgcolor = m_colour->text();
    o.transparent = m_transparent->isChecked();
    o.loop = m_loop->isChecked();
    o.play = m_play->isChecked();
    // The movie text keeps its line breaks, written as CR LF like the rest.
    o.text = m_text->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    // The dialog is not closed afterwards, so the same settings can be changed and inserted again.
    InsertTextAtCaret(flashMarkup(o));
}

void FlashDialog::browse()
{
    // Cancelling the file box returns before anything is cleared, so the form keeps its contents.
    const std::optional<QString> path = browseForFile(this, QStringLiteral("Flash Player (*.swf)|*.swf|All Files (*.*)|*.*"));
    if (!path)
        return;
    // A new file starts with empty text fields, while the combo boxes and check boxes keep their
    // choices. The clearing has to come before the source and name are set, since both boxes are
    // in this list.
    for (QLineEdit* box : {m_source, m_width, m_height, m_hspace, m_vspace, m_name, m_colour})
        box->clear();
    m_text->clear();
    m_source->setText(markupPathForActiveDocument(*path));
    // Only the last part of the path is passed on: "C:/films/intro.swf" hands over "intro.swf".
    m_name->setText(flashNameFromFile(QFileInfo(*path).fileName()));
}

} // namespace vm::elementdialogs

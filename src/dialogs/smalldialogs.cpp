/*
 * Builds the forms for a horizontal rule, an embedded sound and a marquee, and writes their markup
 * at the caret. Each constructor lays out its widgets and connects the insert button to insert(),
 * which reads the widgets into an options struct, has the matching generator make the text and
 * passes it to InsertTextAtCaret(). The rule form also sends its options to a preview at each
 * change; picture and markup both come from RuleDialog::options(), so they describe the same
 * entries.
 */
#include "dialogs/smalldialogs.h"

#include "dialogs/formparts.h"
#include "dialogs/markup.h"
#include "dialogs/rulepreview.h"
#include "document/insertion.h"
#include "platform/windows/colourbuttonname.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vm::elementdialogs {
namespace {
// The box starts ticked, and callers count on that: the marquee form disables its repeat count to
// match.
QCheckBox* addCheck(QGridLayout* grid, int row, int column, const QString& caption, const QString& objectName)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(objectName);
    box->setChecked(true);
    grid->addWidget(box, row, column, 1, 2);
    return box;
}

// A colour box with its swatch: typing colours the swatch, a click opens the colour dialog.
ColourSwatch* addColourBox(QWidget* dialog, QGridLayout* grid, int row, const QString& label, QLineEdit** box)
{
    *box = addLine(grid, row, 0, label, QStringLiteral("txttbg"));
    auto* swatch = new ColourSwatch(QStringLiteral("lbltbg"));
    nameColourButton(swatch, swatch->colour(), label);
    grid->addWidget(swatch, row, 2);
    followTypedColour(*box, swatch);
    // The handler copies the line edit's pointer, since `box` is merely the address the caller
    // passed in for the result. With the dialog as context object, the connection ends when the
    // dialog is destroyed.
    QObject::connect(swatch, &QToolButton::clicked, dialog, [dialog, box = *box, swatch] { pickColourInto(dialog, box, swatch); });
    return swatch;
}
} // namespace

RuleDialog::RuleDialog() : ElementDialog(QStringLiteral("frmHW6"), QStringLiteral("Horizontal Rule"))
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    m_solid = addCheck(grid, 0, 0, QStringLiteral("&Solid (no shading)"), QStringLiteral("Check14"));
    // Fills m_colour through the last argument, so it has to run before the loop below connects
    // that box.
    m_swatch = addColourBox(this, grid, 1, QStringLiteral("Color:"), &m_colour);
    m_width = addLine(grid, 2, 0, QStringLiteral("Width:"), QStringLiteral("Text9"), QStringLiteral("100"));
    m_unit = new QComboBox;
    m_unit->setObjectName(QStringLiteral("Combo1"));
    // Any unit can be typed here; for one other than "%" or "px" the preview fills its whole
    // width.
    m_unit->setEditable(true);
    m_unit->addItems({"%", "px"});
    m_unit->setAccessibleName(QStringLiteral("Unit"));
    grid->addWidget(m_unit, 2, 2);
    m_height = addLine(grid, 3, 0, QStringLiteral("Height:"), QStringLiteral("Text10"), QStringLiteral("1"));
    grid->addWidget(new QLabel(QStringLiteral("px")), 3, 2);
    m_align = addCombo(grid, 4, 0, QStringLiteral("Align:"), QStringLiteral("Combo3"), {"center", "left", "right", "Default"},
                       QStringLiteral("center"));
    m_preview = new RulePreview;
    layout->addWidget(m_preview);
    const auto follow = [this] { m_preview->setOptions(options()); };
    connect(m_solid, &QCheckBox::toggled, this, follow);
    // textChanged also fires when code sets the text, where textEdited would report typing alone,
    // so the preview does not depend on how a box was filled.
    for (QLineEdit* box : {m_colour, m_width, m_height})
        connect(box, &QLineEdit::textChanged, this, follow);
    for (QComboBox* combo : {m_unit, m_align})
        connect(combo, &QComboBox::currentTextChanged, this, follow);
    // The boxes got their start texts before the signals were connected, so the first picture has
    // to be asked for by hand.
    follow();
    connect(addInsertCancel(layout, QStringLiteral("Command26"), QStringLiteral("Command2")), &QPushButton::clicked, this,
            &RuleDialog::insert);
}

// Numbers stay as typed text here. The preview parses them itself and falls back when one is
// unreadable: a height of "abc" shows as 2 pixels, while the markup generator still receives
// "abc".
RuleOptions RuleDialog::options() const
{
    RuleOptions o;
    o.noshade = m_solid->isChecked();
    o.color = m_colour->text();
    o.width = m_width->text();
    o.unit = m_unit->currentText();
    o.size = m_height->text();
    o.align = m_align->currentText();
    return o;
}

void RuleDialog::insert()
{
    InsertTextAtCaret(ruleMarkup(options()));
}

SoundDialog::SoundDialog() : ElementDialog(QStringLiteral("frmHW7"), QStringLiteral("Embed sound"))
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    m_source = addLine(grid, 0, 0, QStringLiteral("Source"), QStringLiteral("Text16"));
    QToolButton* browse = browseButton(QStringLiteral("Toolbar1"), this);
    grid->addWidget(browse, 0, 2);
    m_autostart = addCheck(grid, 1, 0, QStringLiteral("&Autostart"), QStringLiteral("Check20"));
    m_loop = addCheck(grid, 2, 0, QStringLiteral("&Loop"), QStringLiteral("Check21"));
    m_showControl = addCheck(grid, 3, 0, QStringLiteral("&Show sound control"), QStringLiteral("Check23"));
    connect(browse, &QToolButton::clicked, this, [this] {
        // When no name comes back, the source box keeps what it held.
        if (const auto name = browseForMarkupPath(
                this, QStringLiteral("Sound (*.mid;*.wav;*.au;*.aiff)|*.mid;*.wav;*.au;*.aiff|All Files (*.*)|*.*")))
            m_source->setText(*name);
    });
    connect(addInsertCancel(layout, QStringLiteral("Command7"), QStringLiteral("Command2")), &QPushButton::clicked, this,
            &SoundDialog::insert);
    setMinimumWidth(320);
}

void SoundDialog::insert()
{
    // The source is the one entry this form insists on; without it nothing is written and the
    // other choices stay as they are.
    if (m_source->text().isEmpty()) {
        tell(vm::MsgIcon::Information, QStringLiteral("Select sound file to embed."));
        return;
    }
    // The struct is filled by position: source, autostart, loop, showControl. The last three are
    // all bool, so swapping two of them would still compile and silently write the wrong
    // attributes.
    InsertTextAtCaret(soundMarkup({m_source->text(), m_autostart->isChecked(), m_loop->isChecked(), m_showControl->isChecked()}));
}

MarqueeDialog::MarqueeDialog() : ElementDialog(QStringLiteral("frmHW8"), QStringLiteral("Marquee Properties"))
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    auto* textLabel = new QLabel(QStringLiteral("Text:"));
    grid->addWidget(textLabel, 0, 0);
    m_text = new QPlainTextEdit;
    m_text->setObjectName(QStringLiteral("Text7"));
    m_text->setAccessibleName(QStringLiteral("Text:"));
    m_text->setFixedHeight(60);
    // Spans columns 1 to 4 so that the text box runs over both groups of fields below, the left
    // one from column 0 and the right one from column 3.
    grid->addWidget(m_text, 0, 1, 1, 4);
    m_direction = addCombo(grid, 1, 0, QStringLiteral("Direction:"), QStringLiteral("Combo1"), {"left", "right"},
                           QStringLiteral("left"));
    m_behavior = addCombo(grid, 2, 0, QStringLiteral("Behavior:"), QStringLiteral("Combo2"), {"scroll", "slide", "alternate"},
                          QStringLiteral("scroll"));
    m_align = addCombo(grid, 3, 0, QStringLiteral("Align to text"), QStringLiteral("Combo3"), {"top", "middle", "bottom"},
                       QStringLiteral("top"));
    m_delay = addLine(grid, 1, 3, QStringLiteral("Delay"), QStringLiteral("Text14"), QStringLiteral("60"));
    m_amount = addLine(grid, 2, 3, QStringLiteral("Amount"), QStringLiteral("Text15"), QStringLiteral("5"));
    m_swatch = addColourBox(this, grid, 4, QStringLiteral("BgColor"), &m_colour);
    m_loop = addCheck(grid, 5, 0, QStringLiteral("Loop"), QStringLiteral("Check19"));
    auto* repeatRow = new QHBoxLayout;
    repeatRow->addWidget(new QLabel(QStringLiteral("Repeat")));
    m_repeat = new QLineEdit(QStringLiteral("1"));
    m_repeat->setObjectName(QStringLiteral("Text13"));
    m_repeat->setAccessibleName(QStringLiteral("Repeat"));
    repeatRow->addWidget(m_repeat);
    m_times = new QLabel(QStringLiteral("times"));
    m_times->setObjectName(QStringLiteral("Label35"));
    repeatRow->addWidget(m_times);
    grid->addLayout(repeatRow, 5, 3, 1, 2);
    // Set by hand because the loop box was ticked before its toggled signal was connected below.
    // Should the start state of that box change, these two lines must change with it.
    m_repeat->setEnabled(false);
    m_times->setEnabled(false);
    // The repeat count can be edited only while endless looping is off. Unticking the box enables
    // the count and its label, and ticking it again disables them but leaves the number in place.
    connect(m_loop, &QCheckBox::toggled, this, [this](bool on) {
        m_repeat->setEnabled(!on);
        m_times->setEnabled(!on);
    });
    connect(addInsertCancel(layout, QStringLiteral("Command5"), QStringLiteral("Command2")), &QPushButton::clicked, this,
            &MarqueeDialog::insert);
}

void MarqueeDialog::insert()
{
    MarqueeOptions o;
    // The text box separates lines with a bare LF, while the generated markup uses CR LF. Two
    // lines "ab" and "cd" are 5 characters before this step and 6 after it.
    o.text = m_text->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    o.direction = m_direction->currentText();
    o.behavior = m_behavior->currentText();
    o.align = m_align->currentText();
    o.delay = m_delay->text();
    o.amount = m_amount->text();
    o.bgcolor = m_colour->text();
    o.loop = m_loop->isChecked();
    // Read even while the box is disabled, so the generator receives the count together with the
    // loop flag.
    o.repeat = m_repeat->text();
    InsertTextAtCaret(marqueeMarkup(o));
}

} // namespace vm::elementdialogs

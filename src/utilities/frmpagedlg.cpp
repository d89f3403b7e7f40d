/*
 * Edits paper size, margins, measuring unit and page numbering, with lengths held as twips in the
 * shared PageSettings and shown as text in the chosen unit. Opening reads the unit, paper and page
 * number choice from the registry, then fills the boxes from the settings. A changed text runs
 * validate, which enables or disables the two storing buttons, while choosePaper and
 * DetectPaperSize keep the paper list and the width and height boxes in step. OK writes the boxes
 * to the settings and calls the caller's function; the default button also writes paper, unit and
 * margins to the registry.
 */
#include "utilities/frmpagedlg.h"

#include "platform/windows/dialogservice.h"
#include "settings/registrylayout.h"
#include "settings/regsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vm {

namespace {
// One row per edit box, indexed by Box, so the rows must stay in the order of that enum; building,
// showing and storing all walk this table.
struct BoxInfo {
    const char* name;
    const char* caption;
    // A pointer to member, so one loop can read or write the right PageSettings field for each
    // box.
    qint32 PageSettings::*setting;
    QLatin1String stored;
};
const std::array<BoxInfo, frmPageDlg::BoxCount> Boxes{{
    {"txtLeftMargin", "&Left:", &PageSettings::PageMarginLeft, reg::MarginLeft},
    {"txtTopMargin", "&Top:", &PageSettings::PageMarginTop, reg::MarginTop},
    {"txtRightMargin", "&Right:", &PageSettings::PageMarginRight, reg::MarginRight},
    {"txtBottomMargin", "&Bottom:", &PageSettings::PageMarginBottom, reg::MarginBottom},
    {"txtPaperWidth", "&Width:", &PageSettings::PaperWidth, reg::PageWidth},
    {"txtPaperHeight", "&Height:", &PageSettings::PaperHeight, reg::PageLength},
}};

QVariant stored(const QString& name, const QString& fallback)
{
    return GetRegSetting(reg::App, reg::SectionPageSetup, name, fallback);
}

// The callers gather the result and warn the user only after the settings have been applied.
bool store(const QString& name, const QString& value)
{
    return SaveRegSetting(reg::App, reg::SectionPageSetup, name, value);
}
}

frmPageDlg::frmPageDlg(std::function<void()> applyToDocument, QWidget* parent)
    : QDialog(parent)
    , m_apply(std::move(applyToDocument))
{
    setObjectName(QStringLiteral("frmPageDlg"));
    setWindowTitle(QStringLiteral("Page Setup"));
    buildForm();

    PageSettings& settings = pageSettings();
    // The unit must be in the settings before any box is filled, because choosePaper and
    // ShowPageValues format their text with it.
    settings.MeasureUnit = qint16(parseMeasureUnit(stored(reg::Measure, QStringLiteral("0")).toString(),
                                                   MeasureCentimetres));
    m_paper->addItems(paperListTexts());
    const int paper = regInt(stored(reg::PageSize, QStringLiteral("0"))).value_or(0);
    // An index outside the list, such as -1 or one above PaperCustom, falls back to entry 0.
    const int index = paper >= 0 && paper <= PaperCustom ? paper : 0;
    {
        const QSignalBlocker block(m_paper);
        m_paper->setCurrentIndex(index);
    }
    choosePaper(index);
    m_pageNumbers->setChecked(regInt(stored(reg::PageNumbering, QStringLiteral("1"))).value_or(1) != 0);
    // Runs last: it refills all six boxes from the settings and moves the paper list to match
    // them.
    ShowPageValues();
}

void frmPageDlg::buildForm()
{
    auto* paperFrame = new QGroupBox(QStringLiteral("Paper &Size"), this);
    paperFrame->setObjectName(QStringLiteral("frm3D_0"));
    auto* marginFrame = new QGroupBox(QStringLiteral("Page &Margins"), this);
    marginFrame->setObjectName(QStringLiteral("frm3D_1"));

    m_paper = new QComboBox(paperFrame);
    m_paper->setObjectName(QStringLiteral("cboPaperSize"));
    m_paper->setAccessibleName(QStringLiteral("Paper Size"));

    // textChanged reaches validate, which uses all six boxes and both storing buttons, so no box
    // may be given text until buildForm has made them all.
    for (int i = 0; i < BoxCount; ++i) {
        m_boxes[i] = new QLineEdit(this);
        m_boxes[i]->setObjectName(QLatin1String(Boxes[i].name));
        m_boxes[i]->setMaximumWidth(70);
        m_unitLabels[i] = new QLabel(this);
        m_unitLabels[i]->setObjectName(QStringLiteral("lblMeasurement_%1").arg(i));
        connect(m_boxes[i], &QLineEdit::textChanged, this, &frmPageDlg::validate);
    }
    // Takes three grid columns from c on: caption, box, unit. Adding a widget to the grid also
    // moves it from the dialog into the grid's group box. The buddy lets Alt and the caption's
    // letter focus the box; "&Left:" becomes the accessible name "Left".
    const auto row = [this](QGridLayout* grid, int r, int c, Box b) {
        auto* caption = new QLabel(QLatin1String(Boxes[b].caption), this);
        caption->setObjectName(QStringLiteral("lblBorder_%1").arg(int(b)));
        caption->setBuddy(m_boxes[b]);
        m_boxes[b]->setAccessibleName(caption->text().remove(QLatin1Char('&')).remove(QLatin1Char(':')));
        grid->addWidget(caption, r, c);
        grid->addWidget(m_boxes[b], r, c + 1);
        grid->addWidget(m_unitLabels[b], r, c + 2);
    };

    auto* paperGrid = new QGridLayout(paperFrame);
    paperGrid->addWidget(m_paper, 0, 0, 1, 3);
    row(paperGrid, 1, 0, Width);
    row(paperGrid, 2, 0, Height);

    auto* unitColumn = new QVBoxLayout;
    auto* unitLabel = new QLabel(QStringLiteral("Paper Size Unit:"), this);
    unitLabel->setObjectName(QStringLiteral("Label1"));
    unitColumn->addWidget(unitLabel);
    const char* unitCaptions[2] = {"&cm", "&inch"};
    for (int i = 0; i < 2; ++i) {
        m_units[i] = new QRadioButton(QLatin1String(unitCaptions[i]), this);
        m_units[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        unitColumn->addWidget(m_units[i]);
        const int unit = i == 0 ? MeasureCentimetres : MeasureInches;
        // setChecked does not emit clicked, so ShowPageValues can mark the unit without
        // re-entering chooseUnit.
        connect(m_units[i], &QRadioButton::clicked, this, [this, unit] { chooseUnit(unit); });
    }
    unitColumn->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(paperFrame);
    top->addLayout(unitColumn);

    auto* marginGrid = new QGridLayout(marginFrame);
    row(marginGrid, 0, 0, Left);
    row(marginGrid, 1, 0, Top);
    row(marginGrid, 0, 3, Right);
    row(marginGrid, 1, 3, Bottom);

    m_pageNumbers = new QCheckBox(QStringLiteral("&Print Page Number"), this);
    m_pageNumbers->setObjectName(QStringLiteral("Check1"));

    m_default = new QPushButton(QStringLiteral("&Deafult..."), this);
    m_default->setObjectName(QStringLiteral("Command1"));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    // Buttons in a dialog are auto-default unless told otherwise, and Enter in a box would press
    // one; here it only ends the editing.
    for (QPushButton* b : {m_default, m_ok, m_cancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_default);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(marginFrame);
    layout->addWidget(m_pageNumbers);
    layout->addLayout(buttons);

    connect(m_paper, &QComboBox::activated, this, &frmPageDlg::choosePaper);
    // editingFinished waits for Enter or loss of focus, so a half-typed width is not matched
    // against the papers on every key.
    connect(m_boxes[Width], &QLineEdit::editingFinished, this, &frmPageDlg::DetectPaperSize);
    connect(m_boxes[Height], &QLineEdit::editingFinished, this, &frmPageDlg::DetectPaperSize);
    connect(m_ok, &QPushButton::clicked, this, &frmPageDlg::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_default, &QPushButton::clicked, this, &frmPageDlg::onDefault);
}

// Reads the text in the unit now in the settings, so a change of unit has to be followed by new
// text, as in chooseUnit.
TwipsConversion frmPageDlg::convert(Box b) const
{
    return TextToTwips(m_boxes[b]->text(), pageSettings().MeasureUnit);
}

void frmPageDlg::ShowPageValues()
{
    const PageSettings& settings = pageSettings();
    const bool inches = settings.MeasureUnit == MeasureInches;
    for (QLabel* label : m_unitLabels)
        label->setText(inches ? QStringLiteral("inch") : QStringLiteral("cm"));
    m_units[inches ? 1 : 0]->setChecked(true);
    // Each setText that changes a box runs validate while later boxes may still hold text of the
    // old unit; the last change judges the final set.
    for (int i = 0; i < BoxCount; ++i)
        m_boxes[i]->setText(TwipsToText(settings.*(Boxes[i].setting), settings.MeasureUnit));
    DetectPaperSize();
}

// Moves the list to the paper that fits the boxes; if width or height does not convert, the list
// stays as it is.
void frmPageDlg::DetectPaperSize()
{
    const TwipsConversion height = convert(Height);
    const TwipsConversion width = convert(Width);
    if (!height.ok || !width.ok)
        return;
    // The vm:: is needed: the bare name would find this method, which takes no arguments.
    const int index = vm::DetectPaperSize(width.twips, height.twips);
    {
        const QSignalBlocker block(m_paper);
        m_paper->setCurrentIndex(index);
    }
    // For a named paper this rewrites both boxes from its table entry. setText does not emit
    // editingFinished, so the detection does not start again.
    choosePaper(index);
}

void frmPageDlg::choosePaper(int index)
{
    if (index < 0 || index >= int(PaperSizes.size()))
        return; // Custom keeps what the boxes hold
    const int unit = pageSettings().MeasureUnit;
    m_boxes[Width]->setText(TwipsToText(PaperSizes[index].width, unit));
    m_boxes[Height]->setText(TwipsToText(PaperSizes[index].height, unit));
}

// The boxes are refilled from twips and not from their own text, so switching back and forth adds
// no rounding: 1440 twips are 1 inch or 2.54 cm.
void frmPageDlg::chooseUnit(int unit)
{
    pageSettings().MeasureUnit = qint16(unit);
    ShowPageValues();
}

void frmPageDlg::validate()
{
    // Silent while typing: a box that does not convert is framed red and says why in
    // its tool tip; OK and Default follow the rules.
    PageBoxValues values;
    // Same order as Box, since i picks both the box and its target. A box that fails to convert
    // leaves its optional empty for PageValuesValid to judge.
    std::array<std::optional<qint32>*, BoxCount> targets{&values.left, &values.top, &values.right,
                                                       &values.bottom, &values.width, &values.height};
    for (int i = 0; i < BoxCount; ++i) {
        const TwipsConversion c = convert(Box(i));
        if (c.ok)
            *targets[i] = c.twips;
        m_boxes[i]->setStyleSheet(c.ok ? QString() : QStringLiteral("QLineEdit { border: 2px solid red; }"));
        m_boxes[i]->setToolTip(c.error);
    }
    const bool valid = PageValuesValid(values);
    m_ok->setEnabled(valid);
    m_default->setEnabled(valid);
}

// Takes the twips without looking at ok, so it relies on validate having left OK and Default
// enabled.
void frmPageDlg::storeIntoSettings()
{
    PageSettings& settings = pageSettings();
    for (int i = 0; i < BoxCount; ++i)
        settings.*(Boxes[i].setting) = convert(Box(i)).twips;
    settings.PaperSizeIndex = qint16(m_paper->currentIndex());
    // A named paper keeps its exact size: two decimals in the boxes lose a few twips.
    if (settings.PaperSizeIndex >= 0 && settings.PaperSizeIndex < qint16(PaperSizes.size())) {
        // A hundredth of a centimetre is about 5.67 twips and a hundredth of an inch 14.4, so the
        // table values replace what the boxes gave.
        settings.PaperWidth = PaperSizes[settings.PaperSizeIndex].width;
        settings.PaperHeight = PaperSizes[settings.PaperSizeIndex].height;
    }
}

// Called for both OK and Default: page numbering goes to the registry each time, the other values
// only through onDefault.
bool frmPageDlg::storePageNumber()
{
    return store(reg::PageNumbering, m_pageNumbers->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmPageDlg::onOk()
{
    // The settings are filled before the caller's function runs. That function is called even when
    // the registry write failed; the warning follows it.
    storeIntoSettings();
    const bool stored = storePageNumber();
    if (m_apply)
        m_apply();
    if (!stored)
        dialogs().message(this, MsgIcon::Exclamation, MsgButtons::OK, QString(),
                          QStringLiteral("The page number setting could not be saved; it holds for this session."));
    accept();
}

// Asks before anything changes: an answer other than OK leaves settings and registry alone and the
// dialog open.
void frmPageDlg::onDefault()
{
    if (dialogs().message(this, MsgIcon::Question, MsgButtons::OKCancel, QStringLiteral("Page Settings"),
                          QStringLiteral("Save as default print settings?"))
        != MsgAnswer::OK)
        return;
    storeIntoSettings();
    const int paper = m_paper->currentIndex();
    const bool custom = paper == PaperCustom;
    bool stored = store(reg::Measure, m_units[0]->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
    // The &= evaluates its right side in any case, so one failed write does not keep the later
    // ones from being tried.
    stored &= store(reg::PageSize, QString::number(paper));
    // Only a custom paper stores its size, in twips: a width of 8 inches becomes "11520". A named
    // paper stores "0", as its index already tells which it is.
    stored &= store(reg::PageLength, custom ? QString::number(convert(Height).twips) : QStringLiteral("0"));
    stored &= store(reg::PageWidth, custom ? QString::number(convert(Width).twips) : QStringLiteral("0"));
    // Margins are saved as the text of the box, so they need the unit saved above to be read: "1"
    // is 1 cm beside unit "0" and 1 inch beside unit "1".
    for (Box b : {Left, Right, Top, Bottom})
        stored &= store(Boxes[b].stored, m_boxes[b]->text());
    stored &= storePageNumber();
    if (m_apply)
        m_apply();
    if (!stored)
        dialogs().message(this, MsgIcon::Exclamation, MsgButtons::OK, QString(),
                          QStringLiteral("The default page settings could not be saved; they hold for this session."));
    accept();
}

}

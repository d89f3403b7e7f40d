/*
 * Connects the look widgets to each other and turns their contents into a MenuLook. The
 * constructor has the three pages built from a default look, then wires signals; from there user
 * edits drive everything. A changed number box is noted by scheduleCheck and examined later by
 * runPendingChecks, which puts a replacement value into a refused box. Colour choices go into the
 * text box, and the text's change signal repaints the swatch. The widgets themselves hold the
 * values, so snapshot reads them afresh on each call.
 */
#include "wizards/menu/lookcontrols.h"

#include "platform/windows/dialogservice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace vm::menu {

namespace {

// Red goes in the lowest byte and blue in the third, the reverse of the usual RRGGBB reading: red
// 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
quint32 colourNumber(const QColor& colour)
{
    return quint32(colour.red()) | quint32(colour.green()) << 8 | quint32(colour.blue()) << 16;
}

template <std::size_t N>
std::array<QString, N> colourTexts(const std::array<ColourRow, N>& rows)
{
    std::array<QString, N> texts;
    for (std::size_t i = 0; i < N; ++i)
        texts[i] = rows[i].text->text();
    return texts;
}

} // namespace

MenuLookControls::MenuLookControls(QWidget* owner)
    : QObject(owner)
    , m_owner(owner)
    , m_formatting(buildFormattingFrame(owner, MenuLook{}))
    , m_layout(buildLayoutPage(owner, MenuLook{}))
    , m_colours(buildColourPage(owner, MenuLook{}))
{
    // Choosing either orientation starts the pop-up width afresh.
    connect(m_layout.optHorizontal, &QButtonGroup::idClicked, this,
            [this] { m_layout.number(NumberBox::txtSir)->setText(QStringLiteral("150")); });
    connect(m_layout.chkMwidth, &QCheckBox::toggled, this, [this](bool on) {
        m_layout.txtMW->setText(on ? QStringLiteral("100") : QString());
    });

    // textChanged also fires for setText, so values put in by code, such as the width of 150
    // above, go through the same check as typed ones.
    for (int i = 0; i < kNumberBoxCount; ++i) {
        const auto box = NumberBox(i);
        connect(m_layout.number(box), &QLineEdit::textChanged, this, [this, box] { scheduleCheck(box); });
    }

    // The row is captured by value; it is just two widget pointers, so the copy stays good after
    // the loop variable is gone.
    auto wire = [this](const ColourRow& row) {
        connect(row.swatch, &QToolButton::clicked, this, [this, row] { chooseColour(row); });
        connect(row.text, &QLineEdit::textChanged, row.swatch,
                [swatch = row.swatch](const QString& text) { paintSwatch(swatch, text); });
    };
    std::for_each(m_colours.txtMM.begin(), m_colours.txtMM.end(), wire);
    std::for_each(m_colours.txtSB1.begin(), m_colours.txtSB1.end(), wire);
    std::for_each(m_colours.txtSB2.begin(), m_colours.txtSB2.end(), wire);
    wire(m_colours.txtSBBorder);
}

MenuLook MenuLookControls::snapshot() const
{
    MenuLook look;
    const FormattingWidgets& f = m_formatting;
    // checkedId returns -1 when no button is checked; max turns that into 0, left alignment.
    look.optAlign = std::max(0, f.optAlign->checkedId());
    look.cmbName = f.cmbName->currentText();
    look.cmbSize = f.cmbSize->currentText();
    look.cmbDeco = f.cmbDeco->currentText();
    look.cmbFW = f.cmbFW->currentText();
    look.Check5 = f.boldItalic[0]->isChecked();
    look.Check6 = f.boldItalic[1]->isChecked();
    look.Check7 = f.boldItalic[2]->isChecked();
    look.Check8 = f.boldItalic[3]->isChecked();

    const LayoutWidgets& l = m_layout;
    // Comparing with 1 makes an empty selection count as horizontal.
    look.horizontal = l.optHorizontal->checkedId() != 1;
    look.chkMwidth = l.chkMwidth->isChecked();
    look.txtMW = l.txtMW->text();
    look.txtSir = l.number(NumberBox::txtSir)->text();
    look.txtVSpac = l.number(NumberBox::txtVSpac)->text();
    look.txtRam = l.number(NumberBox::txtRam)->text();
    look.txtOfsett = l.number(NumberBox::txtOfsett)->text();
    look.txtL = l.number(NumberBox::txtL)->text();
    look.txtR = l.number(NumberBox::txtR)->text();
    look.txtOpac = l.number(NumberBox::txtOpac)->text();
    look.txtDel = l.number(NumberBox::txtDel)->text();
    look.chkTrans = l.chkTrans->isChecked();
    look.chkSep = l.chkSep->isChecked();

    look.txtMM = colourTexts(m_colours.txtMM);
    look.txtSB1 = colourTexts(m_colours.txtSB1);
    look.txtSB2 = colourTexts(m_colours.txtSB2);
    look.txtSBBorder = m_colours.txtSBBorder.text->text();
    return look;
}

void MenuLookControls::scheduleCheck(NumberBox box)
{
    // A box waits in the list at most once, so several quick edits lead to one check, which reads
    // the text as it stands by then.
    if (std::find(m_pendingChecks.begin(), m_pendingChecks.end(), box) == m_pendingChecks.end())
        m_pendingChecks.push_back(box);
    if (m_checkQueued)
        return;
    m_checkQueued = true;
    QMetaObject::invokeMethod(this, &MenuLookControls::runPendingChecks, Qt::QueuedConnection);
}

void MenuLookControls::runPendingChecks()
{
    // Cleared before anything else, so that a change arriving during the loop can post a new call.
    m_checkQueued = false;
    if (m_checking) // the check already running takes the rest in turn
        return;
    m_checking = true;
    while (!m_pendingChecks.empty()) {
        const NumberBox box = m_pendingChecks.front();
        // Removed before it is checked: the setText below adds the same box again through
        // scheduleCheck, and this loop then picks it up. The extra call posted at that point finds
        // the list already empty.
        m_pendingChecks.erase(m_pendingChecks.begin());
        QLineEdit* edit = m_layout.number(box);
        const std::optional<NumberRefusal> refusal = checkMenuNumber(box, edit->text());
        if (!refusal)
            continue;
        vm::dialogs().message(m_owner, MsgIcon::Critical, MsgButtons::OK, numberCheckTitle(),
                              refusal->message);
        edit->setText(refusal->designValue); // checked again in turn, and passes
    }
    m_checking = false;
}

void MenuLookControls::chooseColour(const ColourRow& row)
{
    // m_lastColour is shared by all rows and starts as black; it changes only when a valid colour
    // comes back.
    const std::optional<QColor> chosen =
        vm::dialogs().color(m_owner, m_lastColour, QStringLiteral("Color"));
    if (!chosen || !chosen->isValid())
        return;
    m_lastColour = *chosen;
    // Setting the text is enough to update the swatch, since the constructor tied textChanged to
    // paintSwatch.
    row.text->setText(cvBoja(colourNumber(*chosen)));
}

} // namespace vm::menu

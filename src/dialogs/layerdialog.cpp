/*
 * Builds the form for an absolutely positioned element and writes it at the caret. The constructor
 * lays out the boxes, keeping the position and clip boxes in two arrays whose index order insert()
 * and layerMarkup() rely on. eventFilter() watches the clip boxes and completes the empty ones
 * when one gets the focus. insert() checks no value: it copies the texts into a LayerOptions and
 * hands that to layerMarkup().
 */
#include "dialogs/layerdialog.h"

#include "dialogs/formparts.h"
#include "dialogs/imagefilters.h"
#include "dialogs/imagepreview.h"
#include "dialogs/markup.h"
#include "document/insertion.h"
#include "platform/windows/windowframe.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vm::elementdialogs {

LayerDialog::LayerDialog() : ElementDialog(QStringLiteral("frmHW9"), QStringLiteral("Layer"))
{
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Image Layout"));
    frame->setObjectName(QStringLiteral("frmHW9_5"));
    layout->addWidget(frame);
    auto* grid = new QGridLayout(frame);
    m_picker = new PickerHost(this);
    m_picker->closeOnClick(frame);

    m_colour = addLine(grid, 0, 0, QStringLiteral("BgColor"), QStringLiteral("txttbg"));
    m_swatch = new ColourSwatch(QStringLiteral("lbltbg"));
    grid->addWidget(m_swatch, 0, 2);
    // Typing in the box updates the swatch, and the swatch's click opens the picker on the same
    // box, so the box's text remains the value that insert() reads.
    followTypedColour(m_colour, m_swatch);
    connect(m_swatch, &QToolButton::clicked, this, [this] { m_picker->open(m_swatch, m_colour); });
    m_image = addLine(grid, 1, 0, QStringLiteral("BgImage"), QStringLiteral("txtSourceImg"));
    QToolButton* browse = browseButton(QStringLiteral("Toolbar2"), frame);
    grid->addWidget(browse, 1, 2);
    m_id = addLine(grid, 2, 0, QStringLiteral("Layer ID"), QStringLiteral("txtImes"));
    m_zIndex = addLine(grid, 3, 0, QStringLiteral("Z-Index"), QStringLiteral("txtZInd"), QStringLiteral("1"));
    m_tag = addCombo(grid, 4, 0, QStringLiteral("Tag"), QStringLiteral("Combo1"), {"DIV", "SPAN"}, QStringLiteral("DIV"), false);
    m_visibility = addCombo(grid, 5, 0, QStringLiteral("Visible"), QStringLiteral("cmbVis"),
                            {"default", "visible", "hidden", "inherit"}, QStringLiteral("default"), false);
    m_overflow = addCombo(grid, 6, 0, QStringLiteral("Overflow"), QStringLiteral("cmbOver"),
                          {"", "visible", "hidden", "scroll", "auto"}, QString(), false);

    // The labels fix the meaning of each index: position 0 to 3 is left, top, width, height, while
    // clip 0 to 3 is top, right, bottom, left, the order of the CSS rect() function. Reordering
    // one of them means changing insert() or layerMarkup() too.
    const char* positionLabels[] = {"L", "T", "W", "H"};
    const char* clipLabels[] = {"T", "R", "B", "L"};
    const char* initial[] = {"0", "0", "32", "32"};
    grid->addWidget(new QLabel(QStringLiteral("Position")), 0, 3, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Clip")), 0, 5, 1, 2);
    for (int i = 0; i < 4; ++i) {
        m_position[std::size_t(i)] = addLine(grid, 1 + i, 3, QLatin1String(positionLabels[i]),
                                             QStringLiteral("txtVel%1").arg(i), QLatin1String(initial[i]));
        m_clip[std::size_t(i)] = addLine(grid, 1 + i, 5, QLatin1String(clipLabels[i]), QStringLiteral("txtClip%1").arg(i));
        // T and L appear in both groups, so the accessible name carries the group: "Position T"
        // and "Clip T".
        m_position[std::size_t(i)]->setAccessibleName(QStringLiteral("Position ") + QLatin1String(positionLabels[i]));
        m_clip[std::size_t(i)]->setAccessibleName(QStringLiteral("Clip ") + QLatin1String(clipLabels[i]));
        m_position[std::size_t(i)]->setMaximumWidth(60);
        m_clip[std::size_t(i)]->setMaximumWidth(60);
        // Without this the boxes' focus events would not reach eventFilter().
        m_clip[std::size_t(i)]->installEventFilter(this);
    }
    connect(browse, &QToolButton::clicked, this, [this] {
        if (const auto path = browseForMarkupPath(this, QLatin1String(kImageFilter)))
            m_image->setText(*path);
    });
    connect(addInsertCancel(layout, QStringLiteral("Command1"), QStringLiteral("Command2")), &QPushButton::clicked, this,
            &LayerDialog::insert);
    // Comes last because sizeHint() depends on the widgets added above. The larger value counts
    // for each side: a hint of 400 by 350 gives 480 by 350.
    vm::setFixedFrame(this, sizeHint().expandedTo(QSize(480, 300)));
}

bool LayerDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Entering a clip box, by a click or the keys, gives the other empty ones "auto".
    if (event->type() == QEvent::FocusIn) {
        // The loop turns the watched object into its clip index; other objects match nothing and
        // fall through to the base class.
        for (std::size_t i = 0; i < 4; ++i) {
            if (watched != m_clip[i])
                continue;
            // All four texts are read before one is written, so clipAutoFill() judges the state
            // from before this focus change. If all are empty it returns them unchanged, and
            // merely tabbing through does not create a clip.
            const std::array<QString, 4> now = {m_clip[0]->text(), m_clip[1]->text(), m_clip[2]->text(), m_clip[3]->text()};
            const std::array<QString, 4> filled = clipAutoFill(now, int(i));
            for (std::size_t j = 0; j < 4; ++j)
                m_clip[j]->setText(filled[j]);
        }
    }
    // The event goes on to the base class and is not swallowed here, so the box can still take the
    // focus as usual.
    return ElementDialog::eventFilter(watched, event);
}

void LayerDialog::insert()
{
    LayerOptions o;
    o.tag = m_tag->currentText();
    o.id = m_id->text();
    o.left = m_position[0]->text();
    o.top = m_position[1]->text();
    o.width = m_position[2]->text();
    o.height = m_position[3]->text();
    o.zIndex = m_zIndex->text();
    o.overflow = m_overflow->currentText();
    o.visibility = m_visibility->currentText();
    o.image = m_image->text();
    o.color = m_colour->text();
    for (std::size_t i = 0; i < 4; ++i)
        o.clip[i] = m_clip[i]->text();
    InsertTextAtCaret(layerMarkup(o));
}

int LayerDialog::LoadImage2(const QString& path, QLabel* preview)
{
    // Qualified so that the free function is called; the bare name would be this member again.
    return vm::elementdialogs::LoadImage2(path, preview);
}

} // namespace vm::elementdialogs

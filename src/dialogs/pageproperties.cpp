/*
 * Builds a form for the attributes of a body start tag and writes the chosen ones at the caret of
 * the current document. The constructor lays out the boxes, swatches and opacity slider and
 * connects their signals; the entries live only in these widgets. On insert they are read afresh
 * into a PageProps, bodyAttributes() turns that into text, and InsertTextAtCaret() places it.
 * Colour and margin boxes are matched to their attributes by array index alone, so the constructor
 * and insert() must keep the same order.
 */
#include "dialogs/pageproperties.h"

#include "dialogs/formparts.h"
#include "dialogs/imagefilters.h"
#include "dialogs/markup.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/insertion.h"
#include "platform/windows/colourbuttonname.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace vm::elementdialogs {

PagePropertiesDialog::PagePropertiesDialog() : ElementDialog(QStringLiteral("frmHW0"), QStringLiteral("Page Properties"))
{
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox;
    auto* grid = new QGridLayout(frame);
    layout->addWidget(frame);
    m_picker = new PickerHost(this);
    m_picker->closeOnClick(frame);

    // Boxes 0 and 1 on the left, 3, 4 and 2 in the right column.
    struct Slot { int index; const char* label; int row; int column; };
    // The index, not the place in this list, picks the array entry, the object names and later the
    // attribute: "Link" has index 3, sits in row 0 of the right column and ends up in colors[3].
    // The right group starts at column 3 because the left one ends with its swatch in column 2.
    const Slot boxes[] = {{0, "BgColor", 0, 0}, {1, "Text", 1, 0}, {3, "Link", 0, 3}, {4, "Aktive Link", 1, 3},
                          {2, "Visited Link", 2, 3}};
    for (const Slot& s : boxes) {
        m_colours[s.index] = addLine(grid, s.row, s.column, QLatin1String(s.label), QStringLiteral("txttbg%1").arg(s.index));
        m_swatches[s.index] = new ColourSwatch(QStringLiteral("lbltbg%1").arg(s.index));
        nameColourButton(m_swatches[s.index], m_swatches[s.index]->colour(), QLatin1String(s.label));
        grid->addWidget(m_swatches[s.index], s.row, s.column + 2);
        // The index is copied into the handler because the loop variable is gone when the click
        // comes. The last argument is true for boxes 2, 3 and 4, the link colours.
        connect(m_swatches[s.index], &QToolButton::clicked, this,
                [this, i = s.index] { m_picker->open(m_swatches[i], m_colours[i], i >= 2); });
    }
    m_image = addLine(grid, 3, 0, QStringLiteral("Bg Image"), QStringLiteral("txtSourceImg"));
    QToolButton* browseImage = browseButton(QStringLiteral("Toolbar2"), frame);
    grid->addWidget(browseImage, 3, 2);
    const char* marginLabels[] = {"Top Margin", "Left Margin", "Margin W", "Margin H"};
    const char* marginNames[] = {"txtMT", "txtML", "txtMW", "txtMH"};
    // Two boxes to a row: i = 3 gives row 4 + 1 = 5 and column 3.
    for (int i = 0; i < 4; ++i)
        m_margins[i] = addLine(grid, 4 + i / 2, (i % 2) * 3, QLatin1String(marginLabels[i]), QLatin1String(marginNames[i]));
    m_tracing = addLine(grid, 6, 0, QStringLiteral("Tracing Image"), QStringLiteral("txtTRImg"));
    QToolButton* browseTracing = browseButton(QStringLiteral("Toolbar1"), frame);
    grid->addWidget(browseTracing, 6, 2);
    grid->addWidget(new QLabel(QStringLiteral("Image Opaque")), 7, 0);
    m_opacity = new QSlider(Qt::Horizontal);
    m_opacity->setObjectName(QStringLiteral("Slider1"));
    m_opacity->setAccessibleName(QStringLiteral("Image Opaque"));
    m_opacity->setRange(0, 100);
    m_opacity->setValue(100);
    grid->addWidget(m_opacity, 7, 1, 1, 3);
    // Must match the slider's start value by hand, as valueChanged is connected only after that
    // value was set.
    m_opacityText = new QLabel(QStringLiteral("100%"));
    m_opacityText->setObjectName(QStringLiteral("lblTrans"));
    grid->addWidget(m_opacityText, 7, 4);
    connect(m_opacity, &QSlider::valueChanged, this, [this](int v) {
        m_opacityText->setText(QString::number(v) + u'%');
        m_opacity->setToolTip(m_opacityText->text());
    });
    for (auto [button, box] : {std::pair{browseImage, m_image}, std::pair{browseTracing, m_tracing}}) {
        // A structured binding cannot be captured by name in C++17, hence box = box.
        connect(button, &QToolButton::clicked, this, [this, box = box] {
            if (const auto name = browseForMarkupPath(this, QLatin1String(kImageFilter))) {
                box->setText(*name);
                box->setFocus();
            }
        });
    }
    connect(addInsertCancel(layout, QStringLiteral("Command3"), QStringLiteral("Command2")), &QPushButton::clicked, this,
            &PagePropertiesDialog::insert);
    setMinimumSize(sizeHint().expandedTo(QSize(480, 330)));
}

void PagePropertiesDialog::insert()
{
    // With no document, InTag() is skipped and the test below stops at !doc, so the user gets the
    // same message as outside a body tag.
    DocumentWindow* doc = ActiveDocument();
    if (doc)
        doc->InTag();
    // <BODY> in capitals is a body tag as well.
    if (!doc || doc->KojTag.compare(QLatin1String("body"), Qt::CaseInsensitive) != 0) {
        tell(vm::MsgIcon::Information, QStringLiteral("Place the cursor inside the <BODY> tag before you continue."));
        return;
    }
    PageProps p;
    for (int i = 0; i < 5; ++i)
        p.colors[std::size_t(i)] = m_colours[std::size_t(i)]->text();
    p.background = m_image->text();
    p.topMargin = m_margins[0]->text();
    p.leftMargin = m_margins[1]->text();
    p.marginWidth = m_margins[2]->text();
    p.marginHeight = m_margins[3]->text();
    p.tracingSrc = m_tracing->text();
    p.opacity = m_opacity->value();
    const QString text = bodyAttributes(p);
    // Nothing chosen: the user's selection stays.
    if (!text.isEmpty())
        InsertTextAtCaret(text);
}

} // namespace vm::elementdialogs

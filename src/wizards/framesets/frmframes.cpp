/*
 * Lets the user pick a frameset layout from a list beside a small preview, and opens a new
 * document with the choice. A selected row goes to the preview as row + 1, because layouts count
 * from 1; the preview keeps only bar indexes and looks up the rectangles while painting. OK and
 * activating a row both end in Command1_Click, which reads the row, closes the dialog, and then
 * opens, fills and positions the new document in that order.
 */
#include "wizards/framesets/frmframes.h"

#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/insertion.h"
#include "wizards/framesets/framesets.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor kGrey(128, 128, 128);
constexpr int kOutline = 5;
}

FramesetPreview::FramesetPreview(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Preview"));
    setFixedSize(sizeHint());
}

// 15 twips make one pixel here, so 2055 x 2475 becomes 137 x 165 pixels.
QSize FramesetPreview::sizeHint() const
{
    // Twips at 96 dots per inch.
    return {kFramesetPreviewWidth / 15, kFramesetPreviewHeight / 15};
}

void FramesetPreview::ShowFramesetPreview(int layout)
{
    if (layout < 1 || layout > 15)
        return;
    m_bars = framesetBarsForLayout(layout);
    update();
}

void FramesetPreview::HideFramesetPreview()
{
    m_bars.clear();
    update();
}

void FramesetPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, Qt::white);
    painter.setClipRect(area);
    // At the fixed size both factors are 1/15, so a bar 75 twips thick is drawn 5 pixels thick,
    // the same as the outline.
    const double sx = double(width()) / kFramesetPreviewWidth;
    const double sy = double(height()) / kFramesetPreviewHeight;
    for (int index : m_bars) {
        const FramesetBar& bar = framesetBar(index);
        painter.fillRect(QRectF(bar.left * sx, bar.top * sy, bar.width * sx, bar.height * sy), kGrey);
    }
    // A pen is centred on its path, so the rectangle is drawn half a pen width inside the edge to
    // keep all 5 pixels visible.
    painter.setPen(QPen(kGrey, kOutline, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(QRectF(area).adjusted(kOutline / 2.0, kOutline / 2.0, -kOutline / 2.0, -kOutline / 2.0));
}

frmFrames::frmFrames(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFrames"));
    setWindowTitle(QStringLiteral("Framesets"));
    // Closing deletes the dialog, which empties the guarded pointer in instance(), so the next
    // call builds a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    List1 = new QListWidget(this);
    List1->setAccessibleName(QStringLiteral("Framesets"));
    List1->addItems(framesetLayoutNames());
    Picture1 = new FramesetPreview(this);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(List1, 0, 0, 3, 1);
    layout->addWidget(Picture1, 0, 1, Qt::AlignTop);
    layout->setRowStretch(1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    layout->addLayout(buttons, 2, 1, Qt::AlignRight | Qt::AlignBottom);

    // The selection, not the current row: focus alone makes the first row current.
    connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = List1->selectedItems();
        if (!selected.isEmpty())
            Picture1->ShowFramesetPreview(List1->row(selected.first()) + 1);
    });
    connect(List1, &QListWidget::itemActivated, this, &frmFrames::Command1_Click);
    connect(Command1, &QPushButton::clicked, this, &frmFrames::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
}

frmFrames* frmFrames::instance(QWidget* parent)
{
    static QPointer<frmFrames> dialog;
    if (!dialog)
        dialog = new frmFrames(parent);
    return dialog;
}

void frmFrames::Command1_Click()
{
    // A current row that is not selected counts as no choice; the dialog then just closes.
    const int row = List1->currentItem() && List1->currentItem()->isSelected() ? List1->currentRow() : -1;
    close();
    if (row < 0)
        return;
    // The new window has to come first, as the insertion goes into the active document.
    NewDocumentWindow();
    InsertFramesetDocument(row + 1);
    CaretNearDocumentEnd();
}

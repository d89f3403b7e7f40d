/*
 * Builds the form for an img element and writes the finished markup at the caret. The constructor
 * creates the boxes and wires the buttons; browse() fills the source and the size from a chosen
 * picture; insert() copies the boxes into an ImageOptions, which imageMarkup() turns into text.
 * The widgets hold all the state between these steps, so whatever is edited after browsing is what
 * gets inserted.
 */
#include "dialogs/imagedialog.h"

#include "dialogs/formparts.h"
#include "dialogs/imagefilters.h"
#include "dialogs/imagepreview.h"
#include "dialogs/markup.h"
#include "document/documentwindow.h"
#include "document/insertion.h"
#include "document/markuppath.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace vm::elementdialogs {

ImageDialog::ImageDialog() : ElementDialog(QStringLiteral("frmHW1"), QStringLiteral("Image"))
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    auto* grid = new QGridLayout;
    top->addLayout(grid);
    m_src = addLine(grid, 0, 0, QStringLiteral("Source"), QStringLiteral("txtSourceImg"));
    QToolButton* browse = browseButton(QStringLiteral("Toolbar2"), this);
    grid->addWidget(browse, 0, 2);
    m_id = addLine(grid, 1, 0, QStringLiteral("Name"), QStringLiteral("txtImes"));
    m_width = addLine(grid, 2, 0, QStringLiteral("W"), QStringLiteral("txtWidth"));
    m_height = addLine(grid, 2, 3, QStringLiteral("H"), QStringLiteral("txtHight"));
    m_border = addLine(grid, 3, 0, QStringLiteral("Border"), QStringLiteral("txtBorderImg"), QStringLiteral("0"));
    m_hspace = addLine(grid, 4, 0, QStringLiteral("HSpace"), QStringLiteral("txtHsImg"));
    m_vspace = addLine(grid, 4, 3, QStringLiteral("VSpace"), QStringLiteral("txtVsImg"));
    m_align = addCombo(grid, 3, 3, QStringLiteral("Align"), QStringLiteral("CoAlignImg"),
                       {"Default", "Baseline", "Top", "Middle", "Bottom", "Absmiddle", "Absbottom", "Left", "Right"},
                       QStringLiteral("Default"), false);
    m_alt = addLine(grid, 5, 0, QStringLiteral("ALT"), QStringLiteral("txtAltImg"));
    m_lowsrc = addLine(grid, 6, 0, QStringLiteral("LowSrc"), QStringLiteral("txtLsrc"));
    m_link = addLine(grid, 7, 0, QStringLiteral("Link"), QStringLiteral("txtLink"));
    m_target = addCombo(grid, 7, 3, QStringLiteral("Target"), QStringLiteral("cmbTarget"),
                        {"", "_blank", "_parent", "_self", "_top"}, QString(), false);
    // The link box starts empty, so the target starts disabled. textChanged also fires for changes
    // made by code, so clearing the boxes in browse() disables it again, although the chosen
    // target stays in the list. insert() passes the enabled state on, and imageMarkup() drops the
    // target when it is off.
    m_target->setEnabled(false);
    connect(m_link, &QLineEdit::textChanged, this, [this](const QString& t) { m_target->setEnabled(!t.isEmpty()); });

    auto* side = new QVBoxLayout;
    top->addLayout(side);
    m_preview = new QLabel;
    m_preview->setObjectName(QStringLiteral("picMain"));
    m_preview->setAccessibleName(QStringLiteral("Preview"));
    // The frame takes its share of this square, which is why browse() fits pictures to
    // contentsRect() and not to 66 by 66.
    m_preview->setFixedSize(66, 66);
    m_preview->setFrameShape(QFrame::Box);
    m_preview->setAlignment(Qt::AlignCenter);
    side->addWidget(m_preview);
    auto* alignRow = new QHBoxLayout;
    const char* keys[] = {"left", "center", "right"};
    const char* tips[] = {"Align Left", "Align Center", "Align Right"};
    const QStyle::StandardPixmap icons[] = {QStyle::SP_ArrowLeft, QStyle::SP_ArrowUp, QStyle::SP_ArrowRight};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton;
        b->setObjectName(QStringLiteral("Toolbar1_") + QLatin1String(keys[i]));
        b->setCheckable(true);
        b->setToolTip(QLatin1String(tips[i]));
        b->setAccessibleName(QLatin1String(tips[i]));
        b->setIcon(style()->standardIcon(icons[i]));
        m_blockAlign[i] = b;
        alignRow->addWidget(b);
        // At most one down; clicking the down one releases it.
        connect(b, &QToolButton::clicked, this, [this, i] {
            // A checkable button has already toggled itself when clicked arrives, so just the
            // other two need clearing. With Left down, a click on Center leaves Center alone; a
            // second click on Center leaves none down. setChecked() does not emit clicked, so this
            // cannot call itself.
            for (int j = 0; j < 3; ++j) {
                if (j != i)
                    m_blockAlign[j]->setChecked(false);
            }
        });
    }
    side->addLayout(alignRow);
    side->addStretch();
    connect(browse, &QToolButton::clicked, this, &ImageDialog::browse);
    connect(addInsertCancel(layout, QStringLiteral("Command1"), QStringLiteral("Command2")), &QPushButton::clicked, this,
            &ImageDialog::insert);
}

void ImageDialog::insert()
{
    // An img without a source is refused before anything is written, and the form keeps its texts.
    if (m_src->text().isEmpty()) {
        tell(vm::MsgIcon::Critical, QStringLiteral("Image source required."));
        return;
    }
    ImageOptions o;
    o.src = m_src->text();
    o.id = m_id->text();
    o.width = m_width->text();
    o.height = m_height->text();
    o.border = m_border->text();
    o.hspace = m_hspace->text();
    o.vspace = m_vspace->text();
    o.align = m_align->currentText();
    o.alt = m_alt->text();
    o.lowsrc = m_lowsrc->text();
    o.link = m_link->text();
    o.target = m_target->currentText();
    o.targetEnabled = m_target->isEnabled();
    // The order must match the keys in the constructor, since both index m_blockAlign. With no
    // button down blockAlign stays empty and imageMarkup() writes no div.
    const char* keys[] = {"left", "center", "right"};
    for (int i = 0; i < 3; ++i) {
        if (m_blockAlign[i]->isChecked())
            o.blockAlign = QLatin1String(keys[i]);
    }
    InsertTextAtCaret(imageMarkup(o));
}

void ImageDialog::browse()
{
    // Leaving here, before the clearing below, keeps every box as it was when no file was chosen.
    const std::optional<QString> path = browseForFile(this, QLatin1String(kImageFilter));
    if (!path)
        return;
    const PicturePreview picture = readPicturePreview(*path, m_preview->contentsRect().size());
    // A new picture starts the element afresh; its description, typed first, stays.
    const QString alt = m_alt->text();
    // findChildren() searches all descendants, so a line edit added to this form later is cleared
    // as well.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->clear();
    m_alt->setText(alt);
    m_align->setCurrentIndex(0);
    for (QToolButton* b : m_blockAlign)
        b->setChecked(false);
    // Set after the clearing, which would wipe it, and before the size check, so a picture that
    // cannot be decoded still has its source filled in.
    m_src->setText(markupPathForActiveDocument(*path));
    showPreview(picture.image, m_preview);
    // An invalid size means that opening or decoding failed. showPreview() has then cleared the
    // preview, and the empty width and height are left out of the markup by attr().
    if (!picture.size.isValid()) {
        tell(vm::MsgIcon::Exclamation, QStringLiteral("The picture %1 cannot be read: %2\n\nIt is inserted without "
                                                      "its width and height.")
                                           .arg(QFileInfo(*path).fileName(), picture.error));
        return;
    }
    // This is the displayed size, not that of the scaled preview: a picture stored as 4000 by 3000
    // with a quarter turn gives width 3000 and height 4000.
    m_width->setText(QString::number(picture.size.width()));
    m_height->setText(QString::number(picture.size.height()));
}

int ImageDialog::LoadImage2(const QString& path, QLabel* preview)
{
    // The qualified name is needed: a plain LoadImage2 would find this member first and call
    // itself without end.
    return vm::elementdialogs::LoadImage2(path, preview);
}

} // namespace vm::elementdialogs

/*
 * Puts a rename callback between a label edit and the model, and adds the queued and drop-target
 * looks to the standard painting.
 */
#include "ftp/forms/panedelegate.h"

#include "ftp/forms/frmftp2.h"

#include <QLineEdit>
#include <QPainter>

namespace vm::ftp {

void PaneDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        return;
    const QString text = line->text();
    // An unchanged label ends here, so no rename is attempted.
    if (text == index.data().toString())
        return;
    if (m_rename && m_rename(index, text))
        model->setData(index, text);
}

void PaneDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    // The queued flag is read from column 0, so a row's cells dim together whichever column is
    // painted.
    if (index.siblingAtColumn(0).data(QueuedRole).toBool()) {
        opt.palette.setColor(QPalette::Text, QColor(0, 0, 128));
        opt.palette.setColor(QPalette::HighlightedText, QColor(0, 0, 128));
        opt.state &= ~QStyle::State_Enabled;   // dimmed
    }
    QStyledItemDelegate::paint(painter, opt, index);
    if (m_drop.isValid() && m_drop.row() == index.row()) {
        painter->save();
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
        painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
        painter->restore();
    }
}

}

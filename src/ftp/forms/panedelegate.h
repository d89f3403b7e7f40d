#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <functional>

namespace vm::ftp {

// Draws a pane's queued rows dimmed in dark blue and its drop target highlighted, and hands a
// finished label edit to the rename: the label changes only when the rename succeeds.
class PaneDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Rename = std::function<bool(const QModelIndex& index, const QString& newName)>;
    explicit PaneDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    void setRename(Rename rename) { m_rename = std::move(rename); }
    void setDropRow(const QModelIndex& index) { m_drop = index; }
    QModelIndex dropRow() const { return m_drop; }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    Rename m_rename;
    QPersistentModelIndex m_drop;
};

}

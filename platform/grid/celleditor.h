#pragma once
// The editor of a grid cell as every grid has it unless a window puts its own (a window's own
// editor derives from it to keep the same behaviour). The grid shows its rows again whenever the
// server writes (a value recomputed, a neighbour's field filled in), and Qt then loads every open
// editor afresh from the model: what the user has begun to type there would be lost. This editor
// keeps it.

#include <QStyledItemDelegate>

namespace grid {

class CellEditor : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
};

}  // namespace grid

#pragma once
// The editor of a grid cell as every grid has it unless a window puts its own (a window's own
// editor derives from it to keep the same behaviour).
//
// The grid shows its rows again whenever the server writes (a value recomputed, a neighbour's
// field filled in), and Qt then loads every open editor afresh from the model: what the user has
// begun to type there would be lost. This editor keeps it.
//
// A typed text the cell's field cannot take (no number, too wide, too long, no date) is refused
// with the words the edits use, and the user stays in the cell with the text: Return, Enter and
// Tab do not leave it, nor does the focus moving elsewhere; a click on another cell takes the
// user back to it with the text.

#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>

class QLineEdit;

namespace grid {

class CellEditor : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // Whether the grid refuses the editor's text; tells the user why unless that text was just
    // told (the focus left the cell, then the click on another cell commits it).
    bool refuses(QLineEdit& line, bool tell) const;

    mutable bool telling_ = false;
    mutable QPointer<QLineEdit> toldEditor_;
    mutable QString toldText_;
};

}  // namespace grid

#pragma once
// The editors of the broker grid's cells: a combo box with the scheme choices for the scheme
// column, and numeric cells that refuse a number their column cannot hold. Installed on the
// grid's view for each of those columns.

#include <QStyledItemDelegate>

namespace prov {

class DTASTAMMVERMITTLER;

class BrokerCellEditor : public QStyledItemDelegate {
public:
    // length / decimals: the numeric column's size; 0 for the scheme column.
    BrokerCellEditor(DTASTAMMVERMITTLER& window, int length, int decimals, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    bool schemeColumn() const { return length_ == 0; }

    DTASTAMMVERMITTLER& window_;
    int length_;
    int decimals_;
};

}  // namespace prov

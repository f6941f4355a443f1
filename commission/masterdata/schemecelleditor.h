#pragma once
// The editors of the cells of the broker and scheme grids, installed on the grid's view per
// column: a combo box with fixed choices (the broker's scheme), or a numeric cell. The grid
// refuses a typed number its column cannot hold in the edits' words (grid::CellEditor), so that
// nothing reaches the row set that the table could not store on "&OK".

#include <functional>
#include <string>
#include <vector>

#include "platform/grid/celleditor.h"

namespace prov {

class SchemeCellEditor : public grid::CellEditor {
public:
    using TextHandler = std::function<void(const std::string&)>;

    // A combo box with the choices; chosen hears the text once the grid has taken it.
    static SchemeCellEditor* choices(std::vector<std::string> choices, TextHandler chosen,
                                     QObject* parent);
    // A number cell: the grid's own editor, which refuses what the column cannot hold.
    static SchemeCellEditor* number(QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    explicit SchemeCellEditor(QObject* parent) : grid::CellEditor(parent) {}

    std::vector<std::string> choices_;
    TextHandler chosen_;
};

}  // namespace prov

#pragma once
// Inside of the grid kit: the Qt model of a grid. It holds the record numbers of the rows and
// a cache of what the rows show; a row not in the cache is read through the grid (ModelCore)
// when the view asks for it, together with its neighbours, so that painting a page of rows
// stands on the server once per row and not once per cell.

#include <QAbstractTableModel>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gui/color.h"

namespace grid::detail {

struct CellData {
    QString text;
    int check = -1;  // logical cells: 0 or 1; -1 for cells with text
};

struct RowData {
    bool valid = false;
    std::vector<CellData> cells;
    std::optional<gui::Color> foreground;
    std::optional<gui::Color> background;
};

// What the model asks of its grid.
class ModelCore {
public:
    virtual ~ModelCore();
    virtual int shownColumns() const = 0;
    // Fills rows [first, last) of the cache (record numbers in ids).
    virtual void readRows(const std::vector<std::uint32_t>& ids, std::size_t first,
                          std::size_t last, std::vector<RowData>& rows) = 0;
    virtual QVariant caption(int column, int role) const = 0;
    virtual Qt::Alignment alignment(int column) const = 0;
    virtual bool editable(int column) const = 0;
    virtual bool isCheck(int column) const = 0;
    // The user edited a cell; true when the server took the value.
    virtual bool writeCell(int row, int column, const QVariant& value, int role) = 0;
    // Why the column's field cannot take the typed text (no number, too wide, too long, no
    // date), in the words the edits use; nothing when it can.
    virtual std::optional<std::string> typedRefusal(int column, const QString& typed) const = 0;
    // Tells the user a refusal.
    virtual void tellRefusal(const std::string& notice) = 0;
};

class BrowserModel final : public QAbstractTableModel {
public:
    explicit BrowserModel(ModelCore& core) : core_(core) {}

    // New rows (a model reset); the cache starts empty.
    void resetRows(std::vector<std::uint32_t> ids);
    // Every row is read again when it is next shown.
    void dropCache();
    void dropRow(int row);
    // The shown columns changed (a model reset, rows kept).
    void resetColumns();

    const std::vector<std::uint32_t>& ids() const { return ids_; }
    // 0-based; -1 when the record is no row.
    int rowOf(std::uint32_t recno) const;
    std::uint32_t idAt(int row) const;
    // The row's data, read first when it is not in the cache; nullptr for no such row.
    const RowData* row(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A typed text the field cannot take is refused, and the user told why.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // Why the cell cannot take the typed text; nothing when it can.
    std::optional<std::string> typedRefusal(const QModelIndex& index, const QString& typed) const;
    void tellRefusal(const std::string& notice) const { core_.tellRefusal(notice); }

private:
    void fetch(int row) const;

    ModelCore& core_;
    std::vector<std::uint32_t> ids_;
    std::unordered_map<std::uint32_t, int> rowOf_;
    mutable std::vector<RowData> cache_;
    int columns_ = 0;
};

}  // namespace grid::detail

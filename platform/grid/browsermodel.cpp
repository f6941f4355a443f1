// The Qt table model of a grid: record numbers of the rows and a cache of their shown cells.
#include "platform/grid/browsermodel.h"

#include <QBrush>
#include <QColor>

#include <algorithm>

namespace grid::detail {

namespace {

// Rows read together around a row the view asks for: a page of rows below (the view paints
// downwards), a few above (scrolling back).
constexpr int kReadAhead = 64;
constexpr int kReadBehind = 16;

QColor qcolor(gui::Color c) {
    return QColor(c.red, c.green, c.blue);
}

}  // namespace

ModelCore::~ModelCore() = default;

// Rows, lookup map, cache and column count change together between beginResetModel and
// endResetModel, so a view is not told to look again until all four agree. The cache starts with
// one unread entry per row; cells are read when a view asks for them.
void BrowserModel::resetRows(std::vector<std::uint32_t> ids) {
    beginResetModel();
    ids_ = std::move(ids);
    rowOf_.clear();
    rowOf_.reserve(ids_.size());
    // emplace keeps the first entry, so a record number that occurs twice maps to its topmost row.
    for (std::size_t i = 0; i < ids_.size(); ++i) rowOf_.emplace(ids_[i], static_cast<int>(i));
    cache_.assign(ids_.size(), RowData{});
    // A copy, not a live query: the count reported to Qt may change only inside a reset, even if
    // the core's columns change earlier.
    columns_ = core_.shownColumns();
    endResetModel();
}

// Cached cells are stored by column position, so a new column layout makes them all stale; the row
// ids and their map stay as they are.
void BrowserModel::resetColumns() {
    beginResetModel();
    cache_.assign(ids_.size(), RowData{});
    columns_ = core_.shownColumns();
    endResetModel();
}

// Rereads the values without a model reset, so row and column counts must not have changed. With
// no rows or no columns there is no valid index range to announce.
void BrowserModel::dropCache() {
    for (RowData& r : cache_) r = RowData{};
    if (!ids_.empty() && columns_ > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columns_ - 1));
}

void BrowserModel::dropRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    cache_[std::size_t(row)] = RowData{};
    if (columns_ > 0) Q_EMIT dataChanged(index(row, 0), index(row, columns_ - 1));
}

int BrowserModel::rowOf(std::uint32_t recno) const {
    const auto it = rowOf_.find(recno);
    return it == rowOf_.end() ? -1 : it->second;
}

// Gives 0 for a row out of range, including the -1 that rowOf returns for an unknown record.
std::uint32_t BrowserModel::idAt(int row) const {
    return row >= 0 && row < rowCount() ? ids_[std::size_t(row)] : 0;
}

// Needs a row in range. The stretch ends at the first row already cached on either side, so
// nothing is read twice. With nothing cached, row 100 of 1000 gives first 84 and last 164: 16 rows
// above, then 64 counting the row itself.
void BrowserModel::fetch(int row) const {
    // The invalid rows around the row, as one stretch.
    int first = row, last = row + 1;
    while (first > 0 && row - first < kReadBehind && !cache_[std::size_t(first - 1)].valid) --first;
    while (last < rowCount() && last - row < kReadAhead && !cache_[std::size_t(last)].valid) ++last;
    core_.readRows(ids_, std::size_t(first), std::size_t(last), cache_);
}

// The pointer leads into the cache: use it at once, since a reset or a dropped row invalidates
// what it shows.
const RowData* BrowserModel::row(int row) const {
    if (row < 0 || row >= rowCount()) return nullptr;
    if (!cache_[std::size_t(row)].valid) fetch(row);
    // A read that failed leaves the row empty rather than unread forever.
    RowData& r = cache_[std::size_t(row)];
    if (!r.valid) {
        r.valid = true;
        r.cells.assign(std::size_t(columns_), CellData{});
    }
    return &r;
}

int BrowserModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(ids_.size());
}

int BrowserModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant BrowserModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int c = index.column();
    // Roles are sorted out before the row is fetched, so a query for alignment or an unsupported
    // role never causes a read.
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
        case Qt::CheckStateRole:
        case Qt::ForegroundRole:
        case Qt::BackgroundRole:
            break;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(core_.alignment(c));
        default:
            return {};
    }
    const RowData* r = row(index.row());
    if (r == nullptr || c < 0 || std::size_t(c) >= r->cells.size()) return {};
    const CellData& cell = r->cells[std::size_t(c)];
    switch (role) {
        case Qt::DisplayRole:
            // A check of 0 or more marks a check box cell, which shows no text; a negative one
            // marks a text cell.
            return cell.check >= 0 ? QVariant() : QVariant(cell.text);
        case Qt::EditRole:
            // The editor gets the text without surrounding blanks, while the display keeps them.
            return cell.check >= 0 ? QVariant(cell.check != 0) : QVariant(cell.text.trimmed());
        case Qt::CheckStateRole:
            if (cell.check < 0) return {};
            return cell.check != 0 ? Qt::Checked : Qt::Unchecked;
        case Qt::ForegroundRole:
            return r->foreground ? QVariant(QBrush(qcolor(*r->foreground))) : QVariant();
        case Qt::BackgroundRole:
            return r->background ? QVariant(QBrush(qcolor(*r->background))) : QVariant();
        default:
            return {};
    }
}

QVariant BrowserModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_) return {};
    return core_.caption(section, role);
}

Qt::ItemFlags BrowserModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (core_.editable(index.column())) {
        // A check column is toggled in place and so never gets the editable flag that would open
        // an editor.
        f |= core_.isCheck(index.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    }
    return f;
}

bool BrowserModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || (role != Qt::EditRole && role != Qt::CheckStateRole)) return false;
    if (!core_.editable(index.column())) return false;
    // Only typed input is tested for refusal, before anything is written; a toggled check box goes
    // straight to writeCell.
    if (role == Qt::EditRole) {
        if (const std::optional<std::string> notice = typedRefusal(index, value.toString())) {
            core_.tellRefusal(*notice);
            return false;
        }
    }
    const int r = index.row();
    if (!core_.writeCell(r, index.column(), value, role)) return false;
    // The whole row is reread, not just the cell, since its colours and other columns may depend
    // on the value written.
    dropRow(r);
    return true;
}

std::optional<std::string> BrowserModel::typedRefusal(const QModelIndex& index,
                                                      const QString& typed) const {
    if (!index.isValid() || !core_.editable(index.column())) return std::nullopt;
    return core_.typedRefusal(index.column(), typed);
}

}  // namespace grid::detail

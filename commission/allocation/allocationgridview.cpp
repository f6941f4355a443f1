// The allocation grids' drop-down editor for fixed-choice columns, and their hidden caption row.

#include "commission/allocation/allocationgridview.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

#include <optional>
#include <string>

#include "commission/allocation/allocationscheme.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/browser.h"
#include "platform/grid/celleditor.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

// Installs per-column delegates on a grid's table view and takes them off again. The setters look
// a field up among the open columns, schedule the column's former delegate for deletion and put in
// a new one, which the view owns as its parent. A list delegate carries its own copy of the
// choices, while a rate delegate keeps none of the row's figures and asks the browser for them
// whenever a cell's text is needed. Reading a cell's shown text goes through that same rate
// delegate, so it gives the computed text that the painting uses.
class ListEditor : public QStyledItemDelegate {
public:
    ListEditor(QObject* parent, const std::vector<std::string>& values)
        : QStyledItemDelegate(parent) {
        for (const std::string& value : values) values_ << QString::fromStdString(value);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* combo = new QComboBox(parent);
        combo->addItems(values_);
        return combo;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* combo = static_cast<QComboBox*>(editor);
        // Both sides are trimmed before comparing, so padding around a stored value does not
        // prevent a match. If no entry matches, the selection stays as it was.
        const QString current = index.data(Qt::DisplayRole).toString().trimmed();
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i).trimmed() == current) combo->setCurrentIndex(i);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
    }

private:
    QStringList values_;
};

// The cells of a percentage column: the grid's editor, the text as rateText gives it.
class RateCells : public grid::CellEditor {
public:
    RateCells(QObject* parent, grid::Browser& browser, std::string percent, std::string amount,
              int column)
        : grid::CellEditor(parent),
          browser_(browser),
          percent_(std::move(percent)),
          amount_(std::move(amount)),
          column_(column) {}

    // The column of the view it shows.
    int column() const { return column_; }

    // The text of the row (0-based) as the cell shows it; none when the row has no values.
    std::optional<std::string> textOf(int row) const {
        const grid::ArrayServer* rows = browser_.arrayServer();
        // View rows count from 0 and the browser's from 1, so view row 2 asks for the record of
        // row 3. Record number 0 means there is no record to read.
        const std::uint32_t recno = browser_.recNoOfRow(row + 1);
        if (rows == nullptr || recno == 0) return std::nullopt;
        const auto value = [&](const char* field) {
            return rows->valueAt(recno, rows->fieldPos(field));
        };
        const double base = commissionBase(value("Verssparte").asString(),
                                           value("BewSumme").asNumber(), value("Netto").asNumber());
        return rateText(base, value(percent_.c_str()).asNumber(),
                        value(amount_.c_str()).asNumber());
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        grid::CellEditor::initStyleOption(option, index);
        // Without a computed text, the option keeps what the base class put there.
        if (const std::optional<std::string> text = textOf(index.row()))
            option->text = QString::fromStdString(*text);
    }

private:
    // Held by reference, so the browser must outlive this delegate.
    grid::Browser& browser_;
    std::string percent_;
    std::string amount_;
    // Fixed at creation: if the open columns change order, the display has to be set anew.
    int column_;
};

// Returns the 0-based position among the open columns, or -1 if the field is not open; upper and
// lower case count as equal.
int openColumnOf(grid::Browser& browser, const std::string& field) {
    const auto& open = browser.ColumnOpenList();
    for (std::size_t i = 0; i < open.size(); ++i)
        if (rt::upper(open[i]->source()) == rt::upper(field)) return int(i);
    return -1;
}

}  // namespace

void setListEditor(grid::Browser& browser, const std::string& field,
                   const std::vector<std::string>& values) {
    QTableView* view = browser.view();
    const int column = openColumnOf(browser, field);
    if (view == nullptr || column < 0) return;
    // The view does not delete a delegate that is replaced. Deferring the deletion keeps the old
    // object alive until control is back in the event loop.
    if (QAbstractItemDelegate* old = view->itemDelegateForColumn(column)) old->deleteLater();
    view->setItemDelegateForColumn(column, new ListEditor(view, values));
}

void hideCaptionRow(grid::Browser& browser) {
    QTableView* view = browser.view();
    if (view == nullptr) return;
    view->horizontalHeader()->hide();
    // The search also reaches nested table views, whose headers are separate from the main view's.
    for (QTableView* frozen : view->findChildren<QTableView*>()) frozen->horizontalHeader()->hide();
}

void setRateDisplay(grid::Browser& browser, const std::string& percent, const std::string& amount) {
    QTableView* view = browser.view();
    const int column = openColumnOf(browser, percent);
    if (view == nullptr || column < 0) return;
    if (QAbstractItemDelegate* old = view->itemDelegateForColumn(column)) old->deleteLater();
    view->setItemDelegateForColumn(column, new RateCells(view, browser, percent, amount, column));
}

void clearRateDisplay(grid::Browser& browser) {
    QTableView* view = browser.view();
    if (view == nullptr) return;
    for (QObject* child : view->children()) {
        auto* cells = dynamic_cast<RateCells*>(child);
        if (cells == nullptr) continue;
        // The column is reset only if this delegate still serves it, so a different one set there
        // later stays in place.
        if (view->itemDelegateForColumn(cells->column()) == cells)
            view->setItemDelegateForColumn(cells->column(), nullptr);
        // Deferred deletion also leaves the child list unchanged while the loop walks it.
        cells->deleteLater();
    }
}

std::string shownCellText(grid::Browser& browser, int row, const std::string& field) {
    const int column = openColumnOf(browser, field);
    if (column < 0) return {};
    if (QTableView* view = browser.view()) {
        // The row is 1-based here and 0-based in textOf, hence the minus one; a row without values
        // gives an empty text.
        if (const auto* rates = dynamic_cast<const RateCells*>(view->itemDelegateForColumn(column)))
            return rates->textOf(row - 1).value_or(std::string());
    }
    // The browser counts columns from 1, so open position 0 is read as column 1.
    return browser.cellText(row, column + 1);
}

}  // namespace prov

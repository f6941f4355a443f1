// The allocation grids' drop-down editor for fixed-choice columns, and their hidden caption row.

#include "commission/allocation/allocationgridview.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

#include "platform/grid/browser.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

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

}  // namespace

void setListEditor(grid::Browser& browser, const std::string& field,
                   const std::vector<std::string>& values) {
    QTableView* view = browser.view();
    if (view == nullptr) return;
    const auto& open = browser.ColumnOpenList();
    for (std::size_t i = 0; i < open.size(); ++i) {
        if (rt::upper(open[i]->source()) != rt::upper(field)) continue;
        if (QAbstractItemDelegate* old = view->itemDelegateForColumn(int(i))) old->deleteLater();
        view->setItemDelegateForColumn(int(i), new ListEditor(view, values));
        return;
    }
}

void hideCaptionRow(grid::Browser& browser) {
    QTableView* view = browser.view();
    if (view == nullptr) return;
    view->horizontalHeader()->hide();
    for (QTableView* frozen : view->findChildren<QTableView*>()) frozen->horizontalHeader()->hide();
}

}  // namespace prov

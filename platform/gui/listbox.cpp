// The list box over QListWidget: current and selected items, choice and double click.
#include "platform/gui/listbox.h"

#include <algorithm>

#include <QListWidget>

#include "platform/gui/qtconvert.h"
#include "platform/runtime/error.h"

namespace gui {

namespace {

// Puts the item store of ItemControl on a QListWidget and turns the widget's signals into notices
// to the owner. ListItems passes texts through to the widget, while ListBox handles the current
// row and the selection. setCurrentItem runs under ProgramSet; chooseItem and doubleClickItem
// leave it out, so that they take the same signal path as the user's mouse.
QListWidget& list(QWidget* w) {
    return *static_cast<QListWidget*>(w);
}

class ListItems : public ItemControl::WidgetItems {
public:
    explicit ListItems(const Control& control) : control_(control) {}
    int count() const override { return items().count(); }
    std::string text(int position) const override {
        const QListWidgetItem* item = items().item(position);
        return item != nullptr ? detail::str(item->text()) : std::string();
    }
    void insert(int position, std::string_view text) override {
        items().insertItem(position, detail::qs(text));
    }
    // takeItem hands the item over to the caller, who has to delete it; for a position outside the
    // list it returns null, and deleting null does nothing.
    void remove(int position) override { delete items().takeItem(position); }
    void clear() override { items().clear(); }

private:
    // Asks the control for its widget at each call: the adapter is created while the ListBox is
    // still being constructed, when it can only store the reference.
    QListWidget& items() const { return list(control_.widget()); }
    const Control& control_;
};

}  // namespace

ListBox::ListBox(Window& owner, int id, std::string_view name, bool multiSelect)
    : ItemControl(owner, id, name, new QListWidget, std::make_unique<ListItems>(*this)) {
    QListWidget& l = list(widget());
    l.setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                   : QAbstractItemView::SingleSelection);
    QObject::connect(&l, &QListWidget::currentRowChanged, context(),
                     [this] { rt::runFromLoop([this] { notifyListBoxSelect(); }); });
    QObject::connect(&l, &QListWidget::itemDoubleClicked, context(),
                     [this] { rt::runFromLoop([this] { notifyListBoxClick(); }); });
}

int ListBox::currentItem() const {
    return list(widget()).currentRow();
}

void ListBox::setCurrentItem(int position) {
    ProgramSet program(*this);
    QListWidget& l = list(widget());
    if (position >= 0 && position < itemCount()) {
        l.setCurrentRow(position, QItemSelectionModel::ClearAndSelect);
    } else {
        // The current row and the selection are separate states in Qt. Both are cleared, or a list
        // with multiple selection could keep marked rows without a current one.
        l.clearSelection();
        l.setCurrentRow(-1);
    }
}

std::vector<int> ListBox::selectedItems() const {
    std::vector<int> rows;
    const QListWidget& l = list(widget());
    for (const QListWidgetItem* item : l.selectedItems()) rows.push_back(l.row(item));
    // Qt promises no order for selectedItems, so the rows are sorted to come out from top to
    // bottom.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ListBox::chooseItem(int position) {
    QListWidget& l = list(widget());
    if (position < 0 || position >= itemCount() || !l.isEnabled()) return;
    l.setCurrentRow(position, QItemSelectionModel::ClearAndSelect);
}

void ListBox::doubleClickItem(int position) {
    QListWidget& l = list(widget());
    if (position < 0 || position >= itemCount() || !l.isEnabled()) return;
    // Selecting first makes the select notice come before the click notice, as with a real double
    // click. A row that is already current sends no select notice.
    chooseItem(position);
    Q_EMIT l.itemDoubleClicked(l.item(position));
}

}  // namespace gui

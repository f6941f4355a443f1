#include "platform/gui/listbox.h"

#include <algorithm>

#include <QListWidget>

#include "platform/gui/qtconvert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"

namespace gui {

namespace {
QListWidget& list(QWidget* w) {
    return *static_cast<QListWidget*>(w);
}
}  // namespace

ListBox::ListBox(Window& owner, int id, std::string_view name, bool multiSelect)
    : Control(owner, id, name, new QListWidget) {
    QListWidget& l = list(widget());
    l.setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                   : QAbstractItemView::SingleSelection);
    QObject::connect(&l, &QListWidget::currentRowChanged, context(),
                     [this] { rt::runFromLoop([this] { notifyListBoxSelect(); }); });
    QObject::connect(&l, &QListWidget::itemDoubleClicked, context(),
                     [this] { rt::runFromLoop([this] { notifyListBoxClick(); }); });
}

std::string ListBox::text() const {
    const int i = currentItem();
    return i >= 0 ? itemText(i) : std::string();
}

void ListBox::setText(std::string_view text) {
    setCurrentItem(findItem(text));
}

rt::Value ListBox::value() const {
    const int i = currentItem();
    if (i < 0) return rt::Value();
    const rt::Value& v = values_[std::size_t(i)];
    return v.isNil() ? rt::Value(itemText(i)) : v;
}

void ListBox::setValue(const rt::Value& value) {
    int match = -1;
    for (int i = 0; i < itemCount() && match < 0; ++i) {
        const rt::Value& v = values_[std::size_t(i)];
        if (v.isNil() ? value.isString() && rt::rtrim(value.asString()) == itemText(i)
                      : rt::exactEquals(v, value))
            match = i;
    }
    setCurrentItem(match);
    setValueChanged(false);
}

int ListBox::addItem(std::string_view text, const rt::Value& value) {
    int position = itemCount();
    if (sorted_) {
        const std::string key = rt::upper(text);
        position = 0;
        while (position < itemCount() && rt::upper(itemText(position)) <= key) ++position;
    }
    insertItem(position, text, value);
    return position;
}

void ListBox::insertItem(int position, std::string_view text, const rt::Value& value) {
    ProgramSet program(*this);
    position = std::clamp(position, 0, itemCount());
    values_.insert(values_.begin() + position, value);
    list(widget()).insertItem(position, detail::qs(text));
}

void ListBox::deleteItem(int position) {
    if (position < 0 || position >= itemCount()) return;
    ProgramSet program(*this);
    values_.erase(values_.begin() + position);
    delete list(widget()).takeItem(position);
}

void ListBox::clear() {
    ProgramSet program(*this);
    values_.clear();
    list(widget()).clear();
}

int ListBox::itemCount() const {
    return list(widget()).count();
}

std::string ListBox::itemText(int position) const {
    const QListWidgetItem* item = list(widget()).item(position);
    return item != nullptr ? detail::str(item->text()) : std::string();
}

rt::Value ListBox::itemValue(int position) const {
    if (position < 0 || position >= itemCount()) return rt::Value();
    return values_[std::size_t(position)];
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
        l.clearSelection();
        l.setCurrentRow(-1);
    }
}

std::vector<int> ListBox::selectedItems() const {
    std::vector<int> rows;
    const QListWidget& l = list(widget());
    for (const QListWidgetItem* item : l.selectedItems()) rows.push_back(l.row(item));
    std::sort(rows.begin(), rows.end());
    return rows;
}

int ListBox::findItem(std::string_view text, bool exact) const {
    for (int i = 0; i < itemCount(); ++i) {
        const std::string t = itemText(i);
        if (exact ? rt::rtrim(t) == rt::rtrim(text) : t.compare(0, text.size(), text) == 0)
            return i;
    }
    return -1;
}

void ListBox::chooseItem(int position) {
    QListWidget& l = list(widget());
    if (position < 0 || position >= itemCount() || !l.isEnabled()) return;
    l.setCurrentRow(position, QItemSelectionModel::ClearAndSelect);
}

void ListBox::doubleClickItem(int position) {
    QListWidget& l = list(widget());
    if (position < 0 || position >= itemCount() || !l.isEnabled()) return;
    chooseItem(position);
    emit l.itemDoubleClicked(l.item(position));
}

}  // namespace gui

// The items list boxes and combo boxes share: texts, values, sorting, finding an item.
#include "platform/gui/itemcontrol.h"

#include <algorithm>

#include "platform/runtime/strings.h"

namespace gui {

// Keeps the items of a list or combo box in two parallel stores: the texts sit in the widget
// behind WidgetItems, the values in values_, and a position means the same item in both.
// Inserting, deleting and clearing therefore change both stores under one ProgramSet. Lookups by
// text or value end in a position, which the derived class's setCurrentItem makes current, with -1
// standing for no item.
ItemControl::ItemControl(Window& owner, int id, std::string_view name, QWidget* widget,
                         std::unique_ptr<WidgetItems> items)
    : Control(owner, id, name, widget), items_(std::move(items)) {}

ItemControl::~ItemControl() = default;

std::string ItemControl::text() const {
    return itemText(currentItem());
}

void ItemControl::setText(std::string_view text) {
    setCurrentItem(findItem(text));
}

rt::Value ItemControl::value() const {
    const int i = currentItem();
    // Without the check, valueOfItem(-1) would turn the missing item into an empty text instead of
    // nil.
    return i < 0 ? rt::Value() : valueOfItem(i);
}

void ItemControl::setValue(const rt::Value& value) {
    setCurrentItem(findValue(value));
    setValueChanged(false);
}

int ItemControl::addItem(std::string_view text, const rt::Value& value) {
    int position = itemCount();
    if (sorted_) {
        const std::string key = rt::upper(text);
        // Skips the items whose upper-case text is not greater, so an equal text goes behind those
        // already there: "BERTA" added to "Anna", "berta" gets position 2. This counts on the
        // items being in order already; insertItem and setSorted do not reorder them.
        position = 0;
        while (position < itemCount() && rt::upper(itemText(position)) <= key) ++position;
    }
    insertItem(position, text, value);
    return position;
}

void ItemControl::insertItem(int position, std::string_view text, const rt::Value& value) {
    ProgramSet program(*this);
    // With 3 items, -1 becomes 0 and 9 becomes 3, which is still a valid insertion point in
    // values_.
    position = std::clamp(position, 0, itemCount());
    values_.insert(values_.begin() + position, value);
    items_->insert(position, text);
}

void ItemControl::deleteItem(int position) {
    if (position < 0 || position >= itemCount()) return;
    ProgramSet program(*this);
    values_.erase(values_.begin() + position);
    items_->remove(position);
}

void ItemControl::clear() {
    ProgramSet program(*this);
    values_.clear();
    items_->clear();
}

int ItemControl::itemCount() const {
    return items_->count();
}

std::string ItemControl::itemText(int position) const {
    if (position < 0 || position >= itemCount()) return std::string();
    return items_->text(position);
}

rt::Value ItemControl::itemValue(int position) const {
    if (position < 0 || position >= itemCount()) return rt::Value();
    return values_[std::size_t(position)];
}

int ItemControl::findItem(std::string_view text, bool exact) const {
    for (int i = 0; i < itemCount(); ++i) {
        const std::string t = itemText(i);
        if (exact ? rt::rtrim(t) == rt::rtrim(text) : t.compare(0, text.size(), text) == 0)
            return i;
    }
    return -1;
}

rt::Value ItemControl::valueOfItem(int position) const {
    const rt::Value v = itemValue(position);
    return v.isNil() ? rt::Value(itemText(position)) : v;
}

int ItemControl::findValue(const rt::Value& value) const {
    for (int i = 0; i < itemCount(); ++i) {
        const rt::Value& v = values_[std::size_t(i)];
        if (v.isNil() ? value.isString() && rt::rtrim(value.asString()) == itemText(i)
                      : rt::exactEquals(v, value))
            return i;
    }
    return -1;
}

}  // namespace gui

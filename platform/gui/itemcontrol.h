#pragma once
// ItemControl: what list boxes and combo boxes share. Each item is a text with an optional
// value; a sorted control puts the items added with addItem in the order of their texts. The
// program's changes of the items and of the current item send no events.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/control.h"

namespace gui {

class ItemControl : public Control {
public:
    // The widget's side of the items: each kind of control supplies its own.
    class WidgetItems {
    public:
        virtual ~WidgetItems() = default;
        virtual int count() const = 0;
        virtual std::string text(int position) const = 0;
        virtual void insert(int position, std::string_view text) = 0;
        virtual void remove(int position) = 0;
        virtual void clear() = 0;
    };

    ~ItemControl() override;

    // The current item's text ("" for none); setText makes the first item with that text
    // current (trailing blanks ignored), none when no item has it.
    std::string text() const override;
    void setText(std::string_view text) override;
    // The current item's value (its text when it has none); nil for none.
    rt::Value value() const override;
    // Makes the first item current whose value equals the value, or, for an item without value,
    // whose text equals the text value (trailing blanks ignored); none when no item does.
    void setValue(const rt::Value& value) override;

    // Sorted: items added with addItem go to their place in the order of their texts (a-z
    // without regard to case).
    void setSorted(bool sorted) { sorted_ = sorted; }
    bool isSorted() const { return sorted_; }

    // Returns the position (from 0) the item went to.
    int addItem(std::string_view text, const rt::Value& value = {});
    // A position outside the items puts the item at the nearer end.
    void insertItem(int position, std::string_view text, const rt::Value& value = {});
    void deleteItem(int position);
    void clear();
    int itemCount() const;
    std::string itemText(int position) const;
    // Nil for an item without value and for a position outside the items.
    rt::Value itemValue(int position) const;
    // The position of the first item with that text (exact, trailing blanks ignored, or
    // beginning with it), -1 for none.
    int findItem(std::string_view text, bool exact = true) const;

    // -1: no item.
    virtual int currentItem() const = 0;
    // A position outside the items makes none current.
    virtual void setCurrentItem(int position) = 0;

protected:
    ItemControl(Window& owner, int id, std::string_view name, QWidget* widget,
                std::unique_ptr<WidgetItems> items);

    // The value of the item (its text when it has none).
    rt::Value valueOfItem(int position) const;
    // The item setValue makes current; -1 for none.
    int findValue(const rt::Value& value) const;

private:
    std::unique_ptr<WidgetItems> items_;
    std::vector<rt::Value> values_;
    bool sorted_ = false;
};

}  // namespace gui

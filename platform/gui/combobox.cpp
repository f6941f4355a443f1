#include "platform/gui/combobox.h"

#include <algorithm>

#include <QComboBox>
#include <QLineEdit>

#include "platform/gui/qtconvert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/strings.h"

namespace gui {

namespace {
QComboBox& combo(QWidget* w) {
    return *static_cast<QComboBox*>(w);
}
}  // namespace

ComboBox::ComboBox(Window& owner, int id, std::string_view name, bool editable)
    : Control(owner, id, name, new QComboBox) {
    QComboBox& c = combo(widget());
    c.setEditable(editable);
    c.setInsertPolicy(QComboBox::NoInsert);
    c.setMaxVisibleItems(12);
    QObject::connect(&c, &QComboBox::currentIndexChanged, context(),
                     [this] { rt::runFromLoop([this] { notifyListBoxSelect(); }); });
    if (QLineEdit* edit = c.lineEdit()) {
        watch(edit);
        QObject::connect(edit, &QLineEdit::textEdited, context(),
                         [this] { rt::runFromLoop([this] { notifyEditChange(true); }); });
    }
}

bool ComboBox::isEditable() const {
    return combo(widget()).isEditable();
}

std::string ComboBox::text() const {
    return detail::str(combo(widget()).currentText());
}

void ComboBox::setText(std::string_view text) {
    ProgramSet program(*this);
    QComboBox& c = combo(widget());
    if (c.isEditable()) {
        c.setEditText(detail::qs(text));
        notifyEditChange(false);
    } else {
        c.setCurrentIndex(findItem(rt::rtrim(text)));
    }
    setValueChanged(false);
}

rt::Value ComboBox::value() const {
    const int i = currentItem();
    if (i < 0) return isEditable() ? rt::Value(text()) : rt::Value();
    if (isEditable() && itemText(i) != text()) return rt::Value(text());
    const rt::Value& v = values_[std::size_t(i)];
    return v.isNil() ? rt::Value(itemText(i)) : v;
}

void ComboBox::setValue(const rt::Value& value) {
    int match = -1;
    for (int i = 0; i < itemCount() && match < 0; ++i) {
        const rt::Value& v = values_[std::size_t(i)];
        if (v.isNil() ? value.isString() && rt::rtrim(value.asString()) == itemText(i)
                      : rt::exactEquals(v, value))
            match = i;
    }
    if (match >= 0 || !isEditable()) {
        setCurrentItem(match);
    } else {
        setText(value.isString() ? rt::rtrim(value.asString()) : rt::transform(value, ""));
    }
    setValueChanged(false);
}

int ComboBox::addItem(std::string_view text, const rt::Value& value) {
    int position = itemCount();
    if (sorted_) {
        const std::string key = rt::upper(text);
        position = 0;
        while (position < itemCount() && rt::upper(itemText(position)) <= key) ++position;
    }
    insertItem(position, text, value);
    return position;
}

void ComboBox::insertItem(int position, std::string_view text, const rt::Value& value) {
    ProgramSet program(*this);
    position = std::clamp(position, 0, itemCount());
    values_.insert(values_.begin() + position, value);
    combo(widget()).insertItem(position, detail::qs(text));
}

void ComboBox::deleteItem(int position) {
    if (position < 0 || position >= itemCount()) return;
    ProgramSet program(*this);
    values_.erase(values_.begin() + position);
    combo(widget()).removeItem(position);
}

void ComboBox::clear() {
    ProgramSet program(*this);
    values_.clear();
    QComboBox& c = combo(widget());
    const QString edit = c.currentText();
    c.clear();
    if (c.isEditable()) c.setEditText(edit);  // the edit keeps what it shows, as in the forms
}

int ComboBox::itemCount() const {
    return combo(widget()).count();
}

std::string ComboBox::itemText(int position) const {
    return detail::str(combo(widget()).itemText(position));
}

rt::Value ComboBox::itemValue(int position) const {
    if (position < 0 || position >= itemCount()) return rt::Value();
    return values_[std::size_t(position)];
}

int ComboBox::currentItem() const {
    return combo(widget()).currentIndex();
}

void ComboBox::setCurrentItem(int position) {
    ProgramSet program(*this);
    combo(widget()).setCurrentIndex(position >= 0 && position < itemCount() ? position : -1);
}

int ComboBox::findItem(std::string_view text, bool exact) const {
    for (int i = 0; i < itemCount(); ++i) {
        const std::string t = itemText(i);
        if (exact ? rt::rtrim(t) == rt::rtrim(text) : t.compare(0, text.size(), text) == 0)
            return i;
    }
    return -1;
}

void ComboBox::chooseItem(int position) {
    QComboBox& c = combo(widget());
    if (position < 0 || position >= itemCount() || !c.isEnabled()) return;
    c.setCurrentIndex(position);
    if (QLineEdit* edit = c.lineEdit()) edit->setText(c.itemText(position));
}

}  // namespace gui

// The drop-down list over QComboBox: items, the current item, the editable text.
#include "platform/gui/combobox.h"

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

class ComboItems : public ItemControl::WidgetItems {
public:
    explicit ComboItems(const Control& control) : control_(control) {}
    int count() const override { return box().count(); }
    std::string text(int position) const override { return detail::str(box().itemText(position)); }
    void insert(int position, std::string_view text) override {
        box().insertItem(position, detail::qs(text));
    }
    void remove(int position) override { box().removeItem(position); }
    // The edit of an editable combo box keeps what it shows, as in the forms.
    void clear() override {
        QComboBox& c = box();
        const QString edit = c.currentText();
        c.clear();
        if (c.isEditable()) c.setEditText(edit);
    }

private:
    QComboBox& box() const { return combo(control_.widget()); }
    const Control& control_;
};

}  // namespace

ComboBox::ComboBox(Window& owner, int id, std::string_view name, bool editable)
    : ItemControl(owner, id, name, new QComboBox, std::make_unique<ComboItems>(*this)) {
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
        ItemControl::setText(text);
    }
    setValueChanged(false);
}

rt::Value ComboBox::value() const {
    if (isEditable()) {
        const int i = currentItem();
        if (i < 0 || itemText(i) != text()) return rt::Value(text());
    }
    return ItemControl::value();
}

void ComboBox::setValue(const rt::Value& value) {
    const int match = findValue(value);
    if (match >= 0 || !isEditable()) {
        setCurrentItem(match);
    } else {
        setText(value.isString() ? rt::rtrim(value.asString()) : rt::transform(value, ""));
    }
    setValueChanged(false);
}

int ComboBox::currentItem() const {
    return combo(widget()).currentIndex();
}

void ComboBox::setCurrentItem(int position) {
    ProgramSet program(*this);
    combo(widget()).setCurrentIndex(position >= 0 && position < itemCount() ? position : -1);
}

void ComboBox::chooseItem(int position) {
    QComboBox& c = combo(widget());
    if (position < 0 || position >= itemCount() || !c.isEnabled()) return;
    c.setCurrentIndex(position);
    if (QLineEdit* edit = c.lineEdit()) edit->setText(c.itemText(position));
}

}  // namespace gui

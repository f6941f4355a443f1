// The radio button over QRadioButton, and the exclusive groups buttons are joined into.
#include "platform/gui/radiobutton.h"

#include <QButtonGroup>
#include <QRadioButton>

#include "platform/gui/qtconvert.h"
#include "platform/gui/window.h"
#include "platform/runtime/error.h"

namespace gui {

namespace {
QRadioButton& radio(QWidget* w) {
    return *static_cast<QRadioButton*>(w);
}
}  // namespace

RadioButton::RadioButton(Window& owner, int id, std::string_view name)
    : Control(owner, id, name, new QRadioButton) {
    // Qt would make all radio buttons of one surface exclude each other; groups are explicit.
    radio(widget()).setAutoExclusive(false);
    QObject::connect(&radio(widget()), &QRadioButton::clicked, context(), [this] {
        // A click on a checked radio button leaves it checked, as with every radio button.
        if (!isChecked()) radio(widget()).setChecked(true);
        setValueChanged(true);
        rt::runFromLoop([this] { notifyButtonClick(); });
    });
}

std::string RadioButton::text() const {
    return detail::str(radio(widget()).text());
}
void RadioButton::setText(std::string_view text) {
    radio(widget()).setText(detail::qs(text));
}

void RadioButton::setValue(const rt::Value& value) {
    setChecked(value.isLogic() ? value.asLogic() : !rt::isEmpty(value));
    setValueChanged(false);
}

bool RadioButton::isChecked() const {
    return radio(widget()).isChecked();
}

void RadioButton::setChecked(bool checked) {
    ProgramSet program(*this);
    QRadioButton& r = radio(widget());
    QButtonGroup* g = r.group();
    if (g != nullptr && !checked && r.isChecked()) {
        // An exclusive group keeps one button checked; unchecking means checking none.
        g->setExclusive(false);
        r.setChecked(false);
        g->setExclusive(true);
    } else {
        r.setChecked(checked);
    }
}

void RadioButton::groupWith(RadioButton& other) {
    QRadioButton& mine = radio(widget());
    QRadioButton& theirs = radio(other.widget());
    QButtonGroup* g = theirs.group();
    if (g == nullptr) {
        g = new QButtonGroup(owner().surface());
        g->setExclusive(true);
        g->addButton(&theirs);
    }
    if (mine.group() != nullptr) mine.group()->removeButton(&mine);
    g->addButton(&mine);
}

QButtonGroup* RadioButton::group() const {
    return radio(widget()).group();
}

void RadioButton::click() {
    radio(widget()).click();
}

}  // namespace gui

// The shell's status line over QStatusBar: control text, menu messages and named items.
#include "platform/gui/statusbar.h"

#include <QLabel>
#include <QPointer>
#include <QStatusBar>

#include <map>

#include "platform/gui/qtconvert.h"
#include "platform/runtime/strings.h"

namespace gui {

// Puts the shell's status line together from labels on a QStatusBar and reads their texts back.
// The widgets are held through QPointer, which turns null once Qt deletes them, so later calls
// then do nothing or answer empty. Items are keyed by their upper-cased name; since the map sorts
// by key, order separately keeps the sequence in which they were added.
struct StatusBar::Parts {
    QPointer<QStatusBar> bar;
    QPointer<QLabel> controlText;
    std::map<std::string, QPointer<QLabel>> items;
    std::vector<std::string> order;
};

// bar must not be null here. addWidget makes the bar the label's parent, and stretch 1 gives the
// label the width the items leave over.
StatusBar::StatusBar(QStatusBar* bar) : parts_(std::make_unique<Parts>()) {
    parts_->bar = bar;
    parts_->controlText = new QLabel;
    bar->addWidget(parts_->controlText, 1);
}

StatusBar::~StatusBar() = default;

QStatusBar* StatusBar::widget() const {
    return parts_->bar;
}

void StatusBar::addItem(std::string_view name, int width, std::string_view text) {
    const std::string key = rt::upper(name);
    // A second "land" after "LAND" stops here, so order never holds a name twice.
    if (parts_->items.count(key) != 0 || !parts_->bar) return;
    auto* label = new QLabel(detail::qs(text));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    if (width > 0) label->setMinimumWidth(width);
    // Permanent widgets sit at the right and stay visible while showMessage covers the control
    // text.
    parts_->bar->addPermanentWidget(label);
    parts_->items[key] = label;
    parts_->order.push_back(key);
}

bool StatusBar::hasItem(std::string_view name) const {
    return parts_->items.count(rt::upper(name)) != 0;
}

void StatusBar::setItemText(std::string_view name, std::string_view text) {
    const auto it = parts_->items.find(rt::upper(name));
    if (it != parts_->items.end() && it->second) it->second->setText(detail::qs(text));
}

std::string StatusBar::itemText(std::string_view name) const {
    const auto it = parts_->items.find(rt::upper(name));
    return it != parts_->items.end() && it->second ? detail::str(it->second->text())
                                                   : std::string();
}

void StatusBar::setControlText(std::string_view text) {
    if (parts_->controlText) parts_->controlText->setText(detail::qs(text));
}

std::string StatusBar::controlText() const {
    return parts_->controlText ? detail::str(parts_->controlText->text()) : std::string();
}

void StatusBar::setMessage(std::string_view text) {
    if (!parts_->bar) return;
    // showMessage without a timeout stays until it is replaced or cleared, so an empty text has to
    // clear it.
    if (text.empty())
        parts_->bar->clearMessage();
    else
        parts_->bar->showMessage(detail::qs(text));
}

std::string StatusBar::message() const {
    return parts_->bar ? detail::str(parts_->bar->currentMessage()) : std::string();
}

std::vector<std::string> StatusBar::itemNames() const {
    return parts_->order;
}

std::optional<Rect> StatusBar::itemBoundingBox(std::string_view name) const {
    const auto it = parts_->items.find(rt::upper(name));
    if (it == parts_->items.end() || !it->second) return std::nullopt;
    // geometry() is relative to the label's parent, the bar.
    const QRect r = it->second->geometry();
    return Rect{r.x(), r.y(), r.width(), r.height()};
}

}  // namespace gui

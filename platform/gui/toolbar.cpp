// The row of picture buttons over QToolBar, cut from one strip and enabled with their items.
#include "platform/gui/toolbar.h"

#include <QAction>
#include <QPixmap>
#include <QPointer>
#include <QToolBar>

#include "platform/gui/bitmaps.h"
#include "platform/gui/menu.h"
#include "platform/gui/qtconvert.h"
#include "platform/gui/window.h"
#include "platform/runtime/error.h"

namespace gui {

struct ToolBar::Button {
    int picture = 0;
    int itemId = 0;
    std::string tooltip;
    QPointer<QAction> action;
    bool pressed = false;
};

struct ToolBar::Parts {
    // The toolbar widget goes with the window that shows it when that goes first.
    QPointer<QToolBar> bar;
    // What the buttons' signals reach the toolbar through: they reach it only while it lives.
    QObject receiver;
    QPixmap strip;
    int pictureWidth = 0;
};

ToolBar::ToolBar(std::span<const ToolBarRow> rows) : parts_(std::make_unique<Parts>()) {
    parts_->bar = new QToolBar;
    parts_->bar->setMovable(false);
    parts_->bar->setFloatable(false);
    parts_->bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const ToolBarRow& r : rows) {
        if (r.picture == 0 && r.itemId == 0)
            appendSeparator();
        else
            appendItem(r.picture, r.itemId, r.tooltip != nullptr ? r.tooltip : "");
    }
}

ToolBar::~ToolBar() {
    // A toolbar may go while one of its buttons runs its command (one that replaces the menu
    // the toolbar belongs to, or closes the window): Qt is still inside the button's handling
    // of the click then. So the widget goes once the event in hand is done, its buttons
    // reaching nothing from now on.
    if (QToolBar* bar = parts_->bar) {
        bar->hide();
        bar->deleteLater();
    }
}

QToolBar* ToolBar::widget() const {
    return parts_->bar;
}

void ToolBar::appendItem(int picture, int itemId, std::string_view tooltip) {
    Button b;
    b.picture = picture;
    b.itemId = itemId;
    b.tooltip = std::string(tooltip);
    if (QToolBar* bar = parts_->bar) {
        b.action = bar->addAction(QString());
        b.action->setToolTip(detail::qs(tooltip));
        QObject::connect(b.action, &QAction::triggered, &parts_->receiver, [this, itemId] {
            // Qt turns a checkable button over on a click; the command decides instead.
            for (Button& button : buttons_)
                if (button.itemId == itemId && button.action)
                    button.action->setChecked(button.pressed);
            if (menu_ != nullptr && menu_->window() != nullptr)
                rt::runFromLoop([&] { menu_->window()->runMenuItem(itemId, menu_); });
            else if (window_ != nullptr)
                rt::runFromLoop([&] { window_->runMenuItem(itemId); });
        });
    }
    applyPicture(b);
    buttons_.push_back(std::move(b));
}

void ToolBar::appendSeparator() {
    if (QToolBar* bar = parts_->bar) bar->addSeparator();
}

void ToolBar::applyPicture(Button& b) {
    if (!b.action) return;
    const QPixmap p = stripPicture(parts_->strip, parts_->pictureWidth, b.picture);
    b.action->setIcon(p.isNull() ? QIcon() : QIcon(p));
}

void ToolBar::setStrip(const QPixmap& strip, int pictureWidth) {
    parts_->strip = strip;
    parts_->pictureWidth = pictureWidth;
    for (Button& b : buttons_) applyPicture(b);
}

void ToolBar::setStrip(std::string_view bitmapName, int pictureWidth) {
    setStrip(bitmap(bitmapName), pictureWidth);
}

void ToolBar::setButtonSize(Size size) {
    if (QToolBar* bar = parts_->bar) bar->setIconSize(detail::toQSize(size));
}

Size ToolBar::buttonSize() const {
    const QToolBar* bar = parts_->bar;
    return bar != nullptr ? detail::fromQSize(bar->iconSize()) : Size{};
}

std::size_t ToolBar::buttonCount() const {
    return buttons_.size();
}

std::vector<int> ToolBar::itemIds() const {
    std::vector<int> ids;
    for (const Button& b : buttons_) ids.push_back(b.itemId);
    return ids;
}

int ToolBar::pictureOf(int itemId) const {
    for (const Button& b : buttons_)
        if (b.itemId == itemId) return b.picture;
    return 0;
}

std::string ToolBar::tipText(int itemId) const {
    for (const Button& b : buttons_)
        if (b.itemId == itemId) return b.tooltip;
    return std::string();
}

void ToolBar::setTipText(int itemId, std::string_view text) {
    for (Button& b : buttons_) {
        if (b.itemId != itemId) continue;
        b.tooltip = std::string(text);
        if (b.action) b.action->setToolTip(detail::qs(text));
    }
}

void ToolBar::setItemEnabled(int itemId, bool enabled) {
    for (Button& b : buttons_)
        if (b.itemId == itemId && b.action) b.action->setEnabled(enabled);
}

bool ToolBar::isItemEnabled(int itemId) const {
    for (const Button& b : buttons_)
        if (b.itemId == itemId) return b.action && b.action->isEnabled();
    return false;
}

void ToolBar::setItemPressed(int itemId, bool pressed) {
    for (Button& b : buttons_) {
        if (b.itemId != itemId) continue;
        b.pressed = pressed;
        if (!b.action) continue;
        b.action->setCheckable(true);
        b.action->setChecked(pressed);
    }
}

bool ToolBar::isItemPressed(int itemId) const {
    for (const Button& b : buttons_)
        if (b.itemId == itemId) return b.pressed && b.action && b.action->isChecked();
    return false;
}

bool ToolBar::click(int itemId) {
    for (Button& b : buttons_) {
        if (b.itemId != itemId) continue;
        const bool routed = (menu_ != nullptr && menu_->window() != nullptr) || window_ != nullptr;
        if (!b.action || !b.action->isEnabled() || !routed) return false;
        b.action->trigger();
        return true;
    }
    return false;
}

}  // namespace gui

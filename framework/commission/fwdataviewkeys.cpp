// The Return and context-menu keys the commission list and tree views share.

#include "framework/commission/fwdataviewkeys.h"

#include <QPoint>
#include <QWidget>

#include "platform/gui/menu.h"
#include "platform/gui/window.h"

namespace fwc {

ReturnKeyOwner::~ReturnKeyOwner() = default;

bool viewKeyUp(gui::Control& view, gui::KeyEvent& key) {
    if (key.key == gui::key::Return) {
        // With an owner that is no ReturnKeyOwner, control falls through to the menu test, which
        // Return cannot pass, so the function ends with false and the key stays unconsumed.
        if (auto* owner = dynamic_cast<ReturnKeyOwner*>(&view.owner())) {
            owner->ONRETURNKEY(view);
            key.consume();
            return true;
        }
    }
    const bool menuKey = key.key == gui::key::Apps ||
                         (key.key == gui::key::F1 && (key.modifiers & gui::modifier::Shift) != 0);
    if (!menuKey) return false;
    gui::Menu* menu = view.contextMenu();
    // Nothing is consumed without a menu or a widget to measure from; the popup takes screen
    // coordinates, so the widget's (0, 0) is mapped first.
    if (menu == nullptr || view.widget() == nullptr) return false;
    const QPoint corner = view.widget()->mapToGlobal(QPoint(0, 0));
    menu->showPopup(view.owner(), gui::Point{corner.x(), corner.y()}, -1, false);
    key.consume();
    return true;
}

}  // namespace fwc

#pragma once
// The two keyboard hooks the commission build's list and tree views share:
// - Return (when the key goes up) is reported to the owner window when it wants to hear it
//   (ReturnKeyOwner); otherwise the key takes its normal way;
// - the context-menu key, and Shift+F1, open the control's context menu at the control's
//   top-left corner when it has one.

#include "platform/gui/control.h"
#include "platform/gui/event.h"

namespace fwc {

// An owner window that wants to hear Return in its list and tree views derives from this too
// (the views find it by a dynamic cast of their owner).
class ReturnKeyOwner {
public:
    virtual ~ReturnKeyOwner();
    virtual void ONRETURNKEY(gui::Control& view) = 0;
};

// Runs the hooks for a key going up in the view; true (and the key consumed) when one took it.
bool viewKeyUp(gui::Control& view, gui::KeyEvent& key);

}  // namespace fwc

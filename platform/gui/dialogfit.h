#pragma once
// A dialog on a screen too small for it: the desktop would cut what lies beyond the screen's
// edge, out of the user's reach. Such a dialog is made as large as the part of the screen that
// windows may cover, its form scrolls inside it (the scroll bars appear only then), and it is
// placed inside that part. A dialog that fits is left as it is.

#include "platform/gui/geometry.h"

namespace gui {

class DialogWindow;

// Done before a dialog is shown: fits it to availableScreen() as told above. A resizable
// dialog keeps its border for the user to drag; another one gets the fitted size fixed.
void fitToScreen(DialogWindow& dialog);

// The room the dialog takes on the screen: its frame with the desktop's title bar and border
// (measured once it has been shown, estimated from the style before).
Size sizeOnScreen(const DialogWindow& dialog);

}  // namespace gui

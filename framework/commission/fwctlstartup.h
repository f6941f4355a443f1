#pragma once
// The class library's start-up defaults: the first thing the commission program runs at start,
// before its own start routine (which may then put the edit colour of Selvane.ini under
// BRUSHFOCUS).
//
// __START adds to the second value store (ADDGLOBAL, which replaces an entry already there):
//   EDITFONT       FONT  "Arial", 9 points           font of the library's own edits
//   BRUSHFOCUS     BRUSH (230, 240, 200)              background of the focused, writable edit
//   BRUSHNOTFOCUS  BRUSH white (255, 255, 255)        background of every other edit
// and then destroys the font object, which stays stored (see FONT) for the edits made later.

namespace fwc {

void __START();

// Hands the store's edit entries to the framework's controls that keep their look outside the
// store (the combo box, check box and multi-line edit); the start-up calls it again after it
// replaced BRUSHFOCUS with the colour of Selvane.ini.
void syncEditLook();

}  // namespace fwc

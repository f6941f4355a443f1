#pragma once
// The pictures the framework draws for the program: the data windows' toolbar strip
// "bmpToolbar", the move buttons "oben" and "unten", and the pictures of the master-data
// forms ("VerwTel1a", "VerwPf", ...). They are drawn in code, once, and handed to the window
// layer's picture registry, where forms, buttons, toolbars and the bitmap classes find them by
// name.

namespace fw {

// Registers the pictures with gui::registerBitmap. Call it once the application object exists
// and before the first form that shows one of them is built; later calls do nothing. The
// bitmap classes call it themselves.
void registerFrameworkPictures();

}  // namespace fw

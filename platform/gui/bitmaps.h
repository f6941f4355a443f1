#pragma once
// Pictures by the names the forms and menus use ("bmpToolbar", "VerwLin1").
//
// A name is looked up among the pictures registered with registerBitmap (any case), then in
// the program's compiled-in resources as ":/bitmaps/<name>.png" and ":/bitmaps/<name>.bmp".
// An unknown name gives a null picture; the control then shows none.

#include <string_view>

class QPixmap;

namespace gui {

void registerBitmap(std::string_view name, const QPixmap& pixmap);
QPixmap bitmap(std::string_view name);

// Picture n (from 1) of a strip of pictures of equal width laid side by side from the left;
// a null picture when n lies outside the strip.
QPixmap stripPicture(const QPixmap& strip, int pictureWidth, int n);

}  // namespace gui

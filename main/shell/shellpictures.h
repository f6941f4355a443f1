#pragma once
// The pictures of the main program that its own windows show: the bitmaps and icons of the
// bitmap and icon classes (bitmapclasses.h, iconclasses.h), which dialog forms also name in
// their bitmap controls. They are drawn in code, once, and handed to the window layer's picture
// registry (gui::registerBitmap), where forms, buttons, image lists and the classes find them by
// name in any case. "TarvikFrau" is a second name of "opfrau".

#include <QImage>

#include <string>
#include <vector>

namespace shell {

// Registers the pictures (and the framework's). Call it once the application object exists and
// before the first form that names one of them is built; later calls do nothing. The bitmap
// and icon classes call it themselves.
void registerShellPictures();

namespace detail {

struct ShellPicture {
    std::string name;
    QImage image;
};

// The pictures by kind, in the order of their tables; each name once.
std::vector<ShellPicture> bitmapPictures();
std::vector<ShellPicture> iconPictures();

}  // namespace detail
}  // namespace shell

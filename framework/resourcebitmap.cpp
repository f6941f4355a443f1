// Loading a bitmap class's named picture from the registry the framework's pictures go into.
#include "framework/resourcebitmap.h"

#include "framework/programpictures.h"
#include "platform/gui/bitmaps.h"

namespace fw {

ResourceBitmap::ResourceBitmap(std::string_view resourceName, int imageCount)
    : resourceName_(resourceName), imageCount_(imageCount < 1 ? 1 : imageCount) {
    registerFrameworkPictures();
    pixmap_ = gui::bitmap(resourceName);
}

ResourceBitmap::~ResourceBitmap() = default;

}  // namespace fw

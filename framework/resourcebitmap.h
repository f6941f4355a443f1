#pragma once
// ResourceBitmap: the base of the program's bitmap classes (BMPTOOLBAR, VERWTEL1A ...). Each
// class names one picture of the program; creating an object gives that picture, loaded.
//
// Pictures are looked up by name, without regard to case, in the window layer's picture
// registry (gui::bitmap), where registerFrameworkPictures() has put the pictures this library
// draws. A name that is not there gives a null picture (isNull()), which every user of a
// bitmap shows as nothing.

#include <QPixmap>

#include <string>
#include <string_view>

#include "platform/gui/geometry.h"

namespace fw {

class ResourceBitmap {
public:
    // imageCount: the number of pictures of equal width laid side by side in the bitmap (a
    // toolbar strip); 1 for a single picture.
    explicit ResourceBitmap(std::string_view resourceName, int imageCount = 1);
    virtual ~ResourceBitmap();
    ResourceBitmap(const ResourceBitmap&) = default;
    ResourceBitmap& operator=(const ResourceBitmap&) = default;

    const std::string& resourceName() const { return resourceName_; }
    const QPixmap& pixmap() const { return pixmap_; }
    bool isNull() const { return pixmap_.isNull(); }
    gui::Size size() const { return {pixmap_.width(), pixmap_.height()}; }
    int imageCount() const { return imageCount_; }
    // The width of one picture of the strip (the whole width for a single picture).
    int imageWidth() const { return imageCount_ > 0 ? pixmap_.width() / imageCount_ : 0; }

private:
    std::string resourceName_;
    QPixmap pixmap_;
    int imageCount_;
};

}  // namespace fw

// Declares a bitmap class that loads one picture: TARVIK_RESOURCE_BITMAP(OBEN, "oben").
#define TARVIK_RESOURCE_BITMAP(Class, resourceName)     \
    class Class : public ::fw::ResourceBitmap {         \
    public:                                             \
        Class() : ::fw::ResourceBitmap(resourceName) {} \
    };

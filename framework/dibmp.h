#pragma once
// DIBMP: the report kit's bitmap object — a picture file loaded to be placed on a page of the
// printer device (RPPRINTER::DRAWBMP, _DRAWBMP).
//
// Reads what the image readers here read (BMP, PNG, JPEG, GIF ...). Paths may be in the
// stored form (backslashes, drive letter, any case).

#include <QImage>

#include <optional>
#include <string>

#include "platform/runtime/value.h"

namespace report {
class Page;
}

namespace fw {

class DIBMP {
public:
    DIBMP() = default;

    // True when the file was read as a picture; otherwise Error() says why.
    bool LoadDIBFromFile(const std::string& fileName);
    // Places the picture with its top-left corner at (row, column), device units. extent1 and
    // extent2 are its height and width on the page (one left out follows the picture's
    // proportions; both left out: its own size by its resolution, 96 per inch when it has
    // none); extent3 and extent4 a height and width it is shrunk to fit into, keeping its
    // proportions. Extents that are not positive count as left out. `further` is accepted and
    // not used. Nothing is drawn when no picture is loaded.
    void DrawDIB(report::Page& output, int row, int column, std::optional<int> extent1,
                 std::optional<int> extent2, std::optional<int> extent3, std::optional<int> extent4,
                 const rt::Value& further = {});
    void Destroy();

    bool IsLoaded() const { return !image_.isNull(); }
    const QImage& image() const { return image_; }
    const std::string& Error() const { return error_; }

private:
    QImage image_;
    std::string fileName_;
    std::string error_;
};

}  // namespace fw

// Loading a picture file for the printer device to place on a page.
#include "framework/dibmp.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>
#include <cmath>

#include "framework/officefolder.h"
#include "platform/os/paths.h"
#include "platform/report/page.h"
#include "platform/report/units.h"

namespace fw {

namespace {
// A picture for a page is a logo or a scan, far below this.
constexpr std::size_t kPictureReadLimit = 64u << 20;
}  // namespace

bool DIBMP::LoadDIBFromFile(const std::string& fileName) {
    Destroy();
    fileName_ = fileName;
    // Read through its folder: a link at its name is not followed, a FIFO not waited on.
    std::string why;
    const std::optional<std::string> bytes =
        readFileAt(os::resolvePath(os::nativePath(fileName)), kPictureReadLimit, &why);
    if (!bytes) {
        error_ = "Bild nicht lesbar: " + fileName + " (" + why + ")";
        return false;
    }
    QByteArray data = QByteArray::fromStdString(*bytes);
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        error_ = "Bild nicht lesbar: " + fileName + " (" + reader.errorString().toStdString() + ")";
        return false;
    }
    image_ = std::move(image);
    return true;
}

void DIBMP::DrawDIB(report::Page& output, int row, int column, std::optional<int> extent1,
                    std::optional<int> extent2, std::optional<int> extent3,
                    std::optional<int> extent4, const rt::Value&) {
    if (image_.isNull()) return;
    auto given = [](std::optional<int> v) { return v.has_value() && *v > 0; };

    // Its own size at its resolution.
    const double dpmX = image_.dotsPerMeterX() > 0 ? image_.dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = image_.dotsPerMeterY() > 0 ? image_.dotsPerMeterY() : 96 / 0.0254;
    const double ownWidth = image_.width() / dpmX / 0.0254 * report::kUnitsPerInch;
    const double ownHeight = image_.height() / dpmY / 0.0254 * report::kUnitsPerInch;

    double width = ownWidth;
    double height = ownHeight;
    if (given(extent1) && given(extent2)) {
        height = *extent1;
        width = *extent2;
    } else if (given(extent1)) {
        height = *extent1;
        width = ownWidth * height / ownHeight;
    } else if (given(extent2)) {
        width = *extent2;
        height = ownHeight * width / ownWidth;
    }
    double shrink = 1.0;
    if (given(extent3)) shrink = std::min(shrink, *extent3 / height);
    if (given(extent4)) shrink = std::min(shrink, *extent4 / width);

    report::PictureItem p;
    p.x = column;
    p.y = row;
    p.width = std::max(1, int(std::lround(width * shrink)));
    p.height = std::max(1, int(std::lround(height * shrink)));
    p.image = image_;
    p.name = fileName_;
    output.add(std::move(p));
}

void DIBMP::Destroy() {
    image_ = QImage();
    error_.clear();
}

}  // namespace fw

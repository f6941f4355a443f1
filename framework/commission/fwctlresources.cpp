// Looks up the program's pictures by resource name, drawing them once on first use.

#include "framework/commission/fwctlresources.h"

#include <QWidget>

#include <map>

#include "framework/commission/fwctlpictures.h"
#include "platform/gui/window.h"
#include "platform/runtime/strings.h"

namespace fwc {

namespace {

struct Table {
    std::map<std::string, QPixmap> byUpperName;
    std::vector<std::string> names;
};

// Drawn once, on first use (the application object exists by then).
const Table& table() {
    static const Table t = [] {
        Table built;
        for (const fw::detail::NamedPicture& p : detail::commissionPictures()) {
            built.byUpperName[rt::upper(p.name)] = QPixmap::fromImage(p.image);
            built.names.push_back(p.name);
        }
        return built;
    }();
    return t;
}

}  // namespace

QPixmap programPicture(std::string_view resourceName) {
    const auto& byName = table().byUpperName;
    const auto it = byName.find(rt::upper(resourceName));
    return it != byName.end() ? it->second : QPixmap();
}

std::vector<std::string> programPictureNames() {
    return table().names;
}

ResourcePicture::ResourcePicture(std::string_view resourceName)
    : resourceName_(resourceName), pixmap_(programPicture(resourceName)) {}

ResourcePicture::~ResourcePicture() = default;

void ICON::applyTo(gui::Window& window) const {
    if (QWidget* frame = window.frameWidget()) frame->setWindowIcon(icon());
}

}  // namespace fwc

// Looking pictures up by name in the registry and the resources, and cutting one out of a strip.
#include "platform/gui/bitmaps.h"

#include <QPixmap>

#include <map>
#include <string>

#include "platform/gui/qtconvert.h"
#include "platform/runtime/strings.h"

namespace gui {

namespace {

// One map for the whole program, built on first use, holds pictures under upper-cased names:
// registerBitmap fills it, and bitmap searches it before trying the resources. stripPicture uses
// only the pixmap it is given.
std::map<std::string, QPixmap>& registry() {
    static std::map<std::string, QPixmap> pictures;
    return pictures;
}

}  // namespace

void registerBitmap(std::string_view name, const QPixmap& pixmap) {
    // A name registered again replaces the earlier picture.
    registry()[rt::upper(name)] = pixmap;
}

QPixmap bitmap(std::string_view name) {
    const auto it = registry().find(rt::upper(name));
    if (it != registry().end()) return it->second;
    for (const char* ext : {".png", ".bmp"}) {
        // The resource path takes the name as written, so case matters here.
        QPixmap p(QStringLiteral(":/bitmaps/") + detail::qs(name) + QLatin1String(ext));
        if (!p.isNull()) return p;
    }
    return QPixmap();
}

QPixmap stripPicture(const QPixmap& strip, int pictureWidth, int n) {
    if (strip.isNull() || pictureWidth <= 0 || n < 1) return QPixmap();
    const int x = pictureWidth * (n - 1);
    // Width 16 in a strip of 40: n = 2 ends at 32 and fits, n = 3 would end at 48 and gives a null
    // picture.
    if (x + pictureWidth > strip.width()) return QPixmap();
    return strip.copy(x, 0, pictureWidth, strip.height());
}

}  // namespace gui

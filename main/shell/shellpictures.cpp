// Registers the shell's bitmaps and icons, drawn once, in the window layer's picture registry.
#include "main/shell/shellpictures.h"

#include <QPixmap>

#include "framework/programpictures.h"
#include "platform/gui/bitmaps.h"

namespace shell {

void registerShellPictures() {
    static bool done = false;
    if (done) return;
    done = true;
    fw::registerFrameworkPictures();
    for (auto* kind : {&detail::bitmapPictures, &detail::iconPictures}) {
        for (const detail::ShellPicture& p : kind()) {
            const QPixmap pixmap = QPixmap::fromImage(p.image);
            gui::registerBitmap(p.name, pixmap);
            // The family pages' forms name the woman by the product's name.
            if (p.name == "opfrau") gui::registerBitmap("TarvikFrau", pixmap);
        }
    }
}

}  // namespace shell

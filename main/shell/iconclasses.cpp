// The program's icons from its own drawings, and the image lists of contract states and documents.
#include "main/shell/iconclasses.h"

#include <QWidget>

#include "main/shell/shellpictures.h"
#include "platform/gui/bitmaps.h"
#include "platform/gui/window.h"

namespace shell {

ResourceIcon::ResourceIcon(std::string_view resourceName) : resourceName_(resourceName) {
    // Runs before the lookup by name below; since each icon does it itself, no caller has to
    // register the pictures first.
    registerShellPictures();
    pixmap_ = gui::bitmap(resourceName);
}

ResourceIcon::~ResourceIcon() = default;

void ResourceIcon::applyTo(gui::Window& window) const {
    // A window without a frame widget is left as it is.
    if (QWidget* f = window.frameWidget()) f->setWindowIcon(icon());
}

// Position is the image number: SPARTELEER is 1, SPARTEDECK 10, SPARTEANTRAGA 15. A new picture
// belongs at the end, because inserting one would renumber those behind it.
std::vector<QPixmap> contractStateIcons() {
    return {SPARTELEER().pixmap(),    SPARTEEIGEN().pixmap(),      SPARTEFREMD().pixmap(),
            SPARTEFRAGE().pixmap(),   SPARTEANTRAG().pixmap(),     SPARTEANTRAGN().pixmap(),
            SPARTEANTRAGX().pixmap(), SPARTESTORNOG().pixmap(),    SPARTESTORNO().pixmap(),
            SPARTEDECK().pixmap(),    SPARTEALTVERTRAG().pixmap(), SPARTERUHTA().pixmap(),
            SPARTERUHTB().pixmap(),   SPARTEWIDERRUF().pixmap(),   SPARTEANTRAGA().pixmap()};
}

// Numbered the same way: DOKLEER is 1, SERIEN 7.
std::vector<QPixmap> documentIcons() {
    return {DOKLEER().pixmap(), BRIEF().pixmap(),   FAXDOK().pixmap(), EMAIL().pixmap(),
            EBRIEF().pixmap(),  ERBRIEF().pixmap(), SERIEN().pixmap()};
}

}  // namespace shell

#pragma once
// The icon classes of the main program: creating one, without arguments, gives that icon
// loaded, for a window's icon (ICON and ICONSM) or an image list. Icons are 16 x 16 pixels,
// except BROWSEVIEW and FORMVIEW (15 x 15, the tabs of the customer, broker and insurer
// windows) and the product icon (32 x 32). The pictures are our own, drawn in code
// (shellpictures.h).
//
// The product icon is there twice: ATARVIK (resource "ATARVIK", the icon of most dialogs and
// data windows) and ICOTARVIK (resource "Tarvik", the main window's icon and the picture of the
// about box and the start window).
//
// Image lists of the program, in the order of their images (the image number is the position,
// from 1): contractStateIcons() for the contract-state lists of the contract and protocol
// pages, documentIcons() for the documents list.

#include <QIcon>
#include <QPixmap>

#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/geometry.h"

namespace gui {
class Window;
}  // namespace gui

namespace shell {

class ResourceIcon {
public:
    explicit ResourceIcon(std::string_view resourceName);
    virtual ~ResourceIcon();
    ResourceIcon(const ResourceIcon&) = default;
    ResourceIcon& operator=(const ResourceIcon&) = default;

    const std::string& resourceName() const { return resourceName_; }
    const QPixmap& pixmap() const { return pixmap_; }
    QIcon icon() const { return QIcon(pixmap_); }
    bool isNull() const { return pixmap_.isNull(); }
    gui::Size size() const { return {pixmap_.width(), pixmap_.height()}; }
    // Sets the icon as the window's icon, large and small (the desktop scales the one picture).
    void applyTo(gui::Window& window) const;

private:
    std::string resourceName_;
    QPixmap pixmap_;
};

// The contract-state list: SPARTELEER, SPARTEEIGEN, SPARTEFREMD, SPARTEFRAGE, SPARTEANTRAG,
// SPARTEANTRAGN, SPARTEANTRAGX, SPARTESTORNOG, SPARTESTORNO, SPARTEDECK, SPARTEALTVERTRAG,
// SPARTERUHTA, SPARTERUHTB, SPARTEWIDERRUF, SPARTEANTRAGA.
std::vector<QPixmap> contractStateIcons();
// The documents list: DOKLEER, BRIEF, FAXDOK, EMAIL, EBRIEF, ERBRIEF, SERIEN.
std::vector<QPixmap> documentIcons();

}  // namespace shell

#define TARVIK_SHELL_ICON(Class, resourceName)           \
    class Class : public ::shell::ResourceIcon {         \
    public:                                              \
        Class() : ::shell::ResourceIcon(resourceName) {} \
    };

TARVIK_SHELL_ICON(ATARVIK, "ATARVIK")
TARVIK_SHELL_ICON(ICOTARVIK, "Tarvik")
TARVIK_SHELL_ICON(BRIEF, "BRIEF")
TARVIK_SHELL_ICON(BROWSEVIEW, "BROWSEVIEW")
TARVIK_SHELL_ICON(DOKLEER, "DOKLEER")
TARVIK_SHELL_ICON(EBRIEF, "EBRIEF")
TARVIK_SHELL_ICON(EMAIL, "EMAIL")
TARVIK_SHELL_ICON(ERBRIEF, "ERBRIEF")
TARVIK_SHELL_ICON(FAXDOK, "FAXDOK")
TARVIK_SHELL_ICON(FORMVIEW, "FORMVIEW")
TARVIK_SHELL_ICON(ICOCHKOFF, "ICOCHKOFF")
TARVIK_SHELL_ICON(ICOCHKON, "ICOCHKON")
TARVIK_SHELL_ICON(SCHADEN, "SCHADEN")
TARVIK_SHELL_ICON(SCHADENERL, "SCHADENERL")
TARVIK_SHELL_ICON(SERIEN, "SERIEN")
TARVIK_SHELL_ICON(SPARTEALTVERTRAG, "SPARTEALTVERTRAG")
TARVIK_SHELL_ICON(SPARTEANTRAG, "SPARTEANTRAG")
TARVIK_SHELL_ICON(SPARTEANTRAGA, "SPARTEANTRAGA")
TARVIK_SHELL_ICON(SPARTEANTRAGN, "SPARTEANTRAGN")
TARVIK_SHELL_ICON(SPARTEANTRAGX, "SPARTEANTRAGX")
TARVIK_SHELL_ICON(SPARTEDECK, "SPARTEDECK")
TARVIK_SHELL_ICON(SPARTEEIGEN, "SPARTEEIGEN")
TARVIK_SHELL_ICON(SPARTEFRAGE, "SPARTEFRAGE")
TARVIK_SHELL_ICON(SPARTEFREMD, "SPARTEFREMD")
TARVIK_SHELL_ICON(SPARTELEER, "SPARTELEER")
TARVIK_SHELL_ICON(SPARTERUHTA, "SPARTERUHTA")
TARVIK_SHELL_ICON(SPARTERUHTB, "SPARTERUHTB")
TARVIK_SHELL_ICON(SPARTESTORNO, "SPARTESTORNO")
TARVIK_SHELL_ICON(SPARTESTORNOG, "SPARTESTORNOG")
TARVIK_SHELL_ICON(SPARTEWI, "SPARTEWI")
TARVIK_SHELL_ICON(SPARTEWIDERRUF, "SPARTEWIDERRUF")

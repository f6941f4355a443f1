#pragma once
// The resource classes of the commission program: each class names one picture of the program
// and loads it when it is made (without arguments). ICON classes are window icons and button
// icons, BITMAP classes pictures of forms and buttons.
//
// The pictures are the commission program's own, drawn in code (fwctlpictures.cpp) and looked
// up by name without regard to case (programPicture). A name the program does not have gives a
// null picture, which every user shows as nothing.
//
//   icons 32 x 32:  ATARVIK (the program icon, the window icon of every window), AKELDORDLL,
//                   ICOABRECHNUNG, ICODOKOK, ICODOKPIN, ICODOKSPERRE, ICOGESELL, ICOKEYS,
//                   ICOSTAMM, ICOUSER, ICOVERM, and the twenty push-button icons of the stock
//                   buttons (ICOOKUP ... ICODELETEDISABLED)
//   icons 16 x 16:  ICOCHK_ON (green tick in a box), ICOCHK_OFF (red cross in a box), for the
//                   yes/no columns of grids
//   bitmaps:        BMPPWKEY "bmpPWKey" 32 x 32, BMPZKHORI "bmpZKHori" 290 x 52, BMPZKVERTI
//                   52 x 290, BMPTOOLBAR 2112 x 16 (132 pictures of 16 x 16), the master-data
//                   pictures BMPSD... (fax, mail, telephone, web address, jump: grey "An" and
//                   red "Aus" variants), BMPSDGESELL 60 x 40, BMPSDVERM 40 x 40
//   without class:  "bmpBackground" 64 x 64, the tile of the main window's bitmap backgrounds

#include <QIcon>
#include <QPixmap>

#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/geometry.h"

namespace gui {
class Window;
}  // namespace gui

namespace fwc {

// The program's picture of that resource name (any case); a null picture for an unknown name.
QPixmap programPicture(std::string_view resourceName);
// Every resource name of the program, as the resource table spells it.
std::vector<std::string> programPictureNames();

class ResourcePicture {
public:
    explicit ResourcePicture(std::string_view resourceName);
    virtual ~ResourcePicture();
    ResourcePicture(const ResourcePicture&) = default;
    ResourcePicture& operator=(const ResourcePicture&) = default;

    const std::string& resourceName() const { return resourceName_; }
    const QPixmap& pixmap() const { return pixmap_; }
    bool isNull() const { return pixmap_.isNull(); }
    gui::Size size() const { return {pixmap_.width(), pixmap_.height()}; }

private:
    std::string resourceName_;
    QPixmap pixmap_;
};

class ICON : public ResourcePicture {
public:
    using ResourcePicture::ResourcePicture;
    QIcon icon() const { return QIcon(pixmap()); }
    // Sets the icon as the window's icon, large and small (the desktop scales the one picture).
    void applyTo(gui::Window& window) const;
};

class BITMAP : public ResourcePicture {
public:
    using ResourcePicture::ResourcePicture;
};

}  // namespace fwc

#define TARVIK_COMMISSION_RESOURCE(Kind, Class, resourceName) \
    namespace fwc {                                           \
    class Class : public Kind {                               \
    public:                                                   \
        Class() : Kind(resourceName) {}                       \
    };                                                        \
    }

TARVIK_COMMISSION_RESOURCE(ICON, ATARVIK, "ATARVIK")
TARVIK_COMMISSION_RESOURCE(ICON, AKELDORDLL, "AKELDORDLL")
TARVIK_COMMISSION_RESOURCE(BITMAP, BMPPWKEY, "bmpPWKey")
TARVIK_COMMISSION_RESOURCE(BITMAP, BMPZKHORI, "bmpZKHori")
TARVIK_COMMISSION_RESOURCE(BITMAP, BMPZKVERTI, "BMPZKVERTI")
TARVIK_COMMISSION_RESOURCE(BITMAP, BMPTOOLBAR, "BMPTOOLBAR")
TARVIK_COMMISSION_RESOURCE(BITMAP, BMPSDFAXAN, "bmpSDFaxAn")
TARVIK_COMMISSION_RESOURCE(BITMAP, BMPSDFAXAUS, "bmpSDFaxAus")
TARVIK_COMMISSION_RESOURCE(BITMAP, BMPSDMAILAN, "bmpSDMailAn")
TARVIK_COMMISSION_RESOURCE(BITMAP, BMPSDMAILAUS, "bmpSDMailAus")
TARVIK_COMMISSION_RESOURCE(BITMAP, BMPSDTELAN, "bmpSDTelAn")
TARVIK_COMMISSION_RESOURCE(BITMAP, BMPSDTELAUS, "bmpSDTelAus")
TARVIK_COMMISSION_RESOURCE(BITMAP, BMPSDURLAN, "bmpSDUrlAn")
TARVIK_COMMISSION_RESOURCE(BITMAP, BMPSDURLAUS, "bmpSDUrlAus")
TARVIK_COMMISSION_RESOURCE(BITMAP, BMPSDSPRAN, "bmpSDSprAn")
TARVIK_COMMISSION_RESOURCE(BITMAP, BMPSDSPRAUS, "bmpSDSprAus")
TARVIK_COMMISSION_RESOURCE(BITMAP, BMPSDGESELL, "bmpSDGesell")
TARVIK_COMMISSION_RESOURCE(BITMAP, BMPSDVERM, "bmpSDVerm")
TARVIK_COMMISSION_RESOURCE(ICON, ICOABRECHNUNG, "ICOABRECHNUNG")
TARVIK_COMMISSION_RESOURCE(ICON, ICOCHK_ON, "ICOCHK_ON")
TARVIK_COMMISSION_RESOURCE(ICON, ICOCHK_OFF, "ICOCHK_OFF")
TARVIK_COMMISSION_RESOURCE(ICON, ICODOKOK, "ICODOKOK")
TARVIK_COMMISSION_RESOURCE(ICON, ICODOKPIN, "ICODOKPIN")
TARVIK_COMMISSION_RESOURCE(ICON, ICODOKSPERRE, "ICODOKSPERRE")
TARVIK_COMMISSION_RESOURCE(ICON, ICOGESELL, "ICOGESELL")
TARVIK_COMMISSION_RESOURCE(ICON, ICOKEYS, "ICOKEYS")
TARVIK_COMMISSION_RESOURCE(ICON, ICOSTAMM, "ICOSTAMM")
TARVIK_COMMISSION_RESOURCE(ICON, ICOUSER, "ICOUSER")
TARVIK_COMMISSION_RESOURCE(ICON, ICOVERM, "ICOVERM")
TARVIK_COMMISSION_RESOURCE(ICON, ICOOKUP, "ICOOKUP")
TARVIK_COMMISSION_RESOURCE(ICON, ICOOKDOWN, "ICOOKDOWN")
TARVIK_COMMISSION_RESOURCE(ICON, ICOOKDISABLED, "ICOOKDISABLED")
TARVIK_COMMISSION_RESOURCE(ICON, ICONOUP, "ICONOUP")
TARVIK_COMMISSION_RESOURCE(ICON, ICONODOWN, "ICONODOWN")
TARVIK_COMMISSION_RESOURCE(ICON, ICONODISABLED, "ICONODISABLED")
TARVIK_COMMISSION_RESOURCE(ICON, ICOCANCELUP, "ICOCANCELUP")
TARVIK_COMMISSION_RESOURCE(ICON, ICOCANCELDOWN, "ICOCANCELDOWN")
TARVIK_COMMISSION_RESOURCE(ICON, ICOCANCELDISABLED, "ICOCANCELDISABLED")
TARVIK_COMMISSION_RESOURCE(ICON, ICOHELPUP, "ICOHELPUP")
TARVIK_COMMISSION_RESOURCE(ICON, ICOHELPDOWN, "ICOHELPDOWN")
TARVIK_COMMISSION_RESOURCE(ICON, ICOHELPDISABLED, "ICOHELPDISABLED")
TARVIK_COMMISSION_RESOURCE(ICON, ICONEWUP, "ICONEWUP")
TARVIK_COMMISSION_RESOURCE(ICON, ICONEWDOWN, "ICONEWDOWN")
TARVIK_COMMISSION_RESOURCE(ICON, ICONEWDISABLED, "ICONEWDISABLED")
TARVIK_COMMISSION_RESOURCE(ICON, ICOEDITUP, "ICOEDITUP")
TARVIK_COMMISSION_RESOURCE(ICON, ICOEDITDOWN, "ICOEDITDOWN")
TARVIK_COMMISSION_RESOURCE(ICON, ICOEDITDISABLED, "ICOEDITDISABLED")
TARVIK_COMMISSION_RESOURCE(ICON, ICODELETE, "ICODELETE")
TARVIK_COMMISSION_RESOURCE(ICON, ICODELETEDISABLED, "ICODELETEDISABLED")

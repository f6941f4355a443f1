#pragma once
// TABBROWSER: the column-view tab page — the whole table of its window in a grid, one row per
// record, beside the pages that show one record. The customer window (DTAADRESS), the broker
// window (DTAVERMITTLER) and the insurer window (DTAGESELL) have it among their pages.
//
// Which fields the grid shows is fixed per owner class, by the exact class name (a subclass of
// one of the three gets the address set):
//   DTAVERMITTLER  VERMITTNR ANREDE VNAME NNAME GEBDAT STRASSE PLZ ORT TELEFONA VERMEMAIL1
//   DTAGESELL      GESNR GKURZ GESELL SPARTE EIGENE HVFIRMA1 HVFIRMA2 HVSTRASSE HVPLZ HVORT
//                  HVTEL1
//   any other      ADRESSNR ANREDE VNAME NNAME GEBDAT STRASSE PLZ ORT TELEFONA TELEFONB
//                  TELEFONC TELEFOND FAX BERUFNR BSTATUS1 BSTATUS2
// The grid is bound once, at construction, to the owner's DB (DbOwner); rows at even positions
// of the server's order are shaded with the BRUSHBB brush (gridBrush()). Each time the page is
// shown it links the owner's DB as its own server and has every view of that server show the
// server's current state.

#include <string>
#include <string_view>
#include <vector>

#include "framework/subwindow.h"
#include "framework/tabtab.h"
#include "platform/gui/form.h"

namespace grid {
class Browser;
}  // namespace grid

namespace fw {

// The layout of the page: form "tabBrowser_vo", 492 x 254 dialog units, the grid BROWSER
// (control 100, a bBrowser) that cannot be edited in place and draws no grid lines below the
// last row.
class TABBROWSER_VO : public TABTAB {
    TARVIK_COMMANDS
public:
    TABBROWSER_VO(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    ~TABBROWSER_VO() override;

    // Hooks called before the controls are made and after; the page classes define none.
    virtual void PREINIT(gui::Window* owner, int id, dbf::DbServer* server);
    virtual void POSTINIT(gui::Window* owner, int id, dbf::DbServer* server);

    grid::Browser& BROWSER() const { return *browser_; }

    static const gui::FormSpec& form();

private:
    grid::Browser* browser_ = nullptr;
};

class TABBROWSER : public TABBROWSER_VO {
    TARVIK_COMMANDS
public:
    // As every tab page: owner window, control id, server (all handed to the layout). The tab
    // control makes it with the owner alone.
    TABBROWSER(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    ~TABBROWSER() override;

    using TABTAB::LINKSERVER;
    // Takes the owner's DB as the page's server and sends it the notification 3 (record
    // changed), so that every view of it — the grid among them — shows its current state.
    void LINKSERVER() override;

    // The fields of the grid for an owner of that class (exact name).
    static const std::vector<std::string>& columnSet(std::string_view ownerClass);
};

// An empty sub-form layout ("subTabBrowser_vo", 62 x 56 dialog units) of the same module;
// nothing in the program makes it.
class SUBTABBROWSER_VO : public SUBWINDOW {
    TARVIK_COMMANDS
public:
    SUBTABBROWSER_VO(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    ~SUBTABBROWSER_VO() override;

    virtual void PREINIT(gui::Window* owner, int id, dbf::DbServer* server);
    virtual void POSTINIT(gui::Window* owner, int id, dbf::DbServer* server);

    static const gui::FormSpec& form();
};

// Registers TABBROWSER as a page class (registerPageClass), so that a tab row naming it makes
// one. Call once at start-up; calling it again does no harm.
void registerTabBrowser();

}  // namespace fw

#pragma once
// DTASTAMMGESELL ("Gesellschaftsstammdaten Provisionsvereinbarungen"): every insurer the main
// program knows, with the mark Provision of ProvSG.dbf that says whether the firm has a
// commission agreement with it. The statement windows offer only marked insurers.
//
// Opening brings ProvSG.dbf up to date (GESELLEINLESEN) and keeps it open, shared, in name
// order until the window closes; a table that cannot be opened is said and the window is not
// shown. Each mark command writes at once, and a mark that cannot be written (the row or table
// held by another workstation) is said and not shown; all of them, the buttons,
// the context menu MENMARKIERUNG and the double click, need the write right of STAMMGESELL,
// without which the grid is read-only too. "&Verknüpfen" opens the links dialog of the current
// insurer (no right needed). The grid and the group boxes grow with the window; the buttons
// keep their corners.

#include <memory>
#include <string>
#include <vector>

#include "framework/commission/dtawindow.h"
#include "framework/commission/layouttable.h"
#include "platform/grid/browser.h"

namespace dbf {
class DbServer;
}

namespace prov {

class DTASTAMMGESELL_VO : public fwc::DTAWINDOW {
    TARVIK_COMMANDS
public:
    explicit DTASTAMMGESELL_VO(gui::Window* owner);
};

class DTASTAMMGESELL : public DTASTAMMGESELL_VO, public grid::BrowserOwner {
    TARVIK_COMMANDS
public:
    // programFolder: where the main program's Gesell.DBF and GesellEi.DBF lie, ending in "/";
    // the commission tables are in its "Prov/".
    DTASTAMMGESELL(gui::Window* owner, std::string programFolder);
    ~DTASTAMMGESELL() override;

    void PSHOK();
    void PSHMARK();
    void PSHDEMARK();
    void PSHMARKALL();
    void PSHDEMARKALL();
    void PSHRELATION();
    void CELLDOUBLECLICK(const grid::BrowserEvent& event) override;
    void CLOSE(const gui::Event& event) override;
    void RESIZE(const gui::ResizeEvent& event) override;

    void GESELLEINLESEN();
    void INIT2();
    void ANZEIGEGESELL();
    void REFRESHANZEIGE();
    void DESTRUCT();

    // Whether the agreement table could be opened; without it the window says so and is not
    // shown, so that no empty list looks like "no insurers".
    bool opened() const { return agreements_ != nullptr; }
    grid::Browser* BBGESELL() const;
    dbf::DbServer* agreements() const { return agreements_.get(); }
    const fwc::LAYOUTTABLE& layout() const { return layout_; }

private:
    // With the write right: sets Provision of the current row; without: the no-right message.
    void mark(bool agreed);
    void markAll(bool agreed);
    // Writes the mark of the current row; false (the row shown as stored) when it could not be.
    bool putMark(bool agreed, bool& lockRefused);
    void tellMarksNotSaved(const std::vector<std::string>& insurers, bool lockRefused);
    bool mayChange();

    std::string programFolder_;
    std::string dataFolder_;
    std::unique_ptr<dbf::DbServer> agreements_;
    fwc::LAYOUTTABLE layout_;
    // The refusal of the table was said already.
    bool told_ = false;
};

}  // namespace prov

#pragma once
// DLGAUSWAHL: the area chooser "Auswahl", a small modal dialog listing the functions of one area
// of the program (STAMM master data, ABRECHNUNG settlement) in a grid; "&OK" or a double click
// closes it and runs the main-window command of the chosen entry, "&Abbrechen" runs none.
//
// The commands run after the dialog has closed, each with its own rights check. The separator
// row of the settlement area and the four broker entries, for which the main window has no
// window yet, close the dialog without a command.

#include <memory>
#include <string>
#include <string_view>

#include "platform/grid/browser.h"
#include "platform/gui/dialogwindow.h"

namespace grid {
class ArrayServer;
}

namespace prov {

class WINSHELL;

// Form "dlgAuswahl_vo", 268 x 168 dialog units.
class DLGAUSWAHL_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGAUSWAHL_VO(gui::Window* owner);
};

class DLGAUSWAHL : public DLGAUSWAHL_VO, public grid::BrowserOwner {
    TARVIK_COMMANDS
public:
    // area: "STAMM" or "ABRECHNUNG"; any other area ends the dialog at once.
    DLGAUSWAHL(gui::Window* owner, std::string_view area);
    ~DLGAUSWAHL() override;

    const std::string& area() const { return area_; }
    // The key of the chosen entry ("GESELL"), empty until one was chosen.
    const std::string& chosenKey() const { return chosen_; }
    // The main-window command of the chosen entry, empty for none.
    const std::string& chosenCommand() const { return command_; }

    void PSHOK();
    void PSHABBRECHEN();
    void CELLDOUBLECLICK(const grid::BrowserEvent& event) override;
    grid::Browser* BBAUSWAHL() const;
    grid::ArrayServer* entries() const { return entries_.get(); }

private:
    void AUSWAHLANLEGEN();
    void AUSWAHLANZEIGEN();
    void DESTRUCT();

    std::string area_;
    std::string chosen_;
    std::string command_;
    std::unique_ptr<grid::ArrayServer> entries_;
};

// The main-window command of an entry of an area, empty when it has none.
std::string areaCommand(std::string_view area, std::string_view key);

// Shows the chooser for the area modally and then runs the chosen command on the main window.
void runAreaChooser(WINSHELL& main, std::string_view area);

}  // namespace prov

#pragma once
// DTASTART: the start page "Start..." of the commission program, shown after the login. Nine
// link texts in three numbered groups (master data, commission agreements, settlement); the
// text under the pointer turns red, the pointer becomes a hand and the panel beside them
// explains the function; a left click runs the function's main-window command, the same the
// menu item runs (with its own rights check). "Be&enden" ends the program.
//
// The link texts take no mouse input themselves: the page keeps the position of the latest
// mouse move and on a left press runs the link whose rectangle (bounds included) holds that
// position. A link whose command is not available (its window is not there) is shown grey and
// runs nothing. The page keeps its size and stands centred over the main window.

#include <string>
#include <vector>

#include "framework/commission/dtawindow.h"
#include "platform/gui/geometry.h"

namespace prov {

// Form "dtaStart_vo", 465 x 312 dialog units.
class DTASTART_VO : public fwc::DTAWINDOW {
    TARVIK_COMMANDS
public:
    explicit DTASTART_VO(gui::Window* owner);
};

class DTASTART : public DTASTART_VO {
    TARVIK_COMMANDS
public:
    struct Link {
        gui::Control* label;
        std::string handler;            // the page's method ("PSHANWENDER")
        std::string command;            // the main window's command ("STAMMANWENDER")
        int left, lower, right, upper;  // page pixels, bounds included
    };

    explicit DTASTART(gui::Window* owner);
    ~DTASTART() override;

    const std::vector<Link>& links() const { return links_; }
    const std::vector<std::string>& descriptions() const { return descriptions_; }
    // The link under the latest mouse position (1..9), 0 for none.
    int hovered() const { return hovered_; }

    // Shown in its normal state whatever the caller asks; centred over the main window.
    void show(gui::ShowState state = gui::ShowState::Normal) override;
    // Back to its own size and centred in the main window's area again (after the main window
    // changed its size); in an area too small for it, as large as the area with its form
    // scrolling.
    void CENTREONOWNER();

    void PSHOK();
    void PSHANWENDER();
    void PSHKONTEN();
    void PSHSTORNORESERVE();
    void PSHGESELL();
    void PSHVERMITTLER();
    void PSHAGENTUR();
    void PSHGESELLBELEG();
    void PSHZAHLUNG();
    void PSHVERMITTLERABRECHNUNG();
    void INITTEXTE();

    void MOUSEMOVE(const gui::MouseEvent& event) override;
    void MOUSEBUTTONDOWN(const gui::MouseEvent& event) override;

private:
    void buildLinks();
    void send(const std::string& command);
    bool linkAvailable(const Link& link) const;

    std::vector<Link> links_;
    std::vector<std::string> descriptions_;
    gui::Point lastPointer_;
    bool pointerSeen_ = false;
    int hovered_ = 0;
    gui::Size fixedSize_;
};

}  // namespace prov

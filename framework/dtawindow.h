#pragma once
// DTAWINDOW: the base of the program's top-level data windows (the customer, insurer, broker,
// memo and quick-search windows), the document windows inside the main window.
//
// Beyond DTAABSTRACT it brings:
// - registration with the owner when created and unregistration when destroyed, so that the
//   main window finds an open window by its class (ShellHooks::FINDCHILDCLASS);
// - closing by hiding first: QUERYCLOSE hides the window and always agrees;
// - the validity flag carried on to the main window's close command;
// - placement (CENTER in the owner, CENTER2 on the screen with its rule for small screens) and
//   the fixed-size switch SETNONRESIZE;
// - the tab control built from a table of page rows (ADDTABPAGES) or from an INI section
//   (ADDTABPAGESINI), each page created on the first selection of its tab (TABSTANDARD).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/dtaabstract.h"
#include "platform/gui/geometry.h"

namespace fw {

class ShellHooks;
class TABSTANDARD;

// One row of a page table, written as the program writes its arrays of two to four elements:
//   {"TABADRESS1", "Adressen", 1, "Eingabemaske für Kunden und Interessenten"}
//   {"TABFIRMA", " Firma ", std::nullopt, "Firmendaten"}
// symbol: the tab's name and the class name of its page; caption; image: picture of the tab
// control's image list (from 1; nullopt: NIL, no picture set); tooltip (nullopt: NIL).
// length() is the number of elements the row was written with.
struct PageRow {
    PageRow(std::string symbol, std::string caption);
    PageRow(std::string symbol, std::string caption, std::optional<int> image);
    PageRow(std::string symbol, std::string caption, std::optional<int> image,
            std::optional<std::string> tooltip);
    PageRow(std::string symbol, std::string caption, std::optional<int> image, const char* tooltip);

    std::string symbol;
    std::string caption;
    std::optional<int> image;
    std::optional<std::string> tooltip;
    int length() const { return length_; }

private:
    int length_;
};

class DTAWINDOW : public DTAABSTRACT {
    TARVIK_COMMANDS
public:
    // Registers the window with its owner when the owner offers ShellHooks.
    explicit DTAWINDOW(gui::Window* owner, int resourceId = 0, dbf::DbServer* server = nullptr);
    ~DTAWINDOW() override;

    void ACTIVATE(const gui::Event& event) override;
    void DEACTIVATE(const gui::Event& event) override;

    // Unregisters the window from its owner, then destroys it.
    void destroy() override;
    // Hides the window and answers true, whatever the valid flag.
    bool QUERYCLOSE(const gui::Event& event) override;
    // Sets the close command of the window after the valid flag; the event goes no further.
    void MENUINIT(const gui::Event& event) override;
    using DTAABSTRACT::VALID;
    // The window's own close command, then, when the owner is a shell, the shell's.
    void VALID(bool valid) override;

    // Centres the window in its owner's client area (on the screen without owner). An owner
    // narrower or lower than the window is first shown in its normal state.
    void CENTER();
    // Centres the window on the screen; on a screen of 600 pixels height or less it stands at
    // the top (y = 1).
    void CENTER2();
    // false (the default): a fixed size and no maximise box; true: resizable with the box.
    void SETNONRESIZE(bool resizable = false);

    // One tab per row, in order, each with a placeholder page; pictures are set only when the
    // first row has more than two elements, tooltips only when it has more than three (and
    // never for a NIL element). Then the tab of the start row (the first) is selected, which
    // creates its page. An empty table adds no tab and selects none.
    void ADDTABPAGES(TABSTANDARD& tabs, const std::vector<PageRow>& rows);
    // The tabs of an INI section: its key "Laschen" counts them, each key "Lasche"n (from 1)
    // holds "class, caption, image, tooltip"; every such row has four elements.
    void ADDTABPAGESINI(TABSTANDARD& tabs, std::string_view iniFile, std::string_view section);
    // The user selected a tab: after the base's handling, a tab whose page is not created yet
    // gets it (TABSTANDARD::SELECTTAB).
    void TABSELECT(const gui::ControlEvent& event) override;

    // The row whose tab ADDTABPAGES selects, from 1.
    int startTabIndex() const { return startTabIndex_; }

private:
    void unregister();

    int startTabIndex_ = 1;
    ShellHooks* registeredWith_ = nullptr;
};

// The field at a position (from 1) of a delimited text: "b" for ("a,b,c", 2). A position past
// the last field answers "", a position of 0 or less the first field. Empty fields count
// ("a,,c" has an empty second field); nothing is trimmed.
std::string TOKEN(std::string_view text, int position, std::string_view delimiter = ",");

namespace detail {
// CENTER2's origin of a window of the given outer size on a screen of the given size. Halves
// round down; a window larger than the screen starts at the screen's edge.
gui::Point center2Origin(gui::Size screen, gui::Size window);
// CENTER's origin of a window in an area.
gui::Point centerOrigin(gui::Size area, gui::Size window);
// One tab per row with a placeholder page, pictures and tooltips as ADDTABPAGES sets them; no
// tab is selected.
void appendPageRows(TABSTANDARD& tabs, const std::vector<PageRow>& rows);
// The page row of an INI line "class, caption, image, tooltip".
PageRow pageRowOfIni(std::string_view line);
}  // namespace detail

}  // namespace fw

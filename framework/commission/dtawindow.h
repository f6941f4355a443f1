#pragma once
// fwc::DTAWINDOW: the base of every data window of the commission program (the start page, the
// master-data, voucher, allocation and settlement windows).
//
// It is the framework's DTAWINDOW (registration with the main window when created, validity
// flag greying the close commands, SETNONRESIZE, lazily made tab pages) with the commission
// program's differences:
// - tab pages: each ADDTABPAGES call records {tab control, start page}; nothing is selected
//   then. Every SHOW brings each recorded tab control back to its start page.
// - INI tab definitions: tab characters in an entry are read as blanks.
// - the window leaves the main window's child list when it is closed (CLOSE), not only when
//   it is destroyed;
// - activation makes the window the main window's current child (SETCHILD) and repaints the
//   browse-view sub-forms of the current tab page; deactivation clears the current child;
// - a close request is refused while the window is not valid; a valid window is hidden first;
// - CENTER moves only a window that fits into the area; a larger one keeps its place;
//   PLACEINAREA fits a window into the area and centres it there.
//
// Life cycle:
//   1 created      registered with the owner, no start pages, valid
//   2 tab pages    each ADDTABPAGES / ADDTABPAGESINI adds one start-page entry
//   3 shown        every show() selects the start page of every recorded tab control
//   4 (de)activated  current child of the main window set / cleared
//   5 close asked  QUERYCLOSE: valid -> hidden and allowed; not valid -> refused, stays visible
//   6 closed       CLOSE unregisters from the main window before the window goes

#include <string_view>
#include <utility>
#include <vector>

#include "framework/dtawindow.h"

namespace gui {
class TabControl;
}

namespace fwc {

using fw::PageRow;

class DTAWINDOW : public fw::DTAWINDOW {
    TARVIK_COMMANDS
public:
    explicit DTAWINDOW(gui::Window* owner, int resourceId = 0, dbf::DbServer* server = nullptr);
    ~DTAWINDOW() override;

    // One tab per row (pictures only when the first row has more than two elements, tooltips
    // only when it has more than three); records the start page (from 1) for SHOW. An empty
    // row list adds no tab and records nothing.
    void ADDTABPAGES(fw::TABSTANDARD& tabs, const std::vector<PageRow>& rows, int startPage = 1);
    // The rows of an INI section ("Laschen" = count, "Lasche1" ... = "class, caption, image,
    // tooltip", tabs read as blanks), added with start page 1.
    void ADDTABPAGESINI(fw::TABSTANDARD& tabs, std::string_view iniFile, std::string_view section);
    // The recorded {tab control, start page} entries, in the order of the calls.
    const std::vector<std::pair<fw::TABSTANDARD*, int>>& ASTARTPAGES() const { return startPages_; }

    // Shows the window, then selects the start page of every recorded tab control.
    void show(gui::ShowState state = gui::ShowState::Normal) override;

    void ACTIVATE(const gui::Event& event) override;
    void DEACTIVATE(const gui::Event& event) override;
    // Valid: hides the window and allows the close; not valid: refuses, the window stays.
    bool QUERYCLOSE(const gui::Event& event) override;
    // Leaves the main window's child list, then closes.
    void CLOSE(const gui::Event& event) override;

    // Centres the window in the owner's client area (the screen without owner) when it fits;
    // an owner's area smaller than the window is first shown in its normal state. A window as
    // wide or as high as the area keeps its place.
    void CENTER();

    // Places the window inside the area it lives in (the main window's area for a document
    // window), so that it does not open partly outside it: a window larger than the area is
    // first made as large as the area in that direction (when it may be resized), then it is
    // centred, never beyond the area's top-left corner. A window shows its form only at the
    // size the area allows; its own re-layout takes up the change.
    void PLACEINAREA();

    // The tab control whose current page's browse views an activation repaints; none here.
    // Windows with pages answer theirs.
    virtual gui::TabControl* TABCONTROL() const { return nullptr; }

private:
    void leaveOwner();

    std::vector<std::pair<fw::TABSTANDARD*, int>> startPages_;
};

}  // namespace fwc

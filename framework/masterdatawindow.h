#pragma once
// MasterDataWindow: the common base of the tabbed master-data windows — customers (DTAADRESS),
// insurers (DTAGESELL) and brokers (DTAVERMITTLER). Each is a DTAWINDOW whose form is the one
// tab control TABCONTROL (tabControlRow), with the data-window menu and the program's icon; its
// pages stand behind the tabs, made on first selection (TABSTANDARD).
//
// What the windows do alike lives here: building that frame, the tabs of a page table with the
// pictures of the form view and the column view, the page lookups, passing a command to a page
// that has it, and the commands FENSTERSCHLIESSEN, REFRESHVERTRAEGE and REFRESHDOKUMENTE. The
// tables, the positioning and the record commands stay with each window, which owns its servers.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/dtawindow.h"
#include "platform/gui/form.h"

namespace fw {

class TABSTANDARD;

// The one row of a master-data window's form: the tab control TABCONTROL at the top left.
constexpr gui::ControlRow tabControlRow(int width, int height) {
    return {.id = 100,
            .kind = gui::ControlKind::TabControl,
            .name = "TABCONTROL",
            .x = 0,
            .y = 0,
            .width = width,
            .height = height,
            .className = "TABSTANDARD"};
}

class MasterDataWindow : public DTAWINDOW {
    TARVIK_COMMANDS
public:
    TABSTANDARD& TABCONTROL() const { return *tabControl_; }
    // The page of the selected tab, and the symbol of that tab.
    gui::Window* currentPage() const;
    std::string selectedTab() const;
    // Selects the tab of the class (creating its page on first use) and returns its page.
    gui::Window* selectPage(std::string_view pageClass);

    // Ends the window (Ctrl+F4), through the window's own destroy(). Neither it nor the close
    // box ends a window with an entry its table refuses: the user stays in the field with it.
    void FENSTERSCHLIESSEN();
    bool QUERYCLOSE(const gui::Event& event) override;
    // Another window changed contracts or documents: a list page in front builds its list
    // again; any other page is left alone.
    void REFRESHVERTRAEGE();
    void REFRESHDOKUMENTE();

    // The window's table could not be read (tablePath: the file it tried to open). The window
    // then shows no record and takes no typing it could not save: every page, made already or
    // later, and its panels become read-only (a page's "OK - Schliessen", PSHOK, stays to close
    // the window); the caption names the file, and when the window is shown a box says so once.
    // A table the table engine refused because a reorganisation holds it (refusal: the server's
    // refusal(), whose words the program's error handler told already) is named so in the
    // caption instead, and the window goes as it is shown: opened again after the run, it shows
    // the table.
    void holdUnreadTable(const std::string& tablePath, const std::string& refusal = {});
    bool tableUnread() const { return !unreadTable_.empty(); }
    // Shows the window, then tells once about a table it could not read.
    void show(gui::ShowState state = gui::ShowState::Normal) override;

protected:
    // Builds the form (which names the window and gives it its caption), then sets the
    // data-window menu and the program's icon.
    MasterDataWindow(gui::Window* owner, int id, const gui::FormSpec& form);
    // One tab per row (DTAWINDOW::ADDTABPAGES) over the tab control's two pictures, the form
    // view (image 1) and the column view (image 2).
    void addPages(const std::vector<PageRow>& rows);
    // Runs the page's method of that name when it has one; false when not.
    static bool forward(gui::Window* page, std::string_view method);

private:
    TABSTANDARD* tabControl_ = nullptr;
    std::string unreadTable_;  // the file name of a table that could not be read
    bool refused_ = false;     // the table engine refused it for a reorganisation
    bool unreadTold_ = false;
};

// The main table server of a window, held in a base that is built before the window and
// destroyed after it, so that every page and grid bound to the server is gone before it goes.
class MainServerHolder {
protected:
    MainServerHolder();
    ~MainServerHolder();
    std::unique_ptr<dbf::DbServer> db_;
};

}  // namespace fw

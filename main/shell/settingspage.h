#pragma once
// SettingsPage: the base of the six pages of the settings window (TABEINSTELL). A page is a
// form embedded in the settings window behind one tab; it fills its controls when it is created
// and stores them in PSHOK, which the settings window calls for the page in front.
//
// Pages that keep the firm settings table open (the letterhead and the extras page) hold their
// server in OSTEUER; the settings window closes it, and around the reorganisation closes and
// opens it again.

#include <memory>
#include <string>
#include <string_view>

#include "platform/gui/commandtable.h"
#include "platform/gui/form.h"
#include "platform/gui/window.h"

namespace dbf {
class DbServer;
}

namespace shell {

class SettingsPage : public gui::Window {
    TARVIK_COMMANDS
public:
    // Builds the form on a page embedded in the settings window.
    SettingsPage(gui::Window& owner, const gui::FormSpec& form);
    ~SettingsPage() override;

    // Stores the page's controls. False when the page refused to store what it holds (it has
    // said why); the settings window then keeps the page in front.
    virtual bool PSHOK() = 0;

    // The page's open firm settings table; nullptr for the pages without one and while closed.
    dbf::DbServer* OSTEUER() const { return osteuer_.get(); }
    // Closes the table and drops it (nothing for a page without one).
    void closeTable();
    // Opens the page's table again (after closeTable); false when it could not be opened.
    virtual bool openTable() { return false; }

protected:
    // Opens the table at path into OSTEUER, standing on its first record. False (and no table)
    // when it could not be opened; the error went to the error handler.
    bool openTableAt(const std::string& path);

private:
    std::unique_ptr<dbf::DbServer> osteuer_;
};

// The path of a settings file of the program folder (Tarvik.ini, Waehrung.ini).
std::string programSettingsFile(std::string_view name);

}  // namespace shell

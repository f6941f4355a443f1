#pragma once
// SUBFIRMA: the contact list of the firm page — an empty data window (form "SubFirma") shown as
// a grid of the contact-person server the firm page hands it, one column per field. It keeps
// no data of its own; until a server is attached the grid is empty.

#include "framework/subwindow.h"
#include "platform/gui/form.h"

namespace grid {
class Browser;
}  // namespace grid

namespace customers {

class SUBFIRMA : public fw::SUBWINDOW {
    TARVIK_COMMANDS
public:
    // owner: the firm page; place: the id of the page's place-holder control the list covers.
    SUBFIRMA(gui::Window* owner, int place);
    ~SUBFIRMA() override;

    // Binds the data window and its grid to the server (nullptr: lets it go).
    void USE(dbf::DbServer* server);
    // The grid's standard style (0: read-only rows, grid lines).
    void SETSTANDARDSTYLE(int style);
    // Reads the rows again.
    void REFRESHBROWSER();
    grid::Browser& BROWSER() const { return *browser_; }

    static const gui::FormSpec& form();

private:
    grid::Browser* browser_ = nullptr;
};

}  // namespace customers

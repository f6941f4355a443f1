#pragma once
// The four panels of the address page, each a data window of its own on a placeholder's
// rectangle of the page and linked to the customer window's address server:
//   SUBADRESSE2       address supplement, shares its rectangle with the communication panel
//                     (subadresse2.h)
//   SUBKOMMUNIKATION  communication data (subkommunikation.h)
//   SUBINFO           portfolio info column (subinfo.h)
//   SUBVERGLEICH      comparison buttons (on the info column's rectangle, hidden on the page;
//                     subvergleich.h)

#include <string>

#include "framework/subwindow.h"

namespace customers {

class AddressPanel : public fw::SUBWINDOW {
    TARVIK_COMMANDS
public:
    AddressPanel(gui::Window* owner, const char* formName);
    // Writes what the panel edits into the address server's record and commits it (nothing at
    // end of file).
    void SPEICHERN();
    // Shows the current record again.
    virtual void REFRESH();

protected:
    // The customer window's address server: the panel's owner is the page, whose owner is the
    // window.
    gui::Window* customerWindow() const;
    dbf::DbServer* addressServer() const;
};

}  // namespace customers

#pragma once
// The four panels of the address page, each a data window of its own on a placeholder's
// rectangle of the page and linked to the customer window's address server:
//   SUBADRESSE2       address supplement (shares its rectangle with the communication panel)
//   SUBKOMMUNIKATION  communication data (subkommunikation.h)
//   SUBINFO           portfolio info column (subinfo.h)
//   SUBVERGLEICH      comparison buttons (on the info column's rectangle, hidden on the page)
// The contents of the other three come with their own work; here they are empty frames that answer
// what the page calls on them (SPEICHERN, REFRESH, REFRESHINFOANZEIGE).

#include <string>

#include "framework/subwindow.h"

namespace customers {

class AddressPanel : public fw::SUBWINDOW {
    TARVIK_COMMANDS
public:
    AddressPanel(gui::Window* owner, const char* formName);
    // Writes what the panel edits into the address server's record (commit).
    virtual void SPEICHERN();
    // Shows the current record again.
    virtual void REFRESH();
};

}  // namespace customers

class SUBADRESSE2 : public customers::AddressPanel {
    TARVIK_COMMANDS
public:
    explicit SUBADRESSE2(gui::Window* owner);
};

class SUBVERGLEICH : public customers::AddressPanel {
    TARVIK_COMMANDS
public:
    explicit SUBVERGLEICH(gui::Window* owner);
};

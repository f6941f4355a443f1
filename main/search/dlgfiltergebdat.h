#pragma once
// DLGFILTERGEBDAT: "Eigener Filter für Geburtsdaten", the birthday filter. The user gives a
// first and a last day of the month and the month; "Schließen" stores the filter of the
// birthdays in that span in Filter.dbf under a name made of the three values (a last day
// before the first reaches into the following month, across the year end too). Days outside
// 1 to 31, a month outside 1 to 12 or a day its month does not have (30.2.) are refused with
// a message, and nothing is stored.

#include <cstdint>

#include "platform/gui/commandtable.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace search {

class DLGFILTERGEBDAT_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGFILTERGEBDAT_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGFILTERGEBDAT : public DLGFILTERGEBDAT_VO {
    TARVIK_COMMANDS
public:
    // owner: the address filter dialog; addresses: the address server on which the stored
    // condition is checked before it is stored (nullptr: not checked).
    DLGFILTERGEBDAT(gui::Window* owner, dbf::DbServer* addresses);

    void PSHABBRUCH();
    void PSHOK();

    // The record of the row stored by "Schließen"; 0 when nothing was stored.
    std::uint32_t storedRecord() const { return stored_; }

private:
    dbf::DbServer* addresses_;
    std::uint32_t stored_ = 0;
};

}  // namespace search

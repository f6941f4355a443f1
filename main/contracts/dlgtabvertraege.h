#pragma once
// DLGTABVERTRAEGE: the modal tab dialog in which one contract row of Vertrag.dbf is edited:
// the general page first, then the pages of the contract's line.

#include <string>

#include "platform/gui/dialogwindow.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace contracts {

class DLGTABVERTRAEGE_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGTABVERTRAEGE_VO(gui::Window* owner);
};

class DLGTABVERTRAEGE : public DLGTABVERTRAEGE_VO {
    TARVIK_COMMANDS
public:
    // owner: the contract list page; contracts: its Vertrag.dbf server, positioned on the
    // contract row unless isNew; line: the contract's VERSSPARTE (" " for a new contract);
    // ownerKind: #ADRESS, #GESELL, #VERMITT or #SCHADEN. Shown modally by the caller.
    DLGTABVERTRAEGE(gui::Window* owner, dbf::DbServer& contracts, const std::string& addressNumber,
                    const std::string& name, const rt::Date& birthDate, const std::string& line,
                    double contractNumber, const rt::Symbol& ownerKind, bool isNew);
};

}  // namespace contracts

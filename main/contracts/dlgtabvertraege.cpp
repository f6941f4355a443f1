#include "main/contracts/dlgtabvertraege.h"

#include "platform/dbf/dbserver.h"

namespace contracts {

TARVIK_COMMAND_TABLE(DLGTABVERTRAEGE_VO, gui::DialogWindow)

DLGTABVERTRAEGE_VO::DLGTABVERTRAEGE_VO(gui::Window* owner) : gui::DialogWindow(owner) {}

TARVIK_COMMAND_TABLE(DLGTABVERTRAEGE, DLGTABVERTRAEGE_VO)

DLGTABVERTRAEGE::DLGTABVERTRAEGE(gui::Window* owner, dbf::DbServer&, const std::string&,
                                 const std::string&, const rt::Date&, const std::string&, double,
                                 const rt::Symbol&, bool)
    : DLGTABVERTRAEGE_VO(owner) {}

}  // namespace contracts

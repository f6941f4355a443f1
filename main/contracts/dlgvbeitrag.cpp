#include "main/contracts/dlgvbeitrag.h"

#include "platform/dbf/dbserver.h"

namespace contracts {

TARVIK_COMMAND_TABLE(DLGVBEITRAG_VO, gui::DialogWindow)

DLGVBEITRAG_VO::DLGVBEITRAG_VO(gui::Window* owner) : gui::DialogWindow(owner) {
}

TARVIK_COMMAND_TABLE(DLGVBEITRAG, DLGVBEITRAG_VO)

DLGVBEITRAG::DLGVBEITRAG(gui::Window* owner, dbf::DbServer&, const std::string&,
                         const std::string&, const std::string&, const std::string&)
    : DLGVBEITRAG_VO(owner) {
}

}  // namespace contracts

#include "main/contracts/dlgorte.h"

#include "platform/dbf/dbserver.h"

namespace contracts {

TARVIK_COMMAND_TABLE(DLGORTE_VO, gui::DialogWindow)

DLGORTE_VO::DLGORTE_VO(gui::Window* owner) : gui::DialogWindow(owner) {
}

TARVIK_COMMAND_TABLE(DLGORTE, DLGORTE_VO)

DLGORTE::DLGORTE(gui::Window* owner, dbf::DbServer&, dbf::DbServer&) : DLGORTE_VO(owner) {
}

}  // namespace contracts

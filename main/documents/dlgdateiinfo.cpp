#include "main/documents/dlgdateiinfo.h"

namespace documents {

TARVIK_COMMAND_TABLE(DLGDATEIINFO_VO, gui::DialogWindow)

DLGDATEIINFO_VO::DLGDATEIINFO_VO(gui::Window* owner) : gui::DialogWindow(owner) {}

TARVIK_COMMAND_TABLE(DLGDATEIINFO, DLGDATEIINFO_VO)

DLGDATEIINFO::DLGDATEIINFO(gui::Window* owner, const std::string&) : DLGDATEIINFO_VO(owner) {}

}  // namespace documents

#pragma once
// How the shell asks for the logged-in user's rights.
//
// The rights of the commission program (areas such as STAMMANWENDER or PROVGESELLPA, kinds
// FR read, FW write ...) and the refusal box belong to the login and rights part; the shell is
// built without it. The program connects them once at start (setRightsCheck with CHECKRECHTE
// and KEINZUGRIFF); until then every area is open and a refusal shows nothing.

#include <functional>
#include <string_view>

namespace gui {
class Window;
}

namespace prov {

using RightsCheck = std::function<bool(std::string_view area, std::string_view kind)>;
using AccessRefusal = std::function<void(gui::Window* owner, std::string_view action)>;

// Empty functions restore the default (everything allowed, nothing shown).
void setRightsCheck(RightsCheck check, AccessRefusal refusal);

// The user's right of the kind in the area.
bool shellMayUse(std::string_view area, std::string_view kind);
// Tells the user that the action is refused.
void shellRefuse(gui::Window* owner, std::string_view action);

}  // namespace prov

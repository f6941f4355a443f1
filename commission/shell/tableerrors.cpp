// A window's box about a table it could not open, unless a reorganisation's refusal was told.

#include "commission/shell/tableerrors.h"

#include "framework/refusedtable.h"
#include "platform/gui/modaldriver.h"

namespace prov {

void tellTableUnavailable(gui::Window* owner, const std::string& words) {
    if (!fw::refusalTold()) gui::infoBox(owner, "Hinweis", words);
}

}  // namespace prov

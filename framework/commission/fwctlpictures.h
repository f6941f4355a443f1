#pragma once
// The commission program's own pictures, drawn in code: the resource table behind
// programPicture (fwctlresources.h).

#include <vector>

#include "framework/picturedrawing.h"

namespace fwc::detail {

// Every picture of the program under its resource name, as the resource table spells it.
std::vector<fw::detail::NamedPicture> commissionPictures();

}  // namespace fwc::detail

#pragma once
// The start picture of Pellow, drawn on first use and kept for the life of the library.

#include "support/pellow/pellow.h"

namespace pellow::detail {

const PellowPicture& startPicture();

}  // namespace pellow::detail

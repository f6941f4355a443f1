#pragma once
// The print date every printout gives in its head or foot: "Druck: 12. Dezember 2026" (day
// without leading zero, month in full).

#include <string>

#include "platform/runtime/date.h"

namespace fw {

std::string printDateText(rt::Date date);
// The same for today (the program's clock).
std::string printDateText();

}  // namespace fw

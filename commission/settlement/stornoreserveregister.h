#pragma once
// Registers the cancellation-reserve lines dialog DLGSTORNORESERVE by name; the program calls
// it once at start.

#include <string>

namespace prov {

// On the program's data folder.
void registerStornoReserveServices();
// On a fixed data folder (for tests).
void registerStornoReserveServices(const std::string& dataFolder);

}  // namespace prov

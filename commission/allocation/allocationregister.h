#pragma once
// Registers this area's windows, dialogs and routines by name; the program calls it once
// at start.

namespace prov {

void registerAllocationServices();

}  // namespace prov

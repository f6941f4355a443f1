#pragma once
// Everything the commission program offers by name, registered as the program registers it at
// start: the control classes of its forms, the tables, the login and rights, and the windows,
// dialogs and routines of every area. Built into dornet (not into the shell's library, which
// the areas build on) and into the tests that drive the whole program.

namespace prov {

// Registers every class, window, dialog and routine of the program with the registries and
// installs the program's rights check. The areas find their folders from the program's
// current folder when they run.
void registerProgramServices();

}  // namespace prov

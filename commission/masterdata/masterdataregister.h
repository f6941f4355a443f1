#pragma once
// Registers this area's windows, dialogs and routines by name; the program calls it once
// at start.
//
//   "DLGVERTRAGSFILTER" (dialog): arguments {SERVEROBJECT of the caller's server on TabVF.dbf};
//                                  result 1 after "&OK", 2 after "&Abbrechen", 0 otherwise.
//   "DLGMAHNTEXTE" (dialog):       arguments {SERVEROBJECT of an open ProvMtxt.dbf, mode symbol
//                                  NEU or BEARBEITEN}; 1 after "&OK", 2 after "&Abbrechen".
//   "DTASTAMMKONTO", "DTASTAMMGESELL" (windows): the bank accounts and insurer agreements.

#include <string>

namespace prov {

// The program folder is the working folder; its data folder is "Prov/" below it.
void registerMasterDataServices();
// The same with a given program folder (ending in "/"), for tests.
void registerMasterDataServices(const std::string& programFolder);

}  // namespace prov

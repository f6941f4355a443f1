#pragma once
// The commission program's program-wide values beside its value store: the program folder
// (the main program's folder, where Brimsel and its tables live), the data folder below it
// ("Prov/": every commission table and Selvane.ini) and the allocation tolerance.
//
// Set by the start-up (prov::APP) and read everywhere; single-threaded, like the value store.

#include <string>
#include <string_view>

namespace prov {

// The allocation tolerance: a voucher counts as fully allocated while its unallocated rest lies
// within plus or minus this amount. 0 until the start-up reads Selvane.ini; the settings window
// changes it.
extern double BUCHUNGSDIFFERENZ;

// The program folder, ending in "/"; empty before the start-up.
const std::string& programFolder();
void setProgramFolder(std::string folder);
// The program folder followed by "Prov/".
std::string dataFolder();
// A file of the data folder ("ProvUser.dbf", "Selvane.ini").
std::string dataFile(std::string_view name);
// A file of the program folder ("SteuP.dbf", "Tarvik.ini").
std::string programFile(std::string_view name);

// Puts every value back to its state before the start-up (for tests).
void resetShellVariables();

}  // namespace prov

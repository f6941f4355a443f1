#pragma once
// The tables that come with the program and that no builder of the reorganisation creates:
// the control table SteuB.dbf (first-start flag and copy counter) and the shipped insurer list
// Gesell.dbf with its index Gesell.ntx. A data folder that lacks them (a new installation)
// gets them from here, with content of our own, before start-up reads them.

#include <string>

namespace shell {

// Creates in the program folder whichever of SteuB.dbf (one record: START 0, USER "0") and
// Gesell.dbf (the placeholder row and a short sample list of insurers, indexed by
// Gesell.ntx) is missing. Existing tables are never touched. False when a table could not be
// created (the error went to the error handler).
bool createMissingShippedTables(const std::string& programFolder);

}  // namespace shell

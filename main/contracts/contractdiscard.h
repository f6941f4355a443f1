#pragma once
// Discarding an empty contract (one left without insurer and risk key): every row that hangs
// on its contract number goes with it — the detail rows of its line (also the tables that hold
// several rows of one contract: glass positions, motor special equipment, machinery
// positions), its places, claims and protocol row — and then the contract row itself.

#include <span>
#include <string_view>

#include "framework/tablefolders.h"

namespace dbf {
class DbServer;
}

namespace contracts {

// The detail tables of a line (by leading text, first table first); none for a line without
// a page of its own.
std::span<const char* const> detailTablesOf(std::string_view line);

// Deletes every row whose V_NR is the number from the line's detail tables and from the
// places, claims and protocol tables of the program folder (the tables that exist). Returns
// how many rows were deleted.
int deleteDependentRows(const fw::TableFolders& folders, double contractNumber,
                        std::string_view line);

// Deletes the dependent rows, then the contract server's current row (committed).
int discardContract(const fw::TableFolders& folders, dbf::DbServer& contracts,
                    std::string_view line);

}  // namespace contracts

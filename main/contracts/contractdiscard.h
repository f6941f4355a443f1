#pragma once
// Discarding an empty contract (one left without insurer and risk key): every row that hangs
// on its contract number goes with it — the detail rows of every line table (also the tables
// that hold several rows of one contract: glass positions, motor special equipment, machinery
// positions), its places, claims and protocol row — and then the contract row itself.

#include <span>
#include <string_view>

#include "framework/tablefolders.h"

namespace dbf {
class DbServer;
}

namespace contracts {

// Deletes the dependent rows, then the contract server's current row (committed). Returns how
// many dependent rows were deleted. held: the servers the contract's dialog wrote its line rows
// through; they write what they still hold and let go of their locks first (a row the dialog
// appended stays locked by its append), within the discard's change, so that the deletion
// reaches their rows and is the last word on them.
int discardContract(const fw::TableFolders& folders, dbf::DbServer& contracts,
                    std::span<dbf::DbServer* const> held = {});

}  // namespace contracts

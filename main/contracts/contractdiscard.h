#pragma once
// Discarding an empty contract (one left without insurer and risk key): every row that hangs
// on its contract number goes with it — the detail rows of every line table (also the tables
// that hold several rows of one contract: glass positions, motor special equipment, machinery
// positions), its places, claims and protocol row — and then the contract row itself.

#include <string_view>

#include "framework/tablefolders.h"

namespace dbf {
class DbServer;
}

namespace contracts {

// Deletes the dependent rows, then the contract server's current row (committed). Returns how
// many dependent rows were deleted.
int discardContract(const fw::TableFolders& folders, dbf::DbServer& contracts);

}  // namespace contracts

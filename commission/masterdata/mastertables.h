#pragma once
// Opening the commission tables the master-data windows work on: shared (or exclusive), with
// every index file the table declares, in declaration order, and the chosen order current at
// the top. A missing table is created first with its creator in mode "Voll", as every window
// does before it opens its table; a missing index file is built again.
//
// The opens are tried quietly: a table that another program holds exclusively (the scheme
// window holds TabSchem.dbf so) or that cannot be read answers false instead of reaching the
// runtime's error dialog, and the window says so in its own words (masterTableRefusal).

#include <string>
#include <string_view>
#include <vector>

#include "framework/commission/tablerewrite.h"

namespace dbf {
class DbServer;
}

namespace prov {

// False (and the server closed) when the table or one of its index files cannot be opened.
bool openMasterTable(dbf::DbServer& server, const std::string& dataFolder,
                     std::string_view fileName, int order = 1, bool shared = true);

// Opens any table (of the main program too) shared, quietly: false when it is missing or
// cannot be opened.
bool tryOpenTable(dbf::DbServer& server, const std::string& path);

// The message for a table that could not be opened.
std::string masterTableRefusal(std::string_view fileName);

// The declared index files of a commission table with their keys, in the data folder.
std::vector<fwc::RewriteIndex> masterIndexes(const std::string& dataFolder,
                                             std::string_view fileName);

}  // namespace prov

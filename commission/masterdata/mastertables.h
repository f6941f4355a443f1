#pragma once
// Opening the commission tables the master-data windows work on: shared (or exclusive), with
// every index file the table declares, in declaration order, and the chosen order current at
// the top. A missing table is created first with its creator in mode "Voll", as every window
// does before it opens its table.

#include <string>
#include <string_view>

namespace dbf {
class DbServer;
}

namespace prov {

// False (and the server closed) when the table or one of its index files cannot be opened.
bool openMasterTable(dbf::DbServer& server, const std::string& dataFolder,
                     std::string_view fileName, int order = 1, bool shared = true);

}  // namespace prov

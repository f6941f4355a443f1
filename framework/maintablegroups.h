#pragma once
// The declarations by group, each built by its own translation unit. allTables() joins them in
// the order of the master list; nothing else calls these.

#include <vector>

#include "framework/maintables.h"

namespace schema::detail {

std::vector<TableDecl> addressTables();
std::vector<TableDecl> contractTables();
std::vector<TableDecl> claimTables();
std::vector<TableDecl> insurerTables();
std::vector<TableDecl> lineTablesI();
std::vector<TableDecl> lineTablesII();
std::vector<TableDecl> calendarTables();
std::vector<TableDecl> protocolTables();
std::vector<TableDecl> documentTables();
std::vector<TableDecl> lookupTables();
std::vector<TableDecl> columnLayoutTables();

}  // namespace schema::detail

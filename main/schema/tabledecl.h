#pragma once
// The data model of the main program: one TableDecl (framework/tableschema.h) per table that the
// program creates, rebuilds or indexes.

#include <string_view>
#include <vector>

#include "framework/tableschema.h"

namespace schema {

// Every table of the main program that the reorganisation creates or indexes, in the order of
// the master list (69 tables). Built once on first use; the reference stays valid for the life
// of the program.
const std::vector<TableDecl>& allTables();

// The table with that file name, compared without regard to case ("ADRESSEN.DBF" finds
// "Adressen.dbf"); nullptr when there is none.
const TableDecl* findTable(std::string_view fileName);

// The table with that file name, for code that names a table the declarations hold; throws
// std::logic_error when there is none, which only a misspelt name in the program can cause.
const TableDecl& declaredTable(std::string_view fileName);

}  // namespace schema

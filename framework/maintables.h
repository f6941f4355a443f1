#pragma once
// The data model of the main program: one TableDecl (framework/tableschema.h) per table that the
// program creates, rebuilds or indexes.
//
// Plain data at this level because both programs need them: the main program builds and
// reorganises its tables from them (main/schema/tabledecl.h), and a restore that was killed is
// finished by the next start of either program, which builds the restored tables' indexes only as
// these declarations give them (framework/restore/check.h). Only the main program builds these
// tables.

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

// The table whose fields' captions head the columns of a list over the table named by a file
// name or a path: the data table itself, or for a layout table of column sets ("Spalten.dbf",
// "SpaltenS.dbf" ...) the data table its columns name. nullptr for a table the declarations do
// not hold.
const TableDecl* captionedTable(std::string_view fileNameOrPath);

// The table with that file name, for code that names a table the declarations hold; throws
// std::logic_error when there is none, which only a misspelt name in the program can cause.
const TableDecl& declaredTable(std::string_view fileName);

// The index files of the contract table Vertrag.dbf as its declaration lists them, Vertrag.ntx
// to Vertrag9.ntx. Opened in this order, the n-th file is order number n of the table server.
std::vector<std::string_view> contractIndexFiles();

// The contract index of order number `order` (1 to 9) in that list: 1 is Vertrag.ntx, 9 is
// Vertrag9.ntx. Throws std::out_of_range for any other number.
std::string_view contractIndexFile(int order);

}  // namespace schema

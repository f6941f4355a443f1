#pragma once
// The commission program's tables as declarations (tableschema.h): every field in file order,
// every NTX index with its key expression, the backup copy of a full rebuild and the rows a
// freshly created table receives. All of them lie in the commission data folder (the program
// folder's subfolder "Prov/"); a BuildContext whose program folder is that data folder builds
// them.
//
// Plain data at this level because both programs need them: the commission program builds and
// reorganises its tables from them, and the main program's restore, which brings the commission
// folder back with the office, checks the restored tables against them and rebuilds their
// indexes. Only the commission program builds these tables.
//
// Conventions of every table:
//   - change stamps: tables with stamps end with UNameNeu C 15, UDatumNeu D, UNameAend C 15,
//     UDatumAend D (withChangeStamps, sharedtables.h);
//   - indexes are plain ascending orders; a key without Upper orders and seeks case-sensitively;
//   - scrambled fields hold the raw bytes of the commission program's scrambler, and index keys
//     over them order the scrambled form.

#include <string_view>
#include <vector>

#include "framework/tableschema.h"

namespace schema {

// Every commission table, in the order of the creator list: the eleven tables of the commission
// program's reorganisation run first, then ProvKto.dbf, TabVF.dbf, TempGB.dbf, SysModul.dbf and
// TabAGPro.DBF. Built once; the reference stays valid for the life of the program.
const std::vector<TableDecl>& commissionTables();

// The declaration with that file name, compared without regard to case; nullptr when there is
// none.
const TableDecl* findCommissionTable(std::string_view fileName);

// The same for a name the program spells itself; throws std::logic_error when there is none.
const TableDecl& commissionTable(std::string_view fileName);

// The user number of the first administrator, written into a fresh ProvUser.dbf.
inline constexpr std::string_view kCommissionAdminUserNr = "47213";

}  // namespace schema

#pragma once
// The commission program's tables as declarations (framework/tableschema.h): every field in file
// order, every NTX index with its key expression, the backup copy of a full rebuild and the rows
// a freshly created table receives. All of them lie in the data folder (the program folder's
// subfolder "Prov/"); a BuildContext whose program folder is that data folder builds them.
//
// Conventions of every table:
//   - change stamps: tables with stamps end with UNameNeu C 15, UDatumNeu D, UNameAend C 15,
//     UDatumAend D, filled through ANWENDERINFO (tablescommon.h);
//   - indexes are plain ascending orders; a key without Upper orders and seeks case-sensitively;
//   - scrambled fields hold the raw bytes of ENCRYPTPROV (tablesscrambler.h), and index keys over
//     them order the scrambled form.

#include <string_view>
#include <vector>

#include "framework/tableschema.h"

namespace prov {

// Every commission table, in the order of the creator list: the eleven tables of the
// reorganisation run first, then ProvKto.dbf, TabVF.dbf, TempGB.dbf, SysModul.dbf and
// TabAGPro.DBF. Built once; the reference stays valid for the life of the program.
const std::vector<schema::TableDecl>& commissionTables();

// The declaration with that file name, compared without regard to case; nullptr when there is
// none.
const schema::TableDecl* findCommissionTable(std::string_view fileName);

// The same for a name the program spells itself; throws std::logic_error when there is none.
const schema::TableDecl& commissionTable(std::string_view fileName);

// The user number of the first administrator, written into a fresh ProvUser.dbf.
inline constexpr std::string_view kAdminUserNr = "47213";

}  // namespace prov

#pragma once
// The creators of the commission tables: each creates its table in the data folder when the
// file is missing, rebuilds it into the current structure with "Voll" (keeping its rows through
// the backup copy) and re-creates its index files in every mode, by the protocol of
// framework/tablebuilder.h and the declarations of tablesdecl.h.
//
//   mode "Voll" (trailing blanks ignored) or file missing
//     ──▶ old table copied to the backup copy ──▶ created anew ──▶ rows of the copy appended
//         (rows marked deleted stay behind) ──▶ copy deleted ──▶ default rows when still empty
//   every mode ──▶ index files created in their declared order (existing ones replaced)
//
// ProvUser.dbf and ProvRech.dbf are created only when missing and never rebuilt: their rows,
// the logged-in flags included, stay. A failed step is reported through the program's error
// handler and leaves the old table in place (put back from the copy when needed); a backup copy
// left by an interrupted rebuild is taken over by the next creation of that table.
//
// dataFolder is the commission data folder (the program folder's "Prov/"). Every creator
// answers true when all its steps ran; the program's callers ignore the answer.

#include <string>
#include <string_view>

namespace prov {

bool SYSTEMUSERDBF(const std::string& dataFolder, std::string_view mode = {});
bool SYSTEMRECHTEDBF(const std::string& dataFolder, std::string_view mode = {});
// Recomputes ZuOrdF and ZuOrdnung of every voucher after the indexes, in every mode, by the
// allocation rule of voucherallocation.h.
bool DATENGESELLBELEGE(const std::string& dataFolder, std::string_view mode = {});
bool STAMMPROVGESELL(const std::string& dataFolder, std::string_view mode = {});
bool STAMMPROVVERMITTLER(const std::string& dataFolder, std::string_view mode = {});
bool STAMMMAHNTEXT(const std::string& dataFolder, std::string_view mode = {});
bool TABPROVSCHEMA(const std::string& dataFolder, std::string_view mode = {});
bool TABPROVZUGEORDNET(const std::string& dataFolder, std::string_view mode = {});
bool TABSTORNORES(const std::string& dataFolder, std::string_view mode = {});
bool TABPROVABRECHNUNG(const std::string& dataFolder, std::string_view mode = {});
bool TABGESELLRELATION(const std::string& dataFolder, std::string_view mode = {});
bool STAMMKONTO(const std::string& dataFolder, std::string_view mode = {});
bool TABVFILTER(const std::string& dataFolder, std::string_view mode = {});
// Takes no mode: TempGB.dbf is made afresh and filled with every visible row of ProvGB.dbf.
bool TEMPDATENGESELLBELEGE(const std::string& dataFolder);
bool SYSTEMMODULDBF(const std::string& dataFolder, std::string_view mode = {});
bool TABAGPROV(const std::string& dataFolder, std::string_view mode = {});

// The creator of that table (file name compared without regard to case) run with the mode;
// false when the name is no commission table.
bool createCommissionTable(const std::string& dataFolder, std::string_view fileName,
                           std::string_view mode);

// Whether the table file exists in the data folder (name compared without regard to case).
bool commissionTableExists(const std::string& dataFolder, std::string_view fileName);

// Creates the table with "Voll" when its file is missing, as every window does before it opens
// its table; nothing when the file is there. False when a creation failed.
bool ensureCommissionTable(const std::string& dataFolder, std::string_view fileName);

}  // namespace prov

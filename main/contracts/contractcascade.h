#pragma once
// What hangs on a contract by its number V_NR, and the two operations that walk it: copying a
// contract (the contract row, its line detail row and the dependent rows of its line under a new
// number) and deleting one (the contract row and every row of every dependent table that carries
// its number).
//
// Every dependent row is found by the contract number: through the table's index on V_NR where
// it has one, else by walking the whole key range of the contract's address number in the
// table's first index (no bound on the walk). Each row is checked for the number right before it
// is copied or deleted, and a deletion takes the row's lock first, so that a row another
// workstation holds is left alone and counted instead of failing half-way.
//
// Rows are copied through memory, never through a scratch table that other workstations share.

#include <string>
#include <vector>

#include "main/contracts/contractnumber.h"
#include "platform/runtime/date.h"

namespace dbf {
class ChangeSet;
class DbServer;
}  // namespace dbf

namespace contracts {

// One table that holds rows of a contract.
struct DependentTable {
    const char* line;   // the line whose contracts it serves (begins-with), "" for every line
    const char* table;  // file in the program folder
    bool copied;        // a copied contract of that line gets copies of its rows
    bool detail;        // a line detail row (VERSNR set to "Deckungsauftrag" in a copy)
};
// Every table that carries contract numbers besides Vertrag.dbf: the line detail tables, the
// glass, glass-position, special-equipment and machinery tables, places, claims and protocols.
const std::vector<DependentTable>& dependentTables();

// The record numbers of the rows of the open table (opened with its declared indexes) that
// carry the contract number, found as described above. The table's order is left at 1.
std::vector<std::uint32_t> rowsOfContract(dbf::DbServer& table, int contractNumber,
                                          const std::string& addressNumber);

// Opens a table of the program folder shared with every index its declaration names (so that
// every index stays up to date), order 1. False when the table is missing (nothing reported)
// or cannot be opened.
bool openDependent(dbf::DbServer& table, const std::string& programFolder,
                   const std::string& fileName);

enum class CopyKind {
    OldContract,  // the marked contract becomes "Altvertrag", the copy keeps its state
    CoverOrder,   // the copy becomes "Deckungsauftrag", also its policy number
};

struct CopyOutcome {
    ContractNumber number;  // the new number, or why none was taken
    bool found = false;     // the server stood on the contract to copy
    int dependentRows = 0;  // detail and dependent rows copied
    // Another workstation's save kept the contract tables for the whole wait, or a write of the
    // copy was refused: nothing was copied (refusal says so in German).
    std::string refusal;
    bool copied() const { return found && number.taken() && refusal.empty(); }
};

// A copy and a deletion are each one change of the contract tables (framework/changegroups.h):
// a kill in between leaves the contract and its rows as before or as after.
//
// Copies the contract on which the server stands (its V_NR must be oldNumber, else nothing is
// done) under a new number from the counter: the contract row with every field (notes included)
// but V_NR, ANGELEGT and GEAENDERT (today), VERTRAG (and for a cover order VERSNR); the line
// detail row of its line with VERSNR "Deckungsauftrag"; the glass rows of "Hausrat" and "Glas",
// the special equipment of "Kraftfahrt" and the machinery of "technische Vers.". Claims, places
// and the protocol row stay with the old contract. The server stands on the copy afterwards.
CopyOutcome copyContract(dbf::DbServer& contracts, const std::string& programFolder, int oldNumber,
                         CopyKind kind, rt::Date today);

struct DeleteOutcome {
    bool found = false;     // the contract row was found (nothing else is deleted otherwise)
    bool deleted = false;   // and deleted
    int dependentRows = 0;  // rows deleted from the dependent tables
    int lockedRows = 0;     // rows left because another workstation held them
    // Another workstation's save kept the contract tables for the whole wait, or a write of the
    // deletion was refused: nothing was deleted (refusal says so in German, the whole text for
    // the clerk).
    std::string refusal;
};

// Deletes the contract with that number and address number: the contract row (the server's
// current row when it is that contract, else found in the address range of order 1; the server
// returns to its former record without telling its clients), then every row with the number in
// the claims server (order 1, Adressnr+Nname+Verssparte) and in every other dependent table.
// Stops before the dependents when the contract row is not found or is locked elsewhere.
DeleteOutcome deleteContract(dbf::DbServer& contracts, dbf::DbServer& claims,
                             const std::string& programFolder, const std::string& addressNumber,
                             int contractNumber);

// Deletes every row with the contract number from every dependent table of the program folder
// (each table once, whatever the line), and with withClaims also from Schaden.dbf there. Rows
// another workstation holds are left and counted in `locked`. Returns the rows deleted. change:
// the caller's change, which every table joins before it is written (nullptr: none).
int deleteDependentRows(const std::string& programFolder, int contractNumber,
                        const std::string& addressNumber, bool withClaims, int& locked,
                        dbf::ChangeSet* change = nullptr);

// Deletes the one claim of the contract with that claim number from the claims server.
// False when it is not there or locked elsewhere.
bool deleteClaim(dbf::DbServer& claims, const std::string& addressNumber, int contractNumber,
                 int claimNumber);

}  // namespace contracts

#pragma once
// The run of a contract selection: every customer who owns at least one contract of Vertrag.dbf
// that meets the selection's condition goes into the selection table AdrTemp.dbf (program
// folder), once, in customer-number order, with the selection's name in SELEKBEZ.
//
//   condition ──restricted compile──▶ contracts scanned ──▶ customer numbers (sorted, once)
//     ──▶ each looked up in the caller's address table (order 1, its filter respected)
//     ──▶ new table under a unique name beside AdrTemp.dbf, every write checked, indexed
//     ──▶ AdrTemp.dbf (+ .dbt, AdrTemp1..5.ntx) replaced only while nobody has it open
//
// The old selection stays as it was when the run finds nobody, fails on the way, or finds
// AdrTemp.dbf held open (another station, or a customer window showing the selection): the
// new files are removed and the old set is put back whole. The address table's position,
// order and notifications are as before the run.

#include <cstdint>
#include <functional>
#include <string>

namespace dbf {
class DbServer;
}  // namespace dbf

namespace search {

inline constexpr const char* kSelectionTable = "AdrTemp.dbf";
inline constexpr const char* kContractTable = "Vertrag.dbf";

enum class SelectionOutcome {
    Done,          // the new selection replaced AdrTemp.dbf; count: its records
    NoneFound,     // no customer met the condition; AdrTemp.dbf unchanged
    BadCondition,  // the condition does not compile (restricted set); message says why
    InUse,         // AdrTemp.dbf is held open elsewhere; nothing replaced
    Failed,        // a table could not be opened, written or replaced; nothing replaced
};

struct SelectionResult {
    SelectionOutcome outcome = SelectionOutcome::Failed;
    std::uint64_t count = 0;  // records of the new AdrTemp.dbf (Done only)
    std::string message;      // German text for the user (all outcomes but Done, NoneFound)
};

// Called now and then with the share of the run done, in percent (0 to 100).
using SelectionProgress = std::function<void(int percent)>;

// Runs the condition over Vertrag.dbf of the program folder (a folder path ending in '/') into
// AdrTemp.dbf there. addresses: the customer table, open; it is sought by customer number in
// its order 1 (key "Adressnr+Nname") with its notifications suspended.
SelectionResult runContractSelection(dbf::DbServer& addresses, const std::string& programFolder,
                                     const std::string& condition, const std::string& name,
                                     const SelectionProgress& progress = {});

// The count message of a finished run ("Es wurde eine (1)  Adresse selektiert!" ...).
std::string selectedAddressesText(std::uint64_t count);

// The message shown when AdrTemp.dbf is held open elsewhere.
std::string selectionInUseText();

// Whether AdrTemp.dbf of the folder can be replaced now: true when it is missing or nobody
// has it open (tried with an exclusive open, closed again at once).
bool selectionTableFree(const std::string& programFolder);

}  // namespace search

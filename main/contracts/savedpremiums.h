#pragma once
// The saved yearly nets of Vertragb.dbf: the proposals the premium dialog stores per line of
// insurance, insurer and risk key. The table has no index; rows are found by a walk from the
// top, where a stored, blank-padded value matches a given text when it begins with it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {
class DbServer;
}  // namespace dbf

namespace contracts {

// Positions the table on the first row of that line, insurer and risk key; at the end of the
// table when there is none. Returns whether one was found.
bool findSavedPremium(dbf::DbServer& saved, std::string_view line, std::string_view insurer,
                      std::string_view riskKey);

// One row as the list of saved premiums shows it, with its record number, by which it is
// deleted.
struct SavedPremium {
    std::uint32_t recNo = 0;
    std::string line;
    std::string insurer;
    double net = 0;
    std::string currency;
    std::string riskName;
};

// Every visible row in table order; the table is left at its end.
std::vector<SavedPremium> savedPremiumRows(dbf::DbServer& saved);

// Deletes the row with that record number, provided it is still the row listed (not deleted
// meanwhile, same line, insurer and risk name). Returns whether it was deleted.
bool deleteSavedPremium(dbf::DbServer& saved, const SavedPremium& row);

}  // namespace contracts

// The saved yearly nets of Vertragb.dbf: found by line, insurer and risk, listed, deleted.
#include "main/contracts/savedpremiums.h"

#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace contracts {

// Walks the table from the top, either stopping at the first match or copying its rows into
// SavedPremium values. deleteSavedPremium later takes such a copy, goes to its record and compares
// the texts before deleting. The functions share the table's one position, so a caller that needs
// its old row must note it first.
bool findSavedPremium(dbf::DbServer& saved, std::string_view line, std::string_view insurer,
                      std::string_view riskKey) {
    for (saved.goTop(); !saved.eof(); saved.skip(1)) {
        if (rt::equalsPrefix(saved.fieldText("VERSSPARTE"), line) &&
            rt::equalsPrefix(saved.fieldText("GESELL"), insurer) &&
            rt::equalsPrefix(saved.fieldText("RISIKONR"), riskKey))
            return true;
    }
    return false;
}

std::vector<SavedPremium> savedPremiumRows(dbf::DbServer& saved) {
    std::vector<SavedPremium> rows;
    for (saved.goTop(); !saved.eof(); saved.skip(1)) {
        SavedPremium row;
        row.recNo = saved.recNo();
        // Trailing blanks are dropped here and in deleteSavedPremium alike, otherwise its
        // comparison would fail.
        row.line = rt::rtrim(saved.fieldText("VERSSPARTE"));
        row.insurer = rt::rtrim(saved.fieldText("GESELL"));
        row.net = saved.fieldGet("NETTO").asNumber();
        row.currency = rt::rtrim(saved.fieldText("WAEHRUNG"));
        row.riskName = rt::rtrim(saved.fieldText("RISIKOBEZ"));
        rows.push_back(std::move(row));
    }
    return rows;
}

bool deleteSavedPremium(dbf::DbServer& saved, const SavedPremium& row) {
    // Record 0 is the default of a SavedPremium not filled from a row.
    if (row.recNo == 0 || row.recNo > saved.lastRec()) return false;
    if (!saved.goTo(row.recNo) || saved.deleted()) return false;
    if (rt::rtrim(saved.fieldText("VERSSPARTE")) != row.line ||
        rt::rtrim(saved.fieldText("GESELL")) != row.insurer ||
        rt::rtrim(saved.fieldText("RISIKOBEZ")) != row.riskName)
        return false;
    // The chain stops at the first failure, so nothing is deleted without the lock.
    const bool done = saved.rlock() && saved.deleteRecord() && saved.commit();
    saved.unlock();
    return done;
}

}  // namespace contracts

// The saved yearly nets of Vertragb.dbf: found by line, insurer and risk, listed, deleted.
#include "main/contracts/savedpremiums.h"

#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace contracts {

namespace {

std::string stored(dbf::DbServer& t, const char* field) {
    const rt::Value v = t.fieldGet(field);
    return v.isString() ? v.asString() : std::string();
}

}  // namespace

bool findSavedPremium(dbf::DbServer& saved, std::string_view line, std::string_view insurer,
                      std::string_view riskKey) {
    for (saved.goTop(); !saved.eof(); saved.skip(1)) {
        if (rt::equalsPrefix(stored(saved, "VERSSPARTE"), line) &&
            rt::equalsPrefix(stored(saved, "GESELL"), insurer) &&
            rt::equalsPrefix(stored(saved, "RISIKONR"), riskKey))
            return true;
    }
    return false;
}

std::vector<SavedPremium> savedPremiumRows(dbf::DbServer& saved) {
    std::vector<SavedPremium> rows;
    for (saved.goTop(); !saved.eof(); saved.skip(1)) {
        SavedPremium row;
        row.recNo = saved.recNo();
        row.line = rt::rtrim(stored(saved, "VERSSPARTE"));
        row.insurer = rt::rtrim(stored(saved, "GESELL"));
        row.net = saved.fieldGet("NETTO").asNumber();
        row.currency = rt::rtrim(stored(saved, "WAEHRUNG"));
        row.riskName = rt::rtrim(stored(saved, "RISIKOBEZ"));
        rows.push_back(std::move(row));
    }
    return rows;
}

bool deleteSavedPremium(dbf::DbServer& saved, const SavedPremium& row) {
    if (row.recNo == 0 || row.recNo > saved.lastRec()) return false;
    if (!saved.goTo(row.recNo) || saved.deleted()) return false;
    if (rt::rtrim(stored(saved, "VERSSPARTE")) != row.line ||
        rt::rtrim(stored(saved, "GESELL")) != row.insurer ||
        rt::rtrim(stored(saved, "RISIKOBEZ")) != row.riskName)
        return false;
    const bool done = saved.rlock() && saved.deleteRecord() && saved.commit();
    saved.unlock();
    return done;
}

}  // namespace contracts

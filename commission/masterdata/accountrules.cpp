// Reads, numbers and saves the firm's bank accounts, keeping at most one main account.

#include "commission/masterdata/accountrules.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "commission/masterdata/mastertables.h"
#include "commission/shell/tablescommon.h"
#include "commission/shell/tablescreators.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace prov {

KONTODATEN KONTOEINLESEN(dbf::DbServer& accounts) {
    KONTODATEN data;
    if (accounts.eof()) return data;
    data.bezeich = rt::trim(accounts.fieldText("Bezeich"));
    data.institut = rt::trim(accounts.fieldText("Institut"));
    data.ort = rt::trim(accounts.fieldText("Ort"));
    data.blz = rt::trim(accounts.fieldText("KontoBLZ"));
    data.kontonr = rt::trim(accounts.fieldText("KontoNr"));
    const rt::Value main = accounts.fieldGet("HauptKonto");
    data.hauptkonto = main.isLogic() && main.asLogic();
    return data;
}

FirmAccount readMainAccount(const std::string& dataFolder) {
    FirmAccount account;
    if (!commissionTableExists(dataFolder, "ProvKto.dbf")) return account;
    dbf::DbServer accounts;
    if (!openMasterTable(accounts, dataFolder, "ProvKto.dbf", 2)) {
        account.readable = false;
        return account;
    }
    for (; !accounts.eof(); accounts.skip(1)) {
        const KONTODATEN data = KONTOEINLESEN(accounts);
        if (!data.hauptkonto) continue;
        account.found = true;
        account.bezeich = data.bezeich;
        account.institut = data.institut;
        account.blz = data.blz;
        account.kontonr = data.kontonr;
    }
    accounts.close();
    return account;
}

int nextAccountNumber(dbf::DbServer& accounts) {
    const std::uint32_t record = accounts.eof() ? 0 : accounts.recNo();
    int highest = 0;
    // Record by record, so that the deleted ones count too.
    const std::uint32_t last = accounts.lastRec();
    for (std::uint32_t recno = 1; recno <= last; ++recno) {
        if (accounts.goTo(recno) && !accounts.eof())
            highest = std::max(highest, int(accounts.fieldGet("Konto").asNumber()));
    }
    if (record != 0)
        accounts.goTo(record);
    else
        accounts.goTop();
    return highest + 1;
}

namespace {

// The file lock, waited for up to about two seconds while another workstation draws a number.
bool lockAccountsBriefly(dbf::DbServer& accounts) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (accounts.flock()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

}  // namespace

std::uint32_t KONTOSPEICHERN(dbf::DbServer& accounts, const KONTODATEN& data, bool isNew,
                             std::vector<std::string>* stillMain) {
    const QuietTableErrors quiet;
    int number = 0;
    const std::uint32_t before = accounts.eof() ? 0 : accounts.recNo();
    if (isNew) {
        if (!lockAccountsBriefly(accounts)) return 0;
        number = nextAccountNumber(accounts);
        // The account goes into the table with its number and texts in one step, or not at
        // all: a refused value leaves no blank row behind and uses up no number.
        if (number > kHighestAccount || !accounts.appendOnWrite()) {
            accounts.unlock();
            return 0;
        }
    } else if (accounts.eof()) {
        return 0;
    }
    bool ok = true;
    if (isNew) ok = accounts.fieldPut("Konto", rt::Value(double(number)));
    ok = ok && accounts.fieldPut("Bezeich", rt::Value(rt::trim(data.bezeich))) &&
         accounts.fieldPut("Institut", rt::Value(rt::trim(data.institut))) &&
         accounts.fieldPut("Ort", rt::Value(rt::trim(data.ort))) &&
         accounts.fieldPut("KontoBLZ", rt::Value(rt::trim(data.blz))) &&
         accounts.fieldPut("KontoNr", rt::Value(rt::trim(data.kontonr))) &&
         accounts.fieldPut("HauptKonto", rt::Value(data.hauptkonto));
    if (ok) ANWENDERINFO(accounts, isNew ? "NEU" : "AEND");
    ok = ok && accounts.commit();
    if (!ok) {
        // Nothing of the account is in the table: a new one is taken back whole, a changed one
        // keeps what the table has.
        accounts.discardChanges();
        if (before != 0)
            accounts.goTo(before);
        else
            accounts.goTop();
    }
    const std::uint32_t record = ok ? accounts.recNo() : 0;
    // The number is in the file: the next one drawn elsewhere is higher.
    if (isNew) accounts.unlock();
    if (!ok) return 0;
    if (data.hauptkonto) {
        std::vector<std::string> kept = HAUPTKONTOSETZEN(accounts, record);
        if (stillMain != nullptr) *stillMain = std::move(kept);
    }
    accounts.goTo(record);
    return record;
}

std::vector<std::string> HAUPTKONTOSETZEN(dbf::DbServer& accounts, std::uint32_t keep) {
    const QuietTableErrors quiet;
    std::vector<std::string> kept;
    for (accounts.goTop(); !accounts.eof(); accounts.skip(1)) {
        if (accounts.recNo() == keep) continue;
        const rt::Value main = accounts.fieldGet("HauptKonto");
        if (main.isLogic() && main.asLogic()) {
            const std::uint32_t record = accounts.recNo();
            if (!accounts.fieldPut("HauptKonto", rt::Value(false)) || !accounts.commit()) {
                accounts.goTo(record);
                kept.push_back(accounts.fieldTrimmed("Bezeich"));
            }
        }
    }
    accounts.goTo(keep);
    return kept;
}

}  // namespace prov

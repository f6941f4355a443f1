// Reads, numbers and saves the firm's bank accounts, keeping at most one main account.

#include "commission/masterdata/accountrules.h"

#include "commission/shell/tablescommon.h"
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

int nextAccountNumber(dbf::DbServer& accounts) {
    const int order = accounts.order();
    const std::uint32_t record = accounts.eof() ? 0 : accounts.recNo();
    accounts.setOrder(1);
    accounts.goBottom();
    const int next = accounts.eof() ? 1 : int(accounts.fieldGet("Konto").asNumber()) + 1;
    accounts.setOrder(order);
    if (record != 0)
        accounts.goTo(record);
    else
        accounts.goTop();
    return next;
}

std::uint32_t KONTOSPEICHERN(dbf::DbServer& accounts, const KONTODATEN& data, bool isNew) {
    int number = 0;
    if (isNew) {
        number = nextAccountNumber(accounts);
        accounts.goBottom();
        if (!accounts.append()) return 0;
    } else if (accounts.eof()) {
        return 0;
    }
    const std::uint32_t record = accounts.recNo();
    bool ok = true;
    if (isNew) ok = accounts.fieldPut("Konto", rt::Value(double(number)));
    ok = ok && accounts.fieldPut("Bezeich", rt::Value(rt::trim(data.bezeich))) &&
         accounts.fieldPut("Institut", rt::Value(rt::trim(data.institut))) &&
         accounts.fieldPut("Ort", rt::Value(rt::trim(data.ort))) &&
         accounts.fieldPut("KontoBLZ", rt::Value(rt::trim(data.blz))) &&
         accounts.fieldPut("KontoNr", rt::Value(rt::trim(data.kontonr))) &&
         accounts.fieldPut("HauptKonto", rt::Value(data.hauptkonto));
    if (!ok) return 0;
    ANWENDERINFO(accounts, isNew ? "NEU" : "AEND");
    if (!accounts.commit()) return 0;
    if (data.hauptkonto) HAUPTKONTOSETZEN(accounts, record);
    accounts.goTo(record);
    // The append locked the new account; nobody asked for that lock, so it goes.
    if (isNew) accounts.unlock(record);
    return record;
}

void HAUPTKONTOSETZEN(dbf::DbServer& accounts, std::uint32_t keep) {
    for (accounts.goTop(); !accounts.eof(); accounts.skip(1)) {
        if (accounts.recNo() == keep) continue;
        const rt::Value main = accounts.fieldGet("HauptKonto");
        if (main.isLogic() && main.asLogic()) {
            accounts.fieldPut("HauptKonto", rt::Value(false));
            accounts.commit();
        }
    }
    accounts.goTo(keep);
}

}  // namespace prov

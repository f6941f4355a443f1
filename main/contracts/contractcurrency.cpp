// Switches a contract's amounts and those of its claims between DM and euro, never twice.
#include "main/contracts/contractcurrency.h"

#include "main/shell/funwaehrung.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace contracts {

namespace {

// Every name here is read and written by convertRow through the field name. An amount missing from
// the list would keep its old value while WAEHRUNG already names the new currency.
constexpr const char* kContractAmounts[] = {
    "NETTO",      "JAHRNETTO",  "RATENZU",   "NACHLASS1",  "NACHLASS2", "NACHLASS3",
    "NACHLASSSU", "ZUSCHLAG1",  "ZUSCHLAG2", "ZUSCHLAGSU", "GEBUEHR",   "VSTEUERDM",
    "BEITRAG",    "RUECKSTAND", "SBTMV",     "BEWSUMME",   "STORESERVE"};

constexpr const char* kClaimAmounts[] = {
    "SCHADEN",   "SCHADEN1",  "SCHADEN2",  "SCHADEN3",   "SCHADEN4",  "GESSCHADEN", "REGUBETRAG",
    "REGUBETR2", "REGUBETR3", "REGUBETR4", "GESREGUBET", "DIFFERENZ", "SBVERRBETR"};

}  // namespace

Currency currencyOf(std::string_view waehrung) {
    // Only the first three letters count after trimming and upper-casing, so " euro" gives EUR.
    return rt::upper(rt::alltrim(waehrung)).starts_with("EUR") ? Currency::EUR : Currency::DEM;
}

const char* currencyCode(Currency currency) {
    return currency == Currency::EUR ? "EUR" : "DEM";
}

std::span<const char* const> contractAmountFields() {
    return kContractAmounts;
}

std::span<const char* const> claimAmountFields() {
    return kClaimAmounts;
}

bool convertRow(dbf::DbServer& table, std::span<const char* const> amountFields, Currency target) {
    if (table.eof()) return false;
    if (currencyOf(table.fieldGet("WAEHRUNG").asString()) == target) {
        // Blank means DM already; the row still learns its currency.
        table.fieldPut("WAEHRUNG", rt::Value(currencyCode(target)));
        return false;
    }
    // DEM2EURO or EURO2DEM is picked by the target alone. That is right only because the check
    // above has already ruled out a row in the target currency.
    for (const char* field : amountFields) {
        const double amount = table.fieldGet(field).asNumber();
        const double converted = target == Currency::EUR ? DEM2EURO(amount) : EURO2DEM(amount);
        table.fieldPut(field, rt::Value(converted));
    }
    // WAEHRUNG is what keeps a second call from converting again, so it has to change together
    // with the amounts.
    table.fieldPut("WAEHRUNG", rt::Value(currencyCode(target)));
    return true;
}

bool convertContractRow(dbf::DbServer& contracts, Currency target) {
    return convertRow(contracts, kContractAmounts, target);
}

int convertClaims(dbf::DbServer& claims, double contractNumber, Currency target) {
    int converted = 0;
    const int previousOrder = claims.order();
    // Order 0 is the plain record order: the walk reads the whole table and needs no index on
    // V_NR.
    claims.setOrder(0);
    for (claims.goTop(); !claims.eof(); claims.skip(1)) {
        if (claims.fieldGet("V_NR").asNumber() != contractNumber) continue;
        if (convertRow(claims, kClaimAmounts, target)) ++converted;
        // Committed even when nothing was converted, because convertRow rewrites WAEHRUNG in that
        // case too.
        claims.commit();
    }
    claims.setOrder(previousOrder);
    // Going to the last row and one further leaves the server at its end, in the order restored
    // just before.
    claims.goBottom();
    claims.skip(1);
    return converted;
}

}  // namespace contracts

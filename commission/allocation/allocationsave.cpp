// Saving an allocation: the allocated rows become the voucher's lines in TabProZ.dbf, the
// contract values edited in the window go back into Vertrag.dbf, the percentages into the
// commission scheme, and the voucher row gets its allocated amount, remainder and state.
//
//   1 open Vertrag.dbf (nine indexes), TabSchem.dbf (on TabSch3), ProvSV.dbf
//   2 existing lines: {VRecord, record} of every line of the voucher, by one seek on BelegID
//   3 every allocated row: take over its line (kind AEND) or append one (kind NEU), write it,
//     write the contract back, write the scheme row's percentages
//   4 delete the lines no row took over, except lines a settlement has booked
//   5 the voucher: ZuOrdW, ZuOrdF, ZuOrdnung
//
// There is no transaction: what was written before a failure stays written.

#include <algorithm>
#include <cmath>

#include "commission/allocation/allocation.h"
#include "commission/allocation/allocationscheme.h"
#include "commission/masterdata/brokerrules.h"
#include "commission/shell/tablescommon.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

// The fields a line takes from the allocated row under the same name.
constexpr const char* kLineFields[] = {
    "Adressnr", "Nname",      "V_Nr",      "Verssparte", "Gesell",    "VersNr",
    "Beginn",   "Ende",       "Zahlweise", "Netto",      "JahrNetto", "Beitrag",
    "Vertrag",  "Risikonr",   "Risikobez", "Vermittler", "Waehrung",  "ProvStatus",
    "BewSumme", "StoReserve", "AGProvP",   "AGProvW",    "VProvP",    "VProvW",
};

struct ExistingLine {
    std::uint32_t vRecord = 0;
    std::uint32_t recNo = 0;
};

}  // namespace

// The contract of an allocated row gets the values that were changed in the window since the
// rows were read; values the window did not change are left alone, so that a change made in
// the main program meanwhile is not undone by the copy an earlier save stored in the line. The
// record number is checked against the contract number: after a reorganisation of Vertrag.dbf
// it may name another contract, which must not be touched.
void ALLOCATION::writeBack(dbf::DbServer& contracts, const grid::ArrayServer& row) {
    const auto recNo = std::uint32_t(std::llround(row.fieldGet("VRecord").asNumber()));
    if (recNo == 0 || recNo > contracts.lastRec()) return;
    contracts.goTo(recNo);
    if (contracts.eof() || contracts.deleted()) return;
    if (std::llround(contracts.fieldGet("V_Nr").asNumber()) !=
        std::llround(row.fieldGet("V_Nr").asNumber()))
        return;
    const double netto = row.fieldGet("Netto").asNumber();
    const std::string zahlweise = row.fieldGet("Zahlweise").asString();
    const double bewSumme = row.fieldGet("BewSumme").asNumber();
    const std::string vertrag = row.fieldGet("Vertrag").asString();
    const auto was = loaded_.find(recNo);
    const bool all = was == loaded_.end();
    const bool nettoChanged = all || toCents(was->second.netto) != toCents(netto);
    const bool zahlweiseChanged = all || rt::rtrim(was->second.zahlweise) != rt::rtrim(zahlweise);
    const bool bewSummeChanged = all || toCents(was->second.bewSumme) != toCents(bewSumme);
    const bool vertragChanged = all || rt::rtrim(was->second.vertrag) != rt::rtrim(vertrag);
    if (!nettoChanged && !zahlweiseChanged && !bewSummeChanged && !vertragChanged) return;
    if (nettoChanged) contracts.fieldPut("Netto", rt::Value(netto));
    if (zahlweiseChanged) contracts.fieldPut("Zahlweise", rt::Value(zahlweise));
    if (bewSummeChanged) contracts.fieldPut("BewSumme", rt::Value(bewSumme));
    if (vertragChanged) contracts.fieldPut("Vertrag", rt::Value(vertrag));
    contracts.commit();
}

bool ALLOCATION::ZUORDNUNGSPEICHERN(const std::string& programFolder, const std::string& dataFolder,
                                    dbf::DbServer& vouchers, dbf::DbServer& lines, double tolerance,
                                    const AllocationProgress& progress) {
    if (!allocated_) return false;
    dbf::DbServer contracts, scheme, agreements;
    if (!openContractsForWriting(contracts, programFolder)) return false;
    if (!openSchemeTable(scheme, dataFolder, /*exclusive=*/false)) return false;
    scheme.setOrder("TabSch3");
    if (!openBrokerAgreements(agreements, dataFolder)) return false;

    grid::ArrayServer& rows = *allocated_;
    rows.suspendNotification();
    const std::uint32_t position = rows.recNo();

    std::vector<ExistingLine> existing;
    lines.setOrder("TabProZ2");
    if (lines.seek(rt::Value(double(belegId_)))) {
        for (; !lines.eof() && std::llround(lines.fieldGet("BelegID").asNumber()) == belegId_;
             lines.skip())
            existing.push_back(
                {std::uint32_t(std::llround(lines.fieldGet("VRecord").asNumber())), lines.recNo()});
    }

    // One run of writes per table: the pass pays for crash safety once, at its end, instead of
    // once per line, contract and scheme row.
    lines.beginBulk();
    contracts.beginBulk();
    scheme.beginBulk();
    const std::uint32_t total = std::uint32_t(allocatedTotals_.count);
    std::uint32_t done = 0;
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        const auto vRecord = std::uint32_t(std::llround(rows.fieldGet("VRecord").asNumber()));
        const auto taken =
            std::find_if(existing.begin(), existing.end(),
                         [&](const ExistingLine& l) { return l.vRecord == vRecord; });
        const char* kind = "NEU";
        if (taken != existing.end()) {
            lines.goTo(taken->recNo);
            existing.erase(taken);
            kind = "AEND";
        } else if (!lines.append()) {
            continue;
        }
        lines.fieldPut("VRecord", rt::Value(double(vRecord)));
        lines.fieldPut("BelegID", rt::Value(double(belegId_)));
        for (const char* field : kLineFields) lines.fieldPut(field, rows.fieldGet(field));
        // A line a settlement booked stays paid: the settlement's own test asks Zahlung too.
        if (lines.fieldGet("AbrechID").asNumber() <= 0) lines.fieldPut("Zahlung", rt::Value(false));
        ANWENDERINFO(lines, kind);
        lines.commit();

        writeBack(contracts, rows);

        const rt::Symbol brokerScheme =
            ERMITTELNSCHEMAVERMITTLER(agreements, rows.fieldGet("Vermittler").asString());
        scheme.goTop();
        if (scheme.seek(rt::Value(schemeKey(rows.fieldGet("Gesell").asString(),
                                            rows.fieldGet("Verssparte").asString(),
                                            rows.fieldGet("Risikonr").asString())))) {
            SCHREIBESCHEMAVPROZENT(scheme, brokerScheme, rows.fieldGet("VProvP").asNumber());
            scheme.fieldPut("AGProvP", rows.fieldGet("AGProvP"));
            scheme.commit();
        }
        if (progress) progress(++done, total);
    }

    // Lines no allocated row took over are gone from the allocation, unless a settlement booked
    // them: those carry paid commission and are kept even when their contract no longer shows
    // (filtered out, its broker without agreement, the contract deleted).
    for (const ExistingLine& line : existing) {
        lines.goTo(line.recNo);
        if (lines.eof() || lines.fieldGet("AbrechID").asNumber() > 0) continue;
        lines.deleteRecord();
        lines.commit();
    }

    lines.endBulk();
    contracts.endBulk();
    scheme.endBulk();
    rows.goTo(position);
    rows.resetNotification();
    contracts.close();
    scheme.close();
    agreements.close();

    vouchers.goTo(voucherRecNo_);
    if (!vouchers.eof()) {
        vouchers.fieldPut("ZuOrdW", rt::Value(NZUGEORDNET()));
        vouchers.fieldPut("ZuOrdF", rt::Value(rt::round(NNICHTZUGEORDNET(), 2)));
        vouchers.fieldPut("ZuOrdnung", rt::Value(complete(NNICHTZUGEORDNET(), tolerance)));
        vouchers.commit();
    }
    return true;
}

}  // namespace prov

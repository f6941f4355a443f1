// Books a broker's open settlement under locks, and reads back the lines of a booked one.

#include "commission/settlement/settlementbooking.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "commission/settlement/settlementcomputation.h"
#include "commission/shell/tablescommon.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

// The columns of a settled line taken over from its TabProZ.dbf row.
constexpr const char* kSettledColumns[] = {
    "Adressnr",  "Nname",      "Verssparte", "Gesell",     "VersNr",   "Beginn",
    "Zahlweise", "Netto",      "JahrNetto",  "Beitrag",    "Vertrag",  "Risikonr",
    "Risikobez", "Vermittler", "Waehrung",   "ProvStatus", "BewSumme", "StoReserve",
    "VProvP",    "VProvW",     "VStoRes",    "Zahlung",    "Auszahl"};

// Releases the locks taken for a booking, whatever happened in between.
class BookingLocks {
public:
    BookingLocks(dbf::DbServer& settlements, dbf::DbServer& lines, dbf::DbServer& agreements)
        : settlements_(settlements), lines_(lines), agreements_(agreements) {}
    ~BookingLocks() {
        settlements_.unlock();
        lines_.unlock();
        agreements_.unlock();
    }
    BookingLocks(const BookingLocks&) = delete;
    BookingLocks& operator=(const BookingLocks&) = delete;

private:
    dbf::DbServer& settlements_;
    dbf::DbServer& lines_;
    dbf::DbServer& agreements_;
};

}  // namespace

std::string settlementKey(const std::string& broker, int number) {
    const std::string digits = "0000000" + std::to_string(number);
    return rt::alltrim(broker) + digits.substr(digits.size() - 7);
}

BookingResult bookSettlement(const dbf::ChangeGroup& group, dbf::DbServer& settlements,
                             dbf::DbServer& lines, dbf::DbServer& agreements,
                             grid::ArrayServer& openLines, grid::ArrayServer& openSettlements) {
    BookingResult result;
    const rt::Value brokerValue = openSettlements.fieldGet("Vermittler");
    const std::string broker = rt::alltrim(brokerValue.asString());

    // The broker's agreement row: the first one of his name, agreement flag or not.
    std::uint32_t agreementRow = 0;
    for (agreements.goTop(); !agreements.eof(); agreements.skip(1)) {
        if (rt::alltrim(agreements.fieldGet("Vermittler").asString()) == broker) {
            agreementRow = agreements.recNo();
            break;
        }
    }

    // The gate before the locks, as an allocation takes it before its voucher's lock: no two
    // changes wait for each other, and a killed writer's change that the gate's taking takes
    // back finds no record locked here.
    dbf::ChangeSet change(group);
    if (const dbf::ChangeBegin begun = change.begin(); begun != dbf::ChangeBegin::Ready) {
        // Only a gate kept elsewhere is another user's doing; a journal that cannot be written
        // is a failed write.
        result.outcome = begun == dbf::ChangeBegin::Busy ? BookingResult::Outcome::Locked
                                                         : BookingResult::Outcome::WriteFailed;
        result.diskFull = change.diskFull();
        return result;
    }
    BookingLocks locks(settlements, lines, agreements);
    if ((agreementRow != 0 && !agreements.rlock(agreementRow)) || !lines.flock() ||
        !settlements.flock()) {
        result.outcome = BookingResult::Outcome::Locked;
        return result;
    }
    // A write that fails from here on names a journal that found the disk full.
    const auto notWritten = [&] {
        result.diskFull = change.diskFull();
        return result;
    };
    for (dbf::DbServer* table : {&settlements, &lines, &agreements}) {
        if (!change.enrol(*table)) return notWritten();
    }

    // The computation is a snapshot taken when the window opened: a line that another
    // workstation has settled since must not be paid a second time.
    for (openLines.goTop(); !openLines.eof(); openLines.skip(1)) {
        if (rt::alltrim(openLines.fieldGet("Vermittler").asString()) != broker) continue;
        const auto record = static_cast<std::uint32_t>(openLines.fieldGet("ZRecord").asNumber());
        if (!lines.goTo(record) || lines.eof() || lines.deleted()) continue;
        const rt::Value closed = lines.fieldGet("Zahlung");
        if (closed.asLogic() || lines.fieldGet("AbrechID").asNumber() > 0) {
            openLines.goTop();
            result.outcome = BookingResult::Outcome::Stale;
            return result;
        }
    }

    // The id and the broker's number are drawn under the file locks and never given twice: the
    // id lies above every id of a settlement row (deleted ones included) and of an allocation
    // line (a line keeps the id of a settlement row that was removed), the number above every
    // number the broker ever had.
    settlements.clearFilter();
    settlements.setOrder(3);
    double highestId = settlements.lastRec();
    int highestNumber = 0;
    int count = 0;
    for (std::uint32_t record = 1; record <= settlements.lastRec(); ++record) {
        if (!settlements.goTo(record) || settlements.eof()) break;
        highestId = std::max(highestId, settlements.fieldGet("AbrechID").asNumber());
        if (rt::alltrim(settlements.fieldGet("Vermittler").asString()) != broker) continue;
        ++count;
        highestNumber =
            std::max(highestNumber, static_cast<int>(settlements.fieldGet("AbrNummer").asNumber()));
    }
    lines.setOrder(3);
    if (lines.goBottom() && !lines.eof())
        highestId = std::max(highestId, lines.fieldGet("AbrechID").asNumber());
    result.number = std::max(count, highestNumber) + 1;
    result.id = static_cast<int>(highestId) + 1;
    const rt::Date today = rt::today();

    // The lines that this booking closes: the broker's paid open lines still in the table. The
    // settlement books their sums, so that it holds what was paid and withheld, not what the
    // computation saw of lines left open.
    std::vector<std::uint32_t> closing;  // rows of openLines
    double commission = 0;
    double reserve = 0;
    double payout = 0;
    for (openLines.goTop(); !openLines.eof(); openLines.skip(1)) {
        if (rt::alltrim(openLines.fieldGet("Vermittler").asString()) != broker) continue;
        if (!openLines.fieldGet("ProvEin").asLogic()) continue;
        const auto record = static_cast<std::uint32_t>(openLines.fieldGet("ZRecord").asNumber());
        if (!lines.goTo(record) || lines.eof() || lines.deleted()) continue;
        closing.push_back(openLines.recNo());
        commission = addAmounts(commission, openLines.fieldGet("VProvW").asNumber());
        reserve = addAmounts(reserve, openLines.fieldGet("VStoRes").asNumber());
        payout = addAmounts(payout, openLines.fieldGet("Auszahl").asNumber());
    }

    // The broker's balance once this settlement is booked, kept with the settlement so that a
    // reprint shows it as it was; his row is locked, so nobody changes it in between.
    // Without an agreement row there is no account: its balance prints as 0.
    double balance = 0;
    if (agreementRow != 0 && agreements.goTo(agreementRow))
        balance = addAmounts(agreements.fieldGet("StornoKto").asNumber(), reserve);

    // From here on a failure takes back everything the booking wrote (the change's destructor).
    settlements.goBottom();
    if (!settlements.append()) return notWritten();
    const std::uint32_t settlementRow = settlements.recNo();
    settlements.fieldPut("AbrechID", rt::Value(result.id));
    settlements.fieldPut("AbrNummer", rt::Value(result.number));
    settlements.fieldPut("AbrDatum", rt::Value(today));
    settlements.fieldPut("Vermittler", brokerValue);
    settlements.fieldPut("VProvW", rt::Value(commission));
    settlements.fieldPut("VStoRes", rt::Value(reserve));
    settlements.fieldPut("Auszahl", rt::Value(payout));
    settlements.fieldPut("Schluessel", rt::Value(settlementKey(broker, result.number)));
    settlements.fieldPut("XAbrechID", rt::Value(9999999 - result.id));
    // A table from before the balance was kept gains the field with its next reorganisation.
    if (settlements.fieldPos("StornoKto") > 0)
        settlements.fieldPut("StornoKto", rt::Value(balance));
    ANWENDERINFO(settlements, "NEU");
    // No settlement row without its content: the blank row goes again with the rest.
    if (!settlements.commit()) return notWritten();

    // One run of writes, made durable once at its end.
    lines.beginBulk();
    for (const std::uint32_t row : closing) {
        openLines.goTo(row);
        const auto record = static_cast<std::uint32_t>(openLines.fieldGet("ZRecord").asNumber());
        if (!lines.goTo(record) || lines.eof()) continue;
        lines.fieldPut("AbrechID", rt::Value(result.id));
        lines.fieldPut("VStoRes", openLines.fieldGet("VStoRes"));
        lines.fieldPut("Zahlung", rt::Value(true));
        lines.fieldPut("Auszahl", openLines.fieldGet("Auszahl"));
        ++result.closedLines;
    }
    openLines.goTop();
    if (!lines.endBulk()) {
        result.closedLines = 0;
        return notWritten();
    }

    if (agreementRow != 0) {
        agreements.goTo(agreementRow);
        agreements.fieldPut("StornoKto", rt::Value(balance));
    }
    if (!agreements.commit() || !change.commit()) {
        result.closedLines = 0;
        return notWritten();
    }
    result.record = settlementRow;
    result.reserve = reserve;
    openSettlements.fieldPut("AbrechID", rt::Value(result.id));
    openSettlements.fieldPut("AbrNummer", rt::Value(result.number));
    openSettlements.fieldPut("AbrDatum", rt::Value(today));
    result.outcome = BookingResult::Outcome::Booked;
    return result;
}

SettledSums collectSettledLines(dbf::DbServer& lines, double settlementId,
                                grid::ArrayServer& settled) {
    SettledSums sums;
    lines.setOrder(3);
    lines.goTop();
    if (!lines.seek(rt::Value(settlementId))) return sums;
    std::vector<std::pair<int, int>> positions;  // {table column, line field}
    for (const char* name : kSettledColumns)
        positions.emplace_back(settled.fieldPos(name), lines.fieldPos(name));
    settled.suspendNotification();
    for (; !lines.eof() && lines.fieldGet("AbrechID").asNumber() == settlementId; lines.skip(1)) {
        settled.append();
        for (const auto& [column, field] : positions)
            if (column > 0 && field > 0) settled.fieldPut(column, lines.fieldGet(field));
        sums.commission = addAmounts(sums.commission, lines.fieldGet("VProvW").asNumber());
        sums.reserve = addAmounts(sums.reserve, lines.fieldGet("VStoRes").asNumber());
        sums.payout = addAmounts(sums.payout, lines.fieldGet("Auszahl").asNumber());
    }
    settled.resetNotification();
    settled.goTop();
    return sums;
}

}  // namespace prov

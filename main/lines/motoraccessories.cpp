// A motor contract's special accessories in VKFZSZB.dbf, known within a contract by their kind.
#include "main/lines/motoraccessories.h"

#include "main/lines/positionrows.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "platform/runtime/value.h"

namespace lines {

namespace {

// Reads, totals, deletes and converts the accessory rows of one contract in a table the caller has
// opened. Listing and conversion walk the contract's rows in order 1, while a search by kind seeks
// in order 2 through recordsOfKind, which feeds both accessoryRecord and deleteAccessories.
// Nothing is kept between calls; the small helpers read whatever record the table stands on, so
// they depend on the walk that placed it there.
constexpr int kByContract = 1;
constexpr int kByKind = 2;
constexpr const char* kMotoraccessoriesValue[] = {"SZBWERT"};

PositionRows accessoryRows(dbf::DbServer& table) {
    return {table, kByContract};
}

bool ofContract(dbf::DbServer& table, double contractNumber) {
    return table.fieldGet("V_NR").asNumber() == contractNumber;
}

std::string kindOf(dbf::DbServer& table) {
    return rt::trim(table.fieldGet("SZBART").asString());
}

// The records of the contract's rows with that kind, in order 2.
std::vector<std::uint32_t> recordsOfKind(dbf::DbServer& table, double contractNumber,
                                         std::string_view kind) {
    std::vector<std::uint32_t> records;
    const std::string wanted = rt::trim(kind);
    // Put back below once the walk is over; a return added in between would leave the caller on
    // order 2.
    const int saved = table.order();
    table.setOrder(kByKind);
    // The seek finds the first key that begins with the kind; equal kinds follow it.
    if (table.seek(rt::Value(wanted)))
        for (; !table.eof(); table.skip(1)) {
            const std::string have = kindOf(table);
            // With "Radio" wanted, "Radio mit CD" still begins with it and the walk goes on;
            // "Reifen" ends it.
            if (have.compare(0, wanted.size(), wanted) != 0) break;
            // Order 2 mixes the contracts and the longer kinds, so both are tested again on each
            // row.
            if (have == wanted && ofContract(table, contractNumber))
                records.push_back(table.recNo());
        }
    table.setOrder(saved);
    return records;
}

}  // namespace

std::vector<Accessory> accessoriesOf(dbf::DbServer& table, double contractNumber) {
    std::vector<Accessory> result;
    forEachPosition(accessoryRows(table), contractNumber, [&] {
        result.push_back({kindOf(table), table.fieldGet("SZBWERT").asNumber(), table.recNo(),
                          table.fieldReadable("SZBWERT")});
    });
    return result;
}

std::optional<double> accessoryTotal(const std::vector<Accessory>& accessories) {
    rt::CentSum total;
    for (const Accessory& a : accessories) {
        // One unreadable value voids the whole total instead of making it too small; an empty list
        // still gives a total.
        if (!a.readable) return std::nullopt;
        total.add(a.value);
    }
    return total.total();
}

std::uint32_t accessoryRecord(dbf::DbServer& table, double contractNumber, std::string_view kind,
                              std::uint32_t listed) {
    // goTo must come first, since the later tests read the record it moves to.
    if (listed != 0 && table.goTo(listed) && !table.eof() && !table.deleted() &&
        ofContract(table, contractNumber) && kindOf(table) == rt::trim(kind))
        return listed;
    const std::vector<std::uint32_t> records = recordsOfKind(table, contractNumber, kind);
    return records.empty() ? 0 : records.back();
}

int deleteAccessories(dbf::DbServer& table, double contractNumber, std::string_view kind) {
    return deletePositions(table, recordsOfKind(table, contractNumber, kind));
}

std::optional<double> convertAccessories(dbf::DbServer& table, double contractNumber, bool toEuro) {
    convertPositions(accessoryRows(table), contractNumber, kMotoraccessoriesValue, toEuro);
    // Read again from the table after the conversion, so the total is that of the values now
    // stored.
    return accessoryTotal(accessoriesOf(table, contractNumber));
}

}  // namespace lines

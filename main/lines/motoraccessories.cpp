#include "main/lines/motoraccessories.h"

#include <cmath>

#include "main/shell/funwaehrung.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"
#include "platform/runtime/value.h"

namespace lines {

namespace {

constexpr int kByContract = 1;
constexpr int kByKind = 2;

// Puts the server back on its order when the function is done.
class OrderGuard {
public:
    OrderGuard(dbf::DbServer& table, int order) : table_(table), saved_(table.order()) {
        table_.setOrder(order);
    }
    ~OrderGuard() { table_.setOrder(saved_); }
    OrderGuard(const OrderGuard&) = delete;
    OrderGuard& operator=(const OrderGuard&) = delete;

private:
    dbf::DbServer& table_;
    int saved_;
};

bool ofContract(dbf::DbServer& table, double contractNumber) {
    return table.fieldGet("V_NR").asNumber() == contractNumber;
}

std::string kindOf(dbf::DbServer& table) {
    return rt::trim(table.fieldGet("SZBART").asString());
}

// Runs the action on every row of the contract, in the order they were added.
template <typename Action>
void forEachOfContract(dbf::DbServer& table, double contractNumber, Action action) {
    OrderGuard order(table, kByContract);
    if (!table.seek(rt::Value(contractNumber))) return;
    while (!table.eof() && ofContract(table, contractNumber)) {
        action();
        table.skip(1);
    }
}

// The records of the contract's rows with that kind, in order 2.
std::vector<std::uint32_t> recordsOfKind(dbf::DbServer& table, double contractNumber,
                                         std::string_view kind) {
    std::vector<std::uint32_t> records;
    const std::string wanted = rt::trim(kind);
    OrderGuard order(table, kByKind);
    // The seek finds the first key that begins with the kind; equal kinds follow it.
    if (!table.seek(rt::Value(wanted))) return records;
    for (; !table.eof(); table.skip(1)) {
        const std::string have = kindOf(table);
        if (have.compare(0, wanted.size(), wanted) != 0) break;
        if (have == wanted && ofContract(table, contractNumber)) records.push_back(table.recNo());
    }
    return records;
}

}  // namespace

std::vector<Accessory> accessoriesOf(dbf::DbServer& table, double contractNumber) {
    std::vector<Accessory> result;
    forEachOfContract(table, contractNumber, [&] {
        result.push_back({kindOf(table), table.fieldGet("SZBWERT").asNumber(), table.recNo()});
    });
    return result;
}

double accessoryTotal(const std::vector<Accessory>& accessories) {
    long long cents = 0;
    for (const Accessory& a : accessories) cents += std::llround(a.value * 100.0);
    return static_cast<double>(cents) / 100.0;
}

std::uint32_t accessoryRecord(dbf::DbServer& table, double contractNumber, std::string_view kind,
                              std::uint32_t listed) {
    if (listed != 0 && table.goTo(listed) && !table.eof() && !table.deleted() &&
        ofContract(table, contractNumber) && kindOf(table) == rt::trim(kind))
        return listed;
    const std::vector<std::uint32_t> records = recordsOfKind(table, contractNumber, kind);
    return records.empty() ? 0 : records.back();
}

int deleteAccessories(dbf::DbServer& table, double contractNumber, std::string_view kind) {
    const std::vector<std::uint32_t> records = recordsOfKind(table, contractNumber, kind);
    int deleted = 0;
    for (std::uint32_t record : records)
        if (table.goTo(record) && table.deleteRecord()) ++deleted;
    if (deleted > 0) table.commit();
    return deleted;
}

double convertAccessories(dbf::DbServer& table, double contractNumber, bool toEuro) {
    std::vector<std::uint32_t> records;
    forEachOfContract(table, contractNumber, [&] { records.push_back(table.recNo()); });
    long long cents = 0;
    // By record, not along the order: the written values do not move a row within "V_NR".
    for (std::uint32_t record : records) {
        if (!table.goTo(record)) continue;
        const double old = table.fieldGet("SZBWERT").asNumber();
        const double converted = toEuro ? DEM2EURO(old) : EURO2DEM(old);
        if (table.fieldPut("SZBWERT", rt::Value(converted)))
            cents += std::llround(converted * 100.0);
        else
            cents += std::llround(old * 100.0);
    }
    table.commit();
    return static_cast<double>(cents) / 100.0;
}

}  // namespace lines

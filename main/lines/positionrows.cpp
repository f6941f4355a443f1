// A position table's rows of one contract: walked, numbered, deleted, converted to or from euro.
#include "main/lines/positionrows.h"

#include "main/shell/funwaehrung.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/value.h"

namespace lines {

namespace {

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

}  // namespace

void forEachPosition(const PositionRows& rows, double contractNumber,
                     const std::function<void()>& action) {
    dbf::DbServer& table = rows.table;
    if (!table.used()) return;
    OrderGuard order(table, rows.byContract);
    if (!table.seek(rt::Value(contractNumber))) return;
    for (; !table.eof() && table.fieldGet("V_NR").asNumber() == contractNumber; table.skip(1))
        action();
}

std::vector<std::uint32_t> positionRecords(const PositionRows& rows, double contractNumber) {
    std::vector<std::uint32_t> records;
    forEachPosition(rows, contractNumber, [&] { records.push_back(rows.table.recNo()); });
    return records;
}

double nextPositionNumber(const PositionRows& rows, double contractNumber, const char* field) {
    double last = 0;
    forEachPosition(rows, contractNumber, [&] { last = rows.table.fieldGet(field).asNumber(); });
    return last + 1;
}

int deletePositions(dbf::DbServer& table, const std::vector<std::uint32_t>& records) {
    int deleted = 0;
    for (std::uint32_t record : records)
        if (table.goTo(record) && !table.eof() && table.deleteRecord()) ++deleted;
    if (deleted > 0) table.commit();
    return deleted;
}

void convertPositions(const PositionRows& rows, double contractNumber,
                      std::span<const char* const> amounts, bool toEuro) {
    dbf::DbServer& table = rows.table;
    // By record, not along the order: the written values must not move a row within it.
    for (std::uint32_t record : positionRecords(rows, contractNumber)) {
        if (!table.goTo(record)) continue;
        for (const char* field : amounts) {
            // An amount that could not be read is no 0 to convert: it stays as stored.
            if (!table.fieldReadable(field)) continue;
            const double amount = table.fieldGet(field).asNumber();
            table.fieldPut(field, rt::Value(toEuro ? DEM2EURO(amount) : EURO2DEM(amount)));
        }
    }
    if (table.used()) table.commit();
}

}  // namespace lines

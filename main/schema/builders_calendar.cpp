// The calendar tables drop what lies far behind: every build marks the appointments, to-dos and
// resubmissions whose day is more than 90 days before today as deleted, in both modes.

#include "main/schema/builders.h"
#include "main/schema/tablebuilder.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/clock.h"

namespace schema {

namespace {

// A record whose day is exactly 90 days before today stays; an empty day sorts before every
// date and goes. Records are only marked: nothing packs these tables.
void purgeOldDays(dbf::DbServer& table) {
    const int day = table.fieldPos("Tag");
    if (day == 0) return;
    const rt::Date oldest = rt::today() - 90;
    bool ok = table.goTop();
    while (ok && !table.eof()) {
        const rt::Value value = table.fieldGet(day);
        if (!value.isDate() || value.asDate() < oldest) ok = table.deleteRecord();
        ok = ok && table.skip();
    }
}

const BuildSteps& purgeSteps() {
    static const BuildSteps steps{.afterIndexes = purgeOldDays};
    return steps;
}

}  // namespace

void DATERMINDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("Datermin.dbf"), mode, purgeSteps());
}

void DATODODBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("Datodo.dbf"), mode, purgeSteps());
}

void DATWVDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("Datwv.dbf"), mode, purgeSteps());
}

}  // namespace schema

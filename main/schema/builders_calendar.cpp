// The calendar tables drop what lies far behind: every build marks as deleted, in both modes,
// the day records whose day is more than 90 days before today, and the to-dos and
// resubmissions of such days that are done. An open to-do or resubmission stays however old it
// is: it is still to be dealt with, and the reminders count it as overdue.

#include "main/schema/builders.h"
#include "framework/tablebuilder.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/clock.h"

namespace schema {

namespace {

// A record whose day is exactly 90 days before today stays; an empty day sorts before every
// date and goes. Records are only marked: nothing packs these tables.
// onlyDone: only records whose ERLEDIGT is "X" go.
void purgeOldDays(dbf::DbServer& table, bool onlyDone) {
    const int day = table.fieldPos("Tag");
    if (day == 0) return;
    const int done = table.fieldPos("erledigt");
    const rt::Date oldest = rt::today() - 90;
    bool ok = table.goTop();
    while (ok && !table.eof()) {
        const rt::Value value = table.fieldGet(day);
        const bool old = !value.isDate() || value.asDate() < oldest;
        const bool finished = !onlyDone || (done != 0 && table.fieldGet(done).asString() == "X");
        if (old && finished) ok = table.deleteRecord();
        ok = ok && table.skip();
    }
}

const BuildSteps& purgeSteps() {
    static const BuildSteps steps{.afterIndexes = [](dbf::DbServer& t) { purgeOldDays(t, false); }};
    return steps;
}

const BuildSteps& purgeDoneSteps() {
    static const BuildSteps steps{.afterIndexes = [](dbf::DbServer& t) { purgeOldDays(t, true); }};
    return steps;
}

}  // namespace

void DATERMINDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("Datermin.dbf"), mode, purgeSteps());
}

void DATODODBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("Datodo.dbf"), mode, purgeDoneSteps());
}

void DATWVDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("Datwv.dbf"), mode, purgeDoneSteps());
}

}  // namespace schema

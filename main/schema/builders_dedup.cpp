// The glass and motor detail tables keep one record per contract number when they are rebuilt:
// older versions of the contract dialog could store a contract's record twice, and the pages
// find a contract's record by its number, so only the first one was ever shown.

#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "main/schema/builders.h"
#include "framework/tablebuilder.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"

namespace schema {

namespace {

// Keeps the first visible record, in record order, of each V_Nr while the records are taken over
// into the rebuilt table: the record a page found by the number. Nothing is written beside the
// table for it, so a run that does not finish leaves nothing of it behind.
BuildSteps onePerContract() {
    BuildSteps steps;
    steps.takeOnly = [] {
        auto first = std::make_shared<std::unordered_map<long long, std::uint32_t>>();
        return [first](dbf::DbServer& source) {
            const int field = source.fieldPos("V_Nr");
            if (field == 0) return true;
            const long long number = std::llround(source.fieldGet(field).asNumber());
            return first->try_emplace(number, source.recNo()).first->second == source.recNo();
        };
    };
    return steps;
}

}  // namespace

void VGLASDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("VGlas.dbf"), mode, onePerContract());
}

void VKFZDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("VKFZ.dbf"), mode, onePerContract());
}

}  // namespace schema

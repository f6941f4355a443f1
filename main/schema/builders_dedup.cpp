// The glass and motor detail tables keep one record per contract number when they are rebuilt:
// older versions of the contract dialog could store a contract's record twice, and the pages
// find a contract's record by its number, so only the first one was ever shown.

#include <cmath>
#include <string>

#include "main/schema/builders.h"
#include "framework/tablebuilder.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"

namespace schema {

namespace {

long long contractNumber(dbf::DbServer& table, int field) {
    return std::llround(table.fieldGet(field).asNumber());
}

// Marks every record of the backup copy whose V_Nr an earlier record (in V_Nr order, equal
// numbers in record order) already has, and packs the copy, through a temporary index that the
// builder deletes at its end. Records marked as deleted are invisible to the walk, so they
// neither survive nor remove another record. False when a step failed; the copy is then as the
// failed step left it and the table still untouched.
bool keepFirstPerContract(const BuildContext& ctx, const std::string& copyPath,
                          std::string_view indexName) {
    dbf::DbServer copy(&ctx.files());
    if (!copy.open(copyPath)) return false;
    const int field = copy.fieldPos("V_Nr");
    bool ok = true;
    if (field != 0) {
        ok = copy.createIndex(ctx.pathIn(Folder::Program, indexName), "V_Nr");
        while (ok && !copy.eof()) {
            const long long number = contractNumber(copy, field);
            ok = copy.skip();
            while (ok && !copy.eof() && contractNumber(copy, field) == number) {
                ok = copy.deleteRecord() && copy.skip();
            }
        }
        ok = ok && copy.pack();
    }
    return copy.close() && ok;
}

BuildSteps deduplicated(std::string_view indexName) {
    BuildSteps steps;
    steps.prepareCopy = [indexName](const BuildContext& ctx, const std::string& copyPath) {
        return keepFirstPerContract(ctx, copyPath, indexName);
    };
    steps.scratchFiles = {indexName};
    return steps;
}

}  // namespace

void VGLASDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("VGlas.dbf"), mode, deduplicated("VNrG.ntx"));
}

void VKFZDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("VKFZ.dbf"), mode, deduplicated("VNrKfz.ntx"));
}

}  // namespace schema

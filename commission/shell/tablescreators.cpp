// Creates, rebuilds and re-indexes each commission table in the data folder, with its first rows.

#include "commission/shell/tablescreators.h"

#include "commission/shell/shellvariables.h"
#include "commission/shell/tablesdecl.h"
#include "commission/shell/voucherallocation.h"
#include "framework/buildcontext.h"
#include "framework/buildfiles.h"
#include "framework/tablebuilder.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/paths.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/number.h"

namespace prov {

namespace {

// Each creator goes through build(), which finds the table's declaration by file name and hands
// it, with the mode, to schema::buildTable. Where a table needs more than its declaration, the
// creator hangs a hook into BuildSteps: date stamps after seeding, recomputed amounts after
// indexing, or copied rows before indexing. createCommissionTable picks the creator by file name,
// and ensureCommissionTable calls it only when the file is missing. Nothing is remembered between
// calls, since each one makes its own context from the data folder.
schema::BuildContext contextOf(const std::string& dataFolder) {
    schema::BuildContext ctx;
    ctx.programFolder = dataFolder;
    return ctx;
}

// The file name is the key to the declaration, so a new creator needs its table declared first.
// Without steps the build runs with no hook at all.
bool build(const std::string& dataFolder, std::string_view fileName, std::string_view mode,
           const schema::BuildSteps& steps = {}) {
    return schema::buildTable(contextOf(dataFolder), commissionTable(fileName), mode, steps);
}

// The creation stamp dates of a seed row: today.
void stampToday(dbf::DbServer& table) {
    // The date is read once, so both stamps agree even when midnight passes between the two
    // writes.
    const rt::Value today(rt::today());
    table.fieldPut("UDatumNeu", today);
    table.fieldPut("UDatumAend", today);
    table.unlock();
}

// The open amount and the allocation state of every voucher follow from its amount to allocate
// and what was allocated so far, by the rule the voucher dialog and the allocation use. The pass
// runs after the indexes were created, over every visible row.
void recomputeOpenAmounts(dbf::DbServer& vouchers) {
    // ZuOrdW goes in as stored, so the state is derived anew from the amount already allocated. On
    // an empty table eof() holds at once and nothing is written.
    for (vouchers.goTop(); !vouchers.eof(); vouchers.skip())
        putAllocationState(vouchers, vouchers.fieldGet("ZuOrdW").asNumber(), BUCHUNGSDIFFERENZ);
    // The commit comes first so that the changed rows are written out before another workstation
    // can lock them.
    vouchers.commit();
    vouchers.unlock();
}

}  // namespace

// Only the presence of the file counts. A table with an outdated structure also answers true, so
// ensureCommissionTable leaves it as it is.
bool commissionTableExists(const std::string& dataFolder, std::string_view fileName) {
    const schema::BuildContext ctx = contextOf(dataFolder);
    return schema::detail::fileExists(ctx.files(), os::joinPath(dataFolder, fileName));
}

bool SYSTEMUSERDBF(const std::string& dataFolder, std::string_view mode) {
    // The hook writes into the current row, so it relies on the build standing on the seed row
    // when afterSeed runs.
    schema::BuildSteps steps;
    steps.afterSeed = stampToday;
    return build(dataFolder, "ProvUser.dbf", mode, steps);
}

bool SYSTEMRECHTEDBF(const std::string& dataFolder, std::string_view mode) {
    return build(dataFolder, "ProvRech.dbf", mode);
}

bool DATENGESELLBELEGE(const std::string& dataFolder, std::string_view mode) {
    // The recomputation returns nothing, so the answer tells only what the build itself reports.
    schema::BuildSteps steps;
    steps.afterIndexes = recomputeOpenAmounts;
    return build(dataFolder, "ProvGB.dbf", mode, steps);
}

bool STAMMPROVGESELL(const std::string& dataFolder, std::string_view mode) {
    return build(dataFolder, "ProvSG.dbf", mode);
}

bool STAMMPROVVERMITTLER(const std::string& dataFolder, std::string_view mode) {
    return build(dataFolder, "ProvSV.dbf", mode);
}

bool STAMMMAHNTEXT(const std::string& dataFolder, std::string_view mode) {
    return build(dataFolder, "ProvMtxt.dbf", mode);
}

bool TABPROVSCHEMA(const std::string& dataFolder, std::string_view mode) {
    return build(dataFolder, "TabSchem.dbf", mode);
}

bool TABPROVZUGEORDNET(const std::string& dataFolder, std::string_view mode) {
    return build(dataFolder, "TabProZ.dbf", mode);
}

bool TABSTORNORES(const std::string& dataFolder, std::string_view mode) {
    return build(dataFolder, "TabSR.dbf", mode);
}

bool TABPROVABRECHNUNG(const std::string& dataFolder, std::string_view mode) {
    return build(dataFolder, "TabProA.dbf", mode);
}

bool TABGESELLRELATION(const std::string& dataFolder, std::string_view mode) {
    return build(dataFolder, "TabGRel.dbf", mode);
}

bool STAMMKONTO(const std::string& dataFolder, std::string_view mode) {
    return build(dataFolder, "ProvKto.dbf", mode);
}

bool TABVFILTER(const std::string& dataFolder, std::string_view mode) {
    return build(dataFolder, "TabVF.dbf", mode);
}

bool TEMPDATENGESELLBELEGE(const std::string& dataFolder) {
    const std::string vouchers = os::joinPath(dataFolder, "ProvGB.dbf");
    // Stays true when no copy is needed, so that skipping the append does not count as a failure.
    bool filled = true;
    schema::BuildSteps steps;
    // The rows come in before the indexes, so the index files are created over the filled table.
    // The hook refers to locals of this function and must not be kept beyond the build call.
    steps.beforeIndexes = [&](dbf::DbServer& copy) {
        // Rows already present are not appended a second time: a table of 500 rows would otherwise
        // grow to 1000.
        if (copy.lastRec() != 0) return;
        // Without ProvGB.dbf the temporary table stays empty, which is still a success.
        if (!schema::detail::fileExists(contextOf(dataFolder).files(), vouchers)) return;
        filled = copy.appendFrom(vouchers);
    };
    // build() has to be the left operand: its hook sets filled, which read earlier would still be
    // true after a failed append.
    return build(dataFolder, "TempGB.dbf", {}, steps) && filled;
}

// A missing SysModul.dbf is created in every mode, as every other table is: an index run on a
// missing file would otherwise end in an open error.
bool SYSTEMMODULDBF(const std::string& dataFolder, std::string_view mode) {
    schema::BuildSteps steps;
    steps.afterSeed = stampToday;
    return build(dataFolder, "SysModul.dbf", mode, steps);
}

bool TABAGPROV(const std::string& dataFolder, std::string_view mode) {
    return build(dataFolder, "TabAGPro.DBF", mode);
}

bool createCommissionTable(const std::string& dataFolder, std::string_view fileName,
                           std::string_view mode) {
    using Creator = bool (*)(const std::string&, std::string_view);
    // Default arguments do not apply through a function pointer, so the mode is always passed
    // explicitly.
    struct Entry {
        std::string_view file;
        Creator creator;
    };
    static const Entry creators[] = {
        {"ProvUser.dbf", SYSTEMUSERDBF},     {"ProvRech.dbf", SYSTEMRECHTEDBF},
        {"ProvGB.dbf", DATENGESELLBELEGE},   {"ProvSG.dbf", STAMMPROVGESELL},
        {"ProvSV.dbf", STAMMPROVVERMITTLER}, {"ProvMtxt.dbf", STAMMMAHNTEXT},
        {"TabSchem.dbf", TABPROVSCHEMA},     {"TabProZ.dbf", TABPROVZUGEORDNET},
        {"TabSR.dbf", TABSTORNORES},         {"TabProA.dbf", TABPROVABRECHNUNG},
        {"TabGRel.dbf", TABGESELLRELATION},  {"ProvKto.dbf", STAMMKONTO},
        {"TabVF.dbf", TABVFILTER},           {"SysModul.dbf", SYSTEMMODULDBF},
        {"TabAGPro.DBF", TABAGPROV},
    };
    // Handled apart because its creator takes no mode and does not fit the Creator type; the given
    // mode is dropped here.
    if (schema::sameName(fileName, "TempGB.dbf")) return TEMPDATENGESELLBELEGE(dataFolder);
    for (const Entry& e : creators) {
        // Case is ignored, so "provgb.DBF" also reaches DATENGESELLBELEGE.
        if (schema::sameName(e.file, fileName)) return e.creator(dataFolder, mode);
    }
    return false;
}

bool ensureCommissionTable(const std::string& dataFolder, std::string_view fileName) {
    // An existing table returns here without any index run.
    if (commissionTableExists(dataFolder, fileName)) return true;
    return createCommissionTable(dataFolder, fileName, "Voll");
}

}  // namespace prov

// Rewrites a table physically in key order through a checked sort copy (no command calls them).
#include "main/schema/sortroutines.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/buildfiles.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/tablereplace.h"

namespace schema {

namespace {

struct SortJob {
    std::string_view table;
    std::string_view index;  // created over the table to give the order
    std::string_view key;
    bool keepIndex;  // the index stays as the table's own index, built anew over the sorted table
};

// Runs a step of the table's replacement until it is done or the handler gives up. A table open
// elsewhere is told to the handler here (it may retry); the replacement told it every other
// failure with its cause itself.
bool replacementStep(const std::string& table, const std::function<dbf::ReplaceResult()>& step) {
    bool failed = false;
    const rt::ErrorObject tmpl = detail::buildError(rt::kGenWrite, "rename", table, {});
    const bool done = rt::withRetry(tmpl, [&](rt::ErrorObject& e) {
        switch (step()) {
            case dbf::ReplaceResult::Replaced:
                return true;
            case dbf::ReplaceResult::Failed:
                failed = true;
                return true;
            case dbf::ReplaceResult::InUse:
                break;
        }
        e.osCode = rt::kOsSharingViolation;
        e.description =
            "The table " + table + " is open elsewhere; its sorted copy cannot take its place now.";
        return false;
    });
    return done && !failed;
}

void sortTable(const BuildContext& ctx, const SortJob& job) {
    dbf::FileSystem& fs = ctx.files();
    const std::string table = fs.resolve(ctx.pathIn(Folder::Program, job.table));
    const std::string index = ctx.pathIn(Folder::Program, job.index);
    // A temporary index does not stay behind; the sort copy goes with the replacement.
    struct CleanUp {
        dbf::FileSystem& fs;
        const SortJob& job;
        std::string index;
        ~CleanUp() {
            if (!job.keepIndex) detail::deleteIfExists(fs, index);
        }
    } cleanUp{fs, job, index};

    dbf::TableReplacement replacement(
        table, job.keepIndex ? std::vector<std::string>{index} : std::vector<std::string>{}, &fs);
    if (!replacementStep(table, [&] { return replacement.begin(); })) return;
    const std::string copy = replacement.tableWork();
    std::uint32_t expected = 0;
    {
        dbf::DbServer source(&fs);
        if (!source.open(table) || !source.createIndex(index, std::string(job.key))) return;
        expected = source.countVisible();
        if (!source.copyTo(copy)) return;
    }
    std::uint32_t arrived = 0;
    {
        dbf::DbServer sorted(&fs);
        if (sorted.open(copy, false)) {
            arrived = sorted.lastRec();
            if (job.keepIndex &&
                !sorted.createIndex(replacement.workOf(index), std::string(job.key)))
                return;
        }
    }
    if (arrived != expected) {
        rt::ErrorObject e =
            detail::buildError(rt::kGenWrite, "copy", copy,
                               "The sorted copy " + copy + " holds " + std::to_string(arrived) +
                                   " of the " + std::to_string(expected) + " records of " + table +
                                   "; the table is left as it was.");
        rt::raiseError(e);
        return;
    }
    // The table, its memo file and its index take their places together.
    replacementStep(table, [&] { return replacement.commit(); });
}

}  // namespace

void SORTRISIKODBF(const BuildContext& ctx) {
    sortTable(ctx, {"Risiko.dbf", "Risiko.ntx", "Risikonr", true});
}

void SORTPDECKADBF(const BuildContext& ctx) {
    sortTable(ctx, {"PDeckA.dbf", "PDeckA.ntx", "Sparte+VersSparte+Gesell", false});
}

void SORTPROTBEZADBF(const BuildContext& ctx) {
    sortTable(ctx, {"ProtbezA.dbf", "ProtbezA.ntx", "VersSparte", false});
}

void SORTPROTBEZIDBF(const BuildContext& ctx) {
    sortTable(ctx, {"Protbezi.dbf", "Protbezi.ntx", "VersSparte+Gesell", false});
}

}  // namespace schema

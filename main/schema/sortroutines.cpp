// Rewrites a table physically in key order through a checked sort copy (no command calls them).
#include "main/schema/sortroutines.h"

#include <cstdint>
#include <string>

#include "framework/buildfiles.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"

namespace schema {

namespace {

struct SortJob {
    std::string_view table;
    std::string_view index;  // created over the table to give the order
    std::string_view key;
    std::string_view copy;
    bool keepIndex;  // the index stays as the table's own index, built anew over the sorted table
};

// Puts from in the place of to (the name keeps the case of an existing to).
bool replaceFile(dbf::FileSystem& fs, const std::string& from, const std::string& toIn) {
    const rt::ErrorObject tmpl = detail::buildError(rt::kGenWrite, "rename", toIn, {});
    return rt::withRetry(tmpl, [&](rt::ErrorObject& e) {
        const std::string to = fs.resolve(toIn);
        try {
            fs.rename(fs.resolve(from), to);
            return true;
        } catch (const dbf::IoError& io) {
            e.fileName = to;
            e.description =
                "The sorted copy " + from + " could not replace " + to + " (" + io.what() + ").";
            return false;
        }
    });
}

void sortTable(const BuildContext& ctx, const SortJob& job) {
    dbf::FileSystem& fs = ctx.files();
    const std::string table = ctx.pathIn(Folder::Program, job.table);
    const std::string index = ctx.pathIn(Folder::Program, job.index);
    const std::string copy = ctx.pathIn(Folder::Program, job.copy);
    const std::string copyMemo = detail::memoPathOf(copy);
    // Whatever happens, no sort copy and no temporary index stay behind.
    struct CleanUp {
        dbf::FileSystem& fs;
        const SortJob& job;
        std::string copy, copyMemo, index;
        ~CleanUp() {
            detail::deleteIfExists(fs, copy);
            if (!copyMemo.empty()) detail::deleteIfExists(fs, copyMemo);
            if (!job.keepIndex) detail::deleteIfExists(fs, index);
        }
    } cleanUp{fs, job, copy, copyMemo, index};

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
        if (sorted.open(copy, true, true)) arrived = sorted.lastRec();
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
    // The table file first: should its memo file then fail to move, the sorted records and
    // their memo texts are still whole together and the error names both files.
    if (!replaceFile(fs, copy, table)) return;
    if (detail::fileExists(fs, copyMemo) && !replaceFile(fs, copyMemo, detail::memoPathOf(table))) {
        cleanUp.copyMemo.clear();
        return;
    }
    if (job.keepIndex) {
        dbf::DbServer sorted(&fs);
        if (sorted.open(table)) sorted.createIndex(index, std::string(job.key));
    }
}

}  // namespace

void SORTRISIKODBF(const BuildContext& ctx) {
    sortTable(ctx, {"Risiko.dbf", "Risiko.ntx", "Risikonr", "Risiko1.dbf", true});
}

void SORTPDECKADBF(const BuildContext& ctx) {
    sortTable(ctx, {"PDeckA.dbf", "PDeckA.ntx", "Sparte+VersSparte+Gesell", "PDeckA1.dbf", false});
}

void SORTPROTBEZADBF(const BuildContext& ctx) {
    sortTable(ctx, {"ProtbezA.dbf", "ProtbezA.ntx", "VersSparte", "ProtbA1.dbf", false});
}

void SORTPROTBEZIDBF(const BuildContext& ctx) {
    sortTable(ctx, {"Protbezi.dbf", "Protbezi.ntx", "VersSparte+Gesell", "Protbi1.dbf", false});
}

}  // namespace schema

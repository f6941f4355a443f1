// The build protocol of every table: backup copy, create anew, records back, seed, pack, index.
#include "framework/tablebuilder.h"

#include <cstdint>
#include <optional>

#include "framework/buildfiles.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"
#include "platform/runtime/date.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace schema {

namespace {

std::vector<dbf::FieldSpec> fieldSpecs(const TableDecl& table) {
    std::vector<dbf::FieldSpec> specs;
    specs.reserve(table.fields.size());
    for (const FieldDecl& f : table.fields) {
        specs.push_back({std::string(f.name), f.type, static_cast<std::uint16_t>(f.len),
                         static_cast<std::uint8_t>(f.dec)});
    }
    return specs;
}

// The value of a declared text for a field of that type.
rt::Value typedValue(char type, std::string_view text) {
    switch (type) {
        case 'N':
            return rt::Value(rt::val(text));
        case 'D':
            return rt::Value(rt::stod(text));
        case 'L':
            return rt::Value(!text.empty() && (text[0] == 'T' || text[0] == 't'));
        default:
            return rt::Value(std::string(text));
    }
}

class Protocol {
public:
    Protocol(const BuildContext& ctx, const TableDecl& table, const BuildSteps& steps)
        : ctx_(ctx), table_(table), steps_(steps), fs_(ctx.files()), path_(ctx.tablePath(table)) {}

    bool run(std::string_view mode) {
        if (path_.empty()) return false;  // the mail-template folder is not in use
        // The clerk kept the records the file hides beyond its count: nothing that rewrites,
        // appends or marks records runs, whatever the mode.
        bool ok = ctx_.keepsRecordsOf(path_) && tableThere() ? indexesOnly() : build(mode);
        for (std::string_view name : steps_.scratchFiles) {
            ok = detail::deleteIfExists(fs_, ctx_.pathIn(table_.folder, name)) && ok;
        }
        return ok;
    }

private:
    bool build(std::string_view mode) {
        bool ok = true;
        switch (table_.buildMode) {
            case BuildMode::RebuiltWithCopy:
                // A missing table is built as the full mode builds it, in either mode: an index
                // run is also how tables that an earlier run left out (the calendar tables
                // before the address-data choice) come into being.
                ok = isFullMode(mode) || !tableThere() ? rebuild() : reindex();
                break;
            case BuildMode::RebuiltEveryRun:
                ok = rebuild();
                break;
            case BuildMode::CreatedWhenMissing:
                // A table created here receives its seed record like one built in full mode.
                ok = tableThere() ? reindex() : create() && fill(nullptr, {});
                break;
            case BuildMode::RecreatedEmpty:
                ok = detail::deleteIfExists(fs_, path_) && create() && reindex();
                break;
            case BuildMode::IndexOnly:
                ok = !tableThere() || reindex();
                break;
        }
        return ok;
    }

    bool tableThere() const { return detail::fileExists(fs_, path_); }

    bool create() {
        builtAnew_ = dbf::DbServer::create(path_, fieldSpecs(table_), &fs_);
        return builtAnew_;
    }

    // Between two steps that each take a while on a large table.
    void working() const {
        if (ctx_.stillWorking) ctx_.stillWorking();
    }

    // The builder's own use of the table: exclusive where it can be had, so that the records
    // go in without a lock and a header update each; shared when another program or window
    // has the table open, as before. The run's windows stay alive through the long copies and
    // index builds.
    bool openForBuild(dbf::DbServer& server) {
        server.setWorkingHook(ctx_.stillWorking);
        return server.open(path_, /*shared=*/false) || server.open(path_, /*shared=*/true);
    }

    // Index mode, and the index part of the build modes that do not rebuild.
    bool reindex() {
        if (table_.indexes.empty() && !table_.packBothModes) return true;
        dbf::DbServer server(&fs_);
        if (!openForBuild(server)) return false;
        return finish(server);
    }

    // A table whose records stay as they are: its declared indexes built over the records its
    // header counts, and nothing else.
    bool indexesOnly() {
        if (table_.indexes.empty()) return true;
        dbf::DbServer server(&fs_);
        if (!openForBuild(server)) return false;
        const bool ok = buildIndexes(server);
        return server.close() && ok;
    }

    // The declared indexes in declaration order; false when one failed (the others are built).
    bool buildIndexes(dbf::DbServer& server) {
        bool ok = true;
        for (const IndexDecl& index : table_.indexes) {
            working();
            ok = server.createIndex(ctx_.pathIn(table_.folder, index.fileName),
                                    std::string(index.key)) &&
                 ok;
        }
        return ok;
    }

    // Full mode of a table rebuilt with copy. Until the copy's records have arrived whole in
    // the new table, a failing step puts the old table back from the copy (when there was an
    // old table), so that a later full run cannot copy a half-built table over the only
    // complete copy.
    bool rebuild() {
        if (table_.backupName.empty()) return create() && fill(nullptr, {});
        const std::string copy = ctx_.pathIn(table_.folder, table_.backupName);
        const bool hadTable = tableThere();
        if (hadTable && !makeCopy(copy)) return false;
        working();
        const bool copyThere = hadTable || detail::fileExists(fs_, copy);
        if (copyThere && steps_.prepareCopy && !steps_.prepareCopy(ctx_, copy)) return false;
        if (hadTable && table_.deleteFirst && !deleteTable()) return putBack(copy, hadTable);
        if (!create()) return putBack(copy, hadTable);
        working();
        dbf::DbServer server(&fs_);
        if (!openForBuild(server)) return putBack(copy, hadTable);
        if (copyThere && !takeOver(server, copy)) {
            server.close();
            return putBack(copy, hadTable);
        }
        working();
        return fill(&server, copy);
    }

    // After the copy arrived: the seed record, the missing fixed records and the index part.
    bool fill(dbf::DbServer* open, const std::string& copy) {
        dbf::DbServer own(&fs_);
        if (open == nullptr) {
            if (!openForBuild(own)) return false;
            open = &own;
        }
        dbf::DbServer& server = *open;
        bool ok = true;
        if (!copy.empty() && !table_.copiesKept) {
            ok = detail::deleteIfExists(fs_, copy) &&
                 detail::deleteIfExists(fs_, detail::memoPathOf(copy));
            working();
        }
        if (table_.hasSeed() && server.lastRec() == 0) {
            if (!table_.seed.values.empty()) {
                ok = appendValues(server, table_.seed) && ok;
                if (steps_.afterSeed) steps_.afterSeed(server);
            }
            for (const SeedRecord& row : table_.seedRows) ok = appendValues(server, row) && ok;
        }
        for (std::size_t n = server.lastRec(); n < table_.fixedRecords.size(); ++n) {
            ok = appendValues(server, table_.fixedRecords[n]) && ok;
        }
        return finish(server) && ok;
    }

    // Copies the table file and its memo file to the backup copy, as one. A stale memo copy goes
    // when the table has no memo file, so that the copy never pairs with other memo blocks.
    bool makeCopy(const std::string& copy) { return detail::copyTableChecked(fs_, path_, copy); }

    bool deleteTable() {
        return detail::deleteIfExists(fs_, path_) &&
               detail::deleteIfExists(fs_, detail::memoPathOf(path_));
    }

    // A rebuild that failed after the copy was made: the old table comes back from the copy,
    // which stays on disk. Without an old table (the copy was left by an earlier run) the copy
    // just stays. Always false: the builder stops here.
    bool putBack(const std::string& copy, bool hadTable) {
        if (hadTable) detail::copyTableChecked(fs_, copy, path_);
        return false;
    }

    // Appends the backup copy's records and checks that every visible record of it arrived,
    // and arrived without an error of the table layer on the way. A copy that did not arrive
    // whole is reported; the caller keeps it.
    bool takeOver(dbf::DbServer& server, const std::string& copy) {
        dbf::DbServer source(&fs_);
        if (!source.open(copy, true, true)) return false;
        const std::uint32_t expected = source.countVisible();
        const std::uint32_t before = server.lastRec();
        detail::ErrorWatch watch;
        const bool appended = server.appendFrom(source);
        const std::uint32_t arrived = server.lastRec() - before;
        source.close();
        if (appended && arrived == expected && watch.count() == 0) return true;
        rt::ErrorObject e = detail::buildError(
            rt::kGenWrite, "appendFrom", path_,
            "The rebuilt table " + path_ + " did not take the records of its backup copy " + copy +
                " whole (" + std::to_string(arrived) + " of " + std::to_string(expected) +
                " records arrived, " + std::to_string(watch.count()) +
                " errors on the way); the table is put back from the backup copy, which is "
                "kept.");
        rt::raiseError(e);
        return false;
    }

    // Both modes: PACK, the step before the indexes, the indexes in declaration order, the
    // table's step after them, close.
    bool finish(dbf::DbServer& server) {
        bool ok = true;
        // A table created in this call holds only records appended to it, none marked as
        // deleted: its PACK would rewrite the same records.
        if (table_.packBothModes && !builtAnew_) ok = server.pack();
        if (steps_.beforeIndexes) steps_.beforeIndexes(server);
        ok = buildIndexes(server) && ok;
        if (steps_.afterIndexes) steps_.afterIndexes(server);
        return server.close() && ok;
    }

    const BuildContext& ctx_;
    const TableDecl& table_;
    const BuildSteps& steps_;
    dbf::FileSystem& fs_;
    std::string path_;
    bool builtAnew_ = false;  // the table file was created in this call
};

}  // namespace

bool isFullMode(std::string_view mode) {
    return rt::rtrim(mode) == "Voll";
}

bool buildTable(const BuildContext& ctx, const TableDecl& table, std::string_view mode,
                const BuildSteps& steps) {
    return Protocol(ctx, table, steps).run(mode);
}

bool appendValues(dbf::DbServer& table, const SeedRecord& record) {
    if (!table.append()) return false;
    bool ok = true;
    for (const FieldValue& v : record.values) {
        const int pos = table.fieldPos(v.field);
        if (pos == 0) continue;
        const std::optional<dbf::FieldSpec> info = table.fieldInfo(pos);
        ok = table.fieldPut(pos, typedValue(info->type, v.value)) && ok;
    }
    return table.unlock() && ok;
}

}  // namespace schema

// The build protocol of every table: records taken over into a work table, seed, indexes, and
// the work table put in the table's place whole.
#include "framework/tablebuilder.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>

#include "framework/buildfiles.h"
#include "framework/tableinuse.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/tablereplace.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace schema {

std::vector<dbf::FieldSpec> fieldSpecs(const TableDecl& table) {
    std::vector<dbf::FieldSpec> specs;
    specs.reserve(table.fields.size());
    for (const FieldDecl& f : table.fields) {
        specs.push_back({std::string(f.name), f.type, static_cast<std::uint16_t>(f.len),
                         static_cast<std::uint8_t>(f.dec)});
    }
    return specs;
}

namespace {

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
        // A colleague whose window cannot open the table while it is held learns why.
        const ReorganisationMark mark(fs_, path_);
        // The clerk kept the records the file hides beyond its count: nothing that rewrites,
        // appends or marks records runs, whatever the mode.
        const bool ok = ctx_.keepsRecordsOf(path_) && tableThere() ? indexesOnly() : build(mode);
        if (!ok && ctx_.notBuilt) ctx_.notBuilt(path_, inUse_);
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
                ok = tableThere() ? reindex() : createMissing();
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

    bool create() { return dbf::DbServer::create(path_, fieldSpecs(table_), &fs_); }

    // Between two steps that each take a while on a large table.
    void working() const {
        if (ctx_.stillWorking) ctx_.stillWorking();
    }

    // Index mode, and the index part of the build modes that do not rebuild: the indexes are
    // built while the table is held. A table packed in both modes is written afresh instead, so
    // that its indexes never list the records of the table before its PACK.
    bool reindex() {
        if (table_.indexes.empty() && !table_.packBothModes) return true;
        dbf::DbServer keeper(&fs_);
        if (!holdTable(keeper)) return false;
        if (table_.packBothModes) return replace(Source::Table, keeper, {}, /*full=*/false);
        return finish(keeper);
    }

    // A table whose records stay as they are: its declared indexes built over the records its
    // header counts, while it is held, and nothing else.
    bool indexesOnly() {
        if (table_.indexes.empty()) return true;
        dbf::DbServer keeper(&fs_);
        if (!holdTable(keeper)) return false;
        const bool ok = buildIndexes(keeper, {});
        return keeper.close() && ok;
    }

    // The declared indexes in declaration order, each at its own path or at the work path the
    // replacement gives it; false when one failed (the others are built).
    bool buildIndexes(dbf::DbServer& server, const dbf::TableReplacement* replacement) {
        bool ok = true;
        for (const IndexDecl& index : table_.indexes) {
            working();
            const std::string path = ctx_.pathIn(table_.folder, index.fileName);
            ok = server.createIndex(replacement ? replacement->workOf(path) : path,
                                    std::string(index.key)) &&
                 ok;
        }
        return ok;
    }

    // A table created where there was none: nothing of it can be lost, so it is made in place,
    // only while none stands there: one another workstation made meanwhile keeps its records and
    // gets what this run would have given a new one (the seed where it is empty, its indexes).
    bool createMissing() {
        if (dbf::DbServer::createWhenMissing(path_, fieldSpecs(table_), &fs_) ==
            dbf::DbServer::Creation::Failed)
            return false;
        dbf::DbServer keeper(&fs_);
        if (!holdTable(keeper)) return false;
        const bool seeded = addSeedAndFixedRecords(keeper);
        return finish(keeper) && seeded;
    }

    // Full mode of a table rebuilt with copy. The table is held from before anything reads it
    // until its new files are in place; the new table is written under a work name and put in
    // place whole (replace), so the table is the old one until the new one is complete. The
    // backup copy is taken through the hold where it stays (copies kept); otherwise the records
    // come from the held table itself.
    bool rebuild() {
        const bool hadTable = tableThere();
        const std::string copy = table_.backupName.empty()
                                     ? std::string()
                                     : ctx_.pathIn(table_.folder, table_.backupName);
        const bool copyThere = !copy.empty() && detail::fileExists(fs_, copy);
        // Nothing to lose and nothing to take over: the table is made in place.
        if (!hadTable && !copyThere) return createMissing();
        const bool copyWanted = !copy.empty() && table_.copiesKept;
        // A copy an earlier run left that this rebuild does not make again goes once the new
        // table is in place; its records are never taken into the table.
        const bool staleCopy = hadTable && copyThere && !copyWanted;
        dbf::DbServer keeper(&fs_);
        if (hadTable && !holdTable(keeper)) return false;
        if (hadTable && copyWanted && !makeCopy(keeper, copy)) return false;
        working();
        // Without the table, the copy holds its records.
        const bool fromCopy = hadTable ? copyWanted : copyThere;
        const Source source = fromCopy ? Source::Copy : hadTable ? Source::Table : Source::None;
        if (!replace(source, keeper, copy, /*full=*/true)) return false;
        // A copy that held the only records goes once the new table holds them.
        if ((fromCopy && !table_.copiesKept) || staleCopy) return deleteCopy(copy);
        return true;
    }

    enum class Source { None, Table, Copy };

    // Writes the table afresh under the work name of a replacement and puts it in place with
    // its memo file and its declared indexes (dbf::TableReplacement): a process killed at any
    // moment leaves the old table with its indexes or the new one with its indexes, and the next
    // open for writing removes the work files. The records come from the source, visible ones
    // only; a full build creates the declared structure and adds the seed and fixed records, an
    // index build keeps the table's structure. keeper holds the table when it is there (open
    // exclusively since before anything read it) and keeps it through the renames, which close
    // it: no other window, workstation or program can write the table in between.
    bool replace(Source source, dbf::DbServer& keeper, const std::string& copy, bool full) {
        std::vector<std::string> indexPaths;
        for (const IndexDecl& index : table_.indexes)
            indexPaths.push_back(ctx_.pathIn(table_.folder, index.fileName));
        const bool held = keeper.used();
        dbf::TableReplacement replacement(path_, indexPaths, &fs_,
                                          {.anyTarget = !held, .holder = held ? &keeper : nullptr});
        if (replacement.begin() != dbf::ReplaceResult::Replaced) return false;  // reported
        const std::string work = replacement.tableWork();
        if (!dbf::DbServer::create(work, full ? fieldSpecs(table_) : replacement.structure(), &fs_))
            return false;
        working();
        {
            dbf::DbServer fresh(&fs_);
            fresh.setWorkingHook(ctx_.stillWorking);
            if (!fresh.open(work, /*shared=*/false)) return false;
            // The work files are synced once, whole, before they take the table's place: the
            // writes and index builds on the way need no sync of their own.
            fresh.beginBulk();
            bool ok = true;
            if (source == Source::Table) ok = takeOver(fresh, keeper, path_, full);
            if (source == Source::Copy) ok = takeOver(fresh, copy, full);
            working();
            if (ok && full) ok = addSeedAndFixedRecords(fresh);
            if (ok && steps_.beforeIndexes) steps_.beforeIndexes(fresh);
            ok = ok && buildIndexes(fresh, &replacement);
            if (ok && steps_.afterIndexes) steps_.afterIndexes(fresh);
            ok = fresh.endBulk() && ok;
            if (!fresh.close() || !ok) return false;
        }
        syncWorkFiles(replacement);
        return putInPlace(replacement);
    }

    // The replacement syncs its work files before the first rename; synced here one by one,
    // with the run's windows served between them, they leave it nothing long to do. A failure
    // here is left to the replacement, which reports it.
    // Without durable writes (a bulk load) the replacement's own sync is all there is.
    void syncWorkFiles(const dbf::TableReplacement& replacement) {
        if (!dbf::dbSettings().durable) return;
        std::vector<std::string> works{replacement.tableWork(),
                                       detail::memoPathOf(replacement.tableWork())};
        for (const IndexDecl& index : table_.indexes)
            works.push_back(replacement.workOf(ctx_.pathIn(table_.folder, index.fileName)));
        for (const std::string& work : works) {
            try {
                if (fs_.exists(work)) fs_.open(work, dbf::OpenMode::ReadWrite)->sync();
            } catch (const dbf::IoError&) {
            }
            working();
        }
    }

    // Opens the table alone in keeper, the builder's hold on it: from now on no other window,
    // workstation or program can open it until the builder lets it go. A table someone else
    // has open is waited for a little (a colleague's save takes a moment), then reported
    // (Retry tries again); false leaves everything as it was.
    bool holdTable(dbf::DbServer& keeper) {
        keeper.setWorkingHook(ctx_.stillWorking);
        return whileInUse([&] {
            bool given = false;
            const auto deadline =
                std::chrono::steady_clock::now() +
                std::chrono::milliseconds(std::max(0, dbf::dbSettings().lockWaitMilliseconds));
            for (;;) {
                // An exclusive open that someone else's open refuses fails quietly and says so
                // in the network flag; any other failure was reported by the open.
                rt::setNetErr(false);
                if (keeper.open(path_, /*shared=*/false)) return true;
                given = !rt::netErr();
                if (given || std::chrono::steady_clock::now() >= deadline) break;
                working();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (given) throw Given{};
            return false;
        });
    }

    // The new files take the table's place. A table whose old index files someone has open is
    // reported and keeps its old files: it is not tried again.
    bool putInPlace(dbf::TableReplacement& replacement) {
        switch (replacement.commit()) {
            case dbf::ReplaceResult::InUse: {
                inUse_ = true;
                rt::ErrorObject e = inUseError();
                rt::raiseError(e);
                return false;
            }
            case dbf::ReplaceResult::Failed:
                return false;  // reported by the replacement
            case dbf::ReplaceResult::Replaced:
                break;
        }
        return true;
    }

    // A failure already reported: the step is given up without another report.
    struct Given {};

    // The table is open in another window, at another workstation or in another program
    // (genCode 37, OSCODE 32, naming the table in German).
    rt::ErrorObject inUseError() const {
        rt::ErrorObject e =
            detail::buildError(rt::kGenShared, "reorganise", path_,
                               tableInUseText(path_) + " Sie wurde so gelassen, wie sie war.");
        e.osCode = rt::kOsSharingViolation;
        return e;
    }

    // Runs attempt until it finds the table free; each time it does not, the error handler
    // hears that the table is in use (genCode 37, OSCODE 32, naming the table), and Retry tries
    // again. False when the attempt or the handler gave up.
    bool whileInUse(const std::function<bool()>& attempt) {
        const rt::ErrorObject tmpl = inUseError();
        try {
            const bool had = rt::withRetry(tmpl, [&](rt::ErrorObject&) { return attempt(); });
            inUse_ = !had;
            return had;
        } catch (const Given&) {
            return false;
        }
    }

    // After the records arrived: the seed record when the table is empty, then the missing
    // fixed records.
    bool addSeedAndFixedRecords(dbf::DbServer& server) {
        bool ok = true;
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
        return ok;
    }

    // Copies the held table file and its memo file to the backup copy, as one, through the
    // hold. A stale memo copy goes when the table has no memo file, so that the copy never
    // pairs with other memo blocks.
    bool makeCopy(dbf::DbServer& keeper, const std::string& copy) {
        return detail::copyHeldTableChecked(fs_, keeper, copy, ctx_.stillWorking);
    }

    bool deleteCopy(const std::string& copy) {
        const bool ok = detail::deleteIfExists(fs_, copy) &&
                        detail::deleteIfExists(fs_, detail::memoPathOf(copy));
        working();
        return ok;
    }

    bool takeOver(dbf::DbServer& server, const std::string& copy, bool full) {
        dbf::DbServer source(&fs_);
        if (!source.open(copy, true, true)) return false;
        const bool ok = takeOver(server, source, copy, full);
        source.close();
        return ok;
    }

    // Appends the source's records not marked as deleted (in full mode those the table's step
    // takes only) and checks that every one of them arrived, and arrived without an error of the
    // table layer on the way. A source that did not arrive whole is reported; the table is then
    // left as it was.
    bool takeOver(dbf::DbServer& server, dbf::DbServer& source, const std::string& sourcePath,
                  bool full) {
        // Records marked as deleted never come along, whatever the program-wide setting.
        std::function<bool(dbf::DbServer&)> only =
            full && steps_.takeOnly ? steps_.takeOnly() : nullptr;
        source.setFilter([only = std::move(only)](dbf::DbServer& s) {
            return !s.deleted() && (!only || only(s));
        });
        const std::uint32_t expected = source.countVisible();
        const std::uint32_t before = server.lastRec();
        detail::ErrorWatch watch;
        const bool appended = server.appendFrom(source);
        const std::uint32_t arrived = server.lastRec() - before;
        if (appended && arrived == expected && watch.count() == 0) return true;
        rt::ErrorObject e = detail::buildError(
            rt::kGenWrite, "appendFrom", path_,
            "The rebuilt table " + path_ + " did not take the records of " + sourcePath +
                " whole (" + std::to_string(arrived) + " of " + std::to_string(expected) +
                " records arrived, " + std::to_string(watch.count()) +
                " errors on the way); the table is left as it was.");
        rt::raiseError(e);
        return false;
    }

    // The index part of the modes that keep the table in place: the step before the indexes,
    // the indexes in declaration order, the table's step after them, close.
    bool finish(dbf::DbServer& server) {
        if (steps_.beforeIndexes) steps_.beforeIndexes(server);
        const bool ok = buildIndexes(server, {});
        if (steps_.afterIndexes) steps_.afterIndexes(server);
        return server.close() && ok;
    }

    const BuildContext& ctx_;
    const TableDecl& table_;
    const BuildSteps& steps_;
    dbf::FileSystem& fs_;
    std::string path_;
    bool inUse_ = false;  // the table was left as it was because someone else held it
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

// Runs a contract selection into AdrTemp.dbf, replacing the old set only when the new one is whole.
#include "main/search/selectionrun.h"

#include <unistd.h>

#include <cerrno>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace search {

namespace {

dbf::FileSystem& files() {
    dbf::FileSystem* fs = dbf::dbSettings().fileSystem;
    return fs != nullptr ? *fs : dbf::realFileSystem();
}

// The files of one selection table set: the table, its memo file and its five indexes, each
// under the name of a set (AdrTemp.dbf ... AdrTemp5.ntx, or a scratch set beside it).
struct TableSet {
    std::string table;
    std::string memo;
    std::vector<std::string> indexes;

    std::vector<std::string> all() const {
        std::vector<std::string> list{table, memo};
        list.insert(list.end(), indexes.begin(), indexes.end());
        return list;
    }
};

const schema::TableDecl& selectionDecl() {
    return schema::declaredTable(kSelectionTable);
}

TableSet liveSet(const std::string& folder) {
    dbf::FileSystem& fs = files();
    TableSet set{fs.resolve(os::joinPath(folder, "AdrTemp.dbf")),
                 fs.resolve(os::joinPath(folder, "AdrTemp.dbt")),
                 {}};
    for (const schema::IndexDecl& index : selectionDecl().indexes)
        set.indexes.push_back(fs.resolve(os::joinPath(folder, index.fileName)));
    return set;
}

// A set of names nobody uses yet, beside AdrTemp.dbf; tag tells the new set from the old one.
TableSet scratchSet(const std::string& folder, const char* tag) {
    static std::mt19937 random{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
    dbf::FileSystem& fs = files();
    for (;;) {
        const std::string stem = os::joinPath(
            folder, std::string("AdrTemp-") + tag + "-" + std::to_string(random() % 100000000u));
        TableSet set{stem + ".dbf", stem + ".dbt", {}};
        for (std::size_t i = 1; i <= selectionDecl().indexes.size(); ++i)
            set.indexes.push_back(stem + "-" + std::to_string(i) + ".ntx");
        bool taken = false;
        for (const std::string& path : set.all()) taken = taken || fs.exists(path);
        if (!taken) return set;
    }
}

void removeQuietly(const TableSet& set) {
    dbf::FileSystem& fs = files();
    for (const std::string& path : set.all()) {
        try {
            if (fs.exists(path)) fs.remove(path);
        } catch (const dbf::IoError&) {
            // A scratch file left behind is harmless: its name is never taken again.
        }
    }
}

struct Move {
    std::string from;
    std::string to;
};

// Renames every pair whose source exists, or none: a failure undoes the renames already done.
// Returns the errno of the failure, 0 on success.
int moveAll(const std::vector<Move>& moves) {
    dbf::FileSystem& fs = files();
    std::vector<const Move*> done;
    for (const Move& move : moves) {
        try {
            if (!fs.exists(move.from)) continue;
            fs.rename(move.from, move.to);
            done.push_back(&move);
        } catch (const dbf::IoError& error) {
            for (auto it = done.rbegin(); it != done.rend(); ++it) {
                try {
                    fs.rename((*it)->to, (*it)->from);
                } catch (const dbf::IoError&) {
                }
            }
            return error.osCode() != 0 ? error.osCode() : EIO;
        }
    }
    return 0;
}

std::vector<Move> pairs(const TableSet& from, const TableSet& to) {
    const std::vector<std::string> a = from.all();
    const std::vector<std::string> b = to.all();
    std::vector<Move> moves;
    for (std::size_t i = 0; i < a.size(); ++i) moves.push_back({a[i], b[i]});
    return moves;
}

// Suspends the address table's notifications and puts its order and position back at the end.
class AddressGuard {
public:
    explicit AddressGuard(dbf::DbServer& table)
        : table_(table), order_(table.order()), recno_(table.recNo()) {
        table_.suspendNotification();
        table_.setOrder(1);
    }
    ~AddressGuard() {
        table_.setOrder(order_);
        table_.goTo(recno_);
        table_.resetNotification();
    }
    AddressGuard(const AddressGuard&) = delete;
    AddressGuard& operator=(const AddressGuard&) = delete;

private:
    dbf::DbServer& table_;
    int order_;
    std::uint32_t recno_;
};

SelectionResult failure(SelectionOutcome outcome, std::string message) {
    SelectionResult result;
    result.outcome = outcome;
    result.message = std::move(message);
    return result;
}

const char* const kWriteFailed =
    "Die selektierten Adressen konnten nicht in die Datei 'AdrTemp.dbf' geschrieben werden. "
    "Die bisherige Selektion bleibt erhalten.";

// The customer numbers of the contracts that meet the condition (as stored, six characters),
// each once, in order.
std::set<std::string> customerNumbers(dbf::DbServer& contracts, const SelectionProgress& progress) {
    std::set<std::string> numbers;
    const std::uint64_t total = contracts.lastRec();
    std::uint64_t seen = 0;
    for (contracts.goTop(); !contracts.eof(); contracts.skip(1)) {
        const std::string number = contracts.fieldText("ADRESSNR");
        if (!rt::isBlank(number)) numbers.insert(number);
        if (progress && (++seen & 255u) == 0 && total > 0)
            progress(static_cast<int>(contracts.recNo() * 70 / total));
    }
    return numbers;
}

// The address fields of the selection table and where the customer table has each.
struct FieldMap {
    int target;
    int source;
};

std::vector<FieldMap> fieldMap(dbf::DbServer& target, dbf::DbServer& source) {
    std::vector<FieldMap> map;
    for (int t = 1; t <= target.fCount(); ++t) {
        const std::optional<dbf::FieldSpec> to = target.fieldInfo(t);
        if (!to || rt::upper(to->name) == "SELEKBEZ") continue;
        const int s = source.fieldPos(to->name);
        const std::optional<dbf::FieldSpec> from = source.fieldInfo(s);
        // A field of another type in an older customer table stays empty.
        if (s != 0 && from && from->type == to->type) map.push_back({t, s});
    }
    return map;
}

std::vector<dbf::FieldSpec> fieldSpecs(const schema::TableDecl& table) {
    std::vector<dbf::FieldSpec> specs;
    for (const schema::FieldDecl& f : table.fields)
        specs.push_back({std::string(f.name), f.type, static_cast<std::uint16_t>(f.len),
                         static_cast<std::uint8_t>(f.dec)});
    return specs;
}

// A set of names nobody uses yet with its table made empty: the table is made only while its
// name is free, in one act, so that two runs never take the same set (another name is tried when
// a run took it meanwhile). Nothing when the table cannot be made.
std::optional<TableSet> madeScratchSet(const std::string& folder) {
    for (;;) {
        TableSet set = scratchSet(folder, "neu");
        switch (dbf::DbServer::createWhenMissing(set.table, fieldSpecs(selectionDecl()))) {
            case dbf::DbServer::Creation::Made:
                return set;
            case dbf::DbServer::Creation::Failed:
                return std::nullopt;
            case dbf::DbServer::Creation::Existed:
                break;
        }
    }
}

// Writes the customers of the numbers into the set's new table, made empty by madeScratchSet;
// the number written, or nothing when a write failed.
std::optional<std::uint64_t> writeTable(const TableSet& set, dbf::DbServer& addresses,
                                        const std::set<std::string>& numbers,
                                        const std::string& name,
                                        const SelectionProgress& progress) {
    dbf::DbServer table;
    if (!table.open(set.table, /*shared=*/false)) return std::nullopt;
    const std::vector<FieldMap> map = fieldMap(table, addresses);
    const rt::Value selectionName(name);
    bool ok = true;
    std::uint64_t written = 0;
    std::uint64_t done = 0;
    table.beginBulk();
    for (const std::string& number : numbers) {
        ++done;
        if (progress && (done & 255u) == 0)
            progress(70 + static_cast<int>(done * 20 / numbers.size()));
        if (!addresses.seek(rt::Value(number)) ||
            rt::rtrim(addresses.fieldText("ADRESSNR")) != rt::rtrim(number))
            continue;
        ok = table.append();
        for (std::size_t i = 0; ok && i < map.size(); ++i)
            ok = table.fieldPut(map[i].target, addresses.fieldGet(map[i].source));
        ok = ok && table.fieldPut("SELEKBEZ", selectionName);
        if (!ok) break;
        ++written;
    }
    ok = table.endBulk() && ok;
    ok = ok && table.commit();
    const std::vector<schema::IndexDecl>& indexes = selectionDecl().indexes;
    for (std::size_t i = 0; ok && i < indexes.size(); ++i)
        ok = table.createIndex(set.indexes[i], std::string(indexes[i].key));
    ok = table.close() && ok;
    if (!ok) return std::nullopt;
    return written;
}

// The records really in the table of the set.
std::optional<std::uint64_t> countRecords(const std::string& path) {
    dbf::DbServer table;
    if (!table.open(path, /*shared=*/true, /*readOnly=*/true)) return std::nullopt;
    const std::uint64_t count = table.countVisible();
    table.close();
    return count;
}

}  // namespace

std::string selectedAddressesText(std::uint64_t count) {
    if (count == 1) return "Es wurde eine (1)  Adresse selektiert!";
    return "Es wurden " + std::to_string(count) + " Adressen selektiert!";
}

std::string selectionInUseText() {
    return "Die Datei 'AdrTemp.dbf' wird gerade verwendet (an einem anderen Arbeitsplatz oder in "
           "einem Fenster, das die selektierten Adressen zeigt). Bitte schließen Sie sie dort "
           "und führen Sie die Selektion erneut aus. Die bisherige Selektion bleibt erhalten.";
}

bool selectionTableFree(const std::string& programFolder) {
    const std::string path = files().resolve(os::joinPath(programFolder, kSelectionTable));
    if (!files().exists(path)) return true;
    dbf::DbServer probe;
    if (!probe.open(path, /*shared=*/false, /*readOnly=*/true)) return false;
    probe.close();
    return true;
}

SelectionResult runContractSelection(dbf::DbServer& addresses, const std::string& programFolder,
                                     const std::string& condition, const std::string& name,
                                     const SelectionProgress& progress) {
    const std::string trimmed = rt::alltrim(condition);
    if (trimmed.empty())
        return failure(SelectionOutcome::BadCondition, "Die Selektion enthält keine Bedingung.");
    if (!addresses.used())
        return failure(SelectionOutcome::Failed, "Die Adressdatei ist nicht geöffnet.");

    dbf::DbServer contracts;
    const std::string contractPath = files().resolve(os::joinPath(programFolder, kContractTable));
    if (!files().exists(contractPath) || !contracts.open(contractPath))
        return failure(SelectionOutcome::Failed,
                       "Die Vertragsdatei 'Vertrag.dbf' konnte nicht geöffnet werden.");
    if (const std::optional<rt::CompileError> error =
            contracts.checkExpression(trimmed, dbf::ExprScope::Stored))
        return failure(SelectionOutcome::BadCondition,
                       "Die Bedingung der Selektion ist fehlerhaft (Zeichen " +
                           std::to_string(error->position) + "):\n" + trimmed);
    if (!contracts.setFilter(trimmed, dbf::ExprScope::Stored))
        return failure(SelectionOutcome::BadCondition,
                       "Die Bedingung der Selektion ist fehlerhaft:\n" + trimmed);
    // Asked before the long scan, and again when the files are replaced.
    if (!selectionTableFree(programFolder))
        return failure(SelectionOutcome::InUse, selectionInUseText());

    const std::set<std::string> numbers = customerNumbers(contracts, progress);
    contracts.close();
    if (numbers.empty()) {
        SelectionResult result;
        result.outcome = SelectionOutcome::NoneFound;
        return result;
    }

    const std::optional<TableSet> made = madeScratchSet(programFolder);
    if (!made) return failure(SelectionOutcome::Failed, kWriteFailed);
    const TableSet& fresh = *made;
    std::optional<std::uint64_t> written;
    {
        AddressGuard guard(addresses);
        written = writeTable(fresh, addresses, numbers, name, progress);
    }
    if (!written) {
        removeQuietly(fresh);
        return failure(SelectionOutcome::Failed, kWriteFailed);
    }
    if (*written == 0) {
        removeQuietly(fresh);
        SelectionResult result;
        result.outcome = SelectionOutcome::NoneFound;
        return result;
    }
    const std::optional<std::uint64_t> count = countRecords(fresh.table);
    if (!count || *count != *written) {
        removeQuietly(fresh);
        return failure(SelectionOutcome::Failed, kWriteFailed);
    }
    if (progress) progress(95);

    // The old set goes aside whole (which fails while anyone has a file of it open), the new
    // set takes its names, and only then is the old set removed.
    const TableSet live = liveSet(programFolder);
    const TableSet old = scratchSet(programFolder, "alt");
    if (const int err = moveAll(pairs(live, old)); err != 0) {
        removeQuietly(fresh);
        return err == EBUSY ? failure(SelectionOutcome::InUse, selectionInUseText())
                            : failure(SelectionOutcome::Failed, kWriteFailed);
    }
    if (moveAll(pairs(fresh, live)) != 0) {
        moveAll(pairs(old, live));
        removeQuietly(fresh);
        return failure(SelectionOutcome::Failed, kWriteFailed);
    }
    removeQuietly(old);
    if (progress) progress(100);
    SelectionResult result;
    result.outcome = SelectionOutcome::Done;
    result.count = *count;
    return result;
}

}  // namespace search

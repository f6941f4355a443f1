// The reorganisation run over the commission tables, refused while other users are logged in.

#include "commission/shell/dateien.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "commission/shell/tableerrors.h"
#include "commission/shell/tablescreators.h"
#include "commission/shell/tablesdecl.h"
#include "commission/shell/tablesdialogs.h"
#include "commission/shell/dlglaufzeitbalken.h"
#include "framework/buildfiles.h"
#include "framework/globalstore.h"
#include "framework/buildcontext.h"
#include "framework/hiddenrecordsnotice.h"
#include "framework/setasidenotice.h"
#include "framework/hiddenrecordsoffer.h"
#include "framework/tableinuse.h"
#include "framework/tablebuilder.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/paths.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

struct RunStep {
    std::string_view table;
    bool (*creator)(const std::string& dataFolder, std::string_view mode);
};

constexpr RunStep kRun[] = {
    {"ProvUser.dbf", SYSTEMUSERDBF},     {"ProvRech.dbf", SYSTEMRECHTEDBF},
    {"ProvGB.dbf", DATENGESELLBELEGE},   {"ProvSG.dbf", STAMMPROVGESELL},
    {"ProvSV.dbf", STAMMPROVVERMITTLER}, {"ProvMtxt.dbf", STAMMMAHNTEXT},
    {"TabSchem.dbf", TABPROVSCHEMA},     {"TabProZ.dbf", TABPROVZUGEORDNET},
    {"TabSR.dbf", TABSTORNORES},         {"TabProA.dbf", TABPROVABRECHNUNG},
    {"TabGRel.dbf", TABGESELLRELATION},
};
constexpr int kSteps = int(std::size(kRun));

// Ends the progress window however the run leaves ANLEGEN.
struct EndsProgress {
    DLGLAUFZEITBALKEN& dialog;
    ~EndsProgress() { dialog.ENDDIALOG(); }
};

// Why the work failed, in German: held elsewhere, else the cause the errors name (a full disk
// before any other).
std::string reasonOf(const fw::CollectedErrors& errors) {
    if (errors.heldElsewhere() && !errors.diskFull()) return std::string(schema::kTableInUseWords);
    if (const std::string cause = errors.cause(); !cause.empty())
        return "konnte nicht neu aufgebaut werden (" + cause + ")";
    return "konnte nicht neu aufgebaut werden";
}

// Whether both files exist and hold the same bytes.
bool sameContent(dbf::FileSystem& fs, const std::string& a, const std::string& b) {
    try {
        const std::unique_ptr<dbf::File> left = fs.open(fs.resolve(a), dbf::OpenMode::ReadOnly);
        const std::unique_ptr<dbf::File> right = fs.open(fs.resolve(b), dbf::OpenMode::ReadOnly);
        const std::uint64_t size = left->size();
        if (right->size() != size) return false;
        std::vector<unsigned char> one(64 * 1024), two(64 * 1024);
        for (std::uint64_t at = 0; at < size;) {
            const std::size_t got = left->readAt(at, one.data(), one.size());
            if (got == 0 || right->readAt(at, two.data(), got) != got ||
                !std::equal(one.begin(), one.begin() + std::ptrdiff_t(got), two.begin()))
                return false;
            at += got;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// After a failed creator: the backup copy it made goes when the table (and its memo file)
// is whole again, equal to the copy; a copy that holds the only complete rows stays.
bool removeRedundantCopy(const std::string& dataFolder, const schema::TableDecl& table) {
    const schema::BuildContext ctx = [&] {
        schema::BuildContext c;
        c.programFolder = dataFolder;
        return c;
    }();
    dbf::FileSystem& fs = ctx.files();
    const std::string path = os::joinPath(dataFolder, table.fileName);
    const std::string copy = os::joinPath(dataFolder, table.backupName);
    if (!schema::detail::fileExists(fs, copy)) return true;
    const std::string memo = schema::detail::memoPathOf(path);
    const std::string copyMemo = schema::detail::memoPathOf(copy);
    const bool memoThere = schema::detail::fileExists(fs, copyMemo);
    if (!sameContent(fs, path, copy) || (memoThere && !sameContent(fs, memo, copyMemo)))
        return false;
    try {
        fs.remove(fs.resolve(copy));
        if (memoThere) fs.remove(fs.resolve(copyMemo));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

std::optional<std::string> reorganiseTable(const std::string& dataFolder, std::string_view table,
                                           const TableCreator& creator, std::string_view mode,
                                           bool* diskFull) {
    // The creator's builder holds the table from its first read to its last rename; a table
    // someone else holds at its turn is reported by it and left as it was.
    const schema::TableDecl* decl = findCommissionTable(table);
    const bool copyBefore = decl != nullptr && !decl->backupName.empty() &&
                            commissionTableExists(dataFolder, decl->backupName);
    // A failed file step is named once in the run's words, never in the program's error box,
    // which stays for faults of the program itself.
    const fw::CollectedErrors errors(fw::CollectedErrors::Keep::FileFailures);
    // A write that failed on the way (answered "default") fails the table too.
    if (creator(dataFolder, mode) && !errors.any()) return std::nullopt;
    std::string reason = reasonOf(errors);
    if (diskFull != nullptr) *diskFull = errors.diskFull();
    // A copy left by an earlier run is the next creation's business; one made now goes when
    // the table is whole.
    if (decl != nullptr && !decl->backupName.empty() && !copyBefore &&
        !removeRedundantCopy(dataFolder, *decl))
        reason += "; die bisherigen Daten liegen in " + std::string(decl->backupName);
    return reason;
}

std::vector<std::string> loggedInUsers(const std::string& dataFolder) {
    std::vector<std::string> names;
    if (!commissionTableExists(dataFolder, "ProvUser.dbf")) return names;
    dbf::DbServer users;
    if (!users.open(os::joinPath(dataFolder, "ProvUser.dbf"), true, true)) return names;
    if (commissionTableExists(dataFolder, "ProvUs_1.ntx")) {
        users.setIndex(os::joinPath(dataFolder, "ProvUs_1.ntx"));
    }
    for (users.goTop(); !users.eof(); users.skip()) {
        if (users.fieldGet("Angemeldet").asLogic()) {
            names.push_back(rt::alltrim(users.fieldGet("Username").asString()));
        }
    }
    return names;
}

bool otherUsersLoggedIn(const std::vector<std::string>& loggedIn, std::string_view currentUser) {
    const std::string me = rt::upper(rt::alltrim(currentUser));
    for (const std::string& name : loggedIn) {
        if (me.empty() || rt::upper(name) != me) return true;
    }
    return false;
}

DATEIEN::DATEIEN(gui::Window*, std::string dataFolder) : dataFolder_(std::move(dataFolder)) {}

namespace {

// The commission tables' context in the data folder; kept: the table files whose records the
// run leaves as they are.
schema::BuildContext runContext(const std::string& dataFolder, std::vector<std::string> kept = {}) {
    schema::BuildContext ctx;
    ctx.programFolder = dataFolder;
    ctx.recordsKept = std::move(kept);
    return ctx;
}

constexpr const char* kCloseAndStartAgain =
    "Bitte schließen Sie alle Fenster des Programms, beenden Sie es an den anderen "
    "Arbeitsplätzen und starten Sie die Reorganisation erneut.";

// What to do after a run that left tables as they were: make room on a full disk, close the
// windows that held tables, or simply start it again.
std::string whatToDo(bool diskFull, bool inUse) {
    std::string words;
    if (diskFull)
        words = std::string(fw::kMakeRoomWords) + " und starten Sie die Reorganisation erneut.";
    if (inUse) words += (words.empty() ? "" : " ") + std::string(kCloseAndStartAgain);
    return words.empty() ? "Bitte starten Sie die Reorganisation erneut." : words;
}

// Every commission table, those the run does not rebuild too: the reorganisation is where the
// records any of them hides are taken in.
std::vector<const schema::TableDecl*> everyCommissionTable() {
    std::vector<const schema::TableDecl*> tables;
    for (const schema::TableDecl& table : commissionTables()) tables.push_back(&table);
    return tables;
}

}  // namespace

DATEIEN& DATEIEN::ANLEGEN(gui::Window* owner, bool, std::string_view mode) {
    failed_.clear();
    done_.clear();
    report_.clear();
    // Records a table's header does not count are told in the question below and at the end,
    // not at each open of the run.
    const fw::HiddenRecordsNoticeSilenced silenced;
    const std::vector<std::string> names = loggedInUsers(dataFolder_);
    const rt::Value current = GETGLOBAL("USERNAME");
    if (otherUsersLoggedIn(names, current.isString() ? current.asString() : std::string())) {
        DLGUSERLOG notice(owner, names);
        notice.show();
        outcome_ = Outcome::Refused;
        return *this;
    }
    // The run holds the data folder from before its look at what others hold to its end: no
    // other workstation's start or window opens one of its tables meanwhile.
    std::optional<schema::ReorganisationMark> office(std::in_place, runContext(dataFolder_).files(),
                                                     std::vector<std::string>{dataFolder_});
    // A table of the run that another window, workstation or program holds stops the run
    // before anything is touched: a rebuild would fail on it half-way through the run.
    std::string held;
    {
        const CollectedTableErrors quiet;
        const schema::BuildContext ctx = runContext(dataFolder_);
        std::vector<std::string> paths;
        for (const RunStep& row : kRun) paths.push_back(ctx.tablePath(commissionTable(row.table)));
        const std::vector<std::string> inUse = schema::tablesHeldOpen(
            ctx.files(), paths, std::chrono::milliseconds(dbf::dbSettings().lockWaitMilliseconds));
        for (const RunStep& row : kRun) {
            if (std::find(inUse.begin(), inUse.end(), ctx.tablePath(commissionTable(row.table))) ==
                inUse.end())
                continue;
            failed_.emplace_back(row.table);
            held += "\r\n" + schema::tableInUseText(row.table);
        }
    }
    if (!held.empty()) {
        report_ = "Die Reorganisation wurde nicht begonnen; keine Tabelle wurde verändert.\r\n" +
                  held + "\r\n\r\n" + kCloseAndStartAgain;
        // A run that does not take place lets go of the data folder before the clerk reads why:
        // meanwhile no colleague is told that the tables are being reorganised.
        office.reset();
        gui::warningBox(owner, "Reorganisation", report_);
        outcome_ = Outcome::Refused;
        return *this;
    }
    // Records a table's header does not count are offered to be taken in, as the main
    // program's reorganisation does; a table that keeps them only gets its indexes built.
    const std::vector<std::string> kept =
        schema::offerToTakeInHiddenRecords(runContext(dataFolder_), owner, everyCommissionTable())
            .kept;
    const schema::BuildContext keeping = runContext(dataFolder_, kept);
    // What the run finds at the names it writes and sets aside is named in one box at its end.
    fw::SetAsideGathering setAside;
    DLGLAUFZEITBALKEN progress(owner, 1, kSteps, "Dateien Reorganisieren/Indizieren...");
    progress.show();
    const EndsProgress ends{progress};
    std::string lines;
    bool diskFull = false;
    bool inUse = false;
    for (int step = 1; step <= kSteps; ++step) {
        const RunStep& row = kRun[step - 1];
        const schema::TableDecl& decl = commissionTable(row.table);
        TableCreator creator = row.creator;
        if (keeping.keepsRecordsOf(keeping.tablePath(decl))) {
            creator = [&keeping, &decl](const std::string&, std::string_view how) {
                return schema::buildTable(keeping, decl, how);
            };
        }
        bool full = false;
        if (const auto reason = reorganiseTable(dataFolder_, row.table, creator, mode, &full)) {
            failed_.emplace_back(row.table);
            lines += "\r\n" + std::string(row.table) + ": " + *reason;
            diskFull = diskFull || full;
            inUse = inUse || *reason == schema::kTableInUseWords;
        }
        progress.UPDATE(step, "");
    }
    setAside.told();
    outcome_ = failed_.empty() ? Outcome::Completed : Outcome::Incomplete;
    const std::string keptNotice = schema::keptRecordsNotice(keeping, kept);
    if (failed_.empty() && !keptNotice.empty()) {
        done_ = "Die Reorganisation ist abgeschlossen.\r\n\r\n" + keptNotice;
    } else if (failed_.empty()) {
        done_ = rt::trim(mode) == "Voll"
                    ? "Die Reorganisation ist abgeschlossen: alle " + std::to_string(kSteps) +
                          " Tabellen wurden neu aufgebaut und indiziert."
                    : "Die Reorganisation ist abgeschlossen: die Indexdateien aller " +
                          std::to_string(kSteps) + " Tabellen wurden neu erstellt.";
    } else {
        progress.ENDDIALOG();
        report_ = "Die Reorganisation konnte diese Tabellen nicht bearbeiten:\r\n" + lines +
                  "\r\n\r\nIhre Daten sind erhalten. " + whatToDo(diskFull, inUse);
        if (!keptNotice.empty()) report_ += "\r\n\r\n" + keptNotice;
        gui::warningBox(owner, "Reorganisation", report_);
    }
    return *this;
}

bool anyCommissionTable(const std::string& dataFolder) {
    for (const schema::TableDecl& table : commissionTables()) {
        if (commissionTableExists(dataFolder, table.fileName)) return true;
        if (!table.backupName.empty() && commissionTableExists(dataFolder, table.backupName))
            return true;
    }
    return false;
}

UserTables createUserTablesWhenMissing(const std::string& dataFolder) {
    if (commissionTableExists(dataFolder, "ProvUser.dbf")) return UserTables::Present;
    if (anyCommissionTable(dataFolder)) return UserTables::Missing;
    const bool ok = SYSTEMUSERDBF(dataFolder, "Voll") && SYSTEMRECHTEDBF(dataFolder, "Voll");
    return ok ? UserTables::Created : UserTables::Failed;
}

}  // namespace prov

// Moves on the end date of contracts that renew themselves, at most one pass a day per firm.
#include "main/contracts/contractrenewal.h"

#include <chrono>
#include <memory>
#include <thread>

#include "framework/inifile.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace contracts {

namespace {

constexpr const char* kGuardFile = "Vertragspruefung.lck";
constexpr const char* kSection = "Vertragspruefung";
constexpr const char* kEntry = "LetzterZugriff";

// Field positions looked up once for the whole pass.
struct Fields {
    int cancelled = 0;
    int renews = 0;
    int state = 0;
    int end = 0;
    explicit Fields(dbf::DbServer& t)
        : cancelled(t.fieldPos("GEKUENDIGT")),
          renews(t.fieldPos("VTGVERL")),
          state(t.fieldPos("VERTRAG")),
          end(t.fieldPos("ENDE")) {}
    bool complete() const { return cancelled > 0 && renews > 0 && state > 0 && end > 0; }
};

bool due(dbf::DbServer& t, const Fields& f, rt::Date today) {
    if (t.fieldGet(f.cancelled).asLogic()) return false;
    if (!t.fieldGet(f.renews).asLogic()) return false;
    const rt::Value state = t.fieldGet(f.state);
    if (!state.isString() || !renewingState(state.asString())) return false;
    const rt::Value end = t.fieldGet(f.end);
    if (!end.isDate() || end.asDate().isEmpty()) return false;
    return end.asDate() <= today;
}

LockedContract lockedAt(dbf::DbServer& t) {
    LockedContract c;
    c.recNo = t.recNo();
    c.contractNumber = static_cast<long>(t.fieldGet("V_NR").asNumber());
    c.addressNumber = rt::trim(t.fieldText("ADRESSNR"));
    c.name = rt::trim(t.fieldText("NNAME"));
    c.line = rt::trim(t.fieldText("VERSSPARTE"));
    return c;
}

dbf::FileSystem& files() {
    return dbf::dbSettings().fileSystem != nullptr ? *dbf::dbSettings().fileSystem
                                                   : dbf::realFileSystem();
}

// The exclusive lock of the once-a-day guard, held for the object's life. The guard file goes
// with it when it is closed: its lock is all it is for. While another workstation has it open
// (holding it, or waiting for its turn) it stays, and goes when that one closes it.
class GuardLock {
public:
    GuardLock(const std::string& path, int waitMilliseconds) : path_(path) {
        try {
            file_ = files().open(path, dbf::OpenMode::OpenOrCreate);
            const auto until =
                std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
            while (!(held_ = file_->tryLock(0, 1, true))) {
                if (std::chrono::steady_clock::now() >= until) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        } catch (const dbf::IoError&) {
            // A folder where no lock file can be made (read-only share): no guard beyond the
            // date, as before.
            file_.reset();
            held_ = true;
        }
    }
    ~GuardLock() {
        if (!file_) return;
        if (held_) {
            try {
                file_->unlock(0, 1);
            } catch (const dbf::IoError&) {
                // Closing the file below releases the lock all the same.
            }
        }
        file_.reset();
        try {
            // Refused while any workstation has the file open, its holder or one waiting: the
            // file system removes only a file nobody has open.
            files().remove(path_);
        } catch (const dbf::IoError&) {
            // Left for the one that has it open.
        }
    }
    GuardLock(const GuardLock&) = delete;
    GuardLock& operator=(const GuardLock&) = delete;
    bool held() const { return held_; }

private:
    std::string path_;
    std::unique_ptr<dbf::File> file_;
    bool held_ = false;
};

}  // namespace

bool renewingState(std::string_view state) {
    static constexpr std::string_view kStates[] = {
        "EIGEN", "FREMD", "RUHT-ANWARTSCHAFT", "RUHT-BEITRAGSFREI", "STORNOGEFAHR", "ANTRAG"};
    const std::string s = rt::upper(rt::rtrim(state));
    for (std::string_view k : kStates)
        if (s == k) return true;
    return false;
}

RenewalReport renewContracts(const std::string& programFolder, rt::Date today,
                             const RenewalProgress& progress) {
    RenewalReport report;
    // Before the first reorganisation there is no contract table and nothing to renew.
    const std::string table = os::joinPath(programFolder, "Vertrag.dbf");
    if (!files().exists(files().resolve(table))) return report;
    dbf::DbServer t;
    if (!t.open(table, true)) return report;
    for (std::string_view index : schema::contractIndexFiles())
        if (!t.setIndex(os::joinPath(programFolder, index))) return report;
    const Fields f(t);
    if (!f.complete()) return report;
    report.opened = true;
    // Record order, so that a renewed record, which moves in the end-date index, is not met
    // again.
    t.setOrder(0);
    // One daily batch: the writes are synced once at the end of the pass.
    t.beginBulk();
    for (t.goTop(); !t.eof(); t.skip(1)) {
        ++report.visited;
        if (due(t, f, today)) {
            const std::uint32_t recno = t.recNo();
            if (!t.rlock(recno)) {
                report.locked.push_back(lockedAt(t));
            } else {
                // The lock read the record again: test what it protects.
                if (due(t, f, today) &&
                    t.fieldPut(f.end, rt::Value(rt::addMonths(t.fieldGet(f.end).asDate(), 12))))
                    ++report.renewed;
                t.unlock(recno);
            }
        }
        if (progress && report.visited % 100 == 0) progress(report.visited);
    }
    t.endBulk();
    t.close();
    return report;
}

DailyRenewal runDailyRenewal(const std::string& programFolder, rt::Date today,
                             RenewalReport& report, const DailyRenewalOptions& options) {
    const GuardLock guard(programFolder + kGuardFile, options.waitMilliseconds);
    if (!guard.held()) return DailyRenewal::Busy;
    fw::INIFILE ini(programFolder + "Tarvik.ini");
    if (rt::ctod(ini.GETSTRING(kSection, kEntry)) == today) return DailyRenewal::AlreadyDone;
    const std::string table = os::joinPath(programFolder, "Vertrag.dbf");
    if (options.starting && files().exists(files().resolve(table))) {
        dbf::DbServer count;
        if (count.open(table, true, true)) options.starting(count.lastRec());
    }
    report = renewContracts(programFolder, today, options.progress);
    ini.WRITESTRING(kSection, kEntry, rt::dtoc(today));
    return DailyRenewal::Ran;
}

std::string lockedContractsNotice(const std::vector<LockedContract>& locked) {
    if (locked.empty()) return {};
    std::string text =
        "Die folgenden Verträge wurden gerade an einem anderen Arbeitsplatz bearbeitet und "
        "deshalb nicht automatisch verlängert:\r\n";
    constexpr std::size_t kShown = 15;
    for (std::size_t i = 0; i < locked.size() && i < kShown; ++i) {
        const LockedContract& c = locked[i];
        text += "\r\nVertrag " + std::to_string(c.contractNumber) + "  " + c.addressNumber + " " +
                c.name + "  " + c.line;
    }
    if (locked.size() > kShown)
        text += "\r\n... und " + std::to_string(locked.size() - kShown) + " weitere";
    text += "\r\n\r\nSie werden bei der nächsten Vertragsprüfung verlängert.";
    return text;
}

}  // namespace contracts

#pragma once
// The daily renewal of contracts that renew automatically: every running contract whose end
// date has been reached gets its end date moved on by twelve months.
//
// The pass (renewContracts) walks Vertrag.dbf once in record order with all nine indexes open,
// so that the index on the end date follows. A contract is renewed when it is not cancelled
// (GEKUENDIGT), renews automatically (VTGVERL), has one of the renewing states (renewingState)
// and an end date on or before today; its end becomes ADDMONTH(end, 12), so 29 February gives
// 28 February of the next year. Each contract moves at most once per pass: one more than a
// year overdue moves again at the next day's pass.
//
// A contract that another workstation holds locked at that moment is left alone and reported,
// never written over its lock; the next day's pass renews it. The record lock is taken before
// the record is tested again, so what is written is what the lock protects.
//
// The once-a-day guard (runDailyRenewal): the date of the last pass is kept in Tarvik.ini,
// [Vertragspruefung] LetzterZugriff, which every workstation on the firm's folder shares. The
// guard takes an exclusive lock on Vertragspruefung.lck in the program folder, reads the date
// again under it, runs the pass only when it is not today and writes today before it lets go.
// A second workstation that comes on the same day waits for the lock and then finds the day
// done, so no contract can be moved twice on one day.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"

namespace contracts {

// "Eigen", "Fremd", "ruht-Anwartschaft", "ruht-beitragsfrei", "Stornogefahr", "Antrag",
// compared after removing trailing blanks and without regard to case; a leading blank does not
// match.
bool renewingState(std::string_view state);

// A contract skipped because another workstation held its record.
struct LockedContract {
    std::uint32_t recNo = 0;
    long contractNumber = 0;  // V_NR
    std::string addressNumber;
    std::string name;  // NNAME
    std::string line;  // VERSSPARTE
};

struct RenewalReport {
    std::uint32_t visited = 0;  // records walked (deleted ones are not)
    std::uint32_t renewed = 0;
    std::vector<LockedContract> locked;
    bool opened = false;  // Vertrag.dbf could be opened with its indexes
};

// Called after every hundredth record with the number of records walked so far.
using RenewalProgress = std::function<void(std::uint32_t walked)>;

// The pass over programFolder's Vertrag.dbf (programFolder ends in "/"), as of today.
RenewalReport renewContracts(const std::string& programFolder, rt::Date today,
                             const RenewalProgress& progress = {});

// What the guard did.
enum class DailyRenewal {
    Ran,          // the pass ran and today is recorded
    AlreadyDone,  // today was already recorded (by this or another workstation)
    Busy,         // another workstation held the guard for longer than the wait
};

struct DailyRenewalOptions {
    // How long to wait for another workstation's pass, in milliseconds.
    int waitMilliseconds = 30000;
    // Before the pass: the number of records of Vertrag.dbf (for a progress range).
    std::function<void(std::uint32_t records)> starting;
    RenewalProgress progress;
};

DailyRenewal runDailyRenewal(const std::string& programFolder, rt::Date today,
                             RenewalReport& report, const DailyRenewalOptions& options = {});

// The German notice on contracts left out because they were locked; empty for none.
std::string lockedContractsNotice(const std::vector<LockedContract>& locked);

}  // namespace contracts

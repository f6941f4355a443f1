#include "main/contracts/contractnumber.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/dbf/dbserver.h"
#include "platform/os/files.h"
#include "platform/runtime/error.h"

namespace contracts {

namespace {

// Another workstation holds the counter only for the moment of its own draw.
constexpr int kQuietTries = 20;
constexpr auto kQuietPause = std::chrono::milliseconds(10);

bool lockCounter(dbf::DbServer& counter) {
    for (int i = 0; i < kQuietTries; ++i) {
        if (counter.rlock(1)) return true;
        std::this_thread::sleep_for(kQuietPause);
    }
    rt::ErrorObject locked;
    locked.genCode = rt::kGenLock;
    locked.subSystem = "DBFNTX";
    locked.severity = rt::kSeverityError;
    locked.operation = "rlock";
    locked.fileName = counter.path();
    locked.osCode = rt::kOsLockViolation;
    locked.description = "The contract-number counter is locked by another user.";
    locked.canDefault = true;
    return rt::withRetry(locked, [&](rt::ErrorObject&) { return counter.rlock(1); });
}

}  // namespace

double largestNumberOfWidth(int width, int decimals) {
    const int integerDigits = decimals > 0 ? width - decimals - 1 : width;
    if (integerDigits <= 0) return 0;
    return std::pow(10.0, integerDigits) - 1;
}

ContractNumber drawContractNumber(const fw::TableFolders& folders, dbf::FileSystem* fs) {
    ContractNumber result;
    const std::string path = folders.inProgram("SteuerB.dbf");
    if (!os::fileExists(path)) return result;
    dbf::DbServer counter(fs);
    if (!counter.open(path)) return result;
    const int pos = counter.fieldPos("V_NR");
    if (pos == 0 || counter.lastRec() < 1 || !counter.goTo(1) || !lockCounter(counter)) {
        counter.close();
        return result;
    }
    // The lock read the row again: this is the number nobody else can draw now.
    const double next = counter.fieldGet(pos).asNumber() + 1;
    const auto spec = counter.fieldInfo(pos);
    if (!spec || next > largestNumberOfWidth(spec->length, spec->decimals)) {
        counter.unlock();
        counter.close();
        result.outcome = ContractNumberOutcome::Exhausted;
        return result;
    }
    const bool written = counter.fieldPut(pos, rt::Value(next)) && counter.commit();
    counter.unlock();
    counter.close();
    if (written) {
        result.outcome = ContractNumberOutcome::Drawn;
        result.number = next;
    }
    return result;
}

}  // namespace contracts

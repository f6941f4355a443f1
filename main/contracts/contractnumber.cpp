// Draws the next contract number from the counter row of SteuerB.dbf under its record lock.
#include "main/contracts/contractnumber.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/dbf/dbserver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

namespace contracts {

namespace {

// Fifty tries with a 20 ms pause after each failed one come to about 1000 ms of waiting, so
// changing either constant changes how long a user waits before Busy.
constexpr int kLockTries = 50;
constexpr auto kLockPause = std::chrono::milliseconds(20);

}  // namespace

// The result starts as NoCounter with number 0, so each early return before the lock loop reports
// a missing, unopenable or empty counter without setting a status. The number is filled in only at
// the very end, so it stays 0 for every status but Taken.
ContractNumber takeContractNumber(const std::string& programFolder) {
    ContractNumber result;
    const std::string path = os::joinPath(programFolder, "SteuerB.dbf");
    if (!os::fileExists(path)) return result;
    dbf::DbServer counter;
    if (!counter.open(path)) return result;
    counter.goTop();
    // Position 0 means the table has no V_NR field; it is refused here together with an empty
    // table, before any lock is taken.
    const int pos = counter.fieldPos("V_NR");
    if (counter.eof() || pos == 0) return result;

    bool locked = false;
    for (int i = 0; i < kLockTries && !locked; ++i) {
        locked = counter.rlock();
        if (!locked) std::this_thread::sleep_for(kLockPause);
    }
    if (!locked) {
        result.status = ContractNumber::Status::Busy;
        return result;
    }
    // The lock re-read the row: the value is the last number any workstation gave out.
    const double last = counter.fieldGet(pos).asNumber();
    const int width =
        static_cast<int>(counter.fieldInfo(dbf::FieldInfoKind::Length, pos).asNumber());
    // The limit follows the width of the field: a width of 6 gives 1000000 - 1 = 999999. A last
    // number of 999998 still yields 999999, while 999999 yields Exhausted and leaves the row as it
    // was.
    const double limit = std::pow(10.0, width) - 1;
    if (last + 1 > limit) {
        counter.unlock();
        result.status = ContractNumber::Status::Exhausted;
        return result;
    }
    const int next = static_cast<int>(last) + 1;
    // The commit has to succeed while the lock is still held. If the row were unlocked first,
    // another workstation could read the old value and hand out the same number.
    if (!counter.fieldPut(pos, next) || !counter.commit()) {
        counter.unlock();
        result.status = ContractNumber::Status::NotWritten;
        return result;
    }
    counter.unlock();
    result.status = ContractNumber::Status::Taken;
    result.number = next;
    return result;
}

std::string contractNumberMessage(const ContractNumber& result) {
    switch (result.status) {
        case ContractNumber::Status::Taken:
            return {};
        case ContractNumber::Status::Busy:
            return "Die nächste Vertragsnummer wird gerade von einem anderen Benutzer vergeben!\n"
                   "Bitte versuchen Sie es gleich noch einmal.";
        case ContractNumber::Status::Exhausted:
            // The 999999 in this text is fixed and fits a six-digit V_NR, whereas
            // takeContractNumber works out its limit from the field length; a change of width
            // needs this text changed too.
            return "Es kann keine weitere Vertragsnummer vergeben werden:\n"
                   "die höchste Vertragsnummer 999999 ist bereits vergeben.";
        case ContractNumber::Status::NotWritten:
            return "Die Vertragsnummer kann nicht vergeben werden:\n"
                   "die Datei 'SteuerB.dbf' ließ sich nicht schreiben.";
        // NoCounter leaves the switch for the text below it, so the function returns a message
        // even for a value outside the enumeration.
        case ContractNumber::Status::NoCounter:
            break;
    }
    return "Die Vertragsnummer kann nicht vergeben werden:\n"
           "die Datei 'SteuerB.dbf' fehlt oder ist leer.";
}

}  // namespace contracts

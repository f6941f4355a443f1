#pragma once
// The contract-number counter: the one row of SteuerB.dbf holds in V_NR the last number given
// out. A new or copied contract takes the next one. Two workstations that take a number at the
// same time must get different numbers, so the counter row is read, raised and written under
// its record lock, and read again once the lock is held. Numbers are never reused.

#include <string>

namespace contracts {

struct ContractNumber {
    enum class Status {
        Taken,       // number holds the new contract number
        Busy,        // another workstation held the counter row for the whole wait
        Exhausted,   // the next number would not fit the field (six digits)
        NoCounter,   // SteuerB.dbf is missing, unreadable or has no row
        NotWritten,  // the counter row could not be written (a full disk, say): nothing taken
    };
    Status status = Status::NoCounter;
    int number = 0;
    bool taken() const { return status == Status::Taken; }
};

// Takes the next contract number from SteuerB.dbf in the program folder (closing '/' or not).
// Waits a short while (about a second) for a lock held elsewhere.
ContractNumber takeContractNumber(const std::string& programFolder);

// The information text shown when no number could be taken (empty for Taken).
std::string contractNumberMessage(const ContractNumber& result);

}  // namespace contracts

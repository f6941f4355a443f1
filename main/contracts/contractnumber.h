#pragma once
// Contract numbers: the one counter row of SteuerB.dbf holds the last number given out (V_NR);
// a new or copied contract takes the next one. Numbers are never reused.
//
// Several workstations draw from the same counter, so the number is drawn under the counter
// row's record lock: lock (which reads the row again), add one, write, commit, unlock. A lock
// held elsewhere is waited for briefly, then the error handler is asked (Retry / Default). A
// number that would no longer fit the field is refused and the counter left as it is.

#include "framework/tablefolders.h"

namespace dbf {
class FileSystem;
}

namespace contracts {

enum class ContractNumberOutcome {
    Drawn,        // `number` is the new contract number, written back into the counter
    Exhausted,    // the next number does not fit V_NR any more: nothing written
    Unavailable,  // no counter table or row, or its lock was not granted: nothing written
};

struct ContractNumber {
    ContractNumberOutcome outcome = ContractNumberOutcome::Unavailable;
    double number = 0;
};

// The highest number a numeric field of that width and decimals can hold (999999 for N 6).
double largestNumberOfWidth(int width, int decimals);

// Draws the next contract number from SteuerB.dbf in the program folder.
ContractNumber drawContractNumber(const fw::TableFolders& folders, dbf::FileSystem* fs = nullptr);

}  // namespace contracts

#pragma once
// Backing the program's heap with huge pages where the system hands them out on request.
//
// Windows that hold many rows in memory (an allocation lists tens of thousands of contracts)
// touch a fresh page of heap every few rows; with 4 KiB pages each first touch is a page fault,
// which on a virtual machine costs tens of microseconds. The C library backs its heap with
// transparent huge pages when its tuning variable asks for it, and that variable is read only
// when a process starts: so the program starts itself once more with it set.

namespace os {

// Called first in main(), before anything else has started. When transparent huge pages are
// offered in "madvise" mode and the variable does not ask for them yet, the program is started
// again in place (same executable and arguments) with the variable set; in that second start,
// and whenever nothing is to be done or the restart fails, the call returns and the program
// goes on. The variable is put back as it was before anything else runs, so programs started
// from this one do not inherit it.
void preferHugePagesForHeap(char** argv);

}  // namespace os

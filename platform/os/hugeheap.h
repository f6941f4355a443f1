#pragma once
// Backing a program's heap with huge pages where the system hands them out on request.
//
// Windows that hold many rows in memory (an allocation lists tens of thousands of contracts)
// touch a fresh page of heap every few rows; with 4 KiB pages each first touch is a page fault,
// which on a virtual machine costs tens of microseconds. The C library backs its heap with
// transparent huge pages when its tuning variable asks for it, and reads that variable only when
// a process starts. So the launcher that starts a program sets it for the program it starts, and
// the program puts it back as it was once it runs: no program restarts itself for it, and the
// programs it starts in turn (a word processor, a viewer) do not inherit it.

#include <string_view>

namespace os {

// The launcher, before it starts its program: where transparent huge pages are offered in
// "madvise" mode and the variable says nothing of them yet, this process's environment, which
// the program started next inherits, asks for a heap in huge pages. Otherwise nothing changes.
void requestHugeHeapForNextProgram();

// First in a program's main(): the variable is put back as it was before the launcher asked.
// Started otherwise (by hand, by a test), the environment stays as it is.
void forgetHugeHeapRequest();

namespace detail {
// requestHugeHeapForNextProgram with the system's policy given: the text of
// /sys/kernel/mm/transparent_hugepage/enabled ("always [madvise] never"), empty when unknown.
void requestHugeHeap(std::string_view policy);
}  // namespace detail

}  // namespace os

// The processors and the memory this program may use.
#include "platform/dbf/machine.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>

namespace dbf::detail {

unsigned processorsForThisProgram() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Fails where the kernel's mask is larger than cpu_set_t; one processor is then assumed.
    if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
}

bool fastBitInstructions() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("bmi2") && !__builtin_cpu_is("amdfam15h") &&
           !__builtin_cpu_is("amdfam17h");
#else
    return false;
#endif
}

std::uint64_t memoryOfThisMachine() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf gives -1 for an unknown value; cast to unsigned, that would become huge.
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying: 1048576 pages of 4096 bytes are 2^32, too much for a 32-bit
    // long.
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

}  // namespace dbf::detail

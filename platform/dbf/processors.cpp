// The processors this program may run on.
#include "platform/dbf/processors.h"

#include <sched.h>

#include <algorithm>

namespace dbf::detail {

unsigned processorsForThisProgram() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
}

}  // namespace dbf::detail

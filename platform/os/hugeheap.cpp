// Restarts the program once with the C library asked to back its heap with huge pages.

#include "platform/os/hugeheap.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace os {

namespace {

constexpr const char* kTunables = "GLIBC_TUNABLES";
constexpr const char* kHugeHeapSetting = "glibc.malloc.hugetlb=1";
// Set for the second start: the tunables as they were before (possibly empty).
constexpr const char* kRestartMark = "TARVIK_HUGEHEAP_BEFORE";
constexpr const char* kHadNoTunables = "\x01";

bool hugePagesOnRequest() {
    std::ifstream policy("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    // In "always" mode the heap gets huge pages anyway; in "never" mode it cannot.
    return std::getline(policy, line) && line.find("[madvise]") != std::string::npos;
}

void restoreTunables(const char* before) {
    if (std::string(before) == kHadNoTunables)
        ::unsetenv(kTunables);
    else
        ::setenv(kTunables, before, 1);
    ::unsetenv(kRestartMark);
}

}  // namespace

void preferHugePagesForHeap(char** argv) {
    if (const char* before = std::getenv(kRestartMark)) {
        restoreTunables(before);
        return;
    }
    if (argv == nullptr || argv[0] == nullptr || !hugePagesOnRequest()) return;
    const char* current = std::getenv(kTunables);
    std::string tunables = current != nullptr ? current : "";
    if (tunables.find("glibc.malloc.hugetlb") != std::string::npos) return;
    const std::string before = current != nullptr ? tunables : std::string(kHadNoTunables);
    tunables += tunables.empty() ? kHugeHeapSetting : std::string(":") + kHugeHeapSetting;
    ::setenv(kRestartMark, before.c_str(), 1);
    ::setenv(kTunables, tunables.c_str(), 1);
    ::execv("/proc/self/exe", argv);
    // Not restarted: go on as we are.
    restoreTunables(before.c_str());
}

}  // namespace os

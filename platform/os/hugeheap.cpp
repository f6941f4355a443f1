// The launcher asks the C library of the program it starts for a heap in huge pages; the program
// puts the request back.

#include "platform/os/hugeheap.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace os {

namespace {

constexpr const char* kTunables = "GLIBC_TUNABLES";
constexpr const char* kHugeHeapSetting = "glibc.malloc.hugetlb=1";
// Set beside the request: the tunables as they were before it (possibly none).
constexpr const char* kRequestMark = "TARVIK_HUGEHEAP_BEFORE";
constexpr const char* kHadNoTunables = "\x01";

std::string systemPolicy() {
    std::ifstream policy("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    std::getline(policy, line);
    return line;
}

}  // namespace

namespace detail {

void requestHugeHeap(std::string_view policy) {
    // In "always" mode the heap gets huge pages anyway; in "never" mode it cannot.
    if (policy.find("[madvise]") == std::string_view::npos) return;
    if (std::getenv(kRequestMark) != nullptr) return;  // asked already
    const char* current = std::getenv(kTunables);
    std::string tunables = current != nullptr ? current : "";
    if (tunables.find("glibc.malloc.hugetlb") != std::string::npos) return;  // the user's word
    ::setenv(kRequestMark, current != nullptr ? current : kHadNoTunables, 1);
    tunables += tunables.empty() ? kHugeHeapSetting : std::string(":") + kHugeHeapSetting;
    ::setenv(kTunables, tunables.c_str(), 1);
}

}  // namespace detail

void requestHugeHeapForNextProgram() {
    detail::requestHugeHeap(systemPolicy());
}

void forgetHugeHeapRequest() {
    const char* mark = std::getenv(kRequestMark);
    if (mark == nullptr) return;
    const std::string before = mark;
    if (before == kHadNoTunables)
        ::unsetenv(kTunables);
    else
        ::setenv(kTunables, before.c_str(), 1);
    ::unsetenv(kRequestMark);
}

}  // namespace os

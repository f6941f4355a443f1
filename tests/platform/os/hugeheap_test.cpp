// The launcher asks for a heap in huge pages for the program it starts; the program puts the C
// library's tuning variable back as it was, so that programs started from it do not inherit the
// request. Nobody restarts: the request travels in the environment of the one start.

#include "platform/os/hugeheap.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr const char* kOnRequest = "always [madvise] never";

std::optional<std::string> tunables() {
    const char* now = std::getenv("GLIBC_TUNABLES");
    return now != nullptr ? std::optional<std::string>(now) : std::nullopt;
}

void setTunables(const std::optional<std::string>& value) {
    if (value)
        ::setenv("GLIBC_TUNABLES", value->c_str(), 1);
    else
        ::unsetenv("GLIBC_TUNABLES");
}

// What a program started now finds in GLIBC_TUNABLES, read by a real child process.
std::string tunablesOfAStartedProgram() {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "(no pipe)";
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::execl("/bin/sh", "sh", "-c", "printf %s \"${GLIBC_TUNABLES-(unset)}\"", nullptr);
        std::_Exit(127);
    }
    ::close(pipeEnds[1]);
    std::string seen;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) seen.append(buffer, n);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return seen;
}

TEST(HugeHeap, TheLaunchersRequestReachesTheProgramItStartsAndNoFurther) {
    struct Case {
        std::optional<std::string> before;  // GLIBC_TUNABLES of the launcher's start
        std::string asked;                  // what the started program finds
    };
    const Case cases[] = {
        {std::nullopt, "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
    };
    for (const Case& c : cases) {
        setTunables(c.before);
        os::detail::requestHugeHeap(kOnRequest);
        EXPECT_EQ(tunablesOfAStartedProgram(), c.asked);
        // Asking twice (the launcher started from a program that was started by one) adds nothing.
        os::detail::requestHugeHeap(kOnRequest);
        EXPECT_EQ(tunables(), c.asked);

        os::forgetHugeHeapRequest();  // the started program's first step
        EXPECT_EQ(tunables(), c.before);
        EXPECT_EQ(tunablesOfAStartedProgram(), c.before.value_or("(unset)"));
        EXPECT_EQ(std::getenv("TARVIK_HUGEHEAP_BEFORE"), nullptr);
    }
    ::unsetenv("GLIBC_TUNABLES");
}

TEST(HugeHeap, NothingIsAskedWhereTheSystemDoesNotHandThemOutOnRequestOrTheUserHasSpoken) {
    struct Case {
        const char* policy;
        std::optional<std::string> before;
    };
    const Case cases[] = {
        {"[always] madvise never", std::nullopt},  // every heap gets them anyway
        {"always madvise [never]", std::nullopt},  // nobody gets them
        {"", std::nullopt},                        // no such file
        {kOnRequest, "glibc.malloc.hugetlb=0"},    // the user's own setting stands
    };
    for (const Case& c : cases) {
        setTunables(c.before);
        os::detail::requestHugeHeap(c.policy);
        EXPECT_EQ(tunables(), c.before) << c.policy;
        EXPECT_EQ(std::getenv("TARVIK_HUGEHEAP_BEFORE"), nullptr) << c.policy;
        os::forgetHugeHeapRequest();  // a program started without a request keeps its variable
        EXPECT_EQ(tunables(), c.before) << c.policy;
    }
    ::unsetenv("GLIBC_TUNABLES");
}

}  // namespace

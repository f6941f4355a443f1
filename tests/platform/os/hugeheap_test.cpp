// The second start that asked for a huge-page heap puts the C library's tuning variable back as
// it was, so that programs started from this one do not inherit the request.

#include "platform/os/hugeheap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(HugeHeap, TheSecondStartPutsTheTuningVariableBack) {
    char program[] = "tarvik";
    char* argv[] = {program, nullptr};
    struct Case {
        const char* before;    // the mark the first start left
        const char* expected;  // GLIBC_TUNABLES afterwards; nullptr: not set
    };
    const Case cases[] = {{"\x01", nullptr},
                          {"glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2"}};
    for (const Case& c : cases) {
        ::setenv("GLIBC_TUNABLES", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1", 1);
        ::setenv("TARVIK_HUGEHEAP_BEFORE", c.before, 1);
        os::preferHugePagesForHeap(argv);  // returns: this is the second start
        const char* now = std::getenv("GLIBC_TUNABLES");
        if (c.expected == nullptr)
            EXPECT_EQ(now, nullptr);
        else
            EXPECT_EQ(std::string(now != nullptr ? now : "(unset)"), c.expected);
        EXPECT_EQ(std::getenv("TARVIK_HUGEHEAP_BEFORE"), nullptr);
    }
    ::unsetenv("GLIBC_TUNABLES");
}

TEST(HugeHeap, NothingHappensWhenTheVariableAlreadyAsks) {
    char program[] = "tarvik";
    char* argv[] = {program, nullptr};
    ::setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=0", 1);
    os::preferHugePagesForHeap(argv);  // no restart: the user's own setting stands
    EXPECT_STREQ(std::getenv("GLIBC_TUNABLES"), "glibc.malloc.hugetlb=0");
    ::unsetenv("GLIBC_TUNABLES");
}

}  // namespace

#pragma once
// A clerk's day at one of the real programs, as built, in a process of its own: the program
// started in a data folder with the clerk of clerkday.cpp preloaded, who works through the steps
// given (see there) and ends the program as a clerk does. The road tests look at how it ended.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace clerk {

struct DayResult {
    bool exited = false;  // ended by itself (not by a signal, nor killed for taking too long)
    int exitCode = -1;    // its exit code when it exited; the signal's number otherwise
    std::string output;   // what it wrote to stderr and stdout, the clerk's lines among it
};

// Runs the program (its path) with the arguments in `folder` (also its working folder), the
// offscreen platform, the steps and the clerk's own settings folder `folder`/clerk-settings;
// kills it after `seconds`. addressSpace: the program's address space limited to that many bytes
// (0: not limited).
DayResult runDay(const std::string& program, const std::vector<std::string>& arguments,
                 const std::filesystem::path& folder, const std::vector<std::string>& steps,
                 int seconds = 120, std::uint64_t addressSpace = 0);

// Steps that open each window from the main window's menu ("Stammdaten|Konten"; road "menu" by
// keyboard, "click" by mouse), wait for its caption and close it with its close box.
std::vector<std::string> windowSteps(std::string_view road,
                                     std::span<const std::pair<const char*, const char*>> windows);

// Whether the day ended as the clerk ends it: all `steps` done, the program gone by itself with
// exit code 0, and no word of a damaged heap; what it wrote otherwise.
::testing::AssertionResult endedCleanly(const DayResult& day, std::size_t steps);

// The programs and the clerk as the build made them.
std::string mainProgram();
std::string commissionProgram();

}  // namespace clerk
